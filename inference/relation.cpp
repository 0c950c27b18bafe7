/*
 * Works in two passes over paired samples: completePairs drops unusable pairs, then one set of
 * sums around the means feeds either the fitted line or the correlation. The p-values and 95 %
 * limits come from Student's t functions, with n - 2 degrees of freedom. confidenceBand needs no
 * samples, only the LeastSquares kept from an earlier fit.
 */
#include "inference/relation.h"

#include "inference/probabilityfunctions.h"
#include "inference/ranks.h"

#include <algorithm>
#include <cmath>

namespace {

struct Sums
{
    double meanX = 0.0;
    double meanY = 0.0;
    double sxx = 0.0;
    double syy = 0.0;
    double sxy = 0.0;
};

// Around the means, which a first pass finds, so that large values keep their precision.
Sums sums(const Pairs &pairs)
{
    Sums s;
    const double n = double(pairs.x.size());
    for (std::size_t i = 0; i < pairs.x.size(); ++i) {
        s.meanX += pairs.x[i] / n;
        s.meanY += pairs.y[i] / n;
    }
    for (std::size_t i = 0; i < pairs.x.size(); ++i) {
        // Both means must be final before this loop, as each deviation is taken from them.
        const double dx = pairs.x[i] - s.meanX;
        const double dy = pairs.y[i] - s.meanY;
        s.sxx += dx * dx;
        s.syy += dy * dy;
        s.sxy += dx * dy;
    }
    return s;
}

double t975(std::size_t degreesOfFreedom)
{
    // A two-sided tail of 0.05 leaves 0.025 above t, hence the 0.975 quantile. Callers pass n - 2
    // and must have n >= 3.
    return studentTwoSidedQuantile(0.05, double(degreesOfFreedom));
}

} // namespace

Pairs completePairs(const std::vector<double> &x, const std::vector<double> &y)
{
    Pairs pairs;
    const std::size_t n = std::min(x.size(), y.size());
    for (std::size_t i = 0; i < n; ++i) {
        if (std::isfinite(x[i]) && std::isfinite(y[i])) {
            pairs.x.push_back(x[i]);
            pairs.y.push_back(y[i]);
        }
    }
    // Counts the surplus of the longer list too: 5 x against 4 y with one NaN among the y keeps 3
    // pairs and leaves out 2.
    pairs.leftOut = std::max(x.size(), y.size()) - pairs.x.size();
    return pairs;
}

std::optional<LeastSquares> leastSquares(const Pairs &pairs)
{
    const std::size_t n = pairs.x.size();
    if (n < 2)
        return std::nullopt;
    const Sums s = sums(pairs);
    // Written as a negation so that a NaN sum is refused along with zero.
    if (!(s.sxx > 0.0))
        return std::nullopt;
    LeastSquares fit;
    fit.n = n;
    fit.slope = s.sxy / s.sxx;
    fit.intercept = s.meanY - fit.slope * s.meanX;
    fit.meanX = s.meanX;
    fit.sxx = s.sxx;
    if (s.syy > 0.0)
        fit.rSquared = std::min(1.0, s.sxy * s.sxy / (s.sxx * s.syy));
    if (n >= 3) {
        // For points on a line Syy and slope Sxy are equal and rounding can make the difference
        // negative, which the square root below could not take. With x = 0, 1, 2 and y = 1, 3, 5:
        // Sxx = 2, Sxy = 4, Syy = 8, slope 2, residual 8 - 2 * 4 = 0.
        const double residual = std::max(0.0, s.syy - fit.slope * s.sxy);
        fit.residualVariance = residual / double(n - 2);
        const double half = t975(n - 2) * std::sqrt(*fit.residualVariance / s.sxx);
        fit.slopeLower = fit.slope - half;
        fit.slopeUpper = fit.slope + half;
    }
    return fit;
}

std::optional<Band> confidenceBand(const LeastSquares &fit, double x)
{
    if (!fit.residualVariance)
        return std::nullopt;
    const double mean = fit.intercept + fit.slope * x;
    const double dx = x - fit.meanX;
    const double half = t975(fit.n - 2) * std::sqrt(*fit.residualVariance *
                                                    (1.0 / double(fit.n) + dx * dx / fit.sxx));
    return Band{mean - half, mean + half};
}

std::optional<Correlation> pearson(const Pairs &pairs)
{
    const std::size_t n = pairs.x.size();
    if (n < 2)
        return std::nullopt;
    const Sums s = sums(pairs);
    if (!(s.sxx > 0.0) || !(s.syy > 0.0))
        return std::nullopt;
    Correlation c;
    c.r = std::clamp(s.sxy / std::sqrt(s.sxx * s.syy), -1.0, 1.0);
    if (n >= 3) {
        // Zero at r = 1 or -1, where t would divide by zero; the p-value is then its limit, 0.
        const double rest = 1.0 - c.r * c.r;
        c.pValue = rest > 0.0
                       ? studentTwoSidedTail(c.r * std::sqrt(double(n - 2) / rest), double(n - 2))
                       : 0.0;
    }
    return c;
}

std::optional<Correlation> spearman(const Pairs &pairs)
{
    return pearson(Pairs{averagedRanks(pairs.x), averagedRanks(pairs.y), pairs.leftOut});
}
