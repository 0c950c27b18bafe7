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

// Texts as Qt's driver reads them: SQLite's own conversion to UTF-16.
class ShownText
{
public:
    explicit ShownText(bool utf8Texts) : utf8(utf8Texts) {}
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
        if (!select &&
            (sqlite3_open_v2(":memory:", &converter, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK ||
             sqlite3_prepare_v2(converter, "SELECT ?", -1, &select, nullptr) != SQLITE_OK))
            throw std::bad_alloc();
        if (sqlite3_bind_text(select, 1, text.data(), int(text.size()), SQLITE_TRANSIENT) !=
                SQLITE_OK ||
            sqlite3_step(select) != SQLITE_ROW) {
            sqlite3_reset(select);
            throw std::bad_alloc();
        }
        const auto *converted = static_cast<const QChar *>(sqlite3_column_text16(select, 0));
        QString shown(converted, sqlite3_column_bytes16(select, 0) / qsizetype(sizeof(QChar)));
        sqlite3_reset(select);
        return shown;
    }

    const bool utf8;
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

// Appends every row of the batch; a failure leaves part of a row appended.
void appendRows(const CopiedRows &batch, std::array<StoredColumn, 18> &columns, ShownText &shown,
                bool utf8)
{
    for (int row = 0; row < batch.rows; ++row) {
        for (int column = 0; column < RecordColumn::Count; ++column) {
            const CopiedCell &cell = batch.cell(row, column);
            const QByteArrayView bytes = batch.bytesOf(cell);
            std::visit([&](auto &cells) { appendCell(cells, cell, bytes, shown, utf8); },
                       columns[std::size_t(column)]);
        }
    }
}

// The rows whose every cell was appended, and whether memory ran out.
struct Appended
{
    int rows = 0;
    bool outOfMemory = false;
};

// Appends the batches that come until none is left, and gives each back. Running out of memory
// stops the handover.
Appended appendHandedRows(RowHandover &handover, std::array<StoredColumn, 18> &columns, bool utf8)
{
    Appended appended;
    try {
        ShownText shown(utf8);
        while (std::optional<CopiedRows> batch = handover.next()) {
            appendRows(*batch, columns, shown, utf8);
            appended.rows += batch->rows;
            handover.giveBack(std::move(*batch));
        }
    } catch (const std::bad_alloc &) {
        appended.outOfMemory = true;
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

ListedRecords readListedRecords(StatementRows &rows, ReadProgress *progress)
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
        appending = std::async(std::launch::async,
                               [&] { return appendHandedRows(handover, records.columns, utf8); });
    } catch (const std::system_error &) {
    }
    bool copyFailed = false;
    int rowsHere = 0; // appended by this thread, when there is no other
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
            shownHere.emplace(utf8);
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
            if (shownHere) {
                appendRows(batch, records.columns, *shownHere, utf8);
                rowsHere += batch.rows;
                batch.clear();
            } else {
                handing = handover.pass(std::move(batch));
                batch = emptyBatch();
            }
        }
        if (shownHere) {
            appendRows(batch, records.columns, *shownHere, utf8);
            rowsHere += batch.rows;
        } else if (handing) {
            handover.pass(std::move(batch));
        }
    } catch (const std::bad_alloc &) {
        copyFailed = true;
    }
    const Appended appended = appending.valid() ? appending.get() : Appended{rowsHere, false};
    read.rows = appended.rows;
    if (progress && progress->stop.load()) {
        read.error = QSqlError(QString(), QStringLiteral("interrupted"), QSqlError::UnknownError);
    } else if (copyFailed || appended.outOfMemory) {
        // The rows that fit stay listed.
        for (StoredColumn &column : records.columns)
            std::visit([&read](auto &cells) { cells.truncate(read.rows); }, column);
        read.error = QSqlError(QString(), QStringLiteral("out of memory"), QSqlError::UnknownError);
    } else {
        read.error = rows.error();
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
