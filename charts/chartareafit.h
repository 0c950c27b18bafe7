#pragma once

#include <QObject>

class Painter;
class QScrollArea;

// Fits a chart into its scroll area's room whenever the area is resized (see Painter::fitInto).
class ChartAreaFit : public QObject
{
public:
    // Owned by the area; minimumHeight is the chart's at full size.
    ChartAreaFit(QScrollArea *area, Painter *chart, int minimumHeight);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fit();

    QScrollArea *const area;
    Painter *const chart;
    const int minimumHeight;
};
