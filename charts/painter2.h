#pragma once

#include "charts/chartimage.h"
#include "charts/painter2geometry.h"
#include "charts/painterclass.h"

#include <QSize>
#include <QString>
#include <QWidget>

// Horizontal bars of how often each category of one fall-situation column occurs,
// against a count axis. Fixed 600 x 400 pixel layout, taller for many categories.
class Painter2 : public QWidget
{
    Q_OBJECT

public:
    // Shows placeholder data until the first setData().
    explicit Painter2(QWidget *parent = nullptr, Qt::WindowFlags f = {});

    // A category outside the enum keeps the title. names and counts run top to bottom; the
    // axis runs from 0 to axisMax. The widget grows by as much as its plot grows.
    void setData(SituationCategory category, QStringList names, QList<int> counts, int axisMax);

    const QString &chartTitle() const { return title; }
    QSize plotSize() const { return {plotWidth, plotHeight}; }
    const SituationChartGeometry &geometry() const { return chartGeometry; }

    // Paints the part of the chart within exposed as its paint event does, onto any device of
    // its size.
    void draw(QPainter &painter, const QRect &exposed) const;
    ChartPicture picture() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    PainterClass ui;
    QString title;
    int plotWidth = 0;
    int plotHeight = 0;
    SituationChartGeometry chartGeometry;
};
