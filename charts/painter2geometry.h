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
// The tick labels stand this far below the horizontal axis, which ends the plot.
constexpr int tickLabelDrop = tickLabelRow - plotTop - plotHeight;
// A tick label starts this far left of its line.
constexpr int tickLabelLead = 2;
constexpr int nameColumn = 20;
constexpr int nameBelowBarTop = 25;
// Point sizes of the title and tick labels, and of the category names.
constexpr int tickFontSize = 11;
constexpr int nameFontSize = 9;
// Every count keeps its tick while neighbouring tick lines stand at least denseTickGap pixels
// apart and neighbouring tick labels a space apart. Otherwise the ticks stand at a round step with
// lines at least sparseTickGap apart, and labels stand clear (see labelfit.h).
constexpr double denseTickGap = 4;
constexpr double sparseTickGap = 10;
// A plot grown for many categories stays within the largest widget.
constexpr int tallestPlotHeight = 16'000'000;
} // namespace SituationChartLayout

// The situation column a chart shows.
enum class SituationCategory
{
    LandingPart = 1,
    PrecedingAction = 2,
    Cause = 3
};

// The pixel rows that a line of names takes: from top (negative, above the baseline) on, height
// rows.
struct NameLine
{
    int top = 0;
    int height = 0;
};

// Ready-to-draw content of a situation chart.
struct SituationChartGeometry
{
    // plotHeight, or taller where the categories need more text lines; the horizontal axis and
    // the tick labels stand below it.
    int plotHeight = SituationChartLayout::plotHeight;
    QList<QRect> bars;
    QList<QPoint> nameLabelPositions;
    QStringList categoryNames; // parallel to nameLabelPositions
    // The text line of the names, which holds the ink of each of them.
    NameLine nameLine;
    // One entry per tick, left to right: its label and its gray line over the plot.
    QList<QPoint> tickLabelPositions;
    QStringList tickLabels;
    QList<QPoint> tickLineStarts;
    QList<QPoint> tickLineEnds;
};

// The chart's title; none for a value outside the enum, which keeps the previous title.
std::optional<QString> situationChartTitle(SituationCategory category);

// The fonts of the tick labels and of the category names, in which their fit is measured.
QFont situationTickFont();
QFont situationNameFont();

// One bar and one name per category, top to bottom (as many as both lists hold), against an
// axis from 0 to axisMax. Without a positive axisMax there are no bars and no ticks. The ticks
// are those of every count from 0 to axisMax while they are legible in tickFont, else those of
// a round step (see SituationChartLayout).
// Each name stands 25 pixels below its bar's top while the names leave a pixel free between each
// other and the tick labels; otherwise each stands on its own bar, centred on it. Where the names
// need more text lines (of the font's height and a pixel above and below, taller where their ink
// reaches further) than the plot's height holds, the plot grows to one text line per bar.
SituationChartGeometry situationChartGeometry(const QStringList &names, const QList<int> &counts,
                                              int axisMax,
                                              const QFont &tickFont = situationTickFont());

// The categories, first to last - 1, whose bar or name may cover a pixel of area.
struct CategorySpan
{
    qsizetype first = 0;
    qsizetype last = 0;
};
CategorySpan exposedCategories(const SituationChartGeometry &geometry, const QRect &area);
