/*
 * Finds the smallest or largest sample of a column and judges whether it agrees with a number
 * printed in a table, taking the tolerance from the digits the text shows.
 */
#include "recordings/extreme.h"

#include "records/cellnumber.h"

#include <cmath>

std::optional<Extreme> findExtreme(const std::vector<double> &time,
                                   const std::vector<double> &values, ExtremeKind kind)
{
    std::optional<Extreme> found;
    for (std::size_t i = 0; i < values.size() && i < time.size(); ++i) {
        const double v = values[i];
        if (std::isnan(v))
            continue;
        // The strict comparison keeps the first of equal extremes, so the time returned is that of
        // the earliest one.
        const bool better =
            !found || (kind == ExtremeKind::Largest ? v > found->value : v < found->value);
        if (better)
            found = Extreme{v, time[i], i};
    }
    return found;
}

std::optional<int> printedDecimals(const QString &text)
{
    const std::optional<double> number = cellNumber(text);
    if (!number || !std::isfinite(*number))
        return std::nullopt;
    const QString trimmed = text.trimmed();
    const qsizetype exponentAt = trimmed.indexOf(QLatin1Char('e'), 0, Qt::CaseInsensitive);
    const QString mantissa = exponentAt < 0 ? trimmed : trimmed.left(exponentAt);
    const int exponent = exponentAt < 0 ? 0 : trimmed.mid(exponentAt + 1).toInt();
    const qsizetype point = mantissa.indexOf(QLatin1Char('.'));
    const int decimals = point < 0 ? 0 : int(mantissa.size() - point - 1);
    // For "1.5e2" the mantissa shows 1 decimal and the exponent is 2, giving -1: the last printed
    // digit counts tens.
    return decimals - exponent;
}

bool differsFromTable(double extreme, const QString &tableText)
{
    const std::optional<double> table = cellNumber(tableText);
    const std::optional<int> decimals = printedDecimals(tableText);
    if (!table || !decimals)
        return false;
    // For "-2.183" this is 0.0005, so -2.1834 still agrees and -2.1836 differs.
    const double halfDigit = 0.5 * std::pow(10.0, -*decimals);
    // A relative margin for the doubles' own rounding.
    const double margin = 1e-12 * std::max(std::abs(extreme), std::abs(*table));
    return std::abs(extreme - *table) > halfDigit + margin;
}
