/*
 * Computes a box plot's quartiles, whiskers and outliers by binary search in values that must
 * already be ascending.
 */
#include "groups/boxsummary.h"

#include "distributions/statistics.h"

#include <algorithm>

std::optional<BoxSummary> boxSummary(const std::vector<double> &sorted)
{
    if (sorted.empty())
        return std::nullopt;
    BoxSummary box;
    box.firstQuartile = *quantile(sorted, 0.25);
    box.median = *quantile(sorted, 0.5);
    box.thirdQuartile = *quantile(sorted, 0.75);
    const double reach = 1.5 * (box.thirdQuartile - box.firstQuartile);
    // With quartiles 2 and 4 the reach is 3, so the values 1, 2, 3, 4, 100 get whiskers at 1 and 4
    // and the outlier 100. A value exactly on a limit, here -1 or 7, counts as inside.
    const auto inside = std::lower_bound(sorted.begin(), sorted.end(), box.firstQuartile - reach);
    const auto beyond = std::upper_bound(sorted.begin(), sorted.end(), box.thirdQuartile + reach);
    box.lowerWhisker = *inside;
    box.upperWhisker = *(beyond - 1);
    box.outliers.assign(sorted.begin(), inside);
    box.outliers.insert(box.outliers.end(), beyond, sorted.end());
    return box;
}
