#pragma once

#include <cstddef>
#include <optional>
#include <vector>

// The two-sample Kolmogorov-Smirnov test of whether two samples come from one distribution.
struct KolmogorovSmirnov
{
    // The largest distance between the two empirical distribution functions.
    double d = 0.0;
    // The probability of a distance of at least d when both come from one continuous distribution.
    double pValue = 1.0;
    // Whether pValue is the exact probability (small samples) or the asymptotic one.
    bool exact = false;
};

// Samples whose sizes multiply to at most this get the exact p-value.
constexpr std::size_t exactKolmogorovSmirnovLimit = 10000;

// The test of two ascending samples (as sortedValues gives them); none when one is empty.
std::optional<KolmogorovSmirnov> kolmogorovSmirnov(const std::vector<double> &first,
                                                   const std::vector<double> &second);

// The limiting distribution's tail: P(K > lambda) = 2 sum over k >= 1 of (-1)^(k-1) e^(-2 k^2
// lambda^2).
double kolmogorovTail(double lambda);

// The exact P(D >= d) for samples of sizes m and n, with d given as the integer d m n: the share
// of the interleavings of the two samples whose empirical distributions come that far apart.
double exactKolmogorovSmirnovTail(std::size_t m, std::size_t n, long long dTimesMn);
