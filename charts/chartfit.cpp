/*
 * Decides whether a chart keeps its full size, with scroll bars if need be, or shrinks into the
 * room. inkSize measures a rendered chart, and chartFit compares that measure with the viewport
 * the scroll bars leave.
 */
#include "charts/chartfit.h"

#include <QImage>
#include <algorithm>
#include <cmath>

namespace {

// The viewport that a widget of the size given leaves in room, with the scroll bars it needs.
QSize viewportFor(QSize widget, QSize room, QSize scrollBars)
{
    // The two tests depend on each other: a 440 x 340 widget in a room of 435 x 345 with 17-pixel
    // bars needs the horizontal bar, which leaves 328 rows, so it needs the vertical one too: 418
    // x 328.
    bool horizontal = widget.width() > room.width();
    bool vertical = widget.height() > room.height();
    // One bar can make room for the other too small.
    vertical = vertical || (horizontal && widget.height() > room.height() - scrollBars.height());
    horizontal = horizontal || (vertical && widget.width() > room.width() - scrollBars.width());
    return room - QSize(vertical ? scrollBars.width() : 0, horizontal ? scrollBars.height() : 0);
}

} // namespace

ChartFit chartFit(QSize layoutSize, QSize inkSize, QSize room, QSize scrollBars)
{
    const ChartFit full{1.0, layoutSize};
    if (room.isEmpty() || inkSize.isEmpty())
        return full;
    const QSize viewport = viewportFor(layoutSize, room, scrollBars);
    if (inkSize.width() <= viewport.width() && inkSize.height() <= viewport.height())
        return full;
    // Ink of 500 x 300 in a room of 400 x 300 gives 0.8.
    const double scale = std::min(
        {1.0, double(room.width()) / inkSize.width(), double(room.height()) / inkSize.height()});
    const QSize scaled(int(std::ceil(layoutSize.width() * scale)),
                       int(std::ceil(layoutSize.height() * scale)));
    return {scale, scaled.boundedTo(room)};
}

QSize inkSize(const QImage &image, QRgb background)
{
    const QImage pixels = image.convertToFormat(QImage::Format_RGB32);
    // Stays -1 without ink; the result is then 0 x 0, for which chartFit keeps full size.
    int right = -1;
    int bottom = -1;
    for (int y = 1; y < pixels.height() - 1; ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(pixels.constScanLine(y));
        for (int x = 1; x < pixels.width() - 1; ++x) {
            if ((line[x] & 0xffffff) != (background & 0xffffff)) {
                right = std::max(right, x);
                bottom = y;
            }
        }
    }
    return {right + 1, bottom + 1};
}
