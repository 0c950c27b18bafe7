/*
 * Turns many small segments and bars into a few painter paths. Segments are truncated to whole
 * pixels, cut where a horizontal covering line hides them and chained into polylines; bars are
 * united as a region of pixels whose outline becomes the path. Working in integers lets joins and
 * coverage be decided by exact comparison.
 */
#include "charts/vectorshapes.h"

#include "charts/paintergeometry.h"

#include <QPolygon>
#include <QRegion>
#include <algorithm>

namespace {

// The parts of a horizontal segment that no covering line of its row lies over.
QList<QLine> uncoveredParts(const QLine &segment, const QList<QLine> &covering)
{
    QList<QLine> parts{segment};
    if (segment.y1() != segment.y2())
        return parts;
    // Each covering line cuts what the earlier ones left, so overlapping covers need no merging
    // first.
    for (const QLine &line : covering) {
        if (line.y1() != line.y2() || line.y1() != segment.y1())
            continue;
        const int coverLeft = std::min(line.x1(), line.x2());
        const int coverRight = std::max(line.x1(), line.x2());
        QList<QLine> rest;
        for (const QLine &part : parts) {
            const int left = std::min(part.x1(), part.x2());
            const int right = std::max(part.x1(), part.x2());
            if (right < coverLeft || left > coverRight) {
                rest.append(part);
                continue;
            }
            // Both ends of a line count as covered pixels: a part from 0 to 10 under a cover from
            // 4 to 6 leaves 0 to 3 and 7 to 10.
            if (left < coverLeft)
                rest.append(QLine(left, part.y1(), coverLeft - 1, part.y1()));
            if (right > coverRight)
                rest.append(QLine(coverRight + 1, part.y1(), right, part.y1()));
        }
        parts = rest;
    }
    return parts;
}

// Whether middle lies on the straight line from start to end, between them.
bool continuesStraight(QPoint start, QPoint middle, QPoint end)
{
    const QPoint in = middle - start;
    const QPoint out = end - middle;
    // 64-bit products keep large coordinates from overflowing. A zero cross product means
    // parallel, a positive dot product the same direction: for x = 0, 5, 2 on one row the dot
    // product is -15, so the turning point is kept.
    const qint64 cross = qint64(in.x()) * out.y() - qint64(in.y()) * out.x();
    const qint64 dot = qint64(in.x()) * out.x() + qint64(in.y()) * out.y();
    return cross == 0 && dot > 0;
}

void addPolyline(QPainterPath &path, const QPolygon &points)
{
    if (points.size() < 2)
        return;
    path.moveTo(points.front());
    for (qsizetype i = 1; i < points.size(); ++i)
        path.lineTo(points[i]);
}

} // namespace

QList<QLine> truncatedSegments(const QList<double> &x1, const QList<double> &y1,
                               const QList<double> &x2, const QList<double> &y2)
{
    QList<QLine> lines;
    const qsizetype n = std::min({x1.size(), y1.size(), x2.size(), y2.size()});
    lines.reserve(n);
    for (qsizetype i = 0; i < n; ++i)
        lines.append(QLine(truncatedCoordinate(x1[i]), truncatedCoordinate(y1[i]),
                           truncatedCoordinate(x2[i]), truncatedCoordinate(y2[i])));
    return lines;
}

QPainterPath polylinePath(const QList<QLine> &segments, const QList<QLine> &covering)
{
    QPainterPath path;
    QPolygon run;
    for (const QLine &segment : segments) {
        for (const QLine &part : uncoveredParts(segment, covering)) {
            // Skipped before the join test, so a segment of no length does not break the run. A
            // single pixel left over by a cut goes the same way.
            if (part.p1() == part.p2())
                continue;
            // A gap, such as a cut leaves, ends the run and starts a new one.
            if (run.isEmpty() || run.back() != part.p1()) {
                addPolyline(path, run);
                run = QPolygon{part.p1()};
            }
            if (run.size() >= 2 && continuesStraight(run[run.size() - 2], run.back(), part.p2()))
                run.back() = part.p2();
            else
                run.append(part.p2());
        }
    }
    // The loop stores a run only when the next one starts, so the last is added here.
    addPolyline(path, run);
    return path;
}

QPainterPath barsPath(const QList<QRect> &bars, const QList<QLine> &covering)
{
    QRegion pixels;
    // The outline adds a column and a row: a bar 4 wide at x = 10 covers columns 10 to 14, and one
    // of no height still covers a row.
    for (const QRect &bar : bars)
        pixels += QRect(bar.topLeft(), QSize(bar.width() + 1, bar.height() + 1));
    for (const QLine &line : covering)
        pixels -= QRect(line.p1(), line.p2()).normalized();
    QPainterPath path;
    path.addRegion(pixels);
    // The region's pixel 3 spans 3 to 4; the shift centres it on its coordinate, 2.5 to 3.5.
    return path.translated(-0.5, -0.5).simplified();
}
