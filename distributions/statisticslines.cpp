/*
 * Sorts and filters each series' current values in place, adding the dropped ones to leftOut, then
 * builds both tables from that one request; pinned values pass through unchanged.
 */
#include "distributions/statisticslines.h"

#include "distributions/effectsizetable.h"
#include "distributions/statistics.h"

StatisticsLines statisticsLinesOfListed(StatisticsRequest request)
{
    for (StatisticsSeries &series : request.series) {
        CountedValues counted = countedValues({std::move(series.values), series.leftOut});
        series.values = std::move(counted.values);
        series.leftOut = counted.leftOut;
    }
    return {statisticsTable(request).lines(), effectSizeTable(request).lines()};
}
