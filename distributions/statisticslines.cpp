#include "distributions/statisticslines.h"

#include "distributions/effectsizetable.h"

StatisticsLines statisticsLines(const StatisticsRequest &request)
{
    return {statisticsTable(request).lines(), effectSizeTable(request).lines()};
}
