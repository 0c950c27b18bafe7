#pragma once

#include "groups/listinggroups.h"

#include <QList>
#include <QStringList>
#include <functional>

// The table of the groups window: the header line (an empty corner, then "NAME (n=N)" per
// group), per group the rows of the statistics window (件数, 除外, 平均, 標準偏差, 最小,
// 第1四分位, 中央値, 第3四分位, 最大), then the Kruskal-Wallis H, its degrees of freedom and p
// (ties corrected), then the pairwise two-sample KS D and its p-value after Holm's correction over
// all pairs, each a triangle: the row of the later group, the column of the earlier one. A value
// that does not exist is an empty cell. After 最大 each group's 95 % order-statistic intervals of
// its median and of the percentile, with their coverage.
// The pairs' lines: per pair of groups, the later against the earlier, the difference of their
// medians, the Hodges-Lehmann shift with its 95 % interval, coverage and method, and Cliff's
// delta.
struct GroupTableLines
{
    QList<QStringList> groups;
    QList<QStringList> pairs;
};
// stopped is asked between pairs; once it says true the lines are incomplete.
GroupTableLines groupTableLines(const ListingGroups &groups, double percentile,
                                const std::function<bool()> &stopped = {});

// Both tables as one, as they are copied and saved: the groups' lines, an empty line, the pairs'
// lines (none without pairs).
QList<QStringList> joinedLines(const GroupTableLines &lines);

// The legend's name of a group: "NAME (n=N)", N its values.
QString groupLegendName(const ListingGroup &group);
