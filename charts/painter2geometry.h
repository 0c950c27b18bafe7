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
constexpr int width = 600;
constexpr int height = 400;
} // namespace SituationChartLayout

// Ready-to-draw content of a situation chart.
struct SituationChartGeometry
{
    std::optional<QString> title; // none when the category has no title of its own
    QList<QRect> bars;
    QList<QPoint> nameLabelPositions;
    QList<QPoint> tickLabelPositions;
    QList<QPoint> tickLineStarts;
    QList<QPoint> tickLineEnds;
    QStringList tickLabels;    // parallel to the three tick lists
    QStringList categoryNames; // parallel to nameLabelPositions
};

// Category 1 landing part, 2 preceding action, 3 cause. One bar and one name per category,
// top to bottom (as many as both lists hold); a tick per integer from 0 to axisMax.
// Without a positive axisMax there are no bars and no ticks.
SituationChartGeometry situationChartGeometry(int category, const QStringList &names,
                                              const QList<int> &counts, int axisMax);
