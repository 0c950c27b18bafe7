#pragma once

#include <QString>

// One double formatted by the C library (std::snprintf) with a format of one conversion, such as
// "%lf" or "%10.1lf": exact ties round as in C (0.25 gives 0.2 with one decimal) and negative
// zero keeps its sign, unlike QString::asprintf. The decimal point is always '.', whatever the
// C locale.
QString cFormatted(const char *format, double value);
