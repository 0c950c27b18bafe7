#include "records/recordtablemodel.h"

#include "records/recordcolumns.h"
#include "records/roworder.h"
#include "records/sqlitestatement.h"

#include <QSqlQuery>
#include <algorithm>
#include <new>

namespace {

// The text of a text cell as Qt's driver reads it: SQLite's own conversion to UTF-16.
QString shownText(sqlite3_stmt *statement, int column)
{
    const auto *text = static_cast<const QChar *>(sqlite3_column_text16(statement, column));
    return QString(text, sqlite3_column_bytes16(statement, column) / qsizetype(sizeof(QChar)));
}

// A blob's bytes, or a text's bytes as the database holds them, in its encoding.
QByteArrayView storedBytes(sqlite3_stmt *statement, int column)
{
    const void *bytes = sqlite3_column_blob(statement, column);
    return QByteArrayView(static_cast<const char *>(bytes),
                          sqlite3_column_bytes(statement, column));
}

// A text of a UTF-16 database as UTF-16 in the machine's byte order, which loses nothing.
QByteArrayView utf16Bytes(sqlite3_stmt *statement, int column)
{
    const void *text = sqlite3_column_text16(statement, column);
    return QByteArrayView(static_cast<const char *>(text),
                          sqlite3_column_bytes16(statement, column));
}

void appendCell(ValueColumn &cells, sqlite3_stmt *statement, int column, int type, bool)
{
    switch (type) {
    case SQLITE_INTEGER:
        cells.appendInteger(sqlite3_column_int64(statement, column));
        break;
    case SQLITE_FLOAT:
        cells.appendReal(sqlite3_column_double(statement, column));
        break;
    case SQLITE_TEXT:
        cells.appendText(shownText(statement, column));
        break;
    case SQLITE_BLOB:
        cells.appendText(QString::fromUtf8(storedBytes(statement, column)));
        break;
    default:
        cells.appendNull();
        break;
    }
}

void appendCell(CategoryColumn &cells, sqlite3_stmt *statement, int column, int type, bool utf8)
{
    switch (type) {
    case SQLITE_INTEGER:
        cells.appendInteger(sqlite3_column_int64(statement, column));
        break;
    case SQLITE_FLOAT:
        cells.appendReal(sqlite3_column_double(statement, column));
        break;
    case SQLITE_TEXT:
        if (utf8)
            cells.appendText(StoredValue::Type::Text, storedBytes(statement, column),
                             [statement, column] { return shownText(statement, column); });
        else
            cells.appendText(StoredValue::Type::Utf16Text, utf16Bytes(statement, column),
                             [statement, column] { return shownText(statement, column); });
        break;
    case SQLITE_BLOB:
        cells.appendBlob(storedBytes(statement, column));
        break;
    default:
        cells.appendNull();
        break;
    }
}

} // namespace

RecordTableModel::RecordTableModel(QObject *parent) : QAbstractTableModel(parent)
{
    for (int column = 0; column < RecordColumn::Count; ++column) {
        if (isCategoryColumn(column))
            columns[std::size_t(column)] = CategoryColumn();
    }
}

bool RecordTableModel::isCategoryColumn(int column)
{
    switch (column) {
    case RecordColumn::LandingPart:
    case RecordColumn::PrecedingAction:
    case RecordColumn::Cause:
    case RecordColumn::Sex:
    case RecordColumn::DominantHand:
    case RecordColumn::DominantFoot:
        return true;
    default:
        return false;
    }
}

int RecordTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : listedRows;
}

int RecordTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : RecordColumn::Count;
}

QVariant RecordTableModel::data(const QModelIndex &index, int role) const
{
    if ((role != Qt::DisplayRole && role != Qt::EditRole) || !isStoredCell(index))
        return QVariant();
    return text(index.row(), index.column());
}

QVariant RecordTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    const int sections = orientation == Qt::Horizontal ? RecordColumn::Count : listedRows;
    if (section < 0 || section >= sections)
        return QVariant();
    if (orientation == Qt::Horizontal && section < headerLabels.size()) {
        if (role == Qt::DisplayRole || role == Qt::EditRole)
            return headerLabels[section];
        return QVariant();
    }
    return role == Qt::DisplayRole ? QVariant(section + 1) : QVariant();
}

Qt::ItemFlags RecordTableModel::flags(const QModelIndex &index) const
{
    if (!isStoredCell(index))
        return Qt::NoItemFlags;
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled;
}

bool RecordTableModel::isStoredCell(const QModelIndex &index) const
{
    // While a fill announces its rows the views may still know rows that are gone.
    const qsizetype storedRows =
        std::visit([](const auto &cells) { return cells.size(); }, columns.front());
    return index.isValid() && index.model() == this && index.row() < storedRows &&
           index.column() < RecordColumn::Count;
}

