#include "inference/ranks.h"

#include <algorithm>
#include <cstddef>
#include <utility>

namespace {

// The positions of values in ascending order, and for each the end of its run of equal values.
// The values are sorted with their positions beside them, which keeps the sort within one array.
template <typename Run> void forEachRun(const std::vector<double> &values, Run run)
{
    std::vector<std::pair<double, std::size_t>> sorted(values.size());
    for (std::size_t i = 0; i < values.size(); ++i)
        sorted[i] = {values[i], i};
    std::sort(sorted.begin(), sorted.end(),
              [](const auto &a, const auto &b) { return a.first < b.first; });
    std::vector<std::size_t> order(values.size());
    for (std::size_t i = 0; i < sorted.size(); ++i)
        order[i] = sorted[i].second;
    for (std::size_t start = 0; start < order.size();) {
        std::size_t end = start;
        while (end < order.size() && sorted[end].first == sorted[start].first)
            ++end;
        run(order, start, end);
        start = end;
    }
}

} // namespace

std::vector<double> averagedRanks(const std::vector<double> &values)
{
    std::vector<double> ranks(values.size(), 0.0);
    forEachRun(values,
               [&](const std::vector<std::size_t> &order, std::size_t start, std::size_t end) {
                   const double rank = (double(start + 1) + double(end)) / 2.0;
                   for (std::size_t k = start; k < end; ++k)
                       ranks[order[k]] = rank;
               });
    return ranks;
}

double tieSum(const std::vector<double> &values)
{
    double sum = 0.0;
    forEachRun(values, [&](const std::vector<std::size_t> &, std::size_t start, std::size_t end) {
        const double run = double(end - start);
        sum += run * run * run - run;
    });
    return sum;
}
