#pragma once

#include <QStringView>
#include <cstdint>

// A decimal number: units * 10^-scale (a negative scale for a large one).
struct Decimal
{
    std::int64_t units = 0;
    int scale = 0;
};

// The double nearest to a decimal.
double nearestDouble(Decimal decimal);

// A bin width as the user typed it. A positive plain decimal ("0.1", "2.5", "25", "5e-2") is
// kept exactly, so that 0.1 is one tenth; any other text only as the number QString::toFloat()
// reads in it (0 for a text that is no number).
struct BinWidth
{
    double value = 0.0;
    // Whole units of 10^-scale; 0 where the text is no positive plain decimal.
    Decimal decimal;

    float single() const { return static_cast<float>(value); }
    bool isDecimal() const { return decimal.units > 0; }
    friend bool operator==(const BinWidth &a, const BinWidth &b)
    {
        return a.value == b.value && a.decimal.units == b.decimal.units &&
               a.decimal.scale == b.decimal.scale;
    }
};

BinWidth binWidthFromText(QStringView text);
