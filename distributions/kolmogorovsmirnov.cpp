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

double exactKolmogorovSmirnovTail(std::size_t m, std::size_t n, long long dTimesMn)
{
    // w[j] after row i: the share of the paths from (0, 0) to (i, j) that stay strictly inside
    // |i n - j m| < d m n, each path weighted by 1 / C(i + j, i), so every share lies in [0, 1].
    const auto inside = [&](std::size_t i, std::size_t j) {
        return std::llabs((long long)(i * n) - (long long)(j * m)) < dTimesMn;
    };
    std::vector<double> w(n + 1, 0.0);
    w[0] = 1.0;
    for (std::size_t j = 1; j <= n; ++j)
        w[j] = inside(0, j) ? w[j - 1] : 0.0;
    for (std::size_t i = 1; i <= m; ++i) {
        w[0] = inside(i, 0) ? w[0] : 0.0;
        for (std::size_t j = 1; j <= n; ++j) {
            const double total = double(i + j);
            w[j] = inside(i, j) ? (w[j] * double(i) + w[j - 1] * double(j)) / total : 0.0;
        }
    }
    return std::clamp(1.0 - w[n], 0.0, 1.0);
}

std::optional<KolmogorovSmirnov> kolmogorovSmirnov(const std::vector<double> &first,
                                                   const std::vector<double> &second)
{
    const std::size_t m = first.size();
    const std::size_t n = second.size();
    if (m == 0 || n == 0)
        return std::nullopt;
    // The distance in units of 1 / (m n): after each distinct value, |i n - j m|.
    long long largest = 0;
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < m && j < n) {
        const double value = std::min(first[i], second[j]);
        while (i < m && first[i] == value)
            ++i;
        while (j < n && second[j] == value)
            ++j;
        largest = std::max(largest, std::llabs((long long)(i * n) - (long long)(j * m)));
    }
    // Past the end of one sample the other's function only climbs towards 1, so the distance
    // only shrinks.
    KolmogorovSmirnov test;
    const double mn = double(m) * double(n);
    test.d = double(largest) / mn;
    test.exact = m * n <= exactKolmogorovSmirnovLimit;
    test.pValue = test.exact ? exactKolmogorovSmirnovTail(m, n, largest)
                             : kolmogorovTail(test.d * std::sqrt(mn / double(m + n)));
    return test;
}
