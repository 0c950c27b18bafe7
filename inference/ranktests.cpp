#include "inference/ranktests.h"

#include "inference/probabilityfunctions.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>

namespace {

// Of the differences y_j - x_i, as rounded: how many are at or below t, the largest of those and
// the smallest above t. For ascending x the j with y_j - x_i <= t only grow, so one pass.
struct Count
{
    std::uint64_t atOrBelow = 0;
    double largestAtOrBelow = -std::numeric_limits<double>::infinity();
    double smallestAbove = std::numeric_limits<double>::infinity();
};

Count countAt(const std::vector<double> &x, const std::vector<double> &y, double t)
{
    Count count;
    std::size_t j = 0;
    for (const double xi : x) {
        while (j < y.size() && y[j] - xi <= t)
            ++j;
        count.atOrBelow += j;
        if (j > 0)
            count.largestAtOrBelow = std::max(count.largestAtOrBelow, y[j - 1] - xi);
        if (j < y.size())
            count.smallestAbove = std::min(count.smallestAbove, y[j] - xi);
    }
    return count;
}

// The r-th smallest (from 0) of the differences in (low, high], gathered row by row.
double selectBetween(const std::vector<double> &x, const std::vector<double> &y, double low,
                     double high, std::uint64_t r)
{
    std::vector<double> between;
    std::size_t a = 0;
    std::size_t b = 0;
    for (const double xi : x) {
        while (a < y.size() && y[a] - xi <= low)
            ++a;
        while (b < y.size() && y[b] - xi <= high)
            ++b;
        for (std::size_t j = a; j < b; ++j)
            between.push_back(y[j] - xi);
    }
    const auto nth = between.begin() + std::ptrdiff_t(r);
    std::nth_element(between.begin(), nth, between.end());
    return *nth;
}

// A probability compared with a bound, allowing for the rounding of its sums.
bool atMost(double p, double bound)
{
    return p <= bound * (1.0 + 1e-9);
}

} // namespace

double pairwiseDifference(const std::vector<double> &first, const std::vector<double> &second,
                          std::uint64_t k)
{
    // The k-th difference lies in (low, high]: fewer than k + 1 at or below low, more at or
    // below high, which is a difference; next is the smallest difference above low. Guesses
    // interpolated between the counts narrow it, every other one halving it, until a few
    // differences are left to gather or no other one is in it.
    const std::uint64_t pairs = std::uint64_t(first.size()) * std::uint64_t(second.size());
    const std::uint64_t few = std::max<std::uint64_t>(4 * (first.size() + second.size()), 65536);
    double low = -std::numeric_limits<double>::infinity();
    std::uint64_t belowLow = 0;
    double next = second.front() - first.back();
    double high = second.back() - first.front();
    std::uint64_t belowHigh = pairs;
    for (int step = 0;; ++step) {
        if (next == high)
            return high;
        if (belowHigh - belowLow <= few)
            return selectBetween(first, second, low, high, k - belowLow);
        const double base = std::isinf(low) ? next : low;
        // Past the middle the next difference itself: rounded differences of equal exact ones
        // lie a few ulps apart, and halving would step through the ulps.
        const double middle = std::max(base / 2 + high / 2, next);
        double t = step % 2 == 0 ? base + (high - base) * ((double(k - belowLow) + 0.5) /
                                                           double(belowHigh - belowLow))
                                 : middle;
        if (!(t > low && t < high))
            t = middle;
        if (!(t > low && t < high))
            return high; // no double between: every difference in (low, high] is high
        const Count count = countAt(first, second, t);
        if (count.atOrBelow > k) {
            high = count.largestAtOrBelow;
            belowHigh = count.atOrBelow;
        } else {
            low = t;
            belowLow = count.atOrBelow;
            next = count.smallestAbove;
        }
    }
}

double mannWhitneyCells(std::size_t m, std::size_t n)
{
    return double(std::min(m, n)) * (std::floor(double(m) * double(n) / 2.0) + 1.0);
}

std::vector<double> mannWhitneyLowerTail(std::size_t m, std::size_t n, std::size_t upTo)
{
    const std::size_t s = std::min(m, n);
    const std::size_t t = std::max(m, n);
    // Gaussian binomial (t + i, i) from (t + i - 1, i - 1): times (1 - q^(t+i)) / (1 - q^i),
    // scaled by i / (t + i) so that the coefficients stay probabilities.
    std::vector<double> c(upTo + 1, 0.0);
    c[0] = 1.0;
    for (std::size_t i = 1; i <= s; ++i) {
        for (std::size_t u = upTo; u >= t + i && u <= upTo; --u)
            c[u] -= c[u - t - i];
        for (std::size_t u = i; u <= upTo; ++u)
            c[u] += c[u - i];
        const double scale = double(i) / double(t + i);
        for (double &value : c)
            value = std::max(0.0, value * scale);
    }
    double sum = 0.0;
    for (double &value : c) {
        sum += value;
        value = std::min(sum, 1.0);
    }
    return c;
}

std::optional<ShiftEstimate> hodgesLehmann(const std::vector<double> &first,
                                           const std::vector<double> &second)
{
    const std::size_t m = first.size();
    const std::size_t n = second.size();
    if (m == 0 || n == 0)
        return std::nullopt;
    const std::uint64_t pairs = std::uint64_t(m) * std::uint64_t(n);
    ShiftEstimate estimate;
    const double middle = pairwiseDifference(first, second, (pairs - 1) / 2);
    estimate.shift = pairs % 2 == 1
                         ? middle
                         : middle + (pairwiseDifference(first, second, pairs / 2) - middle) / 2.0;

    // c: how many differences the interval leaves out on each side, plus 1.
    std::uint64_t c = 0;
    double tail = 0.0;
    estimate.exact = mannWhitneyCells(m, n) <= exactMannWhitneyCellLimit;
    if (estimate.exact) {
        const std::vector<double> lower = mannWhitneyLowerTail(m, n, std::size_t(pairs / 2));
        while (c < lower.size() && atMost(lower[c], 0.025))
            ++c;
        tail = c > 0 ? lower[c - 1] : 0.0;
    } else {
        const double mean = double(pairs) / 2.0;
        const double sd = std::sqrt(double(pairs) * double(m + n + 1) / 12.0);
        c = std::uint64_t(std::max(0.0, std::floor(mean + 0.5 - normal975 * sd)));
        tail = normalDistribution((double(c) - 0.5 - mean) / sd);
    }
    if (c >= 1) {
        estimate.lower = pairwiseDifference(first, second, c - 1);
        estimate.upper = pairwiseDifference(first, second, pairs - c);
        estimate.coverage = 1.0 - 2.0 * tail;
    }
    return estimate;
}

std::optional<double> cliffsDelta(const std::vector<double> &first,
                                  const std::vector<double> &second)
{
    if (first.empty() || second.empty())
        return std::nullopt;
    // For each y, the x below it and the x above it.
    std::uint64_t below = 0;
    std::uint64_t above = 0;
    std::size_t less = 0;
    std::size_t notMore = 0;
    for (const double y : second) {
        while (less < first.size() && first[less] < y)
            ++less;
        while (notMore < first.size() && first[notMore] <= y)
            ++notMore;
        below += less;
        above += first.size() - notMore;
    }
    const double pairs = double(first.size()) * double(second.size());
    return (double(below) - double(above)) / pairs;
}
