/*
 * Serves a listing of records to Qt's views as cells that can be read and selected. A shown row
 * passes through two mappings before its cell is read: rowOrder gives its position in the listing,
 * and the listing gives the row of its table. Sorting therefore replaces only rowOrder, while new
 * rows replace the listing and empty rowOrder. listedRows is the count the views were last told,
 * and announce brings it in line with the listing.
 */
#include "records/recordtablemodel.h"

#include "records/outofmemory.h"
#include "records/recordcolumns.h"
#include "records/roworder.h"
#include "records/sqlitestatement.h"

#include <QSqlQuery>
#include <algorithm>
#include <new>

RecordTableModel::RecordTableModel(QObject *parent) : QAbstractTableModel(parent)
{
}

bool RecordTableModel::isCategoryColumn(int column)
{
    return ::isCategoryColumn(column);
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
    // A column past the labels falls through to the last line and shows its number counted from 1:
    // with 16 labels, section 16 is headed 17.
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
    return index.isValid() && index.model() == this && index.row() < listed.size() &&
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
    listed = ListingView();
    // Counted here as well as in setListing, so that an order computed for the old rows is already
    // refused if the read throws.
    ++listingNumber;
    StatementRows rows(query);
    return setRecords(readListedRecords(rows));
}

RecordRead RecordTableModel::setRecords(ListedRecords records)
{
    const RecordRead read = records.read;
    setListing(ListingView(std::make_shared<const ListedRecords>(std::move(records))));
    return read;
}

void RecordTableModel::setListing(ListingView rows)
{
    // An order fits only the rows it was computed for; kept over a shorter listing, it would give
    // positions past the end.
    std::vector<int>().swap(rowOrder);
    listed = std::move(rows);
    ++listingNumber;
    announce(listed.size());
}

void RecordTableModel::sort(int column, Qt::SortOrder order)
{
    if (column >= RecordColumn::Count || (column < 0 && rowOrder.empty()))
        return;
    // Read in the database's order, which walks the columns' storage straight through.
    showInOrder(column >= 0 ? sortedRowOrder(listed, column, order) : std::vector<int>());
}

void RecordTableModel::showInOrder(std::vector<int> order)
{
    // The inverse of order, which must be empty or hold each stored row once. For order {2, 0, 1}
    // it becomes {1, 2, 0}: the cell on stored row 2 moves to shown row 0.
    std::vector<int> shownRows(order.size());
    for (std::size_t row = 0; row < order.size(); ++row)
        shownRows[std::size_t(order[row])] = int(row);
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // Running out of memory here leaves the rows and the views' cells as they were; the views
    // are told the layout is done either way.
    const bool moved = ranWithinMemory([&] {
        // Read after the signal above, since a selection model may turn its ranges into persistent
        // indexes when it hears it.
        const QModelIndexList before = persistentIndexList();
        QModelIndexList after;
        after.reserve(before.size());
        for (const QModelIndex &cell : before) {
            const int stored = storedRow(cell.row());
            after.append(
                index(shownRows.empty() ? stored : shownRows[std::size_t(stored)], cell.column()));
        }
        changePersistentIndexList(before, after);
        // Last, because storedRow in the loop needs the old order and because the move cannot
        // throw: a failure before it leaves rowOrder untouched.
        rowOrder = std::move(order);
    });
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    if (!moved)
        throw std::bad_alloc();
}

// Treats the difference as rows added or removed at the end and the rest as changed. Going from 5
// rows to 3 removes rows 3 and 4, then reports rows 0 to 2 as changed.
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
    return std::visit([row = tableRow(row)](const auto &cells) { return QString(cells.text(row)); },
                      listed.column(column));
}

std::optional<double> RecordTableModel::number(int row, int column) const
{
    return std::visit([row = tableRow(row)](const auto &cells) { return cells.number(row); },
                      listed.column(column));
}

ColumnNumbers RecordTableModel::numbers(int column) const
{
    return listed.numbers(column);
}

std::optional<int> RecordTableModel::wholeNumber(int row, int column) const
{
    return std::visit([row = tableRow(row)](const auto &cells) { return cells.wholeNumber(row); },
                      listed.column(column));
}

const CategoryColumn &RecordTableModel::categories(int column) const
{
    // std::get throws std::bad_variant_access when the column is stored as another type, so ask
    // isCategoryColumn first.
    return std::get<CategoryColumn>(listed.column(column));
}
