#pragma once

#include <QRgb>
#include <QSize>

class QImage;

// How a chart of a fixed layout is shown in a scroll area of the room given.
struct ChartFit
{
    // The drawing's scale (1 at full size) and the widget's size.
    double scale = 1.0;
    QSize widgetSize;

    bool operator==(const ChartFit &other) const
    {
        return scale == other.scale && widgetSize == other.widgetSize;
    }
};

// A chart of layoutSize whose ink (all it draws: frame, axes, labels, unit, legends, notes)
// reaches from the origin to inkSize, in a scroll area whose viewport has room without scroll
// bars (scrollBars: the vertical bar's width and the horizontal bar's height). Where the ink is
// visible with the scroll bars the full-size chart needs, the chart stays as it is. Otherwise the
// widget takes no more than the room, so that no scroll bar shows, and the drawing is scaled
// down as far as the ink needs; the empty margin beyond the ink may be cut off.
ChartFit chartFit(QSize layoutSize, QSize inkSize, QSize room, QSize scrollBars);

// The size from the origin to the farthest pixel that differs from background, not counting the
// image's outermost pixels (a chart's frame).
QSize inkSize(const QImage &image, QRgb background);
