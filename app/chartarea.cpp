/*
 * Builds the three charts, each in its own scroll area, and adds them to the splitter from left to
 * right. The members are initialized in the order the header declares them, so the charts exist
 * before addChart wraps them, and the addChart calls set the order on screen.
 */
#include "app/chartarea.h"

#include "app/windowlayout.h"
#include "charts/chartareafit.h"
#include "charts/painter.h"

#include <QScrollArea>

namespace L = MainWindowLayout;

ChartArea::ChartArea(QWidget *parent)
    : QSplitter(Qt::Horizontal, parent), velocityChart(new Painter), accelerationChart(new Painter),
      angleChart(new Painter), velocityChartArea(addChart(velocityChart)),
      accelerationChartArea(addChart(accelerationChart)), angleChartArea(addChart(angleChart))
{
    velocityChartArea->setMaximumHeight(L::velocityChartAreaMaximumHeight);
    accelerationChartArea->resize(accelerationChartArea->sizeHint());
    angleChartArea->resize(angleChartArea->sizeHint());
    for (QScrollArea *area : {velocityChartArea, accelerationChartArea, angleChartArea})
        area->setContextMenuPolicy(Qt::CustomContextMenu);
}

QScrollArea *ChartArea::addChart(Painter *chart)
{
    chart->setMinimumHeight(L::chartMinimumHeight);
    auto *area = new QScrollArea(this);
    area->setWidget(chart);
    // Kept by no member here; it is given the same minimum height as the chart.
    new ChartAreaFit(area, chart, L::chartMinimumHeight);
    addWidget(area);
    return area;
}
