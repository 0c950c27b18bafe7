#include "inference/groups.h"

#include "inference/specialfunctions.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <utility>

std::optional<KruskalWallis> kruskalWallis(const std::vector<std::vector<double>> &groups)
{
    // Each value with its group, ascending.
    std::vector<std::pair<double, std::size_t>> pooled;
    std::vector<std::size_t> sizes(groups.size(), 0);
    for (std::size_t g = 0; g < groups.size(); ++g)
        for (const double value : groups[g])
            if (!std::isnan(value)) {
                pooled.emplace_back(value, g);
                ++sizes[g];
            }
    const std::size_t filled =
        std::size_t(std::count_if(sizes.begin(), sizes.end(), [](std::size_t s) { return s > 0; }));
    if (filled < 2)
        return std::nullopt;
    std::sort(pooled.begin(), pooled.end());
    const double total = double(pooled.size());
    std::vector<double> rankSums(groups.size(), 0.0);
    double ties = 0.0;
    for (std::size_t start = 0; start < pooled.size();) {
        std::size_t end = start;
        while (end < pooled.size() && pooled[end].first == pooled[start].first)
            ++end;
        const double run = double(end - start);
        const double rank = (double(start + 1) + double(end)) / 2.0;
        for (std::size_t k = start; k < end; ++k)
            rankSums[pooled[k].second] += rank;
        ties += run * run * run - run;
        start = end;
    }
    const double correction = 1.0 - ties / (total * total * total - total);
    if (!(correction > 0.0))
        return std::nullopt;
    double spread = 0.0;
    for (std::size_t g = 0; g < groups.size(); ++g)
        if (sizes[g] > 0)
            spread += rankSums[g] * rankSums[g] / double(sizes[g]);
    KruskalWallis test;
    test.h =
        std::max(0.0, (12.0 / (total * (total + 1.0)) * spread - 3.0 * (total + 1.0)) / correction);
    test.degreesOfFreedom = filled - 1;
    test.pValue = chiSquareTail(test.h, double(test.degreesOfFreedom));
    return test;
}

std::vector<double> holmAdjusted(const std::vector<double> &pValues)
{
    std::vector<std::size_t> order(pValues.size());
    std::iota(order.begin(), order.end(), std::size_t(0));
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return pValues[a] < pValues[b]; });
    std::vector<double> adjusted(pValues.size(), 1.0);
    double largest = 0.0;
    for (std::size_t i = 0; i < order.size(); ++i) {
        const double scaled = std::min(1.0, double(order.size() - i) * pValues[order[i]]);
        largest = std::max(largest, scaled);
        adjusted[order[i]] = largest;
    }
    return adjusted;
}