void RecordTableModel::setHeaderLabels(const QStringList &labels)
{
    headerLabels = labels;
    emit headerDataChanged(Qt::Horizontal, 0, RecordColumn::Count - 1);
}

RecordRead RecordTableModel::fill(QSqlQuery &query)
{
    std::vector<int>().swap(rowOrder);
    for (StoredColumn &column : columns)
        std::visit([](auto &cells) { cells.release(); }, column);

    RecordRead read;
    try {
        StatementRows rows(query);
        // Columns the statement does not have read as NULL.
        const int present = std::min<int>(rows.columns(), RecordColumn::Count);
        const bool utf8 = rows.utf8Texts();
        while (rows.next()) {
            sqlite3_stmt *const statement = rows.statement();
            for (int column = 0; column < RecordColumn::Count; ++column) {
                const int type =
                    column < present ? sqlite3_column_type(statement, column) : SQLITE_NULL;
                std::visit([&](auto &cells) { appendCell(cells, statement, column, type, utf8); },
                           columns[std::size_t(column)]);
            }
            ++read.rows;
        }
        read.error = rows.error();
    } catch (const std::bad_alloc &) {
        // The rows that fit stay listed.
        for (StoredColumn &column : columns)
            std::visit([&read](auto &cells) { cells.truncate(read.rows); }, column);
        read.error = QSqlError(QString(), QStringLiteral("out of memory"), QSqlError::UnknownError);
    }
    announce(read.rows);
    return read;
}

void RecordTableModel::sort(int column, Qt::SortOrder order)
{
    if (column >= RecordColumn::Count || (column < 0 && rowOrder.empty()))
        return;
    std::vector<int> sorted;
    if (column >= 0) {
        // Read in the database's order, which walks the columns' storage straight through.
        std::vector<int> shown = std::move(rowOrder);
        rowOrder.clear();
        try {
            sorted = sortedRowOrder(*this, column, order);
        } catch (const std::bad_alloc &) {
            rowOrder = std::move(shown); // the rows stay as they are shown
            return;
        }
        rowOrder = std::move(shown);
    }
    showInOrder(std::move(sorted));
}

void RecordTableModel::showInOrder(std::vector<int> order)
{
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList before = persistentIndexList();
    std::vector<int> storedRows(std::size_t(before.size()));
    for (qsizetype i = 0; i < before.size(); ++i)
        storedRows[std::size_t(i)] = storedRow(before[i].row());
    rowOrder = std::move(order);
    if (!before.isEmpty()) {
        std::vector<int> shownRows(rowOrder.size());
        for (std::size_t row = 0; row < rowOrder.size(); ++row)
            shownRows[std::size_t(rowOrder[row])] = int(row);
        QModelIndexList after;
        after.reserve(before.size());
        for (qsizetype i = 0; i < before.size(); ++i) {
            const int stored = storedRows[std::size_t(i)];
            after.append(index(shownRows.empty() ? stored : shownRows[std::size_t(stored)],
                               before[i].column()));
        }
        changePersistentIndexList(before, after);
    }
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void RecordTableModel::announce(int rows)
{
    const int before = listedRows;
    if (rows > before) {
        beginInsertRows(QModelIndex(), before, rows - 1);
        listedRows = rows;
        endInsertRows();
    } else if (rows < before) {
        beginRemoveRows(QModelIndex(), rows, before - 1);
        listedRows = rows;
        endRemoveRows();
    }
    const int changed = std::min(before, rows);
    if (changed > 0)
        emit dataChanged(index(0, 0), index(changed - 1, RecordColumn::Count - 1));
}

QString RecordTableModel::text(int row, int column) const
{
    return std::visit(
        [row = storedRow(row)](const auto &cells) { return QString(cells.text(row)); },
        columns[std::size_t(column)]);
}

double RecordTableModel::number(int row, int column) const
{
    return std::visit([row = storedRow(row)](const auto &cells) { return cells.number(row); },
                      columns[std::size_t(column)]);
}

std::vector<double> RecordTableModel::numbers(int column) const
{
    const StoredColumn &stored = columns[std::size_t(column)];
    if (const auto *values = std::get_if<ValueColumn>(&stored))
        return values->numbers();
    const auto &texts = std::get<CategoryColumn>(stored);
    std::vector<double> all(std::size_t(texts.size()));
    for (std::size_t row = 0; row < all.size(); ++row)
        all[row] = texts.number(qsizetype(row));
    return all;
}

std::optional<int> RecordTableModel::wholeNumber(int row, int column) const
{
    return std::visit([row = storedRow(row)](const auto &cells) { return cells.wholeNumber(row); },
                      columns[std::size_t(column)]);
}

const CategoryColumn &RecordTableModel::categories(int column) const
{
    return std::get<CategoryColumn>(columns[std::size_t(column)]);
}
