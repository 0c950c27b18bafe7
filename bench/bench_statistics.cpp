// Times the statistics window's numbers of a million values against a plain std::sort of one
// column of them, in the same run: one series alone, the two series of a cumulative chart, and
// both against a pinned listing of a million (with the Kolmogorov-Smirnov tests). Then the exact
// KS p-value of m n = 10^4, 10^6 and 10^8 against the smallest. The effect sizes and intervals
// of both series against the pin, whose Hodges-Lehmann interval selects among 10^12 differences.
#include "benchsupport.h"
#include "distributions/effectsizetable.h"
#include "distributions/kolmogorovsmirnov.h"
#include "distributions/statistics.h"
#include "distributions/statisticstable.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

namespace {

constexpr std::size_t count = 1000000;

std::vector<double> column(std::mt19937 &random, double mean, double spread)
{
    std::normal_distribution<double> value(mean, spread);
    std::vector<double> values(count);
    for (double &v : values)
        v = std::round(value(random) * 1000) / 1000; // as stored: three decimals
    return values;
}

// Sorted as the window sorts what it reads, then summarised.
StatisticsSeries series(const char *name, const std::vector<double> &values,
                        const std::vector<double> *pinned)
{
    StatisticsSeries s{QString::fromLatin1(name), sortedValues(values), CumulativeMarks{}, {}};
    if (pinned)
        s.pinnedValues = *pinned;
    return s;
}

// The exact p-value's time at m = n = 100, 1,000 and 10,000, at a distance near the 5 % level
// (lambda = 1.36) and at the largest, D = 1, whose band is the whole lattice (less the cells
// whose chance is below the doubles).
void exactTailTimes()
{
    constexpr int runs = 5;
    const std::size_t sizes[] = {100, 1000, 10000};
    for (const bool whole : {false, true}) {
        std::vector<std::vector<double>> times(std::size(sizes));
        std::vector<double> tails(std::size(sizes));
        for (int run = 0; run < runs; ++run) {
            for (std::size_t s = 0; s < std::size(sizes); ++s) {
                const std::size_t n = sizes[s];
                const long long mn = (long long)(n * n);
                const long long d =
                    whole ? mn
                          : (long long)std::ceil(1.36 * std::sqrt(2.0 / double(n)) * double(mn));
                times[s].push_back(
                    milliseconds([&] { tails[s] = exactKolmogorovSmirnovTail(n, n, d); }));
            }
        }
        const double base = median(times[0]);
        std::printf("exact KS p-value, %s (median of %d runs)\n",
                    whole ? "D = 1, the widest band" : "D near the 5 % level", runs);
        for (std::size_t s = 0; s < std::size(sizes); ++s)
            std::printf("  m = n = %-6zu m n = %-12.0f %10.3f ms  %9.1fx m n = 10^4   p = %.6g\n",
                        sizes[s], double(sizes[s]) * double(sizes[s]), median(times[s]),
                        median(times[s]) / base, tails[s]);
    }
}

} // namespace

int main()
{
    std::mt19937 random(24);
    const std::vector<double> first = column(random, -2.3, 0.6);
    const std::vector<double> second = column(random, 2.6, 0.5);
    const std::vector<double> pinnedFirst = sortedValues(column(random, -2.0, 0.6));
    const std::vector<double> pinnedSecond = sortedValues(column(random, 2.4, 0.5));

    std::size_t rows = 0; // kept, so that no work is optimised away
    const auto request = [&](bool both, bool pinned) {
        StatisticsRequest r;
        r.percentile = 95;
        r.series.push_back(series("first", first, pinned ? &pinnedFirst : nullptr));
        if (both)
            r.series.push_back(series("second", second, pinned ? &pinnedSecond : nullptr));
        return r;
    };
    const auto table = [&](bool both, bool pinned) {
        rows += std::size_t(statisticsTable(request(both, pinned)).rows.size());
    };
    constexpr int runs = 11;
    std::vector<double> sortTimes;
    std::vector<double> oneTimes;
    std::vector<double> twoTimes;
    std::vector<double> pinnedTimes;
    std::vector<double> effectTimes;
    // Alternating, so that all see the same machine.
    for (int run = 0; run < runs; ++run) {
        sortTimes.push_back(milliseconds([&] {
            std::vector<double> copy = first;
            std::sort(copy.begin(), copy.end());
            rows += copy.size() > 0 && copy.front() <= copy.back();
        }));
        oneTimes.push_back(milliseconds([&] { table(false, false); }));
        twoTimes.push_back(milliseconds([&] { table(true, false); }));
        pinnedTimes.push_back(milliseconds([&] { table(true, true); }));
        effectTimes.push_back(milliseconds(
            [&] { rows += std::size_t(effectSizeTable(request(true, true)).rows.size()); }));
    }
    const double base = median(sortTimes);
    std::printf("statistics of 1,000,000 values (median of %d runs, %zu rows made)\n", runs, rows);
    std::printf("%-52s %9.2f ms\n", "std::sort of a copy of one column (baseline)", base);
    const auto line = [base](const char *what, double time) {
        std::printf("%-52s %9.2f ms  %5.2fx baseline\n", what, time, time / base);
    };
    line("one series (a histogram's table)", median(oneTimes));
    line("two series (a cumulative chart's table)", median(twoTimes));
    line("two series against a pinned million, with KS", median(pinnedTimes));
    line("their effect sizes and intervals", median(effectTimes));
    exactTailTimes();
    return 0;
}
