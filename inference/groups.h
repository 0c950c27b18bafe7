#pragma once

#include <cstddef>
#include <optional>
#include <vector>

// Tests across several groups of values.

// The Kruskal-Wallis test: H = (12 / (N (N + 1)) sum R_i^2 / n_i - 3 (N + 1)) / C over the
// non-empty groups, ranks of ties averaged, C = 1 - sum (t^3 - t) / (N^3 - N) over the runs of t
// tied values; df = groups - 1, p = P(chi-square(df) >= H).
struct KruskalWallis
{
    double h = 0.0;
    std::size_t degreesOfFreedom = 0;
    double pValue = 1.0;
};
// None for fewer than two non-empty groups, or when all values are equal. NaN is left out.
std::optional<KruskalWallis> kruskalWallis(const std::vector<std::vector<double>> &groups);

// Holm's step-down adjustment, in the order given: the i-th smallest of k p-values becomes the
// largest of min(1, (k - j + 1) p_(j)) over j <= i.
std::vector<double> holmAdjusted(const std::vector<double> &pValues);
