#pragma once

#include <Qt>
#include <vector>

class RecordTableModel;

// The listed rows ordered by one column's cells, as positions in the database's order
// (RecordTableModel::storedRow). Ascending puts the cells whose text reads as a number (as
// cellNumberOf() reads it, not a NaN) first, by value, then the other texts by the default
// locale's collation; descending reverses both; empty cells come last either way. Cells that tie
// keep the database's order.
std::vector<int> sortedRowOrder(const RecordTableModel &records, int column, Qt::SortOrder order);
