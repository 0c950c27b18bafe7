#include "inference/orderinterval.h"

#include "inference/probabilityfunctions.h"

#include <algorithm>

namespace {

// Room for the rounding of the incomplete beta function at the bounds.
constexpr double slack = 1e-12;

// The smallest k in [0, n] with P(B <= k) >= bound (n when none before).
std::size_t firstReaching(std::size_t n, double p, double bound)
{
    std::size_t low = 0;
    std::size_t high = n;
    while (low < high) {
        const std::size_t middle = low + (high - low) / 2;
        if (binomialDistribution(middle, n, p) >= bound)
            high = middle;
        else
            low = middle + 1;
    }
    return low;
}

} // namespace

double binomialDistribution(std::size_t k, std::size_t n, double p)
{
    if (k >= n || p <= 0.0)
        return 1.0;
    if (p >= 1.0)
        return 0.0;
    return incompleteBeta(1.0 - p, double(n - k), double(k) + 1.0);
}

std::optional<QuantileInterval> quantileInterval(const std::vector<double> &sorted, double fraction)
{
    const std::size_t n = sorted.size();
    if (n == 0)
        return std::nullopt;
    const double p = std::clamp(fraction, 0.0, 1.0);
    // l - 1 is the largest k with P(B <= k) <= 0.025: one below the first k above it.
    const std::size_t l = firstReaching(n, p, 0.025 + slack);
    const std::size_t u = firstReaching(n, p, 0.975 - slack) + 1;
    QuantileInterval interval;
    const double below = l == 0 ? 0.0 : binomialDistribution(l - 1, n, p);
    const double through = u > n ? 1.0 : binomialDistribution(u - 1, n, p);
    if (l >= 1)
        interval.lower = sorted[l - 1];
    if (u <= n)
        interval.upper = sorted[u - 1];
    interval.coverage = through - below;
    return interval;
}
