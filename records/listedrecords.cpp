#include "records/listedrecords.h"

#include "records/copiedrows.h"
#include "records/recordcolumns.h"
#include "records/sqlitestatement.h"

#include <algorithm>
#include <cstring>
#include <future>
#include <new>
#include <optional>
#include <system_error>
#include <type_traits>

namespace {

constexpr int rowsPerBatch = 1024;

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

    QString operator()(QByteArrayView text)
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

// A cell of either kind of column: numbers and NULL alike, a text as the column keeps it, a
// blob as text in a value column and as its bytes in a category column.
template <typename Cells>
void appendCell(Cells &cells, const CopiedCell &cell, QByteArrayView bytes, ShownText &shown,
                bool utf8)
{
    constexpr bool categories = std::is_same_v<Cells, CategoryColumn>;
    switch (cell.type) {
    case SQLITE_INTEGER:
        cells.appendInteger(cell.value.integer);
        break;
    case SQLITE_FLOAT:
        cells.appendReal(cell.value.real);
        break;
    case SQLITE_TEXT:
        if constexpr (categories)
            cells.appendText(utf8 ? StoredValue::Type::Text : StoredValue::Type::Utf16Text, bytes,
                             [&] { return shown(bytes); });
        else
            cells.appendText(shown(bytes));
        break;
    case SQLITE_BLOB:
        if constexpr (categories)
            cells.appendBlob(bytes);
        else
            cells.appendText(QString::fromUtf8(bytes));
        break;
    default:
        cells.appendNull();
        break;
    }
}

// Appends every row of the batch; a failure leaves part of a row appended. Memory runs out in
// the middle of failingRow, if the batch has it.
void appendRows(const CopiedRows &batch, std::array<StoredColumn, 18> &columns, ShownText &shown,
                bool utf8, int failingRow)
{
    for (int row = 0; row < batch.rows; ++row) {
        for (int column = 0; column < RecordColumn::Count; ++column) {
            if (row == failingRow && column == RecordColumn::Count / 2)
                throw std::bad_alloc();
            const CopiedCell &cell = batch.cell(row, column);
            const QByteArrayView bytes = batch.bytesOf(cell);
            std::visit([&](auto &cells) { appendCell(cells, cell, bytes, shown, utf8); },
                       columns[std::size_t(column)]);
        }
    }
}

// The row of the numberth batch in whose middle memory runs out; none (-1) for the others.
int failingRow(const ReadFaults &faults, int number, const CopiedRows &batch)
{
    return number == faults.appendingOutOfMemoryAt ? batch.rows / 2 : -1;
}

// Why one side of the read stopped early: memory ran out, or SQLite could not convert a text.
struct Stop
{
    bool outOfMemory = false;
    std::optional<QSqlError> conversion;

    bool early() const { return outOfMemory || conversion; }
};

// The rows whose every cell was appended, and why appending stopped early.
struct Appended
{
    int rows = 0;
    Stop stop;
};

// Appends the batches that come until none is left, and gives each back. A failure stops the
// handover.
Appended appendHandedRows(RowHandover &handover, std::array<StoredColumn, 18> &columns, bool utf8,
                          const ReadFaults &faults)
{
    Appended appended;
    try {
        ShownText shown(utf8, faults.textLengthLimit);
        int number = 0;
        while (std::optional<CopiedRows> batch = handover.next()) {
            appendRows(*batch, columns, shown, utf8, failingRow(faults, ++number, *batch));
            appended.rows += batch->rows;
            handover.giveBack(std::move(*batch));
        }
    } catch (const std::bad_alloc &) {
        appended.stop.outOfMemory = true;
        handover.stop();
    } catch (ConversionFailure &failure) {
        appended.stop.conversion.emplace(std::move(failure.error));
        handover.stop();
    } catch (...) {
        handover.stop(); // the stepping side must not wait for it
        throw;
    }
    return appended;
}

// Tells the appending side that no more batches come, however the stepping side ends.
class FinishedHandover
{
public:
    explicit FinishedHandover(RowHandover &rows) : handover(rows) {}
    ~FinishedHandover() { handover.finish(); }
    FinishedHandover(const FinishedHandover &) = delete;
    FinishedHandover &operator=(const FinishedHandover &) = delete;

private:
    RowHandover &handover;
};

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

ListedRecords readListedRecords(StatementRows &rows, const ReadFaults &faults,
                                ReadProgress *progress)
{
    ListedRecords records;
    RecordRead &read = records.read;
    // Columns the statement does not have read as NULL.
    const int present = std::min<int>(rows.columns(), RecordColumn::Count);
    const bool utf8 = rows.utf8Texts();
    // This thread steps the statement and copies its rows; another appends them to the columns
    // meanwhile. Without a thread for that, this one appends each batch itself.
    RowHandover handover;
    std::future<Appended> appending;
    try {
        if (faults.noThread)
            throw std::system_error(
                std::make_error_code(std::errc::resource_unavailable_try_again));
        appending = std::async(std::launch::async, [&] {
            return appendHandedRows(handover, records.columns, utf8, faults);
        });
    } catch (const std::system_error &) {
    }
    Appended here;  // the rows appended by this thread, when there is no other
    int copied = 0; // batches
    const auto emptyBatch = [&handover] {
        CopiedRows batch = handover.emptyBatch();
        batch.columns = RecordColumn::Count;
        return batch;
    };
    try {
        // Declared after the future, so that it is finished before the future waits.
        const FinishedHandover finished(handover);
        std::optional<ShownText> shownHere;
        if (!appending.valid())
            shownHere.emplace(utf8, faults.textLengthLimit);
        const auto handOn = [&](CopiedRows &batch) {
            if (++copied == faults.steppingOutOfMemoryAt)
                throw std::bad_alloc();
            if (shownHere) {
                appendRows(batch, records.columns, *shownHere, utf8,
                           failingRow(faults, copied, batch));
                here.rows += batch.rows;
                batch.clear();
                return true;
            }
            const bool passed = handover.pass(std::move(batch));
            batch = emptyBatch();
            return passed;
        };
        CopiedRows batch = emptyBatch();
        bool handing = true;
        int stepped = 0;
        while (handing && !(progress && progress->stop.load(std::memory_order_relaxed)) &&
               rows.next()) {
            copyRow(rows.statement(), present, utf8, batch);
            if (batch.rows < rowsPerBatch)
                continue;
            stepped += batch.rows;
            if (progress)
                progress->rows.store(stepped, std::memory_order_relaxed);
            handing = handOn(batch);
        }
        if (handing && batch.rows > 0)
            handOn(batch);
    } catch (const std::bad_alloc &) {
        here.stop.outOfMemory = true;
    } catch (ConversionFailure &failure) {
        here.stop.conversion.emplace(std::move(failure.error));
    }
    const Appended appended = appending.valid() ? appending.get() : Appended{here.rows, {}};
    read.rows = appended.rows;
    const Stop &stop = here.stop.early() ? here.stop : appended.stop;
    if (progress && progress->stop.load()) {
        read.error = QSqlError(QString(), QStringLiteral("interrupted"), QSqlError::UnknownError);
    } else if (stop.early()) {
        // The rows that fit stay listed.
        for (StoredColumn &column : records.columns)
            std::visit([&read](auto &cells) { cells.truncate(read.rows); }, column);
        read.error = stop.outOfMemory ? QSqlError(QString(), QStringLiteral("out of memory"),
                                                  QSqlError::UnknownError)
                                      : *stop.conversion;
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
