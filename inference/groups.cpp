#include "inference/groups.h"

#include "inference/probabilityfunctions.h"
#include "inference/ranks.h"

#include <algorithm>
#include <cmath>
#include <numeric>

std::optional<KruskalWallis> kruskalWallis(const std::vector<std::vector<double>> &groups)
{
    // The values one group after the other, and each one's group.
    std::vector<double> pooled;
    std::vector<std::size_t> groupOf;
    std::vector<std::size_t> sizes(groups.size(), 0);
    for (std::size_t g = 0; g < groups.size(); ++g)
        for (const double value : groups[g])
            if (!std::isnan(value)) {
                pooled.push_back(value);
                groupOf.push_back(g);
                ++sizes[g];
            }
    const auto filled =
        std::size_t(std::count_if(sizes.begin(), sizes.end(), [](std::size_t s) { return s > 0; }));
    if (filled < 2)
        return std::nullopt;
    const double total = double(pooled.size());
    const double correction = 1.0 - tieSum(pooled) / (total * total * total - total);
    if (!(correction > 0.0))
        return std::nullopt;
    const std::vector<double> ranks = averagedRanks(pooled);
    std::vector<double> rankSums(groups.size(), 0.0);
    for (std::size_t k = 0; k < ranks.size(); ++k)
        rankSums[groupOf[k]] += ranks[k];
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
