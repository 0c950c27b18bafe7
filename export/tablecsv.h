#pragma once

#include <QString>
#include <functional>

class LineWriter;
class QTableWidget;

// The header line of the table file: the names of the 18 record columns.
QString tableCsvHeader();

// Writes the header and one line per table row, row 0 first: the display texts of all columns
// as CSV fields separated by commas. rowWritten gets the number of rows written so far.
void writeTableCsv(LineWriter &out, const QTableWidget &table,
                   const std::function<void(int)> &rowWritten);
