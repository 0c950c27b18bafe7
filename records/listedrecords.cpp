#include "records/listedrecords.h"

#include "records/recordcolumns.h"
#include "records/sqlitestatement.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <optional>
#include <type_traits>
#include <utility>

namespace {

// SQLite refused to convert a text, for another reason than memory.
struct ConversionFailure
{
    QSqlError error;
};

// Texts as Qt's driver reads them: SQLite's own conversion to UTF-16.
class ShownText
{
public:
    ShownText(bool utf8Texts, int textLengthLimit) : utf8(utf8Texts), lengthLimit(textLengthLimit)
    {
    }
    ~ShownText()
    {
        sqlite3_finalize(select);
        sqlite3_close(converter);
    }
    ShownText(const ShownText &) = delete;
    ShownText &operator=(const ShownText &) = delete;

    // Out of the read's loop: a category column asks only for texts not met before.
    Q_NEVER_INLINE QString operator()(QByteArrayView text)
    {
        if (text.isEmpty())
            return QStringLiteral(""); // empty, not null, as the driver's
        if (!utf8) {
            QString shown(text.size() / qsizetype(sizeof(QChar)), Qt::Uninitialized);
            std::memcpy(shown.data(), text.data(), std::size_t(shown.size()) * sizeof(QChar));
            return shown;
        }
        // Where Qt's conversion reads every byte as SQLite's does: SQLite keeps a leading byte
        // order mark, which Qt drops, and reads U+FFFE and U+FFFF as U+FFFD.
        if (text.isValidUtf8() && !text.startsWith("\xEF\xBB\xBF") &&
            !text.contains("\xEF\xBF\xBE") && !text.contains("\xEF\xBF\xBF"))
            return QString::fromUtf8(text);
        return sqliteConversion(text);
    }

private:
    // SQLite converts a bound text as it converts a stored one.
    QString sqliteConversion(QByteArrayView text)
    {
        if (!select)
            openConverter();
        const int bound =
            sqlite3_bind_text(select, 1, text.data(), int(text.size()), SQLITE_TRANSIENT);
        if (bound != SQLITE_OK)
            fail(bound);
        const int stepped = sqlite3_step(select);
        if (stepped != SQLITE_ROW)
            fail(stepped);
        // The text is not empty, so no text means that its conversion found no memory.
        const auto *converted = static_cast<const QChar *>(sqlite3_column_text16(select, 0));
        if (!converted)
            fail(SQLITE_NOMEM);
        QString shown(converted, sqlite3_column_bytes16(select, 0) / qsizetype(sizeof(QChar)));
        sqlite3_reset(select);
        return shown;
    }

    void openConverter()
    {
        sqlite3_close(converter); // of a former attempt
        converter = nullptr;
        const int opened = sqlite3_open_v2(":memory:", &converter, SQLITE_OPEN_READWRITE, nullptr);
        if (opened != SQLITE_OK)
            fail(opened);
        if (lengthLimit > 0)
            sqlite3_limit(converter, SQLITE_LIMIT_LENGTH, lengthLimit);
        const int prepared = sqlite3_prepare_v2(converter, "SELECT ?", -1, &select, nullptr);
        if (prepared != SQLITE_OK)
            fail(prepared);
    }

    // Throws SQLite's failure: std::bad_alloc for lack of memory, its message otherwise.
    [[noreturn]] void fail(int result)
    {
        const bool outOfMemory = result == SQLITE_NOMEM || !converter;
        QSqlError error;
        if (!outOfMemory)
            error = QSqlError(QString(),
                              QString(reinterpret_cast<const QChar *>(sqlite3_errmsg16(converter))),
                              QSqlError::StatementError, QString::number(result));
        if (select)
            sqlite3_reset(select); // for the next text
        if (outOfMemory)
            throw std::bad_alloc();
        throw ConversionFailure{std::move(error)};
    }

