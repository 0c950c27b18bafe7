#pragma once

#include <cstddef>
#include <optional>
#include <vector>

// The two-sample Kolmogorov-Smirnov test of whether two samples come from one distribution.
struct KolmogorovSmirnov
{
    // The largest distance between the two empirical distribution functions.
    double d = 0.0;
    // The probability of a distance of at least d under the null hypothesis: exact given the
    // pooled values' ties, or the asymptotic one of a continuous distribution.
    double pValue = 1.0;
    // Whether pValue is the exact probability or the asymptotic one.
    bool exact = false;
};

// The exact p-value is counted wherever its lattice has at most this many cells to visit.
constexpr double exactKolmogorovSmirnovCellLimit = 1e8;

// The test of two ascending samples (as sortedValues gives them); none when one is empty.
std::optional<KolmogorovSmirnov> kolmogorovSmirnov(const std::vector<double> &first,
                                                   const std::vector<double> &second);

// The limiting distribution's tail: P(K > lambda) = 2 sum over k >= 1 of (-1)^(k-1) e^(-2 k^2
// lambda^2).
double kolmogorovTail(double lambda);

// At most how many lattice cells exactKolmogorovSmirnovTail visits: those within d m n, and
// tieCells more for the runs of equal pooled values (g (g + 3) for a run of g), between whose
// ends a path may stray; at most m n.
double exactKolmogorovSmirnovCells(std::size_t m, std::size_t n, long long dTimesMn,
                                   double tieCells);

// The exact P(D >= d) for samples of sizes m and n, with d given as the integer d m n: the share
// of the equally likely orderings of the two samples whose empirical distributions come that far
// apart. valueEnds are the pooled counts (ascending, the last m + n) after which the functions
// are compared, one per distinct pooled value, so that tied values count as one step; empty
// compares them after every value.
double exactKolmogorovSmirnovTail(std::size_t m, std::size_t n, long long dTimesMn,
                                  const std::vector<std::size_t> &valueEnds = {});
