#pragma once

#include "records/listedrecords.h"
#include "records/searchquery.h"

#include <array>
#include <optional>
#include <vector>

struct sqlite3;

// How SQLite compares the cells of the main table's searched columns: each column's affinity by
// its declared type.
struct TableTraits
{
    enum class Affinity : std::uint8_t
    {
        Blob,
        Text,
        Numeric // INTEGER, REAL and NUMERIC alike
    };
    // By RecordColumn.
    std::array<Affinity, 18> columns{};
    bool utf16 = false; // the database's texts are UTF-16
};

// The traits of the main table on the connection; nothing when the search cannot be told in
// memory exactly: no such table, a view or a virtual table, a collation other than the bytes',
// a searched column missing or elsewhere than where the listing shows it.
std::optional<TableTraits> readTableTraits(sqlite3 *connection);

// The rows a search selects, ascending.
struct SearchedRows
{
    bool all = false; // every row; rows is then empty
    std::vector<int> rows;
};

// The rows of the table read whole that the SQL search of the conditions selects, found in the
// cells read: the ranges compare cellNumber() of a cell as the statement's cell function does,
// the codes and categories compare the stored values as SQLite compares them with the values
// bound. Nothing when that comparison cannot be told without SQLite (a text that the column's
// numeric affinity might read as a number, say); the statement then decides. The range texts
// must be numbers, as buildSearchQuery() requires.
std::optional<SearchedRows> searchedRows(const ListedRecords &table, const TableTraits &traits,
                                         const SearchConditions &conditions);
