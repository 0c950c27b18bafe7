#include "distributions/distribution.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>

namespace {

constexpr double maxClassCount = 1e6;
// w * 10^45 reaches 1 for the smallest positive float, so the exponent search stops there.
constexpr int maxExponent = 45;
// A width whose classes have the coarsest unit, 10.
constexpr float coarsestUnitWidth = 10.0f;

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

// Whether bounds, compared in single precision, lie at or beyond both extremes.
bool encloses(const ClassBounds &bounds, double minimum, double maximum)
{
    return single(bounds.lower) <= single(minimum) && single(bounds.upper) >= single(maximum);
}

struct Extremes
{
    double minimum;
    double maximum;
};

// Widens the extremes by the values from index first on; the earliest of equal values is kept.
// A NaN, which no comparison would take, makes both extremes NaN, as it does when it seeds them.
void widen(Extremes &extremes, const std::vector<double> &values, std::size_t first)
{
    for (std::size_t i = first; i < values.size(); ++i) {
        const double value = values[i];
        if (std::isnan(value)) {
            extremes = {value, value};
            return;
        }
        if (single(extremes.minimum) > single(value))
            extremes.minimum = value;
        if (single(extremes.maximum) < single(value))
            extremes.maximum = value;
    }
}

// The range of a cumulative computation: seeded with the first value of the first column, then
// widened by the rest of it and by the whole second column.
Extremes cumulativeExtremes(const std::vector<double> &first, const std::vector<double> &second)
{
    Extremes extremes{first.front(), first.front()};
    widen(extremes, first, 1);
    widen(extremes, second, 0);
    return extremes;
}

Extremes histogramExtremes(const std::vector<double> &values)
{
    Extremes extremes{values.front(), values.front()};
    widen(extremes, values, 1);
    return extremes;
}

// Index of the first threshold (ascending) for which holds() is true, size() when none is;
// guess is an estimate near it. Gallops out from the guess, then bisects.
template <typename Holds>
std::size_t firstHolding(const std::vector<float> &thresholds, std::size_t guess, Holds holds)
{
    const std::size_t n = thresholds.size();
    guess = std::min(guess, n - 1);
    std::size_t low = 0;
    std::size_t high = 0;
    std::size_t step = 1;
    if (holds(thresholds[guess])) {
        high = guess;
        while (high >= step && holds(thresholds[high - step])) {
            high -= step;
            step *= 2;
        }
        low = high >= step ? high - step + 1 : 0;
    } else {
        low = guess + 1;
        while (low + step - 1 < n && !holds(thresholds[low + step - 1])) {
            low += step;
            step *= 2;
        }
        high = std::min(low + step - 1, n);
    }
    const auto first = thresholds.begin();
    return std::partition_point(first + low, first + high,
                                [&](float threshold) { return !holds(threshold); }) -
           first;
}

// For each threshold, how many values (in single precision) it holds by holds(value, threshold),
// which is monotone in the threshold. The thresholds ascend by about step each; NaN is counted
// nowhere.
template <typename Holds>
std::vector<std::size_t> countsUpTo(const std::vector<double> &values,
                                    const std::vector<float> &thresholds, double step, Holds holds)
{
    const std::size_t n = thresholds.size();
    std::vector<std::size_t> counts(n + 1, 0);
    const double origin = thresholds.front();
    const double perStep = 1.0 / step;
    for (const double value : values) {
        const float rounded = single(value);
        if (std::isnan(rounded))
            continue;
        const auto holdsValue = [=](float threshold) { return holds(rounded, threshold); };
        // The class position, rounded up (std::ceil is a library call on plain x86-64).
        const double position = (rounded - origin) * perStep;
        std::size_t guess = 0;
        if (position >= double(n))
            guess = n - 1;
        else if (position > 0.0) {
            const auto whole = static_cast<std::size_t>(position);
            guess = std::min(whole + (double(whole) < position ? 1 : 0), n - 1);
        }
        // The estimate is nearly always right or one short (a value on a strict edge).
        std::size_t index = guess;
        if (!holdsValue(thresholds[index])) {
            if (index + 1 < n && holdsValue(thresholds[index + 1]))
                ++index;
            else
                index = firstHolding(thresholds, index, holdsValue);
        } else if (index > 0 && holdsValue(thresholds[index - 1])) {
            index = firstHolding(thresholds, index, holdsValue);
        }
        ++counts[index];
    }
    for (std::size_t i = 1; i < n; ++i)
        counts[i] += counts[i - 1];
    counts.pop_back();
    return counts;
}

constexpr auto atOrBelow = [](float value, float threshold) { return value <= threshold; };
constexpr auto below = [](float value, float threshold) { return value < threshold; };

// Class values from start on, a width apart, while the class value in single precision stays at
// or below limit.
std::vector<double> cumulativeClasses(double start, float width, double limit)
{
    std::vector<double> classes;
    double classValue = start;
    do {
        classes.push_back(classValue);
        classValue += width;
    } while (single(classValue) <= limit);
    return classes;
}

// For each class value, the fraction of all rows whose value lies at or below it.
std::vector<double> cumulativeFractions(const std::vector<double> &values, std::size_t rows,
                                        const std::vector<double> &classes, float width)
{
    std::vector<float> thresholds;
    thresholds.reserve(classes.size());
    for (const double classValue : classes)
        thresholds.push_back(single(classValue));
    std::vector<double> fractions;
    fractions.reserve(classes.size());
    const double total = static_cast<double>(rows);
    for (const std::size_t count : countsUpTo(values, thresholds, width, atOrBelow))
        fractions.push_back(static_cast<double>(count) / total);
    return fractions;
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

BinWidthCheck checkBinWidth(float width, double minimum, double maximum)
{
    if (!(width > 0.0f))
        return BinWidthCheck::NotPositive;
    if (!std::isfinite(minimum) || !std::isfinite(maximum))
        return BinWidthCheck::ValuesNotClassable;
    if (!std::isfinite(width))
        return BinWidthCheck::UnfitForValues;
    // Values out of the truncation's range give bounds that do not enclose them. The coarsest
    // unit, 10, holds the largest values; when even it fails, no width helps.
    const ClassBounds bounds = classBounds(minimum, maximum, width);
    if (!encloses(bounds, minimum, maximum))
        return encloses(classBounds(minimum, maximum, coarsestUnitWidth), minimum, maximum)
                   ? BinWidthCheck::UnfitForValues
                   : BinWidthCheck::ValuesNotClassable;
    // Every class value and edge of both computations lies in [lowest, highest].
    const double lowest = std::min(bounds.lower, minimum) - width;
    const double highest = std::max(bounds.upper, maximum) + 2.0 * width;
    if (!(lowest >= -FLT_MAX && highest <= FLT_MAX))
        return BinWidthCheck::UnfitForValues;
    if ((highest - lowest) / width > maxClassCount)
        return BinWidthCheck::UnfitForValues;
    // The widest gap between neighbouring floats in the range; a smaller step is lost in rounding.
    const double magnitude = std::max(-lowest, highest);
    float edge = single(magnitude);
    if (edge < magnitude)
        edge = std::nextafter(edge, INFINITY);
    const double gap = static_cast<double>(std::nextafter(edge, INFINITY)) - edge;
    return 2.0 * width > gap ? BinWidthCheck::Usable : BinWidthCheck::UnfitForValues;
}

BinWidthCheck checkCumulativeBinWidth(const std::vector<double> &first,
                                      const std::vector<double> &second, float width)
{
    const Extremes extremes = cumulativeExtremes(first, second);
    return checkBinWidth(width, extremes.minimum, extremes.maximum);
}

BinWidthCheck checkHistogramBinWidth(const std::vector<double> &values, float width)
{
    const Extremes extremes = histogramExtremes(values);
    return checkBinWidth(width, extremes.minimum, extremes.maximum);
}

std::optional<CumulativeSeries> cumulativeDistribution(const std::vector<double> &first,
                                                       const std::vector<double> &second,
                                                       float width)
{
    if (first.empty())
        return std::nullopt;
    const Extremes extremes = cumulativeExtremes(first, second);
    if (checkBinWidth(width, extremes.minimum, extremes.maximum) != BinWidthCheck::Usable)
        return std::nullopt;

    CumulativeSeries series;
    series.bounds = classBounds(extremes.minimum, extremes.maximum, width);
    const std::size_t rows = std::max(first.size(), second.size());
    const double limit = series.bounds.upper + 2.0 * width;
    series.firstClasses = cumulativeClasses(series.bounds.lower, width, limit);
    series.secondClasses = cumulativeClasses(series.bounds.lower - width, width, limit);
    series.firstValues = cumulativeFractions(first, rows, series.firstClasses, width);
    series.secondValues = cumulativeFractions(second, rows, series.secondClasses, width);
    series.secondValuesAtFirstClasses =
        cumulativeFractions(second, rows, series.firstClasses, width);
    return series;
}

std::optional<Histogram> histogramDistribution(const std::vector<double> &values, float width)
{
    if (values.empty())
        return std::nullopt;
    const Extremes extremes = histogramExtremes(values);
    if (checkBinWidth(width, extremes.minimum, extremes.maximum) != BinWidthCheck::Usable)
        return std::nullopt;

    Histogram histogram;
    histogram.bounds = classBounds(extremes.minimum, extremes.maximum, width);
    const float upper = single(histogram.bounds.upper);
    const float largest = single(extremes.maximum);
    // The two edges of a class advance separately, so each has a sequence of its own.
    std::vector<float> lowerEdges{single(histogram.bounds.lower)};
    std::vector<float> upperEdges{lowerEdges.back() + width};
    histogram.edges.push_back(lowerEdges.back());
    for (;;) {
        histogram.edges.push_back(upperEdges.back());
        const float lower = lowerEdges.back() + width;
        const float upperEdge = upperEdges.back() + width;
        if (upper < upperEdge && lower > largest)
            break;
        lowerEdges.push_back(lower);
        upperEdges.push_back(upperEdge);
    }

    const std::vector<std::size_t> belowLower = countsUpTo(values, lowerEdges, width, below);
    const std::vector<std::size_t> belowUpper = countsUpTo(values, upperEdges, width, below);
    for (std::size_t j = 0; j < lowerEdges.size(); ++j) {
        const std::size_t count = belowUpper[j] > belowLower[j] ? belowUpper[j] - belowLower[j] : 0;
        histogram.frequencies.push_back(static_cast<double>(count));
        histogram.maxCount = std::max(histogram.maxCount, static_cast<int>(count));
    }
    return histogram;
}
