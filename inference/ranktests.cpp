#include "inference/ranktests.h"

#include "inference/specialfunctions.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// The doubles in their order as integers: negative ones mirrored below zero.
std::int64_t orderedBits(double value)
{
    std::int64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits < 0 ? std::numeric_limits<std::int64_t>::min() - bits : bits;
}

double fromOrderedBits(std::int64_t bits)
{
    if (bits < 0)
        bits = std::numeric_limits<std::int64_t>::min() - bits;
    double value = 0.0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// How many differences y_j - x_i, as rounded, are at or below t. For ascending x the j with
// y_j - x_i <= t only grow, so one pass.
std::uint64_t countAtOrBelow(const std::vector<double> &x, const std::vector<double> &y, double t)
{
    std::uint64_t count = 0;
    std::size_t j = 0;
    for (const double xi : x) {
        while (j < y.size() && y[j] - xi <= t)
            ++j;
        count += j;
    }
    return count;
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
    std::int64_t low = orderedBits(second.front() - first.back());
    std::int64_t high = orderedBits(second.back() - first.front());
    // The smallest value with more than k differences at or below it is the k-th difference.
    while (low < high) {
        // Unsigned: the range of the doubles' integers can exceed the signed one.
        const std::int64_t middle =
            low + std::int64_t((std::uint64_t(high) - std::uint64_t(low)) / 2);
        if (countAtOrBelow(first, second, fromOrderedBits(middle)) > k)
            high = middle;
        else
            low = middle + 1;
    }
    return fromOrderedBits(low);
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
