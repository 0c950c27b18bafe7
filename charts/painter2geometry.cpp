#include "charts/painter2geometry.h"

#include "charts/labelfit.h"

#include <QFontMetrics>
#include <algorithm>
#include <optional>

namespace L = SituationChartLayout;

namespace {

// Every count's tick: long axes label every fifth or tenth tick only.
QString everyCountLabel(qint64 tick, int axisMax)
{
    if (axisMax < 10)
        return QString::number(tick);
    if (axisMax < 100)
        return tick % 5 == 0 ? QString::number(tick) : QStringLiteral(" ");
    return tick % 10 == 0 ? QString::number(tick) : QString();
}

double tickOffset(qint64 tick, int axisMax)
{
    return double(L::plotWidth) / axisMax * double(tick);
}

QPoint tickLabelPosition(qint64 tick, int axisMax)
{
    return QPoint(static_cast<int>(tickOffset(tick, axisMax) + L::plotLeft - L::tickLabelLead),
                  L::tickLabelRow);
}

// Whether the labels of the ticks from 0 to axisMax in steps of step, named by label, each stand
// at least gap pixels clear of the one before.
template <typename Label>
bool labelsStandClear(int axisMax, qint64 step, int gap, const QFontMetrics &metrics, Label label)
{
    std::optional<QRect> previous;
    for (qint64 tick = 0; tick <= axisMax; tick += step) {
        const QString text = label(tick);
        if (text.trimmed().isEmpty())
            continue;
        const QRect box = textBox(metrics, tickLabelPosition(tick, axisMax), text);
        if (previous && !standsClearOf(box, *previous, gap))
            return false;
        previous = box;
    }
    return true;
}

bool everyCountLegible(int axisMax, const QFontMetrics &metrics)
{
    if (double(L::plotWidth) / axisMax < L::denseTickGap)
        return false;
    return labelsStandClear(axisMax, 1, touchingGap, metrics,
                            [axisMax](qint64 tick) { return everyCountLabel(tick, axisMax); });
}

struct RoundTicks
{
    qint64 lineStep;
    qint64 labelStep;
};

RoundTicks roundTicks(int axisMax, const QFontMetrics &metrics)
{
    qint64 lineStep = 1;
    while (tickOffset(lineStep, axisMax) < L::sparseTickGap)
        lineStep = roundStepFrom(lineStep + 1);
    qint64 labelStep = lineStep;
    const auto number = [](qint64 tick) { return QString::number(tick); };
    while (labelStep <= axisMax &&
           !labelsStandClear(axisMax, labelStep, clearGap, metrics, number)) {
        do
            labelStep = roundStepFrom(labelStep + 1);
        while (labelStep % lineStep != 0);
    }
    return {lineStep, labelStep};
}

void addTick(SituationChartGeometry &geometry, qint64 tick, int axisMax, const QString &label)
{
    const int lineX = static_cast<int>(tickOffset(tick, axisMax) + L::plotLeft);
    geometry.tickLabelPositions.append(tickLabelPosition(tick, axisMax));
    geometry.tickLabels.append(label);
    geometry.tickLineStarts.append(QPoint(lineX, L::plotTop + L::plotHeight));
    geometry.tickLineEnds.append(QPoint(lineX, L::plotTop));
}

} // namespace

std::optional<QString> situationChartTitle(SituationCategory category)
{
    switch (category) {
    case SituationCategory::LandingPart:
        return QStringLiteral("着地部位の確率分布");
    case SituationCategory::PrecedingAction:
        return QStringLiteral("直前行動の確率分布");
    case SituationCategory::Cause:
        return QStringLiteral("転倒原因の確率分布");
    }
    return std::nullopt;
}

QFont situationTickFont()
{
    return chartFont(L::tickFontSize);
}

SituationChartGeometry situationChartGeometry(const QStringList &names, const QList<int> &counts,
                                              int axisMax, const QFont &tickFont)
{
    SituationChartGeometry geometry;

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

    const QFontMetrics metrics(tickFont);
    if (everyCountLegible(axisMax, metrics)) {
        for (qint64 tick = 0; tick <= axisMax; ++tick)
            addTick(geometry, tick, axisMax, everyCountLabel(tick, axisMax));
        return geometry;
    }
    const RoundTicks round = roundTicks(axisMax, metrics);
    for (qint64 tick = 0; tick <= axisMax; tick += round.lineStep)
        addTick(geometry, tick, axisMax,
                tick % round.labelStep == 0 ? QString::number(tick) : QString());
    return geometry;
}
