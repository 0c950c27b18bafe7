#pragma once

#include "records/cellnumber.h"

#include <cstddef>
#include <optional>
#include <vector>

// Summary statistics of a column's values, as the charts count them.

// Count, mean, sample standard deviation and quartiles of some values. The standard deviation
// needs two values; everything else one.
struct SampleSummary
{
    std::size_t count = 0;
    std::optional<double> mean;
    std::optional<double> standardDeviation;
    std::optional<double> minimum;
    std::optional<double> firstQuartile;
    std::optional<double> median;
    std::optional<double> thirdQuartile;
    std::optional<double> maximum;
};

// The values in ascending order, NaN left out.
std::vector<double> sortedValues(std::vector<double> values);

// The values that statistics are of: a column's finite values, ascending, and how many of its
// cells were left out (missing values, infinities and NaN).
struct CountedValues
{
    std::vector<double> values;
    std::size_t leftOut = 0;
};
CountedValues countedValues(ColumnNumbers column);

// The quantile at fraction (0 to 1) of ascending values by linear interpolation between the order
// statistics: x[h] with h = (n - 1) fraction, between its neighbours. None for no values.
std::optional<double> quantile(const std::vector<double> &sorted, double fraction);

// The summary of ascending values (sortedValues). The mean and the deviation are accumulated
// around a running mean, so large values with a small spread keep their precision.
SampleSummary summarize(const std::vector<double> &sorted);

// The classes that a cumulative chart marks for one series: the smallest class whose value is
// above 0, the first class whose value is exactly 1, and the class before the first whose value
// exceeds percentile / 100 (0 when that is the first class). Only steps i with i + 1 < steps
// take part, as the chart draws them.
struct CumulativeMarks
{
    std::optional<double> smallest;
    std::optional<double> largest;
    std::optional<double> percentile;
};
CumulativeMarks cumulativeMarks(const std::vector<double> &classes,
                                const std::vector<double> &values, std::size_t steps,
                                double percentile);
