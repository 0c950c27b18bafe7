#include "charts/paintergeometry.h"

#include "records/cformat.h"
#include "records/quantity.h"

#include <algorithm>
#include <cmath>
#include <limits>

using namespace DistributionChartLayout;

namespace {

// A vertical mark at plot offset x: its label point and its line from the x axis up to 100 %.
void addMark(QStringList &labels, QList<QPoint> &labelPositions, QList<QPoint> &bottoms,
             QList<QPoint> &tops, const QString &text, int x, int labelRow)
{
    labels.append(text);
    labelPositions.append(QPoint(x + markLabelShift, labelRow));
    bottoms.append(QPoint(x + plotLeft, plotBottom));
    tops.append(QPoint(x + plotLeft, plotTop));
}

PainterGeometry cumulativeGeometry(const QList<double> &firstClasses,
                                   const QList<double> &firstValues,
                                   const QList<double> &secondClasses,
                                   const QList<double> &secondValues, int percentile)
{
    PainterGeometry g;
    const qsizetype n = firstValues.size();
    const qint64 a = firstClasses.size();
    const qint64 b = secondClasses.size();
    // A series takes part in step i only while its own lists hold entries i and i + 1, so short
    // lists end that series early; the second series' marks are placed by a, so they need a > 0.
    const qsizetype firstEnd = std::min(n, firstClasses.size());
    const qsizetype secondEnd = std::min({n, secondClasses.size(), secondValues.size()});
    const qsizetype end = std::max(firstEnd, secondEnd);
    const double p = percentile / 100.0;
    // The percentile label names the class before the one whose value exceeds p.
    auto previousLabel = [](const QList<double> &classes, qsizetype i) {
        return i == 0 ? QStringLiteral("0.0") : classLabel(classes[i - 1]);
    };
    auto addXMark = [&g](const QString &text, qint64 x, int row) {
        addMark(g.xLabels, g.xLabelPositions, g.xGridBottoms, g.xGridTops, text, int(x), row);
    };
    auto addPercentileMark = [&g](const QString &text, qint64 x) {
        addMark(g.percentileLabels, g.guideLabelPositions, g.guideLineStarts, g.guideLineEnds, text,
                int(x), firstLabelRow);
    };
    bool firstSmallest = false;
    bool secondSmallest = false;
    bool firstLargest = false;
    bool secondLargest = false;
    bool firstPercentile = false;
    bool secondPercentile = false;

    for (qsizetype i = 0; i + 1 < end; ++i) {
        const qint64 j = qint64(plotWidth) * i;
        const bool first = i + 1 < firstEnd;
        const bool second = i + 1 < secondEnd;
        const bool secondMarks = second && a > 0;
        if (first) {
            g.firstX1.append(double(plotLeft + j / a));
            g.firstX2.append(double(plotLeft + (j + plotWidth) / a));
            g.firstY1.append(plotBottom - plotHeight * firstValues[i]);
            g.firstY2.append(plotBottom - plotHeight * firstValues[i + 1]);
        }
        if (second) {
            g.secondX1.append(double(plotLeft + j / b));
            g.secondX2.append(double(plotLeft + (j + plotWidth) / b));
            g.secondY1.append(plotBottom - plotHeight * secondValues[i]);
            g.secondY2.append(plotBottom - plotHeight * secondValues[i + 1]);
        }
        if (first && !firstSmallest && firstValues[i] > 0) {
            firstSmallest = true;
            addXMark(classLabel(firstClasses[i]), j / a, firstLabelRow);
        }
        if (secondMarks && !secondSmallest && secondValues[i] > 0) {
            secondSmallest = true;
            addXMark(classLabel(secondClasses[i]), j / a, secondLabelRow);
        }
        if (first && !firstLargest && firstValues[i + 1] == 1.0) {
            firstLargest = true;
            addXMark(classLabel(firstClasses[i + 1]), (j + plotWidth) / a, firstLabelRow);
        }
        if (secondMarks && !secondLargest && secondValues[i + 1] == 1.0) {
            secondLargest = true;
            addXMark(classLabel(secondClasses[i + 1]), (j + plotWidth) / a, secondLabelRow);
        }
        if (first && !firstPercentile && p < firstValues[i]) {
            firstPercentile = true;
            addPercentileMark(previousLabel(firstClasses, i), (j - plotWidth) / a);
        }
        if (secondMarks && !secondPercentile && p < secondValues[i]) {
            secondPercentile = true;
            addPercentileMark(previousLabel(secondClasses, i), (j - plotWidth) / a);
        }
    }
    return g;
}

void addCountLine(PainterGeometry &g, int count, double y)
{
    const int lineY = truncatedCoordinate(y + plotTop);
    g.yLabels.append(QString::number(count));
    g.guideLabelPositions.append(
        QPoint(countLabelLeft, truncatedCoordinate(y + plotTop + countLabelDrop)));
    g.guideLineStarts.append(QPoint(plotLeft, lineY));
    g.guideLineEnds.append(QPoint(plotRight, lineY));
}

PainterGeometry histogramGeometry(const QList<double> &classes, const QList<double> &counts,
                                  int maxCount)
{
    PainterGeometry g;
    const qint64 m = counts.size();
    const qint64 a = classes.size();
    // Without a positive largest count there is no scale to draw bars or count lines on.
    if (maxCount > 0) {
        for (qsizetype i = 0; i < m; ++i) {
            const double scaled = plotHeight * counts[i] / maxCount;
            g.bars.append(QRect(int(plotLeft + plotWidth * i / m),
                                truncatedCoordinate(plotBottom - scaled), int(plotWidth / m),
                                truncatedCoordinate(scaled)));
        }
    }
    for (qsizetype i = 0; i < a; i += 2) {
        g.xLabels.append(classLabel(classes[i]));
        g.xLabelPositions.append(QPoint(int(classLabelLeft + plotWidth * i / a), firstLabelRow));
    }
    if (maxCount >= 1 && maxCount <= 10) {
        const double step = double(plotHeight) / maxCount;
        for (int k = 0; k < maxCount; ++k)
            addCountLine(g, maxCount - k, k * step);
    } else if (maxCount >= 11 && maxCount <= 50) {
        const int top = maxCount - maxCount % 5;
        const int labelCount = top / 5;
        const double r = double(top) / maxCount;
        const double step = plotHeight * r / labelCount;
        const double shift = plotHeight * (1 - r);
        for (int k = 0; k < labelCount; ++k)
            addCountLine(g, top - 5 * k, k * step + shift);
    }
    return g;
}

} // namespace

