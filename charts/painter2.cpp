#include "charts/painter2.h"

#include "charts/painter2geometry.h"

#include <QPainter>
#include <utility>

namespace L = SituationChartLayout;

Painter2::Painter2(QWidget *parent, Qt::WindowFlags f) : QWidget(parent, f)
{
    ui.setupUi(this);
    const QString placeholder = QStringLiteral("aa");
    setData(1, QStringList(5, placeholder), QList<int>(5, 1), 50);
}

void Painter2::setData(int category, QStringList names, QList<int> counts, int axisMax)
{
    plotHeight = L::plotHeight;
    plotWidth = L::plotWidth;
    SituationChartGeometry geometry = situationChartGeometry(category, names, counts, axisMax);
    if (geometry.title)
        title = *std::move(geometry.title);
    bars = std::move(geometry.bars);
    nameLabelPositions = std::move(geometry.nameLabelPositions);
    tickLabelPositions = std::move(geometry.tickLabelPositions);
    tickLineStarts = std::move(geometry.tickLineStarts);
    tickLineEnds = std::move(geometry.tickLineEnds);
    tickLabels = std::move(geometry.tickLabels);
    categoryNames = std::move(geometry.categoryNames);
    update();
}

void Painter2::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QFont font;
    font.setPointSize(11);
    painter.setFont(font);
    painter.setBrush(QBrush(Qt::white, Qt::SolidPattern));
    painter.drawRect(rect());

    const QPen black(Qt::black);
    const QPen gray(Qt::gray);
    const int axisY = L::plotTop + plotHeight;
    painter.setPen(black);
    painter.drawLine(L::plotLeft, L::axisTop, L::plotLeft, axisY);
    painter.drawText(L::titlePosition, title);

    painter.setBrush(QBrush(Qt::cyan, Qt::SolidPattern));
    for (const QRect &bar : std::as_const(bars))
        painter.drawRect(bar);

    for (qsizetype i = 0; i < tickLabels.size(); ++i) {
        painter.setPen(gray);
        painter.drawLine(tickLineStarts[i], tickLineEnds[i]);
        painter.setPen(black);
        painter.drawText(tickLabelPositions[i], tickLabels[i]);
    }

    font.setPointSize(9);
    painter.setFont(font);
    painter.setPen(black);
    for (qsizetype i = 0; i < categoryNames.size(); ++i)
        painter.drawText(nameLabelPositions[i], categoryNames[i]);

    painter.drawLine(L::plotLeft, axisY, L::plotLeft + plotWidth, axisY);
}
