#pragma once

#include <QString>
#include <cstddef>
#include <optional>
#include <vector>

// What a cell holds as a number, for the charts, the search and every other reader: the number
// QString::toDouble() reads (surrounding spaces allowed, "inf" and "nan" among them), an infinity
// for a number too large for a double ("1e400") and for "infinity" in any case and sign, not a
// number for a signed "nan"; nothing for an empty cell and for any other text ("abc", "1,5"),
// which is a missing value.
std::optional<double> cellNumber(const QString &text);

// The numbers a column's cells hold in row order, the missing ones left out and counted.
struct ColumnNumbers
{
    std::vector<double> values;
    std::size_t missing = 0;
};
