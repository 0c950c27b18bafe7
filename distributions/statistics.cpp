/*
 * Turns a column's numbers into ascending lists and takes summaries, quantiles and chart marks
 * from such lists. quantile and summarize read order statistics by index, so their input must
 * already be ascending and without NaN, as sortedValues and countedValues leave it. No state is
 * kept between calls.
 */
#include "distributions/statistics.h"

#include <algorithm>
#include <cmath>

std::vector<double> sortedValues(std::vector<double> values)
{
    // NaN has to go before the sort: it compares false with everything, which breaks the ordering
    // std::sort requires.
    values.erase(
        std::remove_if(values.begin(), values.end(), [](double v) { return std::isnan(v); }),
        values.end());
    std::sort(values.begin(), values.end());
    return values;
}

CountedValues countedValues(ColumnNumbers column)
{
    std::vector<double> &values = column.values;
    const std::size_t all = values.size();
    values.erase(
        std::remove_if(values.begin(), values.end(), [](double v) { return !std::isfinite(v); }),
        values.end());
    std::sort(values.begin(), values.end());
    // With 3 missing cells and 10 values, of which one is NaN and one infinite, this gives 3 + (10
    // - 8) = 5.
    const std::size_t leftOut = column.missing + (all - values.size());
    return {std::move(values), leftOut};
}

std::optional<double> quantile(const std::vector<double> &sorted, double fraction)
{
    if (sorted.empty())
        return std::nullopt;
    // Four values at fraction 0.25 give h = 3 * 0.25 = 0.75, three quarters of the way from
    // sorted[0] to sorted[1].
    const double h = double(sorted.size() - 1) * std::clamp(fraction, 0.0, 1.0);
    const auto below = static_cast<std::size_t>(h);
    if (below + 1 >= sorted.size())
        return sorted.back();
    const double low = sorted[below];
    const double high = sorted[below + 1];
    // Equal neighbours give their value, also when it is infinite.
    return low == high ? low : low + (h - double(below)) * (high - low);
}

SampleSummary summarize(const std::vector<double> &sorted)
{
    SampleSummary summary;
    summary.count = sorted.size();
    if (sorted.empty())
        return summary;
    double mean = 0.0;
    double squares = 0.0;
    std::size_t n = 0;
    for (const double value : sorted) {
        ++n;
        const double delta = value - mean;
        mean += delta / double(n);
        // One factor uses the mean before this value, the other the mean after it: 2 and 4 give 0,
        // then 2 * 1 = 2.
        squares += delta * (value - mean);
    }
    summary.mean = mean;
    if (n > 1)
        summary.standardDeviation = std::sqrt(squares / double(n - 1));
    summary.minimum = sorted.front();
    summary.firstQuartile = quantile(sorted, 0.25);
    summary.median = quantile(sorted, 0.5);
    summary.thirdQuartile = quantile(sorted, 0.75);
    summary.maximum = sorted.back();
    return summary;
}

CumulativeMarks cumulativeMarks(const std::vector<double> &classes,
                                const std::vector<double> &values, std::size_t steps,
                                double percentile)
{
    CumulativeMarks marks;
    const double p = percentile / 100.0;
    const std::size_t end = std::min({steps, classes.size(), values.size()});
    // Adding to i instead of subtracting from the unsigned end keeps an empty input from wrapping
    // around.
    for (std::size_t i = 0; i + 1 < end; ++i) {
        if (!marks.smallest && values[i] > 0)
            marks.smallest = classes[i];
        if (!marks.largest && values[i + 1] == 1.0)
            marks.largest = classes[i + 1];
        // Values 0.1, 0.4, 0.6, 1.0 at percentile 50 first exceed 0.5 at i = 2, so classes[1] is
        // marked.
        if (!marks.percentile && p < values[i])
            marks.percentile = i == 0 ? 0.0 : classes[i - 1];
    }
    return marks;
}
