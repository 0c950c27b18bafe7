#include "distributions/distribution.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>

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

// The range of a cumulative computation: seeded with the first value of the first column (of the
// second where the first holds none), then widened by the rest of both.
Extremes cumulativeExtremes(const std::vector<double> &first, const std::vector<double> &second)
{
    const double seed = first.empty() ? second.front() : first.front();
    Extremes extremes{seed, seed};
    widen(extremes, first, first.empty() ? 0 : 1);
    widen(extremes, second, first.empty() ? 1 : 0);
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

// Whether a width lies below 10^power (0 or 1), exactly for a decimal.
bool widthBelow(const BinWidth &width, int power)
{
    if (!width.isDecimal())
        return width.single() < (power == 0 ? 1.0f : 10.0f);
    std::int64_t limit = 1;
    for (int i = 0; i < width.decimal.scale + power; ++i)
        if (__builtin_mul_overflow(limit, 10, &limit))
            return true;
    return width.decimal.units < limit;
}

// The k of the unit 10^-k of a width below 1: the smallest k >= 1 at which width 10^k reaches 1,
// exactly for a decimal, in single precision for any other width.
int unitExponent(const BinWidth &width)
{
    if (width.isDecimal()) {
        int digits = 0;
        for (std::int64_t units = width.decimal.units; units > 0; units /= 10)
            ++digits;
        return std::max(1, width.decimal.scale - digits + 1);
    }
    int exponent = 1;
    while (exponent < maxExponent && single(width.value * std::pow(10.0, exponent)) < 1.0f)
        ++exponent;
    return exponent;
}

struct DecimalBounds
{
    Decimal lower;
    Decimal upper;
};

// The range widened outward to whole units, as decimals of the unit.
DecimalBounds decimalBounds(double minimum, double maximum, const BinWidth &width)
{
    const auto whole = [](double value) { return std::int64_t(truncated(value)); };
    if (widthBelow(width, 0)) {
        const int exponent = unitExponent(width);
        const double scale = std::pow(10.0, exponent);
        return {{whole(minimum * scale) - 1, exponent}, {whole(maximum * scale) + 1, exponent}};
    }
    if (!widthBelow(width, 1))
        return {{(whole(minimum * 0.1) - 1) * 10, 0}, {(whole(maximum * 0.1) + 1) * 10, 0}};
    return {{whole(minimum) - 1, 0}, {whole(maximum) + 1, 0}};
}

// Indexes of classes reach at most this far on either side of the lower bound (a usable width
// makes at most a million classes).
constexpr std::int64_t farthestIndex = 2 * std::int64_t(maxClassCount);

// Class values L + i w, each worked out from its index: as decimals of one scale where every
// index within reach keeps them in 64 bits, otherwise in double arithmetic.
struct ClassGrid
{
    bool exact = false;
    Decimal lower;      // L, at the common scale
    std::int64_t upper; // U, in the same units
    std::int64_t step;  // w, in the same units
    double lowerValue;  // L and w as doubles, for the other widths
    double upperValue;
    double stepValue;

    double at(std::int64_t i) const
    {
        if (exact)
            return nearestDouble({lower.units + i * step, lower.scale});
        return lowerValue + double(i) * stepValue;
    }
};

bool rescaled(std::int64_t &units, int by)
{
    for (int i = 0; i < by; ++i)
        if (__builtin_mul_overflow(units, 10, &units))
            return false;
    return true;
}

ClassGrid classGrid(const DecimalBounds &bounds, const BinWidth &width)
{
    ClassGrid grid;
    grid.lowerValue = nearestDouble(bounds.lower);
    grid.upperValue = nearestDouble(bounds.upper);
    grid.stepValue = width.value;
    if (!width.isDecimal())
        return grid;
    const int scale = std::max(bounds.lower.scale, width.decimal.scale);
    std::int64_t lower = bounds.lower.units;
    std::int64_t upper = bounds.upper.units;
    std::int64_t step = width.decimal.units;
    std::int64_t reach = 0;
    if (!rescaled(lower, scale - bounds.lower.scale) ||
        !rescaled(upper, scale - bounds.upper.scale) ||
        !rescaled(step, scale - width.decimal.scale) ||
        __builtin_mul_overflow(step, farthestIndex, &reach) ||
        __builtin_add_overflow(std::max(std::abs(lower), std::abs(upper)), reach, &reach))
        return grid;
    grid.exact = true;
    grid.lower = {lower, scale};
    grid.upper = upper;
    grid.step = step;
    return grid;
}

// The index of the last class value at or below U + 2 w: exactly, or in single precision for the
// other widths.
std::int64_t lastCumulativeIndex(const ClassGrid &grid)
{
    if (grid.exact)
        return (grid.upper + 2 * grid.step - grid.lower.units) / grid.step;
    const double limit = grid.upperValue + 2.0 * grid.stepValue;
    std::int64_t last = 0;
    while (last < farthestIndex && single(grid.at(last + 1)) <= limit)
        ++last;
    return last;
}

// The class values of indexes first to last.
std::vector<double> classValues(const ClassGrid &grid, std::int64_t first, std::int64_t last)
{
    std::vector<double> classes;
    classes.reserve(std::size_t(last - first + 1));
    for (std::int64_t i = first; i <= last; ++i)
        classes.push_back(grid.at(i));
    return classes;
}

// For each class value, the share of the values that lie at or below it; none when there are no
// values.
std::vector<double> cumulativeFractions(const std::vector<double> &values,
                                        const std::vector<double> &classes, double width)
{
    if (values.empty())
        return {};
    std::vector<float> thresholds;
    thresholds.reserve(classes.size());
    for (const double classValue : classes)
        thresholds.push_back(single(classValue));
    std::vector<double> fractions;
    fractions.reserve(classes.size());
    const double total = static_cast<double>(values.size());
    for (const std::size_t count : countsUpTo(values, thresholds, width, atOrBelow))
        fractions.push_back(static_cast<double>(count) / total);
    return fractions;
}

} // namespace

