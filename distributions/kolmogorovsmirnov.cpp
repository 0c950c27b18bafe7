#include "distributions/kolmogorovsmirnov.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

double kolmogorovTail(double lambda)
{
    if (!(lambda > 0.0))
        return 1.0;
    // Below 0.2 the series converges slowly and its value is 1 to double precision.
    if (lambda < 0.2)
        return 1.0;
    double sum = 0.0;
    double sign = 1.0;
    for (int k = 1; k <= 100; ++k) {
        const double term = std::exp(-2.0 * k * k * lambda * lambda);
        sum += sign * term;
        if (term < 1e-17 * sum)
            break;
        sign = -sign;
    }
    return std::clamp(2.0 * sum, 0.0, 1.0);
}

double exactKolmogorovSmirnovCells(std::size_t m, std::size_t n, long long dTimesMn,
                                   double tieCells)
{
    if (dTimesMn <= 0)
        return 0.0; // P(D >= 0) = 1, nothing to count
    const double whole = double(m) * double(n);
    if (m == 0)
        return whole;
    // Row i keeps to |i n - j m| < d m n, 2 d n + 1 cells.
    return std::min(whole, double(m + 1) * (2.0 * double(dTimesMn) / double(m) + 1.0) + tieCells);
}

double exactKolmogorovSmirnovTail(std::size_t m, std::size_t n, long long dTimesMn,
                                  const std::vector<std::size_t> &valueEnds)
{
    if (dTimesMn <= 0)
        return 1.0;
    const std::size_t total = m + n;
    std::vector<char> checked(total + 1, valueEnds.empty() ? 1 : 0);
    for (const std::size_t end : valueEnds)
        checked[std::min(end, total)] = 1;
    std::vector<double> reciprocal(total + 1, 0.0);
    for (std::size_t k = 1; k <= total; ++k)
        reciprocal[k] = 1.0 / double(k);

    // The paths are the orderings drawn one value at a time without replacement: from (i, j) the
    // next value is the first sample's with probability (m - i) / (m + n - i - j). reach[j] in
    // row i: the probability of passing (i, j) with the distributions never d apart before. The
    // tail is the probability of first coming d apart, summed where it happens, so that no
    // difference of nearly equal numbers loses the small tails.
    std::vector<double> reach(n + 1, 0.0);
    double tail = 0.0;
    std::size_t low = 0; // reach is 0 outside [low, high] in the row before
    std::size_t high = 0;
    for (std::size_t i = 0; i <= m; ++i) {
        const double down = double(m - i + 1);
        long long distance = (long long)(i * n) - (long long)(low * m);
        std::size_t newLow = n + 1;
        std::size_t newHigh = 0;
        double left = 0.0;
        for (std::size_t j = low; j <= n && (j <= high || left > 0.0);
             ++j, distance -= (long long)m) {
            double value = 0.0;
            if (i == 0 && j == 0)
                value = 1.0;
            else
                value = ((i > 0 ? reach[j] * down : 0.0) + left * double(n - j + 1)) *
                        reciprocal[total - i - j + 1];
            if (checked[i + j] && std::llabs(distance) >= dTimesMn) {
                tail += value;
                value = 0.0;
            }
            reach[j] = value;
            left = value;
            if (value > 0.0) {
                newLow = std::min(newLow, j);
                newHigh = j;
            }
        }
        if (newLow > n)
            break; // every ordering has come d apart
        low = newLow;
        high = newHigh;
    }
    return std::clamp(tail, 0.0, 1.0);
}

std::optional<KolmogorovSmirnov> kolmogorovSmirnov(const std::vector<double> &first,
                                                   const std::vector<double> &second)
{
    const std::size_t m = first.size();
    const std::size_t n = second.size();
    if (m == 0 || n == 0)
        return std::nullopt;
    // The distance in units of 1 / (m n): after each distinct pooled value, |i n - j m|.
    long long largest = 0;
    std::vector<std::size_t> valueEnds;
    double tieCells = 0.0;
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < m || j < n) {
        const double value = i == m ? second[j] : j == n ? first[i] : std::min(first[i], second[j]);
        const std::size_t before = i + j;
        while (i < m && first[i] == value)
            ++i;
        while (j < n && second[j] == value)
            ++j;
        if (i + j == before)
            return std::nullopt; // a NaN: not ascending values
        valueEnds.push_back(i + j);
        // r steps into a run of g equal values a path strays at most r + 1 cells either side.
        const double run = double(i + j - before);
        tieCells += run * (run + 3.0);
        largest = std::max(largest, std::llabs((long long)(i * n) - (long long)(j * m)));
    }
    KolmogorovSmirnov test;
    const double mn = double(m) * double(n);
    test.d = double(largest) / mn;
    test.exact =
        exactKolmogorovSmirnovCells(m, n, largest, tieCells) <= exactKolmogorovSmirnovCellLimit;
    test.pValue = test.exact ? exactKolmogorovSmirnovTail(m, n, largest, valueEnds)
                             : kolmogorovTail(test.d * std::sqrt(mn / double(m + n)));
    return test;
}
