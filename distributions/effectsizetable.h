#pragma once

#include "distributions/statisticstable.h"

// The effect sizes of a pinned listing and the intervals of each listing, as the statistics
// window shows them below its table.

// The columns of statisticsTable. In the current columns: 中央値の差 (現在 - 固定), the
// Hodges-Lehmann shift of the current values against the pinned ones with its 95 % interval's
// ends, coverage and method (正確 or 正規近似), and Cliff's delta. In every column: the 95 %
// order-statistic interval of the median, and of the chart's percentile, with their coverage.
// An end or a figure that does not exist is an empty cell. No rows without a pin.
StatisticsTable effectSizeTable(const StatisticsRequest &request);

// The labels of the shift's rows: the Hodges-Lehmann shift, its 95 % interval's ends, coverage
// and method, and Cliff's delta.
QStringList shiftLabels();

// Their cells for second against first (ascending values), as the table writes them.
QStringList shiftCells(const std::vector<double> &first, const std::vector<double> &second);
