#pragma once

#include "records/listingview.h"

#include <QString>
#include <optional>
#include <vector>

// The listed records split into groups by a category column or by bands of a number column.

// One group: its name, how many of the listing's records it holds, and their finite values of
// the compared column, ascending.
struct ListingGroup
{
    QString name;
    std::size_t records = 0;
    std::vector<double> values;
};

struct ListingGroups
{
    std::vector<ListingGroup> groups;
    // The records that fall in no group (a missing key, or one outside every band).
    std::size_t ungrouped = 0;
};

// The most groups a category makes; beyond it the largest ones but one by count, and "その他".
inline constexpr std::size_t maximumCategoryGroups = 8;

// The band bounds of a text such as "6, 12, 24, 36, 72": at least two finite numbers, rising
// strictly, separated by commas or spaces; none for anything else.
std::optional<std::vector<double>> bandBoundsFromText(const QString &text);

// The name of the band [lower, upper): "6-12".
QString bandName(double lower, double upper);

// Each text of the category column a group, largest first (ties in the order the texts first
// appear); an empty cell is the group "空欄".
ListingGroups groupsByCategory(const ListingView &listing, int categoryColumn, int valueColumn);

// One group per band [bounds[i], bounds[i + 1]), closed below and open above, as the
// histogram's classes, in the bounds' order.
ListingGroups groupsByBands(const ListingView &listing, int keyColumn,
                            const std::vector<double> &bounds, int valueColumn);
