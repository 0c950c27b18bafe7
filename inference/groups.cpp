/*
 * Compares several groups by the ranks of their values and corrects a list of p-values for
 * multiple testing. kruskalWallis sorts each group and walks through all of them at once in
 * ascending order, adding up rank sums and ties without building a merged list. holmAdjusted
 * stands on its own and works on p-values from whatever tests.
 */
#include "inference/groups.h"

#include "inference/probabilityfunctions.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <numeric>

namespace {

// The group's values but NaN, ascending.
std::vector<double> ascendingValues(const std::vector<double> &values)
{
    // NaN has no place in an ordering and would upset both the sort and the merge. Values that are
    // already ascending are only checked, not sorted again.
    std::vector<double> kept;
    kept.reserve(values.size());
    std::copy_if(values.begin(), values.end(), std::back_inserter(kept),
                 [](double value) { return !std::isnan(value); });
    if (!std::is_sorted(kept.begin(), kept.end()))
        std::sort(kept.begin(), kept.end());
    return kept;
}

} // namespace

std::optional<KruskalWallis> kruskalWallis(const std::vector<std::vector<double>> &groups)
{
    std::vector<std::vector<double>> sorted;
    sorted.reserve(groups.size());
    for (const std::vector<double> &group : groups)
        sorted.push_back(ascendingValues(group));
    const auto filled = std::size_t(std::count_if(
        sorted.begin(), sorted.end(), [](const std::vector<double> &g) { return !g.empty(); }));
    if (filled < 2)
        return std::nullopt;
    // The groups merged run by run of equal values: each run's average rank goes to every group
    // by its share of the run.
    std::vector<std::size_t> next(sorted.size(), 0);
    // For each group, start is where the current run of equal values begins and next is the first
    // value not yet ranked.
    std::vector<std::size_t> start(sorted.size(), 0);
    std::vector<double> rankSums(sorted.size(), 0.0);
    std::size_t ranked = 0;
    double ties = 0.0;
    for (;;) {
        std::optional<double> smallest;
        for (std::size_t g = 0; g < sorted.size(); ++g)
            if (next[g] < sorted[g].size() && (!smallest || sorted[g][next[g]] < *smallest))
                smallest = sorted[g][next[g]];
        if (!smallest)
            break;
        std::size_t run = 0;
        start = next;
        for (std::size_t g = 0; g < sorted.size(); ++g) {
            const std::vector<double> &values = sorted[g];
            while (next[g] < values.size() && values[next[g]] == *smallest)
                ++next[g];
            run += next[g] - start[g];
        }
        // For the groups {1, 2} and {2, 3} the two 2s take the ranks 2 and 3, so each adds 2.5 to
        // its group's sum.
        const double rank = (double(ranked + 1) + double(ranked + run)) / 2.0;
        for (std::size_t g = 0; g < sorted.size(); ++g)
            rankSums[g] += rank * double(next[g] - start[g]);
        const double t = double(run);
        // A value that occurs once adds nothing here.
        ties += t * t * t - t;
        ranked += run;
    }
    const double total = double(ranked);
    const double correction = 1.0 - ties / (total * total * total - total);
    // When all values are equal the ties use up the whole correction, and dividing by it would
    // fail.
    if (!(correction > 0.0))
        return std::nullopt;
    double spread = 0.0;
    for (std::size_t g = 0; g < sorted.size(); ++g)
        if (!sorted[g].empty())
            spread += rankSums[g] * rankSums[g] / double(sorted[g].size());
    KruskalWallis test;
    // The same example has the rank sums 3.5 and 6.5, a spread of 27.25 and a correction of 0.9,
    // so H = (16.35 - 15) / 0.9 = 1.5. The maximum keeps rounding from making H negative.
    test.h =
        std::max(0.0, (12.0 / (total * (total + 1.0)) * spread - 3.0 * (total + 1.0)) / correction);
    test.degreesOfFreedom = filled - 1;
    test.pValue = chiSquareTail(test.h, double(test.degreesOfFreedom));
    return test;
}

std::vector<double> holmAdjusted(const std::vector<double> &pValues)
{
    // Indices are sorted instead of the p-values, so each result can go back to the place of its
    // input.
    std::vector<std::size_t> order(pValues.size());
    std::iota(order.begin(), order.end(), std::size_t(0));
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return pValues[a] < pValues[b]; });
    std::vector<double> adjusted(pValues.size(), 1.0);
    double largest = 0.0;
    for (std::size_t i = 0; i < order.size(); ++i) {
        // For 0.01, 0.04, 0.03 the scaled values in rising order are 0.03, 0.06 and 0.04; the last
        // is raised to 0.06, so that a larger p-value does not end up with a smaller adjusted one.
        const double scaled = std::min(1.0, double(order.size() - i) * pValues[order[i]]);
        largest = std::max(largest, scaled);
        adjusted[order[i]] = largest;
    }
    return adjusted;
}
