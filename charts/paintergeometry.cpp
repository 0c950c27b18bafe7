#include "charts/paintergeometry.h"

#include "charts/labelfit.h"
#include "records/cformat.h"
#include "records/quantity.h"

#include <QFontMetrics>
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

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

// The marks by importance: a label that would crowd a more important one gives way.
enum class MarkRank
{
    FirstPercentile,
    SecondPercentile,
    FirstLargest,
    SecondLargest,
    FirstSmallest,
    SecondSmallest
};

// The label row of the series that a mark belongs to.
int seriesRow(MarkRank rank)
{
    const bool second = rank == MarkRank::SecondPercentile || rank == MarkRank::SecondLargest ||
                        rank == MarkRank::SecondSmallest;
    return second ? secondLabelRow : firstLabelRow;
}

struct MarkLabel
{
    MarkRank rank;
    bool percentile; // in the percentile lists, else in the x label lists
    qsizetype index;
    // The class the mark stands at, on the axis both series share: labels of one row keep the
    // order of their classes.
    qint64 axisClass;
};

// The chart's width, within which a label that gives way stays.
constexpr int chartWidth = 600;

// Places the mark labels by importance. A label whose ink would crowd that of a more important
// one (closer than a space side by side) moves: to its series' row, else sideways along that row
// to the nearest place within the chart where it crowds none and keeps the order of the classes
// of the labels beside it. Only where there is none does it lose its text; its line stays. The
// same text at the same place reads as one label and stays.
void placeMarkLabels(PainterGeometry &g, QList<MarkLabel> marks)
{
    std::stable_sort(marks.begin(), marks.end(),
                     [](const MarkLabel &x, const MarkLabel &y) { return x.rank < y.rank; });
    // The paint event draws the x labels in 9 points, and the percentile labels after them.
    const QFontMetrics xMetrics(chartFont(markFontSize));
    const QFontMetrics percentileMetrics(
        chartFont(g.xLabels.isEmpty() ? frameFontSize : markFontSize));
    const int gap = spaceGap(xMetrics);
    struct Kept
    {
        QRect box;
        QString text;
        QPoint position;
        qint64 axisClass;
    };
    QList<Kept> kept;
    for (const MarkLabel &mark : marks) {
        QString &text = mark.percentile ? g.percentileLabels[mark.index] : g.xLabels[mark.index];
        QPoint &position =
            mark.percentile ? g.guideLabelPositions[mark.index] : g.xLabelPositions[mark.index];
        const QRect ink = textBox(mark.percentile ? percentileMetrics : xMetrics, QPoint(), text);
        const auto freeAt = [&](QPoint at) {
            const QRect box = ink.translated(at);
            return std::none_of(kept.cbegin(), kept.cend(), [&](const Kept &other) {
                if (other.text == text && other.position == at)
                    return false;
                const bool sameRow =
                    box.top() <= other.box.bottom() && other.box.top() <= box.bottom();
                const bool outOfOrder =
                    sameRow && other.axisClass != mark.axisClass &&
                    (mark.axisClass < other.axisClass) != (box.right() < other.box.left());
                return outOfOrder || crowds(box, other.box, gap);
            });
        };
        const auto withinChart = [&](QPoint at) {
            const QRect box = ink.translated(at);
            return box.left() >= 0 && box.right() < chartWidth;
        };
        std::optional<QPoint> place;
        const QPoint onRow(position.x(), seriesRow(mark.rank));
        if (freeAt(position))
            place = position;
        else if (freeAt(onRow))
            place = onRow;
        for (int shift = 1; !place && shift < chartWidth; ++shift)
            for (const int dx : {shift, -shift})
                if (const QPoint at = onRow + QPoint(dx, 0);
                    !place && withinChart(at) && freeAt(at))
                    place = at;
        if (!place) {
            text.clear();
            continue;
        }
        position = *place;
        kept.append({ink.translated(position), text, position, mark.axisClass});
    }
}

