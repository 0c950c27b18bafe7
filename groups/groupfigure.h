#pragma once

#include "figures/figuremodel.h"
#include "groups/listinggroups.h"

// The groups window's plot as a figure for print: each group's empirical cumulative distribution
// in percent over one x range that covers them all, or its box plot, each in the group's style,
// named "NAME (n = N)". valueColumn: the quantity compared (5 to 10).
FigureModel groupsFigure(const ListingGroups &groups, int valueColumn, bool boxPlots,
                         const FigureSettings &settings);
