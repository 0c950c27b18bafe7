#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>

// Chart modes of the distribution chart.
namespace PainterMode {
constexpr int Cumulative = 1;
constexpr int Histogram = -1;
} // namespace PainterMode

// Title, legend captions and unit of a distribution chart.
struct PainterTexts
{
    QString title;
    QString firstSeriesName;
    QString secondSeriesName;
    QString unit;
};

// Ready-to-draw pixel geometry of a distribution chart (widget coordinates of the 600 x 400
// layout).
struct PainterGeometry
{
    QList<QRect> bars;
    QList<QPoint> xLabelPositions;
    QList<QPoint> xGridBottoms;
    QList<QPoint> xGridTops;
    QList<QPoint> guideLabelPositions;
    QList<QPoint> guideLineStarts;
    QList<QPoint> guideLineEnds;
    QList<double> firstX1;
    QList<double> firstX2;
    QList<double> secondX1;
    QList<double> secondX2;
    QList<double> firstY1;
    QList<double> firstY2;
    QList<double> secondY1;
    QList<double> secondY2;
    QStringList xLabels;
    QStringList percentileLabels;
    QStringList yLabels;
};

// The texts after a data change: kinds 1 to 3 set the unit, modes 1 and -1 also the title and
// captions; anything else keeps the previous texts.
PainterTexts painterTexts(const PainterTexts &previous, int kind, int mode, int histogramSeries);

// Geometry of the cumulative chart (mode 1), of the histogram (mode -1), empty for other modes.
PainterGeometry painterGeometry(const QList<double> &firstClasses, const QList<double> &firstValues,
                                const QList<double> &secondClasses,
                                const QList<double> &secondValues, int percentile, int mode,
                                int maxCount);

// A class value as an axis label: "%10.1lf" of the C library, with '.' as decimal point.
QString classLabel(double value);

// A real coordinate truncated toward zero, held within the int range.
int truncatedCoordinate(double value);
