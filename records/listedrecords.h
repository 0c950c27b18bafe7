#pragma once

#include "records/categorycolumn.h"
#include "records/valuecolumn.h"

#include <QSqlError>
#include <array>
#include <atomic>
#include <variant>
#include <vector>

class StatementRows;

// How a read went: the rows listed, and why reading stopped early (no error when every row of
// the statement was read).
struct RecordRead
{
    int rows = 0;
    QSqlError error;
};

// The situation columns (2 to 4) and the code columns (12, 15, 16).
bool isCategoryColumn(int column);

// One of the 18 columns of listed records: the situation and code columns as categories, the
// others as values.
using StoredColumn = std::variant<ValueColumn, CategoryColumn>;

// The records read from a statement, column by column, ready for the result table's model. A
// value of its own, so that it can be read on any thread and handed over.
struct ListedRecords
{
    std::array<StoredColumn, 18> columns = emptyColumns();
    RecordRead read;

    static std::array<StoredColumn, 18> emptyColumns();
};

// Failures a read meets on demand, so that its failure paths can be run: rows count from 1, and
// 0 means none.
struct ReadFaults
{
    int outOfMemoryAtRow = 0; // memory runs out in the middle of appending this row
    int textLengthLimit = 0;  // of the texts SQLite converts for the read; 0 keeps its own
};

// What another thread sees of a read, and how it stops one: the rows stepped so far, counted a
// batch at a time, and a request to stop before the next row.
struct ReadProgress
{
    std::atomic<int> rows{0};
    std::atomic<bool> stop{false};
};

// Reads every row the statement still has; columns it lacks read as NULL. The rows read before
// an error stay, as do those that fit when memory runs out ("out of memory"). A read stopped
// through progress ends with the error "interrupted".
ListedRecords readListedRecords(StatementRows &rows, const ReadFaults &faults = {},
                                ReadProgress *progress = nullptr);

// The cells of a column as cellNumber() reads them, row 0 first, the missing values left out and
// counted.
ColumnNumbers columnNumbers(const StoredColumn &column);
