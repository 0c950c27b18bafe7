#pragma once

// The distribution functions the tests and intervals need, to about 1e-13 relative.

// The regularized upper incomplete gamma function Q(a, x) = Gamma(a, x) / Gamma(a), a > 0.
double upperIncompleteGamma(double a, double x);

// The regularized incomplete beta function I_x(a, b), a, b > 0, x in [0, 1].
double incompleteBeta(double x, double a, double b);

// P(X >= x) for X chi-square with df degrees of freedom.
double chiSquareTail(double x, double df);

// P(|T| >= |t|) for T Student's t with df degrees of freedom.
double studentTwoSidedTail(double t, double df);

// The t with P(|T| >= t) = tail (0 < tail < 1).
double studentTwoSidedQuantile(double tail, double df);

// P(Z <= z) for a standard normal Z.
double normalDistribution(double z);

// The 0.975 quantile of the standard normal distribution.
inline constexpr double normal975 = 1.959963984540054;
