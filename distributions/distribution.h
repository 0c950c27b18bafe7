#pragma once

#include "distributions/binwidth.h"

#include <optional>
#include <vector>

// Distributions of fall-dynamics values on classes of a chosen width. The values are those a
// column holds, missing ones left out. Every class value and edge is L + i w, worked out from its
// index i with the width as the decimal typed, and is the double nearest to that decimal; every
// value is compared with a class value or edge after rounding both to single precision.

// Bounds of the classes, each the double nearest to its decimal.
struct ClassBounds
{
    double lower = 0.0;
    double upper = 0.0;
};

// The cumulative relative frequency series of the two columns of a quantity pair. The second
// series starts one width below the first; both stop at the last class value at or below upper +
// 2 width. Each frequency is a share of the values its column holds; a column that holds none has
// no frequencies (its values lists are empty), its classes still run.
struct CumulativeSeries
{
    ClassBounds bounds;
    std::vector<double> firstClasses;
    std::vector<double> firstValues;
    std::vector<double> secondClasses;
    std::vector<double> secondValues;
    // The second column's cumulative relative frequency at each class value of the first series.
    std::vector<double> secondValuesAtFirstClasses;
};

// Classes [edges[j], edges[j + 1]) of one column and the number of values in each.
struct Histogram
{
    ClassBounds bounds;
    std::vector<double> edges;
    std::vector<double> frequencies;
    int maxCount = 0;
};

// The classes' bounds for values from minimum to maximum: the range widened outward to whole units
// of 10^-k (width < 1), 1 (width < 10) or 10. Meaningful for a positive finite width only.
ClassBounds classBounds(double minimum, double maximum, const BinWidth &width);

// Whether a bin width can class the values from minimum to maximum, and if not, why.
enum class BinWidthCheck
{
    Usable,
    // Zero, negative or not a number.
    NotPositive,
    // Too small or too large for these values: more than a million classes, a step that is lost
    // in a single-precision class edge, edges beyond single precision, or a unit too fine for the
    // values' magnitude.
    UnfitForValues,
    // A value is infinite, not a number, or too large for classes of any width.
    ValuesNotClassable,
};

// Usable when minimum and maximum are finite and the width is a positive finite number that moves
// every single-precision class edge around them and makes at most a million classes there.
BinWidthCheck checkBinWidth(const BinWidth &width, double minimum, double maximum);
// The check of the range that each computation below takes from its values (not all empty).
BinWidthCheck checkCumulativeBinWidth(const std::vector<double> &first,
                                      const std::vector<double> &second, const BinWidth &width);
BinWidthCheck checkHistogramBinWidth(const std::vector<double> &values, const BinWidth &width);

// Both return nothing when there are no values or the width is not usable for their range.
std::optional<CumulativeSeries> cumulativeDistribution(const std::vector<double> &first,
                                                       const std::vector<double> &second,
                                                       const BinWidth &width);
// Every value that is a number is counted in exactly one class.
std::optional<Histogram> histogramDistribution(const std::vector<double> &values,
                                               const BinWidth &width);
