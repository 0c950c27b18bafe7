#pragma once

#include "charts/painterclass.h"
#include "charts/paintergeometry.h"

#include <QList>
#include <QString>
#include <QWidget>

class QPaintEvent;
class QPainter;

// Chart of one fall-dynamics quantity: two cumulative relative frequency curves or a histogram,
// drawn in a fixed 600 x 400 layout.
class Painter : public QWidget
{
    Q_OBJECT

public:
    explicit Painter(QWidget *parent = nullptr, Qt::WindowFlags f = {});
    ~Painter() override;

    // Replaces the chart's content (mode 1 cumulative, -1 histogram) and schedules a repaint.
    void setData(int kind, QList<double> firstClasses, QList<double> firstValues,
                 QList<double> secondClasses, QList<double> secondValues, double percentile,
                 int chartMode, int maxCount, int histogramSeries);
    // The chart of no listed records for that quantity and mode (as setData sets its texts):
    // frame, title, unit and captions, and a note that no record is listed. The widget shows
    // the empty cumulative velocity chart from its construction on.
    void setEmpty(int kind, int chartMode, int histogramSeries);

    int chartMode() const { return mode; }
    PainterTexts texts() const { return {title, firstSeriesName, secondSeriesName, unit}; }
    const PainterGeometry &geometry() const { return chartGeometry; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void replaceContent(int kind, int chartMode, int histogramSeries, PainterGeometry geometry);
    void paintCumulative(QPainter &painter) const;
    void paintHistogram(QPainter &painter) const;

    PainterClass ui;
    QString title;
    QString firstSeriesName;
    QString secondSeriesName;
    QString unit;
    int mode = 0;
    PainterGeometry chartGeometry;
};
