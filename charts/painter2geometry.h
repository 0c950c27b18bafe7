#pragma once

#include <QFont>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>
#include <optional>

// Fixed layout of the situation chart, in widget pixels.
namespace SituationChartLayout {
constexpr int plotLeft = 50;
constexpr int plotTop = 50;
constexpr int plotWidth = 400;
constexpr int plotHeight = 300;
constexpr int axisTop = 40;
constexpr QPoint titlePosition{60, 25};
constexpr int tickLabelRow = 365;
// A tick label starts this far left of its line.
constexpr int tickLabelLead = 2;
constexpr int nameColumn = 20;
constexpr int nameBelowBarTop = 25;
// Point sizes of the title and tick labels, and of the category names.
constexpr int tickFontSize = 11;
constexpr int nameFontSize = 9;
// Every count keeps its tick while neighbouring tick lines stand at least denseTickGap pixels
// apart and no tick label runs into the next one (they may touch). Otherwise the ticks stand at
// a round step with lines at least sparseTickGap apart, and labels stand clear (see labelfit.h).
constexpr double denseTickGap = 2.5;
constexpr double sparseTickGap = 10;
} // namespace SituationChartLayout

// The situation column a chart shows.
enum class SituationCategory
{
    LandingPart = 1,
    PrecedingAction = 2,
    Cause = 3
};

// Ready-to-draw content of a situation chart.
struct SituationChartGeometry
{
    QList<QRect> bars;
    QList<QPoint> nameLabelPositions;
    QStringList categoryNames; // parallel to nameLabelPositions
    // One entry per tick, left to right: its label and its gray line over the plot.
    QList<QPoint> tickLabelPositions;
    QStringList tickLabels;
    QList<QPoint> tickLineStarts;
    QList<QPoint> tickLineEnds;
};

// The chart's title; none for a value outside the enum, which keeps the previous title.
std::optional<QString> situationChartTitle(SituationCategory category);

// The font of the tick labels, in which their fit is measured.
QFont situationTickFont();

// One bar and one name per category, top to bottom (as many as both lists hold), against an
// axis from 0 to axisMax. Without a positive axisMax there are no bars and no ticks. The ticks
// are those of every count from 0 to axisMax while they are legible in tickFont, else those of
// a round step (see SituationChartLayout).
SituationChartGeometry situationChartGeometry(const QStringList &names, const QList<int> &counts,
                                              int axisMax,
                                              const QFont &tickFont = situationTickFont());
