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
    tickLineTicks = std::move(geometry.tickLineTicks);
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

    // Tick after tick: its line, if it keeps one, then its label.
    qsizetype line = 0;
    for (qsizetype tick = 0; tick < tickLabels.size(); ++tick) {
        if (line < tickLineTicks.size() && tickLineTicks[line] == tick) {
            painter.setPen(gray);
            painter.drawLine(tickLineStarts[line], tickLineEnds[line]);
            painter.setPen(black);
            ++line;
        }
        painter.drawText(tickLabelPositions[tick], tickLabels[tick]);
    }

    font.setPointSize(9);
    painter.setFont(font);
    painter.setPen(black);
    for (qsizetype i = 0; i < categoryNames.size(); ++i)
        painter.drawText(nameLabelPositions[i], categoryNames[i]);

    painter.drawLine(L::plotLeft, axisY, L::plotLeft + plotWidth, axisY);
}