// How many classes the second series starts before the first: the second series' class k holds
// the value of the first series' class k - shift. Taken from the class values, 0 when they do not
// tell.
qint64 secondSeriesShift(const QList<double> &firstClasses, const QList<double> &secondClasses)
{
    if (firstClasses.isEmpty() || secondClasses.isEmpty())
        return 0;
    const QList<double> &spaced = firstClasses.size() >= 2 ? firstClasses : secondClasses;
    if (spaced.size() < 2)
        return 0;
    const double steps = (firstClasses[0] - secondClasses[0]) / (spaced[1] - spaced[0]);
    const double most = double(firstClasses.size() + secondClasses.size());
    if (!(std::abs(steps) <= most))
        return 0;
    return std::llround(steps);
}

PainterGeometry cumulativeGeometry(const QList<double> &firstClasses,
                                   const QList<double> &firstValues,
                                   const QList<double> &secondClasses,
                                   const QList<double> &secondValues, double percentile)
{
    PainterGeometry g;
    const qint64 a = firstClasses.size();
    // Both series stand on one axis: the first series' classes, 300 ÷ A apart, where the second
    // series' class k lies at the first's class k - shift, the same class value. Without first
    // classes the second series is spaced by its own.
    const qint64 axisClasses = a > 0 ? a : secondClasses.size();
    const qint64 shift = a > 0 ? secondSeriesShift(firstClasses, secondClasses) : 0;
    const auto axisX = [axisClasses](qint64 axisClass) {
        return qint64(plotWidth) * axisClass / axisClasses;
    };
    // A series takes part in step i only while its own lists hold entries i and i + 1, so short
    // lists end that series early. The second series runs over its own classes as far as the
    // axis reaches, and its segments start at the y axis; its marks need first classes.
    const qsizetype firstEnd = std::min(firstValues.size(), firstClasses.size());
    const qsizetype secondEnd = std::clamp<qsizetype>(
        std::min<qint64>({secondClasses.size(), secondValues.size(), axisClasses + shift}), 0,
        secondClasses.size());
    const qsizetype end = std::max(firstEnd, secondEnd);
    g.secondFirstClass = std::max<qint64>(shift, 0);
    const double p = percentile / 100.0;
    // The percentile label names the class before the one whose value exceeds p.
    auto previousLabel = [](const QList<double> &classes, qsizetype i) {
        return i == 0 ? QStringLiteral("0.0") : classLabel(classes[i - 1]);
    };
    QList<MarkLabel> marks;
    auto addXMark = [&](MarkRank rank, const QString &text, qint64 axisClass, int row) {
        marks.append({rank, false, g.xLabels.size(), axisClass});
        addMark(g.xLabels, g.xLabelPositions, g.xGridBottoms, g.xGridTops, text,
                int(axisX(axisClass)), row);
    };
    auto addPercentileMark = [&](MarkRank rank, const QString &text, qint64 axisClass) {
        marks.append({rank, true, g.percentileLabels.size(), axisClass});
        addMark(g.percentileLabels, g.guideLabelPositions, g.guideLineStarts, g.guideLineEnds, text,
                int(axisX(axisClass)), firstLabelRow);
    };
    bool firstSmallest = false;
    bool secondSmallest = false;
    bool firstLargest = false;
    bool secondLargest = false;
    bool firstPercentile = false;
    bool secondPercentile = false;

    for (qsizetype i = 0; i + 1 < end; ++i) {
        const bool first = i + 1 < firstEnd;
        const bool second = i + 1 < secondEnd;
        const bool secondMarks = second && a > 0;
        // The second series' class i on the shared axis.
        const qint64 k = i - shift;
        if (first) {
            g.firstX1.append(double(plotLeft + axisX(i)));
            g.firstX2.append(double(plotLeft + axisX(i + 1)));
            g.firstY1.append(plotBottom - plotHeight * firstValues[i]);
            g.firstY2.append(plotBottom - plotHeight * firstValues[i + 1]);
        }
        if (second && k >= 0) {
            g.secondX1.append(double(plotLeft + axisX(k)));
            g.secondX2.append(double(plotLeft + axisX(k + 1)));
            g.secondY1.append(plotBottom - plotHeight * secondValues[i]);
            g.secondY2.append(plotBottom - plotHeight * secondValues[i + 1]);
        }
        if (first && !firstSmallest && firstValues[i] > 0) {
            firstSmallest = true;
            addXMark(MarkRank::FirstSmallest, classLabel(firstClasses[i]), i, firstLabelRow);
        }
        if (secondMarks && !secondSmallest && secondValues[i] > 0) {
            secondSmallest = true;
            addXMark(MarkRank::SecondSmallest, classLabel(secondClasses[i]), k, secondLabelRow);
        }
        if (first && !firstLargest && firstValues[i + 1] == 1.0) {
            firstLargest = true;
            addXMark(MarkRank::FirstLargest, classLabel(firstClasses[i + 1]), i + 1, firstLabelRow);
        }
        if (secondMarks && !secondLargest && secondValues[i + 1] == 1.0) {
            secondLargest = true;
            addXMark(MarkRank::SecondLargest, classLabel(secondClasses[i + 1]), k + 1,
                     secondLabelRow);
        }
        if (first && !firstPercentile && p < firstValues[i]) {
            firstPercentile = true;
            addPercentileMark(MarkRank::FirstPercentile, previousLabel(firstClasses, i), i - 1);
        }
        if (secondMarks && !secondPercentile && p < secondValues[i]) {
            secondPercentile = true;
            addPercentileMark(MarkRank::SecondPercentile, previousLabel(secondClasses, i), k - 1);
        }
    }
    placeMarkLabels(g, marks);
    return g;
}

