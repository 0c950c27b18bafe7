/*
 * Converts and range-checks typed text in one step: "100" gives 100, while "100.1" gives none.
 */
#include "distributions/percentile.h"

std::optional<double> percentileFromText(const QString &text)
{
    bool isNumber = false;
    const double percentile = text.toDouble(&isNumber);
    // The comparisons also turn away NaN.
    if (!isNumber || !(percentile >= 0 && percentile <= 100))
        return std::nullopt;
    return percentile;
}
