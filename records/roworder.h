#pragma once

#include "records/listingview.h"

#include <Qt>
#include <vector>

// The listing's rows ordered by one column's cells, as their positions in the listing. Ascending
// puts the cells whose text reads as a number (as cellNumberOf() reads it, not a NaN) first, by
// value, then the other texts by the default locale's collation; descending reverses both; empty
// cells come last either way. Cells that tie keep the database's order.
std::vector<int> sortedRowOrder(const ListingView &listing, int column, Qt::SortOrder order);
