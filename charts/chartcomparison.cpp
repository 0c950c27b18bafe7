/*
 * Lays out a pinned distribution over the current chart and paints it as dashed lines with
 * captions. cumulativeComparison and histogramComparison take their x positions from the current
 * chart's PainterGeometry, so pinned data land on the current classes, and both add the pinned
 * caption. nameCurrentListing can then place a second caption below that one, so it has to come
 * after them. paintComparison draws the finished geometry, using the same font, flags and line
 * breaks that the captions were measured with.
 */
#include "charts/chartcomparison.h"

#include "charts/labelfit.h"
#include "charts/vectorshapes.h"

#include <QColor>
#include <QFontMetrics>
#include <QPainter>
#include <QPen>
#include <algorithm>

namespace L = DistributionChartLayout;
namespace C = ComparisonLayout;

namespace {

int shareY(double share)
{
    // y grows downwards: a share of 0 lies on plotBottom and a share of 1 lies plotHeight above
    // it.
    return truncatedCoordinate(L::plotBottom - L::plotHeight * share);
}

// The pinned shares on the current curve's segments, the first of which starts at class first.
QList<QLine> segments(const QList<double> &x1, const QList<double> &x2, const QList<double> &shares,
                      qsizetype first = 0)
{
    QList<QLine> lines;
    // Segment i runs from share first + i to the one after it, so n segments need n + 1 shares;
    // any without an end share are dropped. With first = 2, three segments and five shares, only
    // two lines result. x2 must be as long as x1.
    for (qsizetype i = 0; i < x1.size() && first + i + 1 < shares.size(); ++i)
        lines.append(QLine(truncatedCoordinate(x1[i]), shareY(shares[first + i]),
                           truncatedCoordinate(x2[i]), shareY(shares[first + i + 1])));
    return lines;
}

QPen comparisonPen(const QColor &color)
{
    QPen pen(color, 2, Qt::DashLine);
    // The default square cap would lengthen each dash by half the pen's width at both ends and
    // narrow the gaps.
    pen.setCapStyle(Qt::FlatCap);
    return pen;
}

const QColor lightBlue(140, 140, 255);
const QColor lightRed(255, 140, 140);

constexpr int captionFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;

// A caption as the column shows it: its label on a line of its own, then each condition of the
// description on one (wrapped where it is wider than the column).
QString captionLines(const QString &caption)
{
    QString lines = caption;
    // Only the first ": " is broken, the one in the label that both callers put in front: "固定: A,
    // B: 3" becomes the lines "固定:", "A" and "B: 3".
    lines.replace(lines.indexOf(QStringLiteral(": ")), 2, QStringLiteral(":\n"));
    return lines.replace(QStringLiteral(", "), QStringLiteral("\n"));
}

// The rectangle that a caption, wrapped in the caption column from top on, takes in it; empty
// where the column has no room left.
QRect captionRect(const QString &caption, int top)
{
    // QRect::bottom() is the last row inside, hence the + 1: a box of rows 10 to 29 leaves 5 rows
    // from top = 25.
    const QRect room(C::captionBox.left(), top, C::captionBox.width(),
                     C::captionBox.bottom() + 1 - top);
    if (room.height() <= 0)
        return {};
    const QRect used = QFontMetrics(chartFont(C::captionFontSize))
                           .boundingRect(room, captionFlags, captionLines(caption));
    // Keeps the column's full width, so painting wraps as measuring did. Text higher than the room
    // is cut off at the column's end.
    return QRect(room.left(), room.top(), room.width(), std::min(used.height(), room.height()));
}

ComparisonGeometry pinnedCaption(ComparisonGeometry g, const QString &description)
{
    g.caption = QStringLiteral("固定: ") + description;
    g.captionRect = captionRect(g.caption, C::captionBox.top());
    return g;
}

} // namespace

QRect ComparisonGeometry::legendRect() const
{
    // Spans the legend lines in use. united() ignores null rectangles, so a caption that was not
    // set adds nothing.
    QRect lines(C::firstLegend.p1(), (secondLegend ? C::secondLegend : C::firstLegend).p2());
    return lines.united(captionRect).united(currentCaptionRect);
}