PainterTexts painterTexts(const PainterTexts &previous, int kind, int mode, int histogramSeries)
{
    const QuantityRule *rule = findQuantity(kind);
    if (!rule)
        return previous;
    PainterTexts result = previous;
    result.unit = rule->unit.toString();
    if (mode == PainterMode::Cumulative) {
        result.title = rule->name.toString() + QStringLiteral("の累積相対度数分布");
        result.firstSeriesName = rule->firstCaption.toString();
        result.secondSeriesName = rule->secondCaption.toString();
    } else if (mode == PainterMode::Histogram) {
        result.title = rule->name.toString() + QStringLiteral("のヒストグラム");
        if (histogramSeries == 0)
            result.firstSeriesName = rule->histogramFirstCaption.toString();
        else if (histogramSeries == 1)
            result.firstSeriesName = rule->secondCaption.toString();
    }
    return result;
}

PainterGeometry painterGeometry(const QList<double> &firstClasses, const QList<double> &firstValues,
                                const QList<double> &secondClasses,
                                const QList<double> &secondValues, int percentile, int mode,
                                int maxCount)
{
    if (mode == PainterMode::Cumulative)
        return cumulativeGeometry(firstClasses, firstValues, secondClasses, secondValues,
                                  percentile);
    if (mode == PainterMode::Histogram)
        return histogramGeometry(firstClasses, firstValues, maxCount);
    return {};
}

QString classLabel(double value)
{
    return cFormatted("%10.1lf", value);
}

int truncatedCoordinate(double value)
{
    if (std::isnan(value))
        return 0;
    constexpr double lowest = std::numeric_limits<int>::min();
    constexpr double highest = std::numeric_limits<int>::max();
    return int(std::clamp(std::trunc(value), lowest, highest));
}
