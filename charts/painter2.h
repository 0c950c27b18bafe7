#pragma once

#include "charts/painterclass.h"

#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QWidget>

// Horizontal bars of how often each category of one fall-situation column occurs,
// against a count axis with a tick per integer. Fixed 600 x 400 pixel layout.
class Painter2 : public QWidget
{
    Q_OBJECT

public:
    // Shows placeholder data until the first setData().
    explicit Painter2(QWidget *parent = nullptr, Qt::WindowFlags f = {});

    // category: 1 landing part, 2 preceding action, 3 cause (others keep the title).
    // names and counts run top to bottom; the axis runs from 0 to axisMax.
    void setData(int category, QStringList names, QList<int> counts, int axisMax);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    friend class tst_Painter2;
    friend class tst_SituationWindow;

    PainterClass ui;
    QString title;
    int plotWidth = 0;
    int plotHeight = 0;
    QList<QRect> bars;
    QList<QPoint> nameLabelPositions;
    QList<QPoint> tickLabelPositions;
    QList<QPoint> tickLineStarts;
    QList<QPoint> tickLineEnds;
    QList<qsizetype> tickLineTicks;
    QStringList tickLabels;
    QStringList categoryNames;
};
