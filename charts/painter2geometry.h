#pragma once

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
constexpr int nameColumn = 20;
constexpr int nameBelowBarTop = 25;
} // namespace SituationChartLayout

// Ready-to-draw content of a situation chart.
struct SituationChartGeometry
{
    std::optional<QString> title; // none when the category has no title of its own
    QList<QRect> bars;
    QList<QPoint> nameLabelPositions;
    QList<QPoint> tickLabelPositions;
    QStringList tickLabels; // parallel to tickLabelPositions, one per tick
    // Tick lines, at most one per pixel column: where ticks share a column only the last one's
    // line is kept, since it covers the others. Each is drawn just before the label of its tick.
    QList<QPoint> tickLineStarts;
    QList<QPoint> tickLineEnds;
    QList<qsizetype> tickLineTicks; // parallel to the line lists, ascending
    QStringList categoryNames;      // parallel to nameLabelPositions
};

// Category 1 landing part, 2 preceding action, 3 cause. One bar and one name per category,
// top to bottom (as many as both lists hold); a tick per integer from 0 to axisMax, drawn as a
// gray line over the plot and a label below it, tick after tick.
// Without a positive axisMax there are no bars and no ticks.
SituationChartGeometry situationChartGeometry(int category, const QStringList &names,
                                              const QList<int> &counts, int axisMax);
