#pragma once

// The distribution loops written out plainly, as a baseline for the test and the benchmark: every
// class counts all values again, and every class value is written out as a decimal and read
// back (for a width of whole units at the common scale that fit in 64 bits; others step in double
// arithmetic from the index). Only for widths that checkBinWidth finds usable. The class bounds are
// worked out here too, from the table of units, not taken from the program.
// tools/reference/distribution_vectors.py computes the same from scratch in Python.

#include "distributions/distribution.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace reference {

// Truncation toward zero to a 32-bit integer; what does not fit, NaN too, gives the x86 result,
// the smallest integer.
inline long long truncatedTo32Bits(double value)
{
    const double whole = std::trunc(value);
    if (std::isnan(whole) || whole < double(INT32_MIN) || whole > double(INT32_MAX))
        return INT32_MIN;
    return static_cast<long long>(whole);
}

inline long long powerOfTen(int exponent)
{
    long long power = 1;
    for (int i = 0; i < exponent; ++i)
        power *= 10;
    return power;
}

// The double that the decimal units * 10^-scale reads as.
inline double decimalValue(long long units, int scale)
{
    const std::string text = std::to_string(units) + "e-" + std::to_string(scale);
    return std::strtod(text.c_str(), nullptr);
}

// A decimal whose units are at a given scale.
struct Decimal
{
    long long units;
    int scale;
};

inline Decimal atScale(Decimal decimal, int scale)
{
    return {decimal.units * powerOfTen(scale - decimal.scale), scale};
}

struct Bounds
{
    Decimal lower;
    Decimal upper;
};

// The unit the bounds are whole multiples of: 10^-k for widths below 1 (the smallest k >= 1 at
// which width * 10^k reaches 1), 1 below 10, 10 from there on.
inline Bounds decimalBounds(double minimum, double maximum, const BinWidth &width)
{
    const long long units = width.decimal.units;
    const int scale = width.decimal.scale;
    if (scale < 0 || units >= 10 * powerOfTen(scale))
        return {{(truncatedTo32Bits(minimum * 0.1) - 1) * 10, 0},
                {(truncatedTo32Bits(maximum * 0.1) + 1) * 10, 0}};
    if (units >= powerOfTen(scale))
        return {{truncatedTo32Bits(minimum) - 1, 0}, {truncatedTo32Bits(maximum) + 1, 0}};
    int k = 1;
    while (units < powerOfTen(scale - k))
        ++k;
    return {{truncatedTo32Bits(minimum * std::pow(10.0, k)) - 1, k},
            {truncatedTo32Bits(maximum * std::pow(10.0, k)) + 1, k}};
}

// Whether the widths' units at the classes' scale fit in 64 bits (the test's widths do, but
// 1e20 does not).
inline bool exactSteps(const BinWidth &width)
{
    return width.decimal.units > 0 && width.decimal.scale >= 0 && width.decimal.scale <= 9;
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

// The share of the values at or below each class value; none without values.
inline std::vector<double> shares(const std::vector<double> &values,
                                  const std::vector<double> &classes)
{
    std::vector<double> fractions;
    if (values.empty())
        return fractions;
    for (const double classValue : classes) {
        int count = 0;
        for (const double value : values) {
            if (static_cast<float>(value) <= static_cast<float>(classValue))
                ++count;
        }
        fractions.push_back(static_cast<double>(count) / static_cast<double>(values.size()));
    }
    return fractions;
}

inline CumulativeSeries cumulativeDistribution(const std::vector<double> &first,
                                               const std::vector<double> &second,
                                               const BinWidth &width)
{
    const std::vector<double> &seed = first.empty() ? second : first;
    Extremes extremes{seed[0], seed[0]};
    widen(extremes, first, 0);
    widen(extremes, second, 0);
    const Bounds bounds = decimalBounds(extremes.minimum, extremes.maximum, width);
    CumulativeSeries series;
    series.bounds = {decimalValue(bounds.lower.units, bounds.lower.scale),
                     decimalValue(bounds.upper.units, bounds.upper.scale)};
    if (exactSteps(width)) {
        const int scale = std::max(bounds.lower.scale, width.decimal.scale);
        const long long lower = atScale(bounds.lower, scale).units;
        const long long step = atScale({width.decimal.units, width.decimal.scale}, scale).units;
        const long long limit = atScale(bounds.upper, scale).units + 2 * step;
        for (long long c = lower; c <= limit; c += step)
            series.firstClasses.push_back(decimalValue(c, scale));
        for (long long c = lower - step; c <= limit; c += step)
            series.secondClasses.push_back(decimalValue(c, scale));
    } else {
        const double limit = series.bounds.upper + 2.0 * width.value;
        const auto classValue = [&](long long i) {
            return series.bounds.lower + double(i) * width.value;
        };
        long long last = 0;
        while (static_cast<float>(classValue(last + 1)) <= limit)
            ++last;
        for (long long i = 0; i <= last; ++i)
            series.firstClasses.push_back(classValue(i));
        for (long long i = -1; i <= last; ++i)
            series.secondClasses.push_back(classValue(i));
    }
    series.firstValues = shares(first, series.firstClasses);
    series.secondValues = shares(second, series.secondClasses);
    series.secondValuesAtFirstClasses = shares(second, series.firstClasses);
    return series;
}

// Stops only once the lower edge has passed the largest value too, so that every value is counted.
inline Histogram histogramDistribution(const std::vector<double> &values, const BinWidth &width)
{
    Extremes extremes{values[0], values[0]};
    widen(extremes, values, 1);
    const Bounds bounds = decimalBounds(extremes.minimum, extremes.maximum, width);
    Histogram histogram;
    histogram.bounds = {decimalValue(bounds.lower.units, bounds.lower.scale),
                        decimalValue(bounds.upper.units, bounds.upper.scale)};
    // Edges L + j w, from the index.
    const int scale = std::max(bounds.lower.scale, width.decimal.scale);
    const auto edge = [&](long long j) {
        if (!exactSteps(width))
            return histogram.bounds.lower + double(j) * width.value;
        const long long step = atScale({width.decimal.units, width.decimal.scale}, scale).units;
        return decimalValue(atScale(bounds.lower, scale).units + j * step, scale);
    };
    for (long long j = 0;; ++j) {
        const float lower = static_cast<float>(edge(j));
        const float upper = static_cast<float>(edge(j + 1));
        if (j == 0)
            histogram.edges.push_back(edge(0));
        histogram.edges.push_back(edge(j + 1));
        histogram.frequencies.push_back(0.0);
        for (const double value : values) {
            const float rounded = static_cast<float>(value);
            if (lower <= rounded && rounded < upper)
                histogram.frequencies.back() += 1.0;
        }
        if (static_cast<float>(histogram.bounds.upper) < static_cast<float>(edge(j + 2)) &&
            static_cast<float>(edge(j + 1)) > static_cast<float>(extremes.maximum))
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
