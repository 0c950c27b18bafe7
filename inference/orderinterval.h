#pragma once

#include <cstddef>
#include <optional>
#include <vector>

// The distribution-free interval of a quantile from the order statistics of a sample.

// P(B <= k) for B binomial with n trials and probability p, from the incomplete beta function.
double binomialDistribution(std::size_t k, std::size_t n, double p);

// [x(l), x(u)] of ascending values (ranks from 1) for the quantile at fraction p: l the largest
// with P(B <= l - 1) <= 0.025, u the smallest with P(B <= u - 1) >= 0.975, B binomial (n, p).
// Where no rank qualifies that end is open (none); coverage is P(l <= B <= u - 1).
struct QuantileInterval
{
    std::optional<double> lower;
    std::optional<double> upper;
    double coverage = 0.0;
};
std::optional<QuantileInterval> quantileInterval(const std::vector<double> &sorted,
                                                 double fraction);
