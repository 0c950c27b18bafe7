#include "distributions/binwidth.h"

#include <QString>
#include <charconv>
#include <cstdio>
#include <optional>

namespace {

// Decimals of more places than this are read as the number only.
constexpr int mostPlaces = 60;
constexpr int exactPowers = 22; // 10^22 is the largest power of ten a double holds exactly
constexpr std::int64_t exactUnits = std::int64_t(1) << 53;

// The positive decimal a text spells in plain digits, with an optional point and exponent.
std::optional<Decimal> plainDecimal(QStringView text)
{
    text = text.trimmed();
    if (text.startsWith(u'+'))
        text = text.mid(1);
    Decimal decimal;
    bool digits = false;
    bool point = false;
    qsizetype i = 0;
    for (; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c == u'.' && !point) {
            point = true;
            continue;
        }
        if (c < u'0' || c > u'9')
            break;
        digits = true;
        if (__builtin_mul_overflow(decimal.units, 10, &decimal.units) ||
            __builtin_add_overflow(decimal.units, c - u'0', &decimal.units))
            return std::nullopt;
        if (point)
            ++decimal.scale;
    }
    if (!digits)
        return std::nullopt;
    if (i < text.size()) {
        if (text[i] != u'e' && text[i] != u'E')
            return std::nullopt;
        bool ok = false;
        const int exponent = text.mid(i + 1).toInt(&ok);
        if (!ok || text.mid(i + 1).startsWith(u' ') || exponent < -mostPlaces ||
            exponent > mostPlaces)
            return std::nullopt;
        decimal.scale -= exponent;
    }
    if (decimal.units == 0)
        return std::nullopt;
    while (decimal.scale > 0 && decimal.units % 10 == 0) {
        decimal.units /= 10;
        --decimal.scale;
    }
    // Whole units where they fit, else a negative scale (1e20 as 1 * 10^20).
    for (std::int64_t units = 0;
         decimal.scale < 0 && !__builtin_mul_overflow(decimal.units, 10, &units); ++decimal.scale)
        decimal.units = units;
    if (decimal.scale > mostPlaces || decimal.scale < -mostPlaces)
        return std::nullopt;
    return decimal;
}

} // namespace

double nearestDouble(Decimal decimal)
{
    // Both operands exact, so the one rounding of the quotient gives the nearest double.
    if (decimal.scale >= 0 && decimal.scale <= exactPowers && decimal.units <= exactUnits &&
        decimal.units >= -exactUnits) {
        double power = 1.0;
        for (int i = 0; i < decimal.scale; ++i)
            power *= 10.0;
        return double(decimal.units) / power;
    }
    char text[48];
    const int length = std::snprintf(text, sizeof text, "%llde%d",
                                     static_cast<long long>(decimal.units), -decimal.scale);
    double value = 0.0;
    std::from_chars(text, text + length, value);
    return value;
}

BinWidth binWidthFromText(QStringView text)
{
    BinWidth width;
    if (const std::optional<Decimal> decimal = plainDecimal(text)) {
        width.decimal = *decimal;
        width.value = nearestDouble(*decimal);
    } else {
        width.value = double(text.toString().toFloat());
    }
    return width;
}
