#include "charts/painter2geometry.h"

#include <algorithm>

namespace L = SituationChartLayout;

namespace {

std::optional<QString> categoryTitle(int category)
{
    switch (category) {
    case 1:
        return QStringLiteral("着地部位の確率分布");
    case 2:
        return QStringLiteral("直前行動の確率分布");
    case 3:
        return QStringLiteral("転倒原因の確率分布");
    default:
        return std::nullopt;
    }
}

// Long axes label every fifth or tenth tick only.
QString tickLabel(int tick, int axisMax)
{
    if (axisMax < 10)
        return QString::number(tick);
    if (axisMax < 100)
        return tick % 5 == 0 ? QString::number(tick) : QStringLiteral(" ");
    return tick % 10 == 0 ? QString::number(tick) : QString();
}

} // namespace

SituationChartGeometry situationChartGeometry(int category, const QStringList &names,
                                              const QList<int> &counts, int axisMax)
{
    SituationChartGeometry geometry;
    geometry.title = categoryTitle(category);

    // Bars and names pair up, so both follow the shorter list.
    const qsizetype rows = std::min(names.size(), counts.size());
    geometry.nameLabelPositions.reserve(rows);
    geometry.categoryNames.reserve(rows);
    for (qsizetype i = 0; i < rows; ++i) {
        const int top = static_cast<int>(L::plotHeight * i / rows);
        geometry.nameLabelPositions.append(
            QPoint(L::nameColumn, L::plotTop + L::nameBelowBarTop + top));
        geometry.categoryNames.append(names[i]);
    }
    if (axisMax <= 0)
        return geometry;

    geometry.bars.reserve(rows);
    for (qsizetype i = 0; i < rows; ++i) {
        const int top = static_cast<int>(L::plotHeight * i / rows);
        const int width = static_cast<int>(qint64(counts[i]) * L::plotWidth / axisMax);
        geometry.bars.append(
            QRect(L::plotLeft, L::plotTop + top, width, static_cast<int>(L::plotHeight / rows)));
    }

    const qsizetype ticks = qsizetype(axisMax) + 1;
    geometry.tickLabelPositions.reserve(ticks);
    geometry.tickLabels.reserve(ticks);
    const double step = double(L::plotWidth) / axisMax;
    const auto lineColumn = [step](qint64 tick) {
        return static_cast<int>(step * double(tick) + L::plotLeft);
    };
    for (qint64 tick = 0; tick <= axisMax; ++tick) {
        const double x = step * double(tick);
        // A label starts two pixels left of its line.
        geometry.tickLabelPositions.append(
            QPoint(static_cast<int>(x + L::plotLeft - 2), L::tickLabelRow));
        geometry.tickLabels.append(tickLabel(static_cast<int>(tick), axisMax));
        const int lineX = lineColumn(tick);
        if (tick < axisMax && lineColumn(tick + 1) == lineX)
            continue;
        geometry.tickLineStarts.append(QPoint(lineX, L::plotTop + L::plotHeight));
        geometry.tickLineEnds.append(QPoint(lineX, L::plotTop));
        geometry.tickLineTicks.append(qsizetype(tick));
    }
    return geometry;
}
