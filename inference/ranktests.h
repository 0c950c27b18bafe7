#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

// Two-sample location statistics of ascending samples x (first) and y (second), built on the
// m n pairwise differences y_j - x_i without forming them.

// The k-th smallest (from 0) of the differences y_j - x_i, k < m n, found by counting the
// differences at or below guessed values, O(m + n) each, until at most max(4 (m + n), 65536)
// are left to gather and select among.
double pairwiseDifference(const std::vector<double> &first, const std::vector<double> &second,
                          std::uint64_t k);

// The exact interval is counted wherever min(m, n) (floor(m n / 2) + 1) is at most this.
constexpr double exactMannWhitneyCellLimit = 1e8;
double mannWhitneyCells(std::size_t m, std::size_t n);

// P(U <= u) for u = 0 ... upTo, U the Mann-Whitney count of the pairs with y_j > x_i for
// samples of sizes m and n without ties: the coefficients of the Gaussian binomial (m + n, m)
// over C(m + n, m).
std::vector<double> mannWhitneyLowerTail(std::size_t m, std::size_t n, std::size_t upTo);

// The Hodges-Lehmann shift of y against x with its distribution-free 95 % interval
// [D(c), D(m n + 1 - c)] of the ordered differences: c the largest with P(U <= c - 1) <= 0.025,
// exactly counted or by the normal approximation with a continuity correction.
struct ShiftEstimate
{
    double shift = 0.0;
    // None where even the smallest and largest differences cover less than 95 %.
    std::optional<double> lower;
    std::optional<double> upper;
    // 1 - 2 P(U <= c - 1), the interval's coverage for continuous values.
    std::optional<double> coverage;
    bool exact = true;
};
std::optional<ShiftEstimate> hodgesLehmann(const std::vector<double> &first,
                                           const std::vector<double> &second);

// Cliff's delta, P(y > x) - P(y < x) over all pairs; none when a sample is empty.
std::optional<double> cliffsDelta(const std::vector<double> &first,
                                  const std::vector<double> &second);
