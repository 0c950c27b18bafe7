#pragma once

#include <optional>

class QString;

// What a cell's text means as a number, for the charts, the search and every other reader: the
// number QString::toDouble() reads (surrounding spaces allowed, "inf" and "nan" among them), an
// infinity for a number too large for a double ("1e400") and for "infinity" in any case and
// sign, not a number for a signed "nan", and 0 for any other text.
double cellNumber(const QString &text);
// The same reading, with nothing for a text that is no number.
std::optional<double> cellNumberOf(const QString &text);
