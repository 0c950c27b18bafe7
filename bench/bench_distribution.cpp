// Times the distributions of 100,000 rows against the plain per-class loops.
#include "distributions/distribution.h"
#include "tools/reference/distributionreference.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <random>

namespace {

// Draws two random columns for each of three quantities and computes their cumulative distribution
// and a histogram at two bin widths. The function under test runs five times and keeps its
// shortest time; the per-class reference runs once. Both results are then compared field by field,
// so a printed line tells the speed-up and whether the faster way still gives exactly the same
// numbers.
constexpr int rows = 100000;

// Ranges of the two columns drawn for one quantity: the cumulative distribution takes both, the
// histogram the first alone.
struct Quantity
{
    const char *name;
    double firstLow, firstHigh;
    double secondLow, secondHigh;
};

// Values as the database holds them, to three decimals.
std::vector<double> randomColumn(std::mt19937 &random, double low, double high)
{
    // The generator is shared by reference and moves on with each column, so equal ranges, as for
    // the angle, still give different values.
    std::uniform_real_distribution<double> value(low, high);
    std::vector<double> values(rows);
    // Scaling before rounding keeps three decimals: 1.23456 becomes 1234.56, then 1235, then
    // 1.235.
    for (double &v : values)
        v = std::round(value(random) * 1000.0) / 1000.0;
    return values;
}

// The shortest of a few runs, in milliseconds.
template <typename Function> double milliseconds(int runs, Function function)
{
    // Infinity lets the first run replace it whatever its time.
    double best = INFINITY;
    for (int run = 0; run < runs; ++run) {
        const auto start = std::chrono::steady_clock::now();
        function();
        const std::chrono::duration<double, std::milli> elapsed =
            std::chrono::steady_clock::now() - start;
        best = std::min(best, elapsed.count());
    }
    return best;
}

// Compares the doubles without a tolerance: a difference in the last digit already counts as
// different.
bool same(const CumulativeSeries &a, const CumulativeSeries &b)
{
    return a.firstClasses == b.firstClasses && a.firstValues == b.firstValues &&
           a.secondClasses == b.secondClasses && a.secondValues == b.secondValues;
}

bool same(const Histogram &a, const Histogram &b)
{
    return a.edges == b.edges && a.frequencies == b.frequencies && a.maxCount == b.maxCount;
}

void report(const char *name, const char *kind, float width, std::size_t classes, double fast,
            double plain, bool equal)
{
    std::printf("%-12s %-10s %5.2f %7zu classes  fast %9.2f ms  per-class %10.1f ms  ratio %8.1f"
                "  %s\n",
                name, kind, width, classes, fast, plain, plain / fast,
                equal ? "equal" : "DIFFERENT");
}

} // namespace

int main()
{
    const Quantity quantities[] = {{"velocity", -4.0, 0.0, 0.0, 5.0},
                                   {"acceleration", -300.0, 0.0, 0.0, 400.0},
                                   {"angle", 0.0, 180.0, 0.0, 180.0}};
    // A fixed seed, so that repeated runs work on the same rows.
    std::mt19937 random(20240601);
    std::printf("%d rows; fast: one class lookup per value, per-class: a full pass over the rows "
                "per class\n",
                rows);
    for (const Quantity &quantity : quantities) {
        const std::vector<double> first =
            randomColumn(random, quantity.firstLow, quantity.firstHigh);
        const std::vector<double> second =
            randomColumn(random, quantity.secondLow, quantity.secondHigh);
        for (const char16_t *text : {u"0.1", u"0.01"}) {
            const BinWidth width = binWidthFromText(text);
            std::optional<CumulativeSeries> series;
            CumulativeSeries plainSeries;
            const double fastCumulative =
                milliseconds(5, [&] { series = cumulativeDistribution(first, second, width); });
            // One run is enough for a loop this slow: seconds of 0 to 400 at width 0.01 make about
            // 40,000 classes, thus some 4 billion row visits.
            const double plainCumulative = milliseconds(
                1, [&] { plainSeries = reference::cumulativeDistribution(first, second, width); });
            report(quantity.name, "cumulative", width.single(), series->secondClasses.size(),
                   fastCumulative, plainCumulative, same(*series, plainSeries));

            std::optional<Histogram> histogram;
            Histogram plainHistogram;
            const double fastHistogram =
                milliseconds(5, [&] { histogram = histogramDistribution(first, width); });
            const double plainHistogramTime = milliseconds(
                1, [&] { plainHistogram = reference::histogramDistribution(first, width); });
            report(quantity.name, "histogram", width.single(), histogram->frequencies.size(),
                   fastHistogram, plainHistogramTime, same(*histogram, plainHistogram));
        }
    }
    return 0;
}
