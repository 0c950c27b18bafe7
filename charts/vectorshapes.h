#pragma once

#include <QLine>
#include <QList>
#include <QPainterPath>
#include <QRect>

// The shapes a vector picture of a chart draws where the screen draws many small ones: the curves
// as joined polylines, the bars as one outline. Coordinates are the chart's; a pixel p of the
// screen is the unit square around p in the picture, as Qt's vector painters place a line.

// The segments as the chart draws them, each coordinate truncated toward zero.
QList<QLine> truncatedSegments(const QList<double> &x1, const QList<double> &y1,
                               const QList<double> &x2, const QList<double> &y2);

// The segments as one path of polylines: a segment of no length is left out, one that starts
// where the previous one ends continues its polyline, and a point within a straight run is
// merged into it. Where a segment runs along one of the horizontal covering lines (which the
// chart draws over it, one pixel wide as the segment), that part is left out.
QPainterPath polylinePath(const QList<QLine> &segments, const QList<QLine> &covering = {});

// The pixels that the bars cover when drawn filled with a one-pixel outline, less the pixels of
// the covering lines, as one outline to fill.
QPainterPath barsPath(const QList<QRect> &bars, const QList<QLine> &covering = {});
