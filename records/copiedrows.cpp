/*
 * Copies SQLite rows into batches that own their bytes and hands the batches from a producer to a
 * consumer under one mutex. The producer takes a batch from emptyBatch, fills it with copyRow,
 * hands it in through pass and ends with finish; the consumer loops over next and returns used
 * batches with giveBack. Both sides wait on the same condition variable, and stop releases them
 * both.
 */
#include "records/copiedrows.h"

#include <new>
#include <sqlite3.h>

namespace {

constexpr std::size_t filledLimit = 2;

} // namespace

void CopiedRows::clear()
{
    rows = 0;
    cells.clear();
    bytes.clear();
}

QByteArrayView CopiedRows::bytesOf(const CopiedCell &cell) const
{
    // The offset has a meaning only for texts and blobs that have bytes; NULL and empty values
    // give an empty view.
    if ((cell.type != SQLITE_TEXT && cell.type != SQLITE_BLOB) || cell.size == 0)
        return {};
    return QByteArrayView(bytes.data() + cell.value.offset, cell.size);
}

// Columns from present on are not asked of the statement and become NULL, so each row has
// rows.columns cells.
void copyRow(sqlite3_stmt *statement, int present, bool utf8, CopiedRows &rows)
{
    for (int column = 0; column < rows.columns; ++column) {
        CopiedCell cell;
        cell.type = column < present ? sqlite3_column_type(statement, column) : SQLITE_NULL;
        const void *data = nullptr;
        switch (cell.type) {
        case SQLITE_INTEGER:
            cell.value.integer = sqlite3_column_int64(statement, column);
            break;
        case SQLITE_FLOAT:
            cell.value.real = sqlite3_column_double(statement, column);
            break;
        case SQLITE_TEXT:
            // The size is asked after the text, in the form the text was asked in.
            if (utf8) {
                data = sqlite3_column_text(statement, column);
                cell.size = sqlite3_column_bytes(statement, column);
            } else {
                data = sqlite3_column_text16(statement, column);
                cell.size = sqlite3_column_bytes16(statement, column);
            }
            break;
        case SQLITE_BLOB:
            data = sqlite3_column_blob(statement, column);
            cell.size = sqlite3_column_bytes(statement, column);
            break;
        default:
            cell.type = SQLITE_NULL;
            break;
        }
        if (data) {
            // An offset rather than a pointer, because bytes may move as later cells make it grow.
            cell.value.offset = rows.bytes.size();
            const auto *first = static_cast<const char *>(data);
            rows.bytes.insert(rows.bytes.end(), first, first + cell.size);
        } else if (cell.type != SQLITE_NULL &&
                   sqlite3_errcode(sqlite3_db_handle(statement)) == SQLITE_NOMEM) {
            throw std::bad_alloc(); // no memory to convert the text (or expand the blob)
        } else {
            cell.size = 0; // an empty blob
        }
        rows.cells.push_back(cell);
    }
    ++rows.rows;
}

CopiedRows RowHandover::emptyBatch()
{
    std::unique_lock<std::mutex> guard(lock);
    // This wait is what holds the producer back: with two batches waiting it sleeps until next
    // takes one. pass itself does not wait, so a batch should be asked for here before each one
    // passed.
    changed.wait(guard, [this] { return stopped || filled.size() < filledLimit; });
    if (spare.empty())
        return CopiedRows();
    CopiedRows batch = std::move(spare.back());
    spare.pop_back();
    return batch;
}

bool RowHandover::pass(CopiedRows batch)
{
    {
        const std::lock_guard<std::mutex> guard(lock);
        // After stop the batch is dropped, and false tells the producer to give up.
        if (stopped)
            return false;
        filled.push_back(std::move(batch));
    }
    // Everyone is woken because producer and consumer share the condition; each checks its own
    // predicate again.
    changed.notify_all();
    return true;
}

void RowHandover::finish()
{
    {
        const std::lock_guard<std::mutex> guard(lock);
        finished = true;
    }
    changed.notify_all();
}

std::optional<CopiedRows> RowHandover::next()
{
    std::unique_lock<std::mutex> guard(lock);
    changed.wait(guard, [this] { return !filled.empty() || finished || stopped; });
    // After finish the batches still queued are delivered first, and the end is reported once none
    // is left. After stop the end is reported at once.
    if (filled.empty() || stopped)
        return std::nullopt;
    CopiedRows batch = std::move(filled.front());
    filled.pop_front();
    // Unlocked first, so that a woken producer need not wait for this lock.
    guard.unlock();
    changed.notify_all();
    return batch;
}

void RowHandover::giveBack(CopiedRows batch)
{
    // Emptied before locking, to hold the lock only briefly. No wake-up is needed, since
    // emptyBatch makes a new batch when no spare one is there.
    batch.clear();
    const std::lock_guard<std::mutex> guard(lock);
    spare.push_back(std::move(batch));
}

void RowHandover::stop()
{
    {
        const std::lock_guard<std::mutex> guard(lock);
        stopped = true;
        filled.clear();
    }
    changed.notify_all();
}
