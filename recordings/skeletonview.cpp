/*
 * Paints a recording's body points side by side in two planes, with one scale and one common
 * extent so that the panes can be compared. The constructor finds the columns and bounds once; the
 * setters store the sample or time range and ask for a repaint, and paintEvent hands over to draw,
 * which changes no state and can serve another painter too. The recording is held by reference, so
 * it must outlive the widget.
 */
#include "recordings/skeletonview.h"

#include "recordings/skeleton.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace {

bool drawable(const QPointF &p)
{
    return std::isfinite(p.x()) && std::isfinite(p.y());
}

} // namespace

SkeletonView::SkeletonView(const Recording &motion, QWidget *parent)
    : QWidget(parent), recording(motion), columns(skeletonColumns(motion)),
      bounds(skeletonBounds(motion))
{
    setMinimumSize(200, 160);
}

void SkeletonView::setSample(std::size_t sample)
{
    shown = sample;
    update();
}

void SkeletonView::setTraceRange(double lower, double upper)
{
    traceLower = lower;
    traceUpper = upper;
    update();
}

void SkeletonView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    draw(painter, size());
}

void SkeletonView::draw(QPainter &painter, const QSize &size) const
{
    const QRect whole(QPoint(0, 0), size);
    painter.fillRect(whole, Qt::white);
    painter.setRenderHint(QPainter::Antialiasing);
    const int caption = painter.fontMetrics().height() + 4;
    if (recording.samples() == 0) {
        painter.drawText(whole, Qt::AlignCenter, QStringLiteral("記録がありません"));
        return;
    }
    // The 30 pixels are a margin of 10 at each side and 10 between the panes: a width of 320 gives
    // panes of 145 at x = 10 and x = 165.
    const QSizeF pane((size.width() - 30) / 2.0, size.height() - caption - 20);
    const double scale = skeletonScale(bounds, pane);
    const std::array<std::pair<SkeletonPlane, QString>, 2> views{
        {{SkeletonPlane::Front, QStringLiteral("正面 (x-z)")},
         {SkeletonPlane::Side, QStringLiteral("側面 (y-z)")}}};
    for (std::size_t v = 0; v < views.size(); ++v) {
        const QRectF area(10 + v * (pane.width() + 10), caption, pane.width(), pane.height());
        // Pixel y grows downwards while height grows upwards, hence the subtraction from the
        // pane's lower edge; bounds.top() is the lowest height. NaN passes through and is caught
        // by drawable.
        const auto toPixel = [&](const QPointF &p) {
            return QPointF(area.center().x() + (p.x() - bounds.center().x()) * scale,
                           area.bottom() - (p.y() - bounds.top()) * scale);
        };
        painter.setPen(Qt::black);
        painter.drawText(QRectF(area.left(), 0, area.width(), caption), Qt::AlignCenter,
                         views[v].second);
        painter.setPen(QPen(Qt::gray, 1));
        const double floor = toPixel({0, 0}).y();
        painter.drawLine(QPointF(area.left(), floor), QPointF(area.right(), floor));

        // The faint path needs no more points than the view has pixels.
        QPainterPath trace;
        bool open = false;
        // With 100000 samples and a width of 320 the stride is 100000 / 1280 = 78. The inner
        // maximum prevents a division by zero, the outer one a stride of 0, which would never end
        // the loop.
        const std::size_t stride = std::max<std::size_t>(
            1, recording.samples() / std::size_t(4 * std::max(1, size.width())));
        for (std::size_t i = 0; i < recording.samples(); i += stride) {
            const double t = recording.time[i];
            const QPointF p = toPixel(inView(skeletonAt(recording, columns, i)[0], views[v].first));
            // The range test is negated so that a NaN time fails it too. Each skipped sample
            // breaks the path, and the next good one starts a new piece instead of bridging the
            // gap.
            if (!(t >= traceLower && t <= traceUpper) || !drawable(p)) {
                open = false;
                continue;
            }
            if (open)
                trace.lineTo(p);
            else
                trace.moveTo(p);
            open = true;
        }
        painter.setPen(QPen(QColor(0, 0, 255, 60), 1));
        painter.drawPath(trace);

        // A sample number past the end shows the last sample; the early return above ensures that
        // there is one.
        const Skeleton body =
            skeletonAt(recording, columns, std::min(shown, recording.samples() - 1));
        painter.setPen(QPen(Qt::black, 2));
        for (const auto &[from, to] : skeletonBones()) {
            const QPointF a = toPixel(inView(body[std::size_t(from)], views[v].first));
            const QPointF b = toPixel(inView(body[std::size_t(to)], views[v].first));
            if (drawable(a) && drawable(b))
                painter.drawLine(a, b);
        }
        painter.setBrush(Qt::red);
        for (const BodyPoint &point : body) {
            const QPointF p = toPixel(inView(point, views[v].first));
            if (drawable(p))
                painter.drawEllipse(p, 3, 3);
        }
        // Otherwise drawPath would fill the second pane's head path with red.
        painter.setBrush(Qt::NoBrush);
    }
}
