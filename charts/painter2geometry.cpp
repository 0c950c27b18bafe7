#include "charts/painter2geometry.h"

#include "charts/labelfit.h"

#include <QFontMetrics>
#include <QSet>
#include <QTextBoundaryFinder>
#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

namespace L = SituationChartLayout;

namespace {

// Every count's tick: long axes label every fifth or tenth tick only.
QString everyCountLabel(qint64 tick, int axisMax)
{
    if (axisMax < 10)
        return QString::number(tick);
    // An unlabelled tick gets a space here and an empty string below; labelsStandClear skips both.
    // everyCountLegible turns down axes above 100, as 400 / 101 is less than 4, so only 100 itself
    // reaches the last line.
    if (axisMax < 100)
        return tick % 5 == 0 ? QString::number(tick) : QStringLiteral(" ");
    return tick % 10 == 0 ? QString::number(tick) : QString();
}

double tickOffset(qint64 tick, int axisMax)
{
    // At axisMax 50 a count takes 400 / 50 = 8 pixels, so tick 5 lies 40 pixels right of the
    // vertical axis. axisMax must be above 0.
    return double(L::plotWidth) / axisMax * double(tick);
}

QPoint tickLabelPosition(qint64 tick, int axisMax, int axisY)
{
    return QPoint(static_cast<int>(tickOffset(tick, axisMax) + L::plotLeft - L::tickLabelLead),
                  axisY + L::tickLabelDrop);
}

// Whether the labels of the ticks from 0 to axisMax in steps of step, named by label, each stand
// at least gap pixels clear of the one before.
template <typename Label>
bool labelsStandClear(int axisMax, qint64 step, int gap, const QFontMetrics &metrics, Label label)
{
    std::optional<QRect> previous;
    // The tick is 64 bits wide so that adding the step to one near the largest int cannot
    // overflow.
    for (qint64 tick = 0; tick <= axisMax; tick += step) {
        const QString text = label(tick);
        // A blank label covers nothing, so the next number is compared with the last visible one.
        if (text.trimmed().isEmpty())
            continue;
        const QRect box = textBox(metrics, tickLabelPosition(tick, axisMax, 0), text);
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
    return labelsStandClear(axisMax, 1, spaceGap(metrics), metrics,
                            [axisMax](qint64 tick) { return everyCountLabel(tick, axisMax); });
}

// Both steps are in counts; labelStep is a multiple of lineStep, so each label has a line.
struct RoundTicks
{
    qint64 lineStep;
    qint64 labelStep;
};

RoundTicks roundTicks(int axisMax, const QFontMetrics &metrics)
{
    qint64 lineStep = 1;
    // At axisMax 500 a count takes 0.8 pixels: steps of 1, 2, 5 and 10 give at most 8, and 20
    // gives 16, so lines stand every 20.
    while (tickOffset(lineStep, axisMax) < L::sparseTickGap)
        lineStep = roundStepFrom(lineStep + 1);
    qint64 labelStep = lineStep;
    const int gap = std::max(clearGap, spaceGap(metrics));
    const auto number = [](qint64 tick) { return QString::number(tick); };
    while (labelStep <= axisMax && !labelsStandClear(axisMax, labelStep, gap, metrics, number)) {
        // With lines every 20, the next round step 50 is passed over, as 50 has no line, and 100
        // is tried. A step beyond axisMax ends the search, which leaves 0 as the only label.
        do
            labelStep = roundStepFrom(labelStep + 1);
        while (labelStep % lineStep != 0);
    }
    return {lineStep, labelStep};
}

void addTick(SituationChartGeometry &geometry, qint64 tick, int axisMax, const QString &label)
{
    const int lineX = static_cast<int>(tickOffset(tick, axisMax) + L::plotLeft);
    const int axisY = L::plotTop + geometry.plotHeight;
    geometry.tickLabelPositions.append(tickLabelPosition(tick, axisMax, axisY));
    geometry.tickLabels.append(label);
    geometry.tickLineStarts.append(QPoint(lineX, axisY));
    geometry.tickLineEnds.append(QPoint(lineX, L::plotTop));
}

void addTicks(SituationChartGeometry &geometry, int axisMax, const QFont &tickFont)
{
    const QFontMetrics metrics(tickFont);
    if (everyCountLegible(axisMax, metrics)) {
        for (qint64 tick = 0; tick <= axisMax; ++tick)
            addTick(geometry, tick, axisMax, everyCountLabel(tick, axisMax));
        return;
    }
    const RoundTicks round = roundTicks(axisMax, metrics);
    // Ticks between two label steps keep their line with an empty label, so the four tick lists
    // stay parallel.
    for (qint64 tick = 0; tick <= axisMax; tick += round.lineStep)
        addTick(geometry, tick, axisMax,
                tick % round.labelStep == 0 ? QString::number(tick) : QString());
}

// A text line of the names: the font's height with a pixel above and below, grown to hold the
// ink of each name (letters of other scripts than the font's own may reach beyond its height).
// The ink is measured for each distinct grapheme cluster once: thousands of numbered names share
// a few dozen.
NameLine nameLine(const QFontMetrics &metrics, const QStringList &names, qsizetype count)
{
    // The views point into the strings of names, which outlive this set.
    QSet<QStringView> clusters;
    std::vector<unsigned char> buffer;
    for (qsizetype i = 0; i < count; ++i) {
        const QString &name = names[i];
        buffer.resize(size_t(name.size()) + 1);
        QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, name.constData(), name.size(),
                                   buffer.data(), qsizetype(buffer.size()));
        qsizetype from = 0;
        while (finder.toNextBoundary() != -1) {
            clusters.insert(QStringView(name).mid(from, finder.position() - from));
            from = finder.position();
        }
    }
    int top = -metrics.ascent() - 1;
    // With an ascent of 12 and a height of 15 the line runs from -13 to 3, which is 17 rows.
    int bottom = top + metrics.height() + 1;
    for (const QStringView cluster : std::as_const(clusters)) {
        const QRect ink = metrics.tightBoundingRect(cluster.toString());
        if (ink.isEmpty())
            continue;
        top = std::min(top, ink.top());
        bottom = std::max(bottom, ink.bottom());
    }
    return {top, bottom - top + 1};
}

// The top of row i of rows, which share the plot's height.
int rowTop(const SituationChartGeometry &geometry, qsizetype i, qsizetype rows)
{
    // Multiplying before dividing spreads the remainder over the rows: with 7 rows in 300 pixels
    // the last starts 257 below the top, not 6 * 42 = 252. 64 bits hold the product for the
    // tallest plot.
    return L::plotTop + static_cast<int>(qint64(geometry.plotHeight) * i / rows);
}

// Whether two ink boxes leave a pixel free between them. Boxes are rounded outward to whole
// pixels, so the letters of boxes that share a pixel or border on each other may touch.
bool standApart(const QRect &box, const QRect &other)
{
    return !box.adjusted(-1, -1, 1, 1).intersects(other);
}

// Whether names standing 25 pixels below their bars' tops stand apart from each other and from
// the tick labels.
bool namesBelowTopsStandApart(const SituationChartGeometry &geometry, const QFont &tickFont,
                              const QFontMetrics &nameMetrics)
{
    const QFontMetrics tickMetrics(tickFont);
    QList<QRect> ticks;
    for (qsizetype i = 0; i < geometry.tickLabels.size(); ++i)
        if (!geometry.tickLabels[i].trimmed().isEmpty())
            ticks.append(
                textBox(tickMetrics, geometry.tickLabelPositions[i], geometry.tickLabels[i]));
    std::optional<QRect> previous;
    for (qsizetype i = 0; i < geometry.categoryNames.size(); ++i) {
        const QRect box =
            textBox(nameMetrics, geometry.nameLabelPositions[i], geometry.categoryNames[i]);
        if (box.isEmpty())
            continue;
        if (previous && !standApart(box, *previous))
            return false;
        if (std::any_of(ticks.cbegin(), ticks.cend(),
                        [&box](const QRect &tick) { return !standApart(box, tick); }))
            return false;
        previous = box;
    }
    return true;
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

QFont situationNameFont()
{
    return chartFont(L::nameFontSize);
}

SituationChartGeometry situationChartGeometry(const QStringList &names, const QList<int> &counts,
                                              int axisMax, const QFont &tickFont)
{
    SituationChartGeometry geometry;
    const QFontMetrics nameMetrics(situationNameFont());

    // Bars and names pair up, so both follow the shorter list.
    const qsizetype rows = std::min(names.size(), counts.size());
    geometry.nameLine = nameLine(nameMetrics, names, rows);
    const int line = geometry.nameLine.height;
    // 20 names of 17 pixel rows each need 340 pixels and grow the plot from 300; 17 of them need
    // 289 and leave it as it is.
    if (qint64(rows) * line > L::plotHeight)
        geometry.plotHeight =
            static_cast<int>(std::min<qint64>(qint64(rows) * line, L::tallestPlotHeight));
    const int rowHeight = rows > 0 ? static_cast<int>(geometry.plotHeight / rows) : 0;

    geometry.nameLabelPositions.reserve(rows);
    geometry.categoryNames.reserve(rows);
    for (qsizetype i = 0; i < rows; ++i) {
        geometry.nameLabelPositions.append(
            QPoint(L::nameColumn, rowTop(geometry, i, rows) + L::nameBelowBarTop));
        geometry.categoryNames.append(names[i]);
    }
    // This also guards the divisions by axisMax; names are placed even without an axis.
    if (axisMax > 0) {
        geometry.bars.reserve(rows);
        for (qsizetype i = 0; i < rows; ++i) {
            const int width = static_cast<int>(qint64(counts[i]) * L::plotWidth / axisMax);
            geometry.bars.append(QRect(L::plotLeft, rowTop(geometry, i, rows), width, rowHeight));
        }
        addTicks(geometry, axisMax, tickFont);
    }

    // A grown plot goes straight to centred names, since its rows may be lower than the 25 pixels.
    // The test needs the ticks placed above.
    if (geometry.plotHeight == L::plotHeight &&
        namesBelowTopsStandApart(geometry, tickFont, nameMetrics))
        return geometry;
    // Baseline within the row: for rows of 25, a line of 17 and a top of -13 it is 4 + 13 = 17,
    // which leaves 4 pixels above and below the line.
    const int lead = (rowHeight - line) / 2 - geometry.nameLine.top;
    for (qsizetype i = 0; i < rows; ++i)
        geometry.nameLabelPositions[i].setY(rowTop(geometry, i, rows) + lead);
    return geometry;
}

CategorySpan exposedCategories(const SituationChartGeometry &geometry, const QRect &area)
{
    // A name's letters lie within its text line; bars and names run downwards.
    const NameLine line = geometry.nameLine;
    const QList<QPoint> &names = geometry.nameLabelPositions;
    const QList<QRect> &bars = geometry.bars;
    // Binary search, as thousands of rows may be stored; it finds the first name whose last pixel
    // row reaches area.
    const auto nameFrom = std::partition_point(names.cbegin(), names.cend(), [&](QPoint p) {
        return p.y() + line.top + line.height <= area.top();
    });
    const auto nameTo = std::partition_point(
        nameFrom, names.cend(), [&](QPoint p) { return p.y() + line.top <= area.bottom(); });
    const auto barFrom = std::partition_point(
        bars.cbegin(), bars.cend(), [&](const QRect &bar) { return bar.bottom() < area.top(); });
    const auto barTo = std::partition_point(
        barFrom, bars.cend(), [&](const QRect &bar) { return bar.top() <= area.bottom(); });
    CategorySpan span{nameFrom - names.cbegin(), nameTo - names.cbegin()};
    // A name may stand outside its own bar, so the span covers whatever either list needs. Without
    // bars both bar indices are 0 and would pull first down to 0.
    if (!bars.isEmpty()) {
        span.first = std::min(span.first, barFrom - bars.cbegin());
        span.last = std::max(span.last, barTo - bars.cbegin());
    }
    return span;
}
