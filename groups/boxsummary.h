#pragma once

#include <optional>
#include <vector>

// A box plot's numbers of ascending values: the quartiles as the statistics window counts them,
// the whiskers at the most extreme values within 1.5 IQR of the box, and the values beyond them.
struct BoxSummary
{
    double lowerWhisker = 0.0;
    double firstQuartile = 0.0;
    double median = 0.0;
    double thirdQuartile = 0.0;
    double upperWhisker = 0.0;
    std::vector<double> outliers;
};
// None for no values.
std::optional<BoxSummary> boxSummary(const std::vector<double> &sorted);
