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

// The lines of a request whose series' values are as a listing holds them, in any order and
// with their infinite and NaN values, and whose leftOut counts the missing values only: counted
// first as countedValues() counts them. Throws std::bad_alloc when memory runs out.
StatisticsLines statisticsLinesOfListed(StatisticsRequest request);
