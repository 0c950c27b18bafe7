#pragma once

#include "distributions/statisticstable.h"

#include <QList>
#include <QStringList>

// The lines of the statistics window's two tables, as statisticsTable() and effectSizeTable()
// give them.
struct StatisticsLines
{
    QList<QStringList> statistics;
    QList<QStringList> effectSizes;
};

// Throws std::bad_alloc when memory runs out.
StatisticsLines statisticsLines(const StatisticsRequest &request);
