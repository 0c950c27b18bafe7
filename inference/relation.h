#pragma once

#include <cstddef>
#include <optional>
#include <vector>

// The relation of two quantities measured on the same falls.

// The pairs whose x and y are both finite, and how many were left out.
struct Pairs
{
    std::vector<double> x;
    std::vector<double> y;
    std::size_t leftOut = 0;
};
Pairs completePairs(const std::vector<double> &x, const std::vector<double> &y);

// The least-squares line y = intercept + slope x, with Sxx, Syy, Sxy the sums of squares and
// products around the means and s^2 = (Syy - slope Sxy) / (n - 2) the residual variance.
struct LeastSquares
{
    std::size_t n = 0;
    double slope = 0.0;
    double intercept = 0.0;
    double meanX = 0.0;
    double sxx = 0.0;
    // Sxy^2 / (Sxx Syy); none when all y are equal.
    std::optional<double> rSquared;
    // s^2, and slope -+ t(0.975, n - 2) s / sqrt(Sxx): from n = 3 on.
    std::optional<double> residualVariance;
    std::optional<double> slopeLower;
    std::optional<double> slopeUpper;
};
// None for fewer than two pairs or when all x are equal.
std::optional<LeastSquares> leastSquares(const Pairs &pairs);

// The 95 % confidence band of the mean of y at x: the line -+ t(0.975, n - 2) s
// sqrt(1 / n + (x - mean x)^2 / Sxx); none below three pairs.
struct Band
{
    double lower = 0.0;
    double upper = 0.0;
};
std::optional<Band> confidenceBand(const LeastSquares &fit, double x);

// A correlation coefficient with its two-sided p-value from t = r sqrt((n - 2) / (1 - r^2)) on
// n - 2 degrees of freedom (from n = 3 on).
struct Correlation
{
    double r = 0.0;
    std::optional<double> pValue;
};
// Pearson's r; none for fewer than two pairs or when x or y are all equal.
std::optional<Correlation> pearson(const Pairs &pairs);
// Spearman's rho: Pearson's r of the ranks, ties given their average rank; the p-value is the
// t approximation.
std::optional<Correlation> spearman(const Pairs &pairs);
