#pragma once

// The distribution loops written out plainly, as a baseline for the test and the benchmark: every
// class counts all values again. Only for widths that checkBinWidth finds usable. The class
// bounds are worked out here too, from the table of units, not taken from the program.
// tools/reference/distribution_vectors.py computes the same from scratch in Python.

#include "distributions/distribution.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace reference {

// Truncation toward zero to a 32-bit integer; what does not fit, NaN too, gives the x86 result,
// the smallest integer.
inline double truncatedTo32Bits(double value)
{
    const double whole = std::trunc(value);
    if (std::isnan(whole) || whole < double(INT32_MIN) || whole > double(INT32_MAX))
        return double(INT32_MIN);
    return whole;
}

// The unit the bounds are whole multiples of: 10^-k for widths below 1 (the smallest k >= 1 at
// which width * 10^k reaches 1 in single precision), 1 below 10, 10 from there on.
inline ClassBounds classBounds(double minimum, double maximum, float width)
{
    double lower = 0.0;
    double upper = 0.0;
    if (width >= 10.0f) {
        lower = (truncatedTo32Bits(minimum * 0.1) - 1.0) * 10.0;
        upper = (truncatedTo32Bits(maximum * 0.1) + 1.0) * 10.0;
    } else if (width >= 1.0f) {
        lower = truncatedTo32Bits(minimum) - 1.0;
        upper = truncatedTo32Bits(maximum) + 1.0;
    } else {
        int k = 1;
        while (k < 45 && static_cast<float>(width * std::pow(10.0, k)) < 1.0f)
            ++k;
        lower = (truncatedTo32Bits(minimum * std::pow(10.0, k)) - 1.0) * std::pow(10.0, -k);
        upper = (truncatedTo32Bits(maximum * std::pow(10.0, k)) + 1.0) * std::pow(10.0, -k);
    }
    return {static_cast<float>(lower), static_cast<float>(upper)};
}

struct Extremes
{
    double minimum;
    double maximum;
};

inline void widen(Extremes &extremes, const std::vector<double> &values, std::size_t first)
{
    for (std::size_t r = first; r < values.size(); ++r) {
        if (static_cast<float>(extremes.minimum) > static_cast<float>(values[r]))
            extremes.minimum = values[r];
        if (static_cast<float>(extremes.maximum) < static_cast<float>(values[r]))
            extremes.maximum = values[r];
    }
}

inline void appendSeries(const std::vector<double> &values, double start, float width, double upper,
                         std::vector<double> &classes, std::vector<double> &fractions)
{
    double classValue = start;
    do {
        classes.push_back(classValue);
        int count = 0;
        for (const double value : values) {
            if (static_cast<float>(value) <= static_cast<float>(classValue))
                ++count;
        }
        fractions.push_back(static_cast<double>(count) / static_cast<double>(values.size()));
        classValue += width;
    } while (static_cast<float>(classValue) <= upper + 2.0 * width);
}

inline CumulativeSeries cumulativeDistribution(const std::vector<double> &first,
                                               const std::vector<double> &second, float width)
{
    Extremes extremes{first[0], first[0]};
    widen(extremes, first, 1);
    widen(extremes, second, 0);
    CumulativeSeries series;
    series.bounds = classBounds(extremes.minimum, extremes.maximum, width);
    appendSeries(first, series.bounds.lower, width, series.bounds.upper, series.firstClasses,
                 series.firstValues);
    appendSeries(second, series.bounds.lower - width, width, series.bounds.upper,
                 series.secondClasses, series.secondValues);
    for (const double classValue : series.firstClasses) {
        int count = 0;
        for (const double value : second) {
            if (static_cast<float>(value) <= static_cast<float>(classValue))
                ++count;
        }
        series.secondValuesAtFirstClasses.push_back(static_cast<double>(count) /
                                                    static_cast<double>(second.size()));
    }
    return series;
}

// Stops only once the lower edge has passed the largest value too, so that every value is counted.
inline Histogram histogramDistribution(const std::vector<double> &values, float width)
{
    Extremes extremes{values[0], values[0]};
    widen(extremes, values, 1);
    Histogram histogram;
    histogram.bounds = classBounds(extremes.minimum, extremes.maximum, width);
    float lower = static_cast<float>(histogram.bounds.lower);
    float upper = static_cast<float>(static_cast<double>(lower) + width);
    for (std::size_t j = 0;; ++j) {
        if (j == 0)
            histogram.edges.push_back(lower);
        histogram.edges.push_back(upper);
        histogram.frequencies.push_back(0.0);
        for (const double value : values) {
            const float rounded = static_cast<float>(value);
            if (lower <= rounded && rounded < upper)
                histogram.frequencies[j] += 1.0;
        }
        lower = static_cast<float>(static_cast<double>(lower) + width);
        upper = static_cast<float>(static_cast<double>(upper) + width);
        if (static_cast<float>(histogram.bounds.upper) < upper &&
            lower > static_cast<float>(extremes.maximum))
            break;
    }
    int maxCount = 0;
    for (const double frequency : histogram.frequencies) {
        if (maxCount < frequency)
            maxCount = static_cast<int>(frequency);
    }
    histogram.maxCount = maxCount;
    return histogram;
}

} // namespace reference
