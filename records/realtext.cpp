#include "records/realtext.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

// Writes the exponent of the exponent form: its sign and at least two digits.
char *writeExponent(char *out, int exponent)
{
    *out++ = 'e';
    *out++ = exponent < 0 ? '-' : '+';
    const int magnitude = std::abs(exponent);
    if (magnitude < 10)
        *out++ = '0';
    return std::to_chars(out, out + 3, magnitude).ptr;
}

// Whether the decimal form of digitCount significant digits with the point after decimalPoint
// of them is not longer than the exponent form, as Qt chooses.
bool decimalIsShorter(int digitCount, int decimalPoint)
{
    // The exponent form adds 'e', a sign and two digits; a point is written in only one of the
    // forms where the digits end at or before it.
    int bias = 4;
    if (digitCount <= decimalPoint && digitCount > 1)
        ++bias;
    else if (digitCount == 1 && decimalPoint <= 0)
        --bias;
    if (decimalPoint <= 0)
        return 1 - decimalPoint <= bias;
    if (decimalPoint <= digitCount)
        return true;
    return decimalPoint <= digitCount + bias;
}

// The significant digits of a real (positive and finite) and the place of the point among them.
struct Digits
{
    char digits[20];
    int count = 0;
    int decimalPoint = 0; // digits before the point; negative for zeros after it
};

// The digits of magnitude when it is the double nearest a decimal of at most 15 significant
// digits, found by scaling: such a decimal is the only one of so few digits that reads back as
// the double, so it is the shortest. False for any other magnitude.
bool fewDecimals(double magnitude, Digits &out)
{
    constexpr double largest = 1e15;
    double scale = 1;
    for (int decimals = 0; decimals <= 17 && magnitude * scale < largest; ++decimals) {
        const double scaled = magnitude * scale;
        const auto nearest = static_cast<unsigned long long>(scaled + 0.5);
        // A decimal that reads back as the magnitude lies within a few units in the last place
        // of the scaled magnitude; only then is the exact test's division worth it.
        if (nearest > 0 && std::abs(scaled - double(nearest)) <= scaled * 1e-15 &&
            double(nearest) / scale == magnitude) {
            auto integer = nearest;
            int trailingZeros = 0;
            for (; integer % 10 == 0; integer /= 10)
                ++trailingZeros;
            out.count = int(std::to_chars(out.digits, out.digits + sizeof out.digits, integer).ptr -
                            out.digits);
            out.decimalPoint = out.count + trailingZeros - decimals;
            return true;
        }
        scale *= 10;
    }
    return false;
}

// The shortest digits that read back as magnitude (positive and finite), as the C++ library
// finds them.
Digits shortestDigits(double magnitude)
{
    Digits out;
    if (fewDecimals(magnitude, out))
        return out;
    // "d.ddde±x"
    char scientific[realTextCapacity];
    const char *const end = std::to_chars(scientific, scientific + sizeof scientific, magnitude,
                                          std::chars_format::scientific)
                                .ptr;
    const char *const e = std::find(static_cast<const char *>(scientific), end, 'e');
    for (const char *c = scientific; c != e; ++c) {
        if (*c != '.')
            out.digits[out.count++] = *c;
    }
    int exponent = 0;
    std::from_chars(e + (e[1] == '+' ? 2 : 1), end, exponent);
    out.decimalPoint = exponent + 1;
    return out;
}

} // namespace

std::size_t realText(double real, char *out)
{
    char *const start = out;
    if (std::isnan(real)) {
        std::memcpy(out, "nan", 3);
        return 3;
    }
    if (std::signbit(real) && real != 0)
        *out++ = '-';
    const double magnitude = std::abs(real);
    if (std::isinf(magnitude)) {
        std::memcpy(out, "inf", 3);
        return std::size_t(out + 3 - start);
    }
    if (magnitude == 0) {
        *out = '0';
        return std::size_t(out + 1 - start);
    }
    const Digits shortest = shortestDigits(magnitude);
    const char *const digits = shortest.digits;
    const int digitCount = shortest.count;
    const int decimalPoint = shortest.decimalPoint;
    const int exponent = decimalPoint - 1;

    if (!decimalIsShorter(digitCount, decimalPoint)) {
        *out++ = digits[0];
        if (digitCount > 1) {
            *out++ = '.';
            out = std::copy(digits + 1, digits + digitCount, out);
        }
        return std::size_t(writeExponent(out, exponent) - start);
    }
    if (decimalPoint <= 0) {
        *out++ = '0';
        *out++ = '.';
        out = std::fill_n(out, -decimalPoint, '0');
        out = std::copy(digits, digits + digitCount, out);
    } else if (decimalPoint >= digitCount) {
        out = std::copy(digits, digits + digitCount, out);
        out = std::fill_n(out, decimalPoint - digitCount, '0');
    } else {
        out = std::copy(digits, digits + decimalPoint, out);
        *out++ = '.';
        out = std::copy(digits + decimalPoint, digits + digitCount, out);
    }
    return std::size_t(out - start);
}
