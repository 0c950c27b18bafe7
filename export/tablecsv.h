#pragma once

#include <QString>
#include <functional>

class LineWriter;
class RecordTableModel;

// The header line of the table file: the names of the 18 record columns.
QString tableCsvHeader();

// Writes the header and one line per listed record, row 0 first: the texts of all columns as CSV
// fields separated by commas. rowWritten gets the number of rows written so far; the writing
// stops when it returns false.
void writeTableCsv(LineWriter &out, const RecordTableModel &records,
                   const std::function<bool(int)> &rowWritten);