void addCountLine(PainterGeometry &g, int count, double y, int labelLeft = countLabelLeft)
{
    const int lineY = truncatedCoordinate(y + plotTop);
    g.yLabels.append(QString::number(count));
    g.guideLabelPositions.append(
        QPoint(labelLeft, truncatedCoordinate(y + plotTop + countLabelDrop)));
    g.guideLineStarts.append(QPoint(plotLeft, lineY));
    g.guideLineEnds.append(QPoint(plotRight, lineY));
}

// The label of edge i stands 30 pixels left of that edge's bar boundary, 50 + (300 · i) ÷ M for
// M bars, as the first one always did.
QPoint classLabelPosition(qsizetype i, qint64 bars)
{
    return QPoint(int(classLabelLeft + plotWidth * i / bars), firstLabelRow);
}

// The bars the class labels are spaced by: one fewer than the edges, when there are no bars.
qint64 labelledBars(qsizetype bars, qsizetype edges)
{
    return bars > 0 ? bars : std::max<qint64>(edges - 1, 1);
}

// Whether the labels of every every-th class stand at least gap pixels clear of each other.
bool classLabelsStandClear(const QList<double> &classes, qint64 bars, qsizetype every, int gap,
                           const QFontMetrics &metrics)
{
    std::optional<QRect> previous;
    for (qsizetype i = 0; i < classes.size(); i += every) {
        const QRect box = textBox(metrics, classLabelPosition(i, bars), classLabel(classes[i]));
        if (previous && !standsClearOf(box, *previous, gap))
            return false;
        previous = box;
    }
    return true;
}

// Every second class is labelled while those labels stand a space apart; otherwise every k-th,
// with the smallest k whose labels stand clear.
qsizetype classLabelStep(const QList<double> &classes, qint64 bars)
{
    const qsizetype a = classes.size();
    const QFontMetrics metrics(chartFont(classFontSize));
    if (a < 2 || classLabelsStandClear(classes, bars, 2, spaceGap(metrics), metrics))
        return 2;
    // Start from the spacing that the wider end label needs, then settle on the smallest k.
    const int gap = std::max(clearGap, spaceGap(metrics));
    const auto width = [&](qsizetype i) {
        return textBox(metrics, QPoint(), classLabel(classes[i])).width();
    };
    const double needed = std::max(width(0), width(a - 1)) + gap;
    qsizetype every =
        std::max<qsizetype>(3, qsizetype(std::ceil(needed * double(bars) / plotWidth)));
    while (every < a && !classLabelsStandClear(classes, bars, every, gap, metrics))
        ++every;
    while (every > 3 && classLabelsStandClear(classes, bars, every - 1, gap, metrics))
        --every;
    return every;
}

