#pragma once

#include "recordings/fallrecordings.h"

#include <QString>
#include <optional>
#include <vector>

// A recording's smallest or largest value and the time of its first sample.
struct Extreme
{
    double value;
    double time;
    std::size_t sample;
};

// Nothing when every value is a gap.
std::optional<Extreme> findExtreme(const std::vector<double> &time,
                                   const std::vector<double> &values, ExtremeKind kind);

// The digits after the decimal point that a table's number text shows ("-2.183" has 3, "1e-3"
// has 3, "12" has 0); nothing for a text that is no number.
std::optional<int> printedDecimals(const QString &text);

// Whether the extreme differs from the table's text by more than half its last printed digit.
bool differsFromTable(double extreme, const QString &tableText);
