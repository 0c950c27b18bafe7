#pragma once

#include <QByteArrayView>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <optional>
#include <vector>

struct sqlite3_stmt;

// A cell copied from a statement's row: its SQLite type, and its number or where its bytes lie.
struct CopiedCell
{
    int type = 0;
    int size = 0; // bytes of a text or blob
    union {
        qint64 integer;
        double real;
        std::size_t offset; // into CopiedRows::bytes
    } value{};
};

// Rows copied from a statement, so that another thread than the one stepping it can use them.
struct CopiedRows
{
    int columns = 0;
    int rows = 0;
    std::vector<CopiedCell> cells; // columns per row
    // The texts and blobs one after another: texts in the database's encoding (UTF-8, or
    // UTF-16 in the machine's byte order), blobs as stored.
    std::vector<char> bytes;

    const CopiedCell &cell(int row, int column) const
    {
        return cells[std::size_t(row) * std::size_t(columns) + std::size_t(column)];
    }
    // The bytes of a text or blob cell; none for the others.
    QByteArrayView bytesOf(const CopiedCell &cell) const;
    void clear();
};

// Appends the statement's current row: its first present columns as they are, the others up to
// rows.columns as NULL. Throws std::bad_alloc when SQLite has no memory to give a cell's bytes.
void copyRow(sqlite3_stmt *statement, int present, bool utf8, CopiedRows &rows);

// Batches of copied rows on their way from the thread that steps a statement to the one that
// uses them, at most two filled ones at a time; emptied batches come back for the next rows.
class RowHandover
{
public:
    // An empty batch to fill; waits while two filled ones are on their way.
    CopiedRows emptyBatch();
    // Hands a filled batch over; false once the using side has stopped.
    bool pass(CopiedRows batch);
    // No more batches come.
    void finish();

    // The using side: the next filled batch, or nothing once every batch has been taken and no
    // more come.
    std::optional<CopiedRows> next();
    void giveBack(CopiedRows batch);
    // Takes no more batches (after a failure); the stepping side stops at its next pass().
    void stop();

private:
    std::mutex lock;
    std::condition_variable changed;
    std::deque<CopiedRows> filled;
    std::vector<CopiedRows> spare;
    bool finished = false;
    bool stopped = false;
};
