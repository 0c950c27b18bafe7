#pragma once

#include <QSplitter>

class Painter;
class QScrollArea;

// The chart row: the velocity, acceleration and angle charts side by side, each in a scroll area
// that asks for its context menu. A chart whose ink its area would cut off is drawn smaller.
class ChartArea : public QSplitter
{
    Q_OBJECT

public:
    explicit ChartArea(QWidget *parent);

    Painter *const velocityChart;
    Painter *const accelerationChart;
    Painter *const angleChart;
    QScrollArea *const velocityChartArea;
    QScrollArea *const accelerationChartArea;
    QScrollArea *const angleChartArea;

private:
    QScrollArea *addChart(Painter *chart);
};
