#pragma once

#include "charts/chartimage.h"
#include "charts/paintergeometry.h"

#include <QLine>
#include <QList>
#include <QPolygon>
#include <QRect>
#include <QString>

class QPainter;

// The pinned listing's drawing in a distribution chart: its curves or its histogram's outline
// on the current chart's classes, dashed in lighter tones, and its legend right of the plot.
struct ComparisonGeometry
{
    QList<QLine> firstSegments;
    QList<QLine> secondSegments;
    // The histogram's outline, from the x axis over every class and back to it.
    QPolygon outline;
    // Cumulative charts have a legend line for each series; a histogram one.
    bool secondLegend = false;
    // "固定: " and the pinned listing's description, then "現在: " and the current one's, each
    // in its rectangle, its label and each of its conditions on a line of their own.
    QString caption;
    QRect captionRect;
    QString currentCaption;
    QRect currentCaptionRect;

    bool isEmpty() const { return caption.isEmpty(); }
    // Where the legend lines and captions lie.
    QRect legendRect() const;
};

namespace ComparisonLayout {
constexpr QLine firstLegend{362, 15, 382, 15};
constexpr QLine secondLegend{362, 35, 382, 35};
// The captions wrap within this column right of the plot, below the legend lines: where the main
// window's chart areas show it without scrolling (their viewports are about 435 x 345 pixels at
// the window's default size on a 1366 x 768 screen).
constexpr QRect captionBox{354, 44, 78, 254};
// Between the pinned listing's caption and the current one's.
constexpr int captionGap = 6;
constexpr int captionFontSize = 9;
} // namespace ComparisonLayout

// The pinned curves on the steps of the current chart's curves: firstShares and secondShares are
// the pinned listing's cumulative shares at the current chart's class values of each series.
ComparisonGeometry cumulativeComparison(const PainterGeometry &current,
                                        const QList<double> &firstShares,
                                        const QList<double> &secondShares,
                                        const QString &description);

// The pinned histogram on the current chart's bars: frequencies of the pinned listing in the
// current classes, scaled to the current number of values, against the current maxCount. The
// outline does not rise above the top of the plot.
ComparisonGeometry histogramComparison(const PainterGeometry &current,
                                       const QList<double> &frequencies, double scale, int maxCount,
                                       const QString &description);

// Names the current listing below the pinned one's caption: "現在: " and its description.
void nameCurrentListing(ComparisonGeometry &geometry, const QString &description);

// Draws the pinned drawing; the chart draws it before its own, so that its own lies on top. On a
// vector surface the curves are polylines.
void paintComparison(QPainter &painter, const ComparisonGeometry &geometry,
                     ChartSurface surface = ChartSurface::Pixels);
