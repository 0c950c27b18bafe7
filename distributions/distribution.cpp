#include "distributions/distribution.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>

namespace {

constexpr double maxClassCount = 1e6;
// w * 10^45 reaches 1 for the smallest positive float, so the exponent search stops there.
constexpr int maxExponent = 45;

float single(double value)
{
    return static_cast<float>(value);
}

// Truncation toward zero to a 32-bit integer as the x86 conversion does it: a value that does not
// fit, and NaN, give INT_MIN.
double truncated(double value)
{
    if (!(value > -2147483649.0 && value < 2147483648.0))
        return INT_MIN;
    return std::trunc(value);
}

struct Extremes
{
    double minimum;
    double maximum;
};

// Widens the extremes by the values from index first on; the earliest of equal values is kept.
void widen(Extremes &extremes, const std::vector<double> &values, std::size_t first)
{
    for (std::size_t i = first; i < values.size(); ++i) {
        const double value = values[i];
        if (single(extremes.minimum) > single(value))
            extremes.minimum = value;
        if (single(extremes.maximum) < single(value))
            extremes.maximum = value;
    }
}

// The values in single precision, ascending; NaN, which no class holds, is left out.
std::vector<float> sortedSingles(const std::vector<double> &values)
{
    std::vector<float> singles;
    singles.reserve(values.size());
    for (const double value : values) {
        const float rounded = single(value);
        if (!std::isnan(rounded))
            singles.push_back(rounded);
    }
    std::sort(singles.begin(), singles.end());
    return singles;
}

// Appends class values from start on, each with the fraction of all rows whose value lies at or
// below it, while the class value in single precision stays at or below limit.
void appendCumulativeSeries(const std::vector<double> &values, std::size_t rows, double start,
                            float width, double limit, std::vector<double> &classes,
                            std::vector<double> &fractions)
{
    const std::vector<float> sorted = sortedSingles(values);
    const double total = static_cast<double>(rows);
    std::size_t counted = 0;
    double classValue = start;
    do {
        classes.push_back(classValue);
        const float edge = single(classValue);
        while (counted < sorted.size() && sorted[counted] <= edge)
            ++counted;
        fractions.push_back(static_cast<double>(counted) / total);
        classValue += width;
    } while (single(classValue) <= limit);
}

} // namespace

ClassBounds classBounds(double minimum, double maximum, float width)
{
    double lower = 0.0;
    double upper = 0.0;
    if (width < 1.0f) {
        int exponent = 1;
        while (exponent < maxExponent && single(width * std::pow(10.0, exponent)) < 1.0f)
            ++exponent;
        const double scale = std::pow(10.0, exponent);
        const double unit = std::pow(10.0, -exponent);
        lower = (truncated(minimum * scale) - 1.0) * unit;
        upper = (truncated(maximum * scale) + 1.0) * unit;
    } else if (width >= 10.0f) {
        lower = (truncated(minimum * 0.1) - 1.0) * 10.0;
        upper = (truncated(maximum * 0.1) + 1.0) * 10.0;
    } else {
        lower = truncated(minimum) - 1.0;
        upper = truncated(maximum) + 1.0;
    }
    return {single(lower), single(upper)};
}

bool isUsableBinWidth(float width, double minimum, double maximum)
{
    if (!(width > 0.0f) || !std::isfinite(width) || !std::isfinite(minimum) ||
        !std::isfinite(maximum))
        return false;
    const ClassBounds bounds = classBounds(minimum, maximum, width);
    // Values out of the truncation's range give bounds that do not enclose them.
    if (single(bounds.lower) > single(minimum) || single(bounds.upper) < single(maximum))
        return false;
    // Every class value and edge of both computations lies in [lowest, highest].
    const double lowest = std::min(bounds.lower, minimum) - width;
    const double highest = std::max(bounds.upper, maximum) + 2.0 * width;
    if (!(lowest >= -FLT_MAX && highest <= FLT_MAX))
        return false;
    if ((highest - lowest) / width > maxClassCount)
        return false;
    // The widest gap between neighbouring floats in the range; a smaller step is lost in rounding.
    const double magnitude = std::max(-lowest, highest);
    float edge = single(magnitude);
    if (edge < magnitude)
        edge = std::nextafter(edge, INFINITY);
    const double gap = static_cast<double>(std::nextafter(edge, INFINITY)) - edge;
    return 2.0 * width > gap;
}

std::optional<CumulativeSeries> cumulativeDistribution(const std::vector<double> &first,
                                                       const std::vector<double> &second,
                                                       float width)
{
    if (first.empty())
        return std::nullopt;
    Extremes extremes{first.front(), first.front()};
    widen(extremes, first, 1);
    widen(extremes, second, 0);
    if (!isUsableBinWidth(width, extremes.minimum, extremes.maximum))
        return std::nullopt;

    CumulativeSeries series;
    series.bounds = classBounds(extremes.minimum, extremes.maximum, width);
    const std::size_t rows = std::max(first.size(), second.size());
    const double limit = series.bounds.upper + 2.0 * width;
    appendCumulativeSeries(first, rows, series.bounds.lower, width, limit, series.firstClasses,
                           series.firstValues);
    appendCumulativeSeries(second, rows, series.bounds.lower - width, width, limit,
                           series.secondClasses, series.secondValues);
    return series;
}

std::optional<Histogram> histogramDistribution(const std::vector<double> &values, float width)
{
    if (values.empty())
        return std::nullopt;
    Extremes extremes{values.front(), values.front()};
    widen(extremes, values, 1);
    if (!isUsableBinWidth(width, extremes.minimum, extremes.maximum))
        return std::nullopt;

    Histogram histogram;
    histogram.bounds = classBounds(extremes.minimum, extremes.maximum, width);
    const std::vector<float> sorted = sortedSingles(values);
    const float upper = single(histogram.bounds.upper);
    const float largest = single(extremes.maximum);
    // The two edges advance separately; belowLower and belowUpper count the values under each.
    float lower = single(histogram.bounds.lower);
    float upperEdge = lower + width;
    std::size_t belowLower = 0;
    std::size_t belowUpper = 0;
    histogram.edges.push_back(lower);
    for (;;) {
        histogram.edges.push_back(upperEdge);
        while (belowLower < sorted.size() && sorted[belowLower] < lower)
            ++belowLower;
        while (belowUpper < sorted.size() && sorted[belowUpper] < upperEdge)
            ++belowUpper;
        const std::size_t count = belowUpper > belowLower ? belowUpper - belowLower : 0;
        histogram.frequencies.push_back(static_cast<double>(count));
        histogram.maxCount = std::max(histogram.maxCount, static_cast<int>(count));
        lower += width;
        upperEdge += width;
        if (upper < upperEdge && lower > largest)
            break;
    }
    return histogram;
}
