#pragma once

#include <QLine>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>

// Fixed layout of the distribution chart, in widget pixels.
namespace DistributionChartLayout {
// The plot: x from plotLeft (the y axis) to plotLeft + plotWidth, y from plotBottom (the x axis,
// value 0) up to plotTop (100 %, or the largest count).
constexpr int plotLeft = 50;
constexpr int plotTop = 50;
constexpr int plotBottom = 300;
constexpr int plotWidth = 300;
constexpr int plotHeight = 250;
constexpr int plotRight = plotLeft + plotWidth;
// The y axis starts above the plot.
constexpr int axisTop = 40;
// Cumulative grid lines between 0 and 100 %, one every 10 %.
constexpr int gridStep = plotHeight / 10;
constexpr QPoint titlePosition{60, 25};
constexpr QPoint unitPosition{170, 340};
constexpr QPoint percentUnitPosition{5, 180};
constexpr QLine firstLegend{250, 15, 270, 15};
constexpr QLine secondLegend{250, 35, 270, 35};
constexpr QPoint firstCaptionPosition{280, 20};
constexpr QPoint secondCaptionPosition{280, 40};
// A mark at plot offset x has its label at x + markLabelShift, in the row of its series.
constexpr int markLabelShift = 15;
constexpr int firstLabelRow = 315;
constexpr int secondLabelRow = 325;
// Histogram class labels start at classLabelLeft plus the class's plot offset.
constexpr int classLabelLeft = 20;
// Count labels stand at countLabelLeft, countLabelDrop below their line; above 50 a wider one
// ends a space left of the y axis.
constexpr int countLabelLeft = 20;
constexpr int countLabelDrop = 5;
// Point sizes of the title, frame and count labels, of the cumulative marks' labels and of the
// histogram class labels.
constexpr int frameFontSize = 11;
constexpr int markFontSize = 9;
constexpr int classFontSize = 7;

// The percentage scale of the cumulative chart, top to bottom.
struct PercentLabel
{
    QPoint position;
    const char *text;
};
inline constexpr PercentLabel percentLabels[] = {
    {{25, 55}, "100"}, {{30, 80}, "90"},  {{30, 105}, "80"}, {{30, 130}, "70"},
    {{30, 155}, "60"}, {{30, 180}, "50"}, {{30, 205}, "40"}, {{30, 230}, "30"},
    {{30, 255}, "20"}, {{30, 280}, "10"}, {{35, 300}, "0"},
};
} // namespace DistributionChartLayout

// The percentile that the charts mark until another is chosen.
constexpr int defaultPercentile = 95;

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

// Ready-to-draw pixel geometry of a distribution chart (widget coordinates of its layout).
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
    // The second series' class at which its first segment starts (its classes left of the y
    // axis are not drawn).
    qsizetype secondFirstClass = 0;
    QStringList xLabels;
    QStringList percentileLabels;
    QStringList yLabels;
    // A note in the plot, in the frame's font, where there is nothing to draw.
    QString note;
    QPoint notePosition;
};

// The texts after a data change: kinds 1 to 3 set the unit, modes 1 and -1 also the title and
// captions; anything else keeps the previous texts.
PainterTexts painterTexts(const PainterTexts &previous, int kind, int mode, int histogramSeries);

// Geometry of the cumulative chart (mode 1), of the histogram (mode -1), empty for other modes.
// Both cumulative series stand on the first series' axis, each class value at one x, and each
// mark at its own series' class; a histogram's class label stands 30 pixels left of its edge's
// bar boundary.
PainterGeometry painterGeometry(const QList<double> &firstClasses, const QList<double> &firstValues,
                                const QList<double> &secondClasses,
                                const QList<double> &secondValues, double percentile, int mode,
                                int maxCount);

// The chart of no listed records: no curve, bar, mark or label of the data, only the note
// "表示するレコードがありません" centred in the plot, between the grid lines of 50 and 60 %.
PainterGeometry emptyChartGeometry();

// The line saying how many values the chart's series left out (empty cells and texts that are
// no number), left-aligned under the title and above the plot, where no text of the layout
// stands; its font's point size with it. No text for none.
struct LeftOutNote
{
    QString text;
    QPoint position;
    int fontSize = DistributionChartLayout::markFontSize;
};
LeftOutNote leftOutNote(qint64 count);

// A class value as an axis label: "%10.1lf" of the C library, with '.' as decimal point; never
// "-0.0".
QString classLabel(double value);

// A real coordinate truncated toward zero, held within the int range.
int truncatedCoordinate(double value);
