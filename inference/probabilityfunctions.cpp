#include "inference/probabilityfunctions.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr double epsilon = 1e-15;
constexpr double tiny = 1e-300;
constexpr int iterations = 100000;

// The series of P(a, x), good below x = a + 1.
double lowerGammaSeries(double a, double x)
{
    double term = 1.0 / a;
    double sum = term;
    for (int n = 1; n < iterations; ++n) {
        term *= x / (a + n);
        sum += term;
        if (std::abs(term) < std::abs(sum) * epsilon)
            break;
    }
    return sum * std::exp(-x + a * std::log(x) - std::lgamma(a));
}

double awayFromZero(double value)
{
    return std::abs(value) < tiny ? tiny : value;
}

// The modified Lentz evaluation of a continued fraction b0 + a1 / (b1 + a2 / (b2 + ...)): each
// step takes the next a and b and gives the factor of the convergent.
struct Lentz
{
    double c;
    double d;

    double step(double an, double bn)
    {
        d = 1.0 / awayFromZero(bn + an * d);
        c = awayFromZero(bn + an / c);
        return c * d;
    }
};

// The continued fraction of Q(a, x), good from x = a + 1.
double upperGammaFraction(double a, double x)
{
    double b = x + 1.0 - a;
    Lentz lentz{1.0 / tiny, 1.0 / awayFromZero(b)};
    double h = lentz.d;
    for (int i = 1; i < iterations; ++i) {
        b += 2.0;
        const double delta = lentz.step(-i * (i - a), b);
        h *= delta;
        if (std::abs(delta - 1.0) < epsilon)
            break;
    }
    return std::exp(-x + a * std::log(x) - std::lgamma(a)) * h;
}

// The continued fraction of I_x(a, b), good below x = (a + 1) / (a + b + 2).
double betaFraction(double x, double a, double b)
{
    Lentz lentz{1.0, 1.0 / awayFromZero(1.0 - (a + b) * x / (a + 1.0))};
    double h = lentz.d;
    for (int m = 1; m < iterations; ++m) {
        const double m2 = 2.0 * m;
        h *= lentz.step(m * (b - m) * x / ((a + m2 - 1.0) * (a + m2)), 1.0);
        const double delta =
            lentz.step(-(a + m) * (a + b + m) * x / ((a + m2) * (a + m2 + 1.0)), 1.0);
        h *= delta;
        if (std::abs(delta - 1.0) < epsilon)
            break;
    }
    const double front = std::exp(std::lgamma(a + b) - std::lgamma(a) - std::lgamma(b) +
                                  a * std::log(x) + b * std::log1p(-x));
    return front * h / a;
}

} // namespace

double upperIncompleteGamma(double a, double x)
{
    if (!(x > 0.0))
        return 1.0;
    if (std::isinf(x))
        return 0.0;
    return x < a + 1.0 ? 1.0 - lowerGammaSeries(a, x) : upperGammaFraction(a, x);
}

double incompleteBeta(double x, double a, double b)
{
    if (!(x > 0.0))
        return 0.0;
    if (!(x < 1.0))
        return 1.0;
    return x < (a + 1.0) / (a + b + 2.0) ? betaFraction(x, a, b)
                                         : 1.0 - betaFraction(1.0 - x, b, a);
}

double chiSquareTail(double x, double df)
{
    return std::clamp(upperIncompleteGamma(df / 2.0, x / 2.0), 0.0, 1.0);
}

double studentTwoSidedTail(double t, double df)
{
    if (std::isinf(t))
        return 0.0;
    return std::clamp(incompleteBeta(df / (df + t * t), df / 2.0, 0.5), 0.0, 1.0);
}

double studentTwoSidedQuantile(double tail, double df)
{
    // I_x(df / 2, 1 / 2) rises with x = df / (df + t^2): halve [0, 1] until it is tail.
    double low = 0.0;
    double high = 1.0;
    for (int i = 0; i < 200 && high - low > std::numeric_limits<double>::denorm_min(); ++i) {
        const double middle = low + (high - low) / 2.0;
        if (middle <= low || middle >= high)
            break;
        (incompleteBeta(middle, df / 2.0, 0.5) < tail ? low : high) = middle;
    }
    const double x = low + (high - low) / 2.0;
    return std::sqrt(df * (1.0 - x) / x);
}

double normalDistribution(double z)
{
    return 0.5 * std::erfc(-z / std::sqrt(2.0));
}
