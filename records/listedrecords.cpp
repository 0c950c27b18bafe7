#include "records/listedrecords.h"

#include "records/recordcolumns.h"
#include "records/sqlitestatement.h"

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

bool isCategoryColumn(int column)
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

std::array<StoredColumn, 18> ListedRecords::emptyColumns()
{
    std::array<StoredColumn, 18> columns;
    for (int column = 0; column < RecordColumn::Count; ++column) {
        if (isCategoryColumn(column))
            columns[std::size_t(column)] = CategoryColumn();
    }
    return columns;
}

ListedRecords readListedRecords(StatementRows &rows)
{
    ListedRecords records;
    RecordRead &read = records.read;
    try {
        // Columns the statement does not have read as NULL.
        const int present = std::min<int>(rows.columns(), RecordColumn::Count);
        const bool utf8 = rows.utf8Texts();
        while (rows.next()) {
            sqlite3_stmt *const statement = rows.statement();
            for (int column = 0; column < RecordColumn::Count; ++column) {
                const int type =
                    column < present ? sqlite3_column_type(statement, column) : SQLITE_NULL;
                std::visit([&](auto &cells) { appendCell(cells, statement, column, type, utf8); },
                           records.columns[std::size_t(column)]);
            }
            ++read.rows;
        }
        read.error = rows.error();
    } catch (const std::bad_alloc &) {
        // The rows that fit stay listed.
        for (StoredColumn &column : records.columns)
            std::visit([&read](auto &cells) { cells.truncate(read.rows); }, column);
        read.error = QSqlError(QString(), QStringLiteral("out of memory"), QSqlError::UnknownError);
    }
    return records;
}

std::vector<double> columnNumbers(const StoredColumn &column)
{
    if (const auto *values = std::get_if<ValueColumn>(&column))
        return values->numbers();
    const auto &texts = std::get<CategoryColumn>(column);
    std::vector<double> all(std::size_t(texts.size()));
    for (std::size_t row = 0; row < all.size(); ++row)
        all[row] = texts.number(qsizetype(row));
    return all;
}
