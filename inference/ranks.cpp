#include "inference/ranks.h"

#include <algorithm>
#include <cstddef>
#include <numeric>

namespace {

// The positions of values in ascending order, and for each the end of its run of equal values.
template <typename Run> void forEachRun(const std::vector<double> &values, Run run)
{
    std::vector<std::size_t> order(values.size());
    std::iota(order.begin(), order.end(), std::size_t(0));
    std::sort(order.begin(), order.end(),
              [&](std::size_t a, std::size_t b) { return values[a] < values[b]; });
    for (std::size_t start = 0; start < order.size();) {
        std::size_t end = start;
        while (end < order.size() && values[order[end]] == values[order[start]])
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