void nameCurrentListing(ComparisonGeometry &g, const QString &description)
{
    if (g.isEmpty())
        return;
    g.currentCaption = QStringLiteral("現在: ") + description;
    // Starts below the pinned caption, whose rectangle must therefore be set already. If no room
    // is left the result is empty and paintComparison leaves this caption out.
    g.currentCaptionRect =
        captionRect(g.currentCaption, g.captionRect.bottom() + 1 + C::captionGap);
}

ComparisonGeometry cumulativeComparison(const PainterGeometry &current,
                                        const QList<double> &firstShares,
                                        const QList<double> &secondShares,
                                        const QString &description)
{
    ComparisonGeometry g;
    g.firstSegments = segments(current.firstX1, current.firstX2, firstShares);
    // The second curve may start at a later class, so its shares are read from secondFirstClass
    // on.
    g.secondSegments =
        segments(current.secondX1, current.secondX2, secondShares, current.secondFirstClass);
    g.secondLegend = true;
    return pinnedCaption(g, description);
}

ComparisonGeometry histogramComparison(const PainterGeometry &current,
                                       const QList<double> &frequencies, double scale, int maxCount,
                                       const QString &description)
{
    ComparisonGeometry g = pinnedCaption({}, description);
    const qsizetype bars = std::min(current.bars.size(), frequencies.size());
    // Leaves the caption without an outline. This also guards the front() and the division by
    // maxCount below.
    if (bars == 0 || maxCount <= 0)
        return g;
    g.outline.append(QPoint(current.bars.front().left(), L::plotBottom));
    for (qsizetype i = 0; i < bars; ++i) {
        const QRect &bar = current.bars[i];
        // maxCount fills the plot's height: a frequency of 30 with scale 2 and maxCount 120
        // reaches half of it. Higher bars are held at the top of the plot.
        const double height =
            std::min(double(L::plotHeight), L::plotHeight * frequencies[i] * scale / maxCount);
        const int top = truncatedCoordinate(L::plotBottom - height);
        // Each step reaches to the next bar's left edge, so gaps between bars don't break the
        // outline. The last bar uses left + width, as QRect::right() is one less.
        const int right =
            i + 1 < current.bars.size() ? current.bars[i + 1].left() : bar.left() + bar.width();
        g.outline.append(QPoint(bar.left(), top));
        g.outline.append(QPoint(right, top));
    }
    // Brings the outline back down to the axis; three bars give 1 + 6 + 1 = 8 points.
    g.outline.append(QPoint(g.outline.back().x(), L::plotBottom));
    return g;
}

void paintComparison(QPainter &painter, const ComparisonGeometry &g, ChartSurface surface)
{
    if (g.isEmpty())
        return;
    const auto drawCurve = [&](const QList<QLine> &segments) {
        if (surface == ChartSurface::Vector)
            painter.drawPath(polylinePath(segments));
        else
            painter.drawLines(segments);
    };
    painter.save();
    // drawPath() also fills with the current brush, which would turn a curve into a filled shape.
    painter.setBrush(Qt::NoBrush);
    painter.setPen(comparisonPen(lightBlue));
    drawCurve(g.firstSegments);
    if (!g.outline.isEmpty())
        painter.drawPolyline(g.outline);
    painter.drawLine(C::firstLegend);
    if (g.secondLegend) {
        painter.setPen(comparisonPen(lightRed));
        drawCurve(g.secondSegments);
        painter.drawLine(C::secondLegend);
    }
    painter.setFont(chartFont(C::captionFontSize));
    painter.setPen(Qt::darkGray);
    painter.drawText(g.captionRect, captionFlags, captionLines(g.caption));
    if (!g.currentCaptionRect.isEmpty()) {
        painter.setPen(Qt::black);
        painter.drawText(g.currentCaptionRect, captionFlags, captionLines(g.currentCaption));
    }
    painter.restore();
}
