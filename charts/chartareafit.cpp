/*
 * An event filter on the scroll area turns each of its resizes into a call of Painter::fitInto,
 * passing the viewport's size as it would be without scroll bars.
 */
#include "charts/chartareafit.h"

#include "charts/painter.h"

#include <QEvent>
#include <QScrollArea>
#include <QScrollBar>

ChartAreaFit::ChartAreaFit(QScrollArea *fitted, Painter *drawn, int leastHeight)
    : QObject(fitted), area(fitted), chart(drawn), minimumHeight(leastHeight)
{
    area->installEventFilter(this);
}

bool ChartAreaFit::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == area && event->type() == QEvent::Resize)
        fit();
    return false;
}

void ChartAreaFit::fit()
{
    // Size hints give the bars' thickness even while they are hidden.
    const QSize scrollBars(area->verticalScrollBar()->sizeHint().width(),
                           area->horizontalScrollBar()->sizeHint().height());
    chart->fitInto(area->maximumViewportSize(), scrollBars, minimumHeight);
}