// Above 50, counts at a round step give at most ten labels. Wide labels end a space left of the
// axis.
void addRoundCountScale(PainterGeometry &g, int maxCount)
{
    const qint64 step = roundStepFrom(maxCount / 11 + 1);
    const QFontMetrics metrics(chartFont(frameFontSize));
    for (qint64 count = maxCount - maxCount % step; count >= step; count -= step) {
        const QString text = QString::number(count);
        const int width = textBox(metrics, QPoint(), text).right() + 1;
        const int left = std::clamp(plotLeft - spaceGap(metrics) - width, 0, countLabelLeft);
        addCountLine(g, int(count), plotHeight - plotHeight * double(count) / maxCount, left);
    }
}

PainterGeometry histogramGeometry(const QList<double> &classes, const QList<double> &counts,
                                  int maxCount)
{
    PainterGeometry g;
    const qint64 m = counts.size();
    // Without a positive largest count there is no scale to draw bars or count lines on.
    if (maxCount > 0) {
        for (qsizetype i = 0; i < m; ++i) {
            const double scaled = plotHeight * counts[i] / maxCount;
            g.bars.append(QRect(int(plotLeft + plotWidth * i / m),
                                truncatedCoordinate(plotBottom - scaled), int(plotWidth / m),
                                truncatedCoordinate(scaled)));
        }
    }
    const qint64 labelBars = labelledBars(counts.size(), classes.size());
    const qsizetype every = classLabelStep(classes, labelBars);
    for (qsizetype i = 0; i < classes.size(); i += every) {
        g.xLabels.append(classLabel(classes[i]));
        g.xLabelPositions.append(classLabelPosition(i, labelBars));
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
    } else if (maxCount > 50) {
        addRoundCountScale(g, maxCount);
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
                                const QList<double> &secondValues, double percentile, int mode,
                                int maxCount)
{
    if (mode == PainterMode::Cumulative)
        return cumulativeGeometry(firstClasses, firstValues, secondClasses, secondValues,
                                  percentile);
    if (mode == PainterMode::Histogram)
        return histogramGeometry(firstClasses, firstValues, maxCount);
    return {};
}

PainterGeometry emptyChartGeometry()
{
    PainterGeometry g;
    g.note = QStringLiteral("表示するレコードがありません");
    const QRect ink = textBox(QFontMetrics(chartFont(frameFontSize)), QPoint(), g.note);
    const QPoint centre(plotLeft + plotWidth / 2, plotTop + plotHeight / 2 - gridStep / 2);
    g.notePosition = centre - ink.center();
    return g;
}

LeftOutNote leftOutNote(qint64 count)
{
    LeftOutNote note;
    if (count <= 0)
        return note;
    note.text = QString::number(count) + QStringLiteral("件を除外 (空欄・数値でない)");
    // Between the title's left end and the legend lines, its ink ending two pixels above the plot;
    // in the class labels' font where the marks' one is too wide.
    const int room = firstLegend.x1() - titlePosition.x();
    for (const int points : {markFontSize, classFontSize}) {
        const QFontMetrics metrics(chartFont(points));
        const QRect ink = textBox(metrics, QPoint(), note.text);
        note.fontSize = points;
        note.position = QPoint(titlePosition.x(), plotTop - 2 - ink.bottom());
        if (ink.right() + spaceGap(metrics) < room)
            break;
    }
    return note;
}

QString classLabel(double value)
{
    // A class value that rounds to zero reads "0.0", whatever its sign.
    return cFormatted("%10.1lf", std::fabs(value) < 0.05 ? 0.0 : value);
}

int truncatedCoordinate(double value)
{
    if (std::isnan(value))
        return 0;
    constexpr double lowest = std::numeric_limits<int>::min();
    constexpr double highest = std::numeric_limits<int>::max();
    return int(std::clamp(std::trunc(value), lowest, highest));
}
