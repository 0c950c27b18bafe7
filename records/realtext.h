#pragma once

#include <cstddef>

// The longest text realText writes: a sign, 17 digits, a point and "e-308".
constexpr std::size_t realTextCapacity = 32;

// Writes the text of a real as QString::number(real, 'g', QLocale::FloatingPointShortest) gives
// it, in ASCII, without building a QString: the fewest digits that read back as the same double,
// in decimal or exponent form, whichever is shorter. Returns the number of characters written
// (at most realTextCapacity).
std::size_t realText(double real, char *out);