    const bool utf8;
    const int lengthLimit;
    sqlite3 *converter = nullptr;
    sqlite3_stmt *select = nullptr;
};

// The bytes of the current row's text or blob cell through the column's interface, in the
// database's encoding for a text; none for an empty blob. Throws std::bad_alloc when SQLite has
// no memory to give them.
QByteArrayView cellBytes(sqlite3_stmt *statement, int column, int type, bool utf8)
{
    const void *data = nullptr;
    int size = 0;
    // The size is asked after the bytes, in the form they were asked in.
    if (type == SQLITE_BLOB) {
        data = sqlite3_column_blob(statement, column);
        size = sqlite3_column_bytes(statement, column);
    } else if (utf8) {
        data = sqlite3_column_text(statement, column);
        size = sqlite3_column_bytes(statement, column);
    } else {
        data = sqlite3_column_text16(statement, column);
        size = sqlite3_column_bytes16(statement, column);
    }
    if (data)
        return QByteArrayView(static_cast<const char *>(data), size);
    if (sqlite3_errcode(sqlite3_db_handle(statement)) == SQLITE_NOMEM)
        throw std::bad_alloc(); // no memory to convert the text (or expand the blob)
    return {};
}

// The bytes of a text cell of a UTF-8 database as stored, from the cell's value: no copy, no
// conversion and no terminator, so nothing that could lack memory; none for an empty text.
QByteArrayView storedUtf8(sqlite3_value *cell)
{
    const void *data = sqlite3_value_blob(cell);
    return data ? QByteArrayView(static_cast<const char *>(data), sqlite3_value_bytes(cell))
                : QByteArrayView();
}

// Appends the current row's cell of a column of either kind, read once: its value taken from
// the row once, then its type and its number or bytes; numbers and NULL alike, a text as the
// column keeps it, a blob as text in a value column and as its bytes in a category column.
template <typename Cells>
void appendCell(Cells &cells, sqlite3_stmt *statement, int column, ShownText &shown, bool utf8,
                bool storedTexts)
{
    constexpr bool categories = std::is_same_v<Cells, CategoryColumn>;
    sqlite3_value *const cell = sqlite3_column_value(statement, column);
    const int type = sqlite3_value_type(cell);
    switch (type) {
    case SQLITE_INTEGER:
        cells.appendInteger(sqlite3_value_int64(cell));
        break;
    case SQLITE_FLOAT:
        cells.appendReal(sqlite3_value_double(cell));
        break;
    case SQLITE_TEXT: {
        const QByteArrayView bytes =
            storedTexts ? storedUtf8(cell) : cellBytes(statement, column, type, utf8);
        if constexpr (categories)
            cells.appendText(utf8 ? StoredValue::Type::Text : StoredValue::Type::Utf16Text, bytes,
                             [&] { return shown(bytes); });
        else
            cells.appendText(shown(bytes));
        break;
    }
    case SQLITE_BLOB: {
        const QByteArrayView bytes = cellBytes(statement, column, type, utf8);
        if constexpr (categories)
            cells.appendBlob(bytes);
        else
            cells.appendText(QString::fromUtf8(bytes));
        break;
    }
    default:
        cells.appendNull();
        break;
    }
}

constexpr bool categoryColumn(int column)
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

// Appends the current row's cell of the column, or NULL where the statement has no such column.
// Memory runs out in the middle of the row when failing.
template <int Column>
void appendStoredCell(sqlite3_stmt *statement, int present, std::array<StoredColumn, 18> &columns,
                      ShownText &shown, bool utf8, bool storedTexts, bool failing)
{
    if (Column == RecordColumn::Count / 2 && failing)
        throw std::bad_alloc();
    using Cells = std::conditional_t<categoryColumn(Column), CategoryColumn, ValueColumn>;
    Cells &cells = *std::get_if<Cells>(&columns[Column]);
    if (Column < present)
        appendCell(cells, statement, Column, shown, utf8, storedTexts);
    else
        cells.appendNull();
}

// Appends the statement's current row: its first present columns as they are, the others as
// NULL. A failure leaves part of the row appended.
template <int... Columns>
void appendRow(sqlite3_stmt *statement, int present, std::array<StoredColumn, 18> &columns,
               ShownText &shown, bool utf8, bool storedTexts, bool failing,
               std::integer_sequence<int, Columns...>)
{
    (appendStoredCell<Columns>(statement, present, columns, shown, utf8, storedTexts, failing),
     ...);
}

} // namespace

bool isCategoryColumn(int column)
{
    return categoryColumn(column);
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

ListedRecords readListedRecords(StatementRows &rows, const ReadFaults &faults,
                                ReadProgress *progress)
{
    ListedRecords records;
    RecordRead &read = records.read;
    // Columns the statement does not have read as NULL.
    const int present = std::min<int>(rows.columns(), RecordColumn::Count);
    const bool utf8 = rows.utf8Texts();
    // Why reading stopped before the statement's end: memory ran out, or SQLite could not
    // convert a text.
    std::optional<QSqlError> stop;
    try {
        ShownText shown(utf8, faults.textLengthLimit);
        // The rows read so far are shown a thousand at a time.
        constexpr int rowsPerProgress = 1024;
        while (!(progress && progress->stop.load(std::memory_order_relaxed)) && rows.next()) {
            // Texts as stored, unless the driver has read them (and may have converted them).
            appendRow(rows.statement(), present, records.columns, shown, utf8,
                      utf8 && !rows.rowReadByDriver(), read.rows + 1 == faults.outOfMemoryAtRow,
                      std::make_integer_sequence<int, RecordColumn::Count>());
            ++read.rows;
            if (progress && read.rows % rowsPerProgress == 0)
                progress->rows.store(read.rows, std::memory_order_relaxed);
        }
    } catch (const std::bad_alloc &) {
        stop = QSqlError(QString(), QStringLiteral("out of memory"), QSqlError::UnknownError);
    } catch (ConversionFailure &failure) {
        stop = std::move(failure.error);
    }
    if (progress && progress->stop.load()) {
        read.error = QSqlError(QString(), QStringLiteral("interrupted"), QSqlError::UnknownError);
    } else if (stop) {
        // The rows whose every cell was appended stay listed.
        for (StoredColumn &column : records.columns)
            std::visit([&read](auto &cells) { cells.truncate(read.rows); }, column);
        read.error = *stop;
    } else {
        read.error = rows.error();
    }
    return records;
}

ColumnNumbers columnNumbers(const StoredColumn &column)
{
    if (const auto *values = std::get_if<ValueColumn>(&column))
        return values->numbers();
    const auto &texts = std::get<CategoryColumn>(column);
    ColumnNumbers all;
    for (qsizetype row = 0; row < texts.size(); ++row) {
        if (const std::optional<double> value = texts.number(row))
            all.values.push_back(*value);
        else
            ++all.missing;
    }
    return all;
}
