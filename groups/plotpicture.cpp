/*
 * Records the plot's drawing once and returns a picture that replays it, whatever becomes of the
 * plot later.
 */
#include "groups/plotpicture.h"

#include <QPicture>
#include <memory>
#include <qcustomplot.h>

ChartPicture plotPicture(QCustomPlot &plot, const QString &title)
{
    auto recorded = std::make_shared<QPicture>();
    const QSize size = plot.size();
    {
        // The block ends the painter, which completes the recording before it is read below.
        QCPPainter painter(recorded.get());
        plot.toPainter(&painter, size.width(), size.height());
    }
    ChartPicture picture;
    picture.title = title;
    picture.size = size;
    picture.dpi = recorded->logicalDpiX();
    picture.draw = [recorded](QPainter &painter, ChartSurface) {
        painter.drawPicture(0, 0, *recorded);
    };
    return picture;
}