ClassBounds classBounds(double minimum, double maximum, const BinWidth &width)
{
    const DecimalBounds bounds = decimalBounds(minimum, maximum, width);
    return {nearestDouble(bounds.lower), nearestDouble(bounds.upper)};
}

BinWidthCheck checkBinWidth(const BinWidth &binWidth, double minimum, double maximum)
{
    const float width = binWidth.single();
    if (!(width > 0.0f))
        return BinWidthCheck::NotPositive;
    if (!std::isfinite(minimum) || !std::isfinite(maximum))
        return BinWidthCheck::ValuesNotClassable;
    if (!std::isfinite(width))
        return BinWidthCheck::UnfitForValues;
    // Values out of the truncation's range give bounds that do not enclose them. The coarsest
    // unit, 10, holds the largest values; when even it fails, no width helps.
    const ClassBounds bounds = classBounds(minimum, maximum, binWidth);
    if (!encloses(bounds, minimum, maximum))
        return encloses(classBounds(minimum, maximum, binWidthFromText(u"10")), minimum, maximum)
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
                                      const std::vector<double> &second, const BinWidth &width)
{
    const Extremes extremes = cumulativeExtremes(first, second);
    return checkBinWidth(width, extremes.minimum, extremes.maximum);
}

BinWidthCheck checkHistogramBinWidth(const std::vector<double> &values, const BinWidth &width)
{
    const Extremes extremes = histogramExtremes(values);
    return checkBinWidth(width, extremes.minimum, extremes.maximum);
}

std::optional<CumulativeSeries> cumulativeDistribution(const std::vector<double> &first,
                                                       const std::vector<double> &second,
                                                       const BinWidth &width)
{
    if (first.empty() && second.empty())
        return std::nullopt;
    const Extremes extremes = cumulativeExtremes(first, second);
    if (checkBinWidth(width, extremes.minimum, extremes.maximum) != BinWidthCheck::Usable)
        return std::nullopt;

    CumulativeSeries series;
    const DecimalBounds bounds = decimalBounds(extremes.minimum, extremes.maximum, width);
    series.bounds = {nearestDouble(bounds.lower), nearestDouble(bounds.upper)};
    const ClassGrid grid = classGrid(bounds, width);
    const std::int64_t last = lastCumulativeIndex(grid);
    series.firstClasses = classValues(grid, 0, last);
    series.secondClasses = classValues(grid, -1, last);
    series.firstValues = cumulativeFractions(first, series.firstClasses, width.value);
    series.secondValues = cumulativeFractions(second, series.secondClasses, width.value);
    // The second series' classes are the first's with one more in front.
    if (!series.secondValues.empty())
        series.secondValuesAtFirstClasses.assign(series.secondValues.begin() + 1,
                                                 series.secondValues.end());
    return series;
}

std::optional<Histogram> histogramDistribution(const std::vector<double> &values,
                                               const BinWidth &width)
{
    if (values.empty())
        return std::nullopt;
    const Extremes extremes = histogramExtremes(values);
    if (checkBinWidth(width, extremes.minimum, extremes.maximum) != BinWidthCheck::Usable)
        return std::nullopt;

    Histogram histogram;
    const DecimalBounds bounds = decimalBounds(extremes.minimum, extremes.maximum, width);
    histogram.bounds = {nearestDouble(bounds.lower), nearestDouble(bounds.upper)};
    const ClassGrid grid = classGrid(bounds, width);
    const float upper = single(histogram.bounds.upper);
    const float largest = single(extremes.maximum);
    // Classes go on until one's upper edge passes U and the next one's lower edge the largest
    // value, so that every value is counted.
    histogram.edges = {grid.at(0), grid.at(1)};
    for (std::int64_t j = 0; j < farthestIndex; ++j) {
        const double nextUpper = grid.at(j + 2);
        if (upper < single(nextUpper) && single(histogram.edges.back()) > largest)
            break;
        histogram.edges.push_back(nextUpper);
    }
    std::vector<float> lowerEdges;
    for (const double edge : histogram.edges)
        lowerEdges.push_back(single(edge));
    std::vector<float> upperEdges(lowerEdges.begin() + 1, lowerEdges.end());
    lowerEdges.pop_back();

    const std::vector<std::size_t> belowLower = countsUpTo(values, lowerEdges, width.value, below);
    const std::vector<std::size_t> belowUpper = countsUpTo(values, upperEdges, width.value, below);
    for (std::size_t j = 0; j < lowerEdges.size(); ++j) {
        const std::size_t count = belowUpper[j] > belowLower[j] ? belowUpper[j] - belowLower[j] : 0;
        histogram.frequencies.push_back(static_cast<double>(count));
        histogram.maxCount = std::max(histogram.maxCount, static_cast<int>(count));
    }
    return histogram;
}
