#pragma once

#include "groups/listinggroups.h"

#include <QList>
#include <QStringList>

// The table of the groups window: the header line (an empty corner, then "NAME (n=N)" per
// group), per group the rows of the statistics window (件数, 除外, 平均, 標準偏差, 最小,
// 第1四分位, 中央値, 第3四分位, 最大), then the Kruskal-Wallis H, its degrees of freedom and p
// (ties corrected), then the pairwise two-sample KS D and its p-value after Holm's correction over
// all pairs, each a triangle: the row of the later group, the column of the earlier one. A value
// that does not exist is an empty cell.
QList<QStringList> groupTableLines(const ListingGroups &groups);

// The legend's name of a group: "NAME (n=N)", N its values.
QString groupLegendName(const ListingGroup &group);
