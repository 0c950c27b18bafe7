#pragma once

#include "recordings/recording.h"

#include <QString>
#include <vector>

class LineWriter;

// The header of a window's range file: 時刻, then "table.column" for each column of each
// recording in order.
QString recordingsRangeHeader(const std::vector<const Recording *> &recordings);

// Writes the header and one line per time from lower to upper (both included) that a sample of
// the recordings has, each recording's times plus its shift, in increasing order: the time, then
// each column's value of the sample at that time, empty where the recording has none there or
// its cell is a gap. A recording with two samples at one time gets a line for each.
void writeRecordingsRange(LineWriter &out, const std::vector<const Recording *> &recordings,
                          const std::vector<double> &shifts, double lower, double upper);
