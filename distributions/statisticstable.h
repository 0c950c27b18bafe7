#pragma once

#include "distributions/statistics.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// The statistics of a chart's series, as the statistics window shows them.

// One series of a chart: its name, its ascending values and, when a listing is pinned, the
// pinned listing's ascending values of the same column; with each, how many of the column's cells
// were left out.
struct StatisticsSeries
{
    QString name;
    std::vector<double> values;
    // The chart's marks of this series (cumulative charts).
    std::optional<CumulativeMarks> marks;
    std::optional<std::vector<double>> pinnedValues;
    std::size_t leftOut = 0;
    std::size_t pinnedLeftOut = 0;
};

struct StatisticsRequest
{
    std::vector<StatisticsSeries> series;
    // The chart's percentile (cumulative charts); its quantile and its class get rows.
    std::optional<double> percentile;
    // The descriptions of the current and the pinned listing's conditions (with a pin).
    QString currentDescription;
    QString pinnedDescription;
};

// A table of texts: the column labels, then per row its label and one cell per column.
struct StatisticsTable
{
    QStringList columnLabels;
    QList<QStringList> rows;

    // The header line (an empty corner, then the column labels) and the rows, each as fields.
    QList<QStringList> lines() const;
};

// A value as "%lf", an empty text for none.
QString statisticsNumber(const std::optional<double> &value);
// A p-value as "%.6g", "<2.22507e-308" below the smallest normal double.
QString pValueText(double p);

// One label per column: the series' names; with a pin "NAME (固定: PINNED)" and "NAME (現在:
// CURRENT)" side by side.
QStringList statisticsColumnLabels(const StatisticsRequest &request);

// Rows 件数 (the values counted), 除外 (the cells left out), 平均, 標準偏差 (n-1), 最小, 第1四分位,
// 中央値, 第3四分位, 最大, then the percentile and the chart's marks, then with a pin "KS D" and
// the p-value in the row of its method, "KS p値 (正確)" or "KS p値 (漸近)" (in the current
// columns; a row only where some column has its method, the exact one also when no column has a
// test). One column per series; with a pin the pinned and the current column of each series side
// by side. Numbers as "%lf", the count as a whole number, the p-value as "%.6g" ("<2.22507e-308"
// below the smallest normal double); a value that does not exist (the deviation of one value, a
// mark the chart does not draw) is an empty cell.
StatisticsTable statisticsTable(const StatisticsRequest &request);
