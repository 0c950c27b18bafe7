#include "charts/painter2.h"

#include <QPainter>
#include <utility>

namespace L = SituationChartLayout;

namespace {

void paintSituationChart(QPainter &painter, const QRect &area, const QString &title, QSize plotSize,
                         const SituationChartGeometry &geometry)
{
    QFont font = situationTickFont();
    painter.setFont(font);
    painter.setBrush(QBrush(Qt::white, Qt::SolidPattern));
    painter.drawRect(area);

    const QPen black(Qt::black);
    const QPen gray(Qt::gray);
    const int axisY = L::plotTop + plotSize.height();
    painter.setPen(black);
    painter.drawLine(L::plotLeft, L::axisTop, L::plotLeft, axisY);
    painter.drawText(L::titlePosition, title);

    painter.setBrush(QBrush(Qt::cyan, Qt::SolidPattern));
    for (const QRect &bar : geometry.bars)
        painter.drawRect(bar);

    // Tick after tick: its line, then its label.
    for (qsizetype tick = 0; tick < geometry.tickLabels.size(); ++tick) {
        painter.setPen(gray);
        painter.drawLine(geometry.tickLineStarts[tick], geometry.tickLineEnds[tick]);
        painter.setPen(black);
        painter.drawText(geometry.tickLabelPositions[tick], geometry.tickLabels[tick]);
    }

    font.setPointSize(L::nameFontSize);
    painter.setFont(font);
    painter.setPen(black);
    for (qsizetype i = 0; i < geometry.categoryNames.size(); ++i)
        painter.drawText(geometry.nameLabelPositions[i], geometry.categoryNames[i]);

    painter.drawLine(L::plotLeft, axisY, L::plotLeft + plotSize.width(), axisY);
}

} // namespace

Painter2::Painter2(QWidget *parent, Qt::WindowFlags f) : QWidget(parent, f)
{
    ui.setupUi(this);
    const QString placeholder = QStringLiteral("aa");
    setData(SituationCategory::LandingPart, QStringList(5, placeholder), QList<int>(5, 1), 50);
}

void Painter2::setData(SituationCategory category, QStringList names, QList<int> counts,
                       int axisMax)
{
    plotHeight = L::plotHeight;
    plotWidth = L::plotWidth;
    if (std::optional<QString> categoryTitle = situationChartTitle(category))
        title = *std::move(categoryTitle);
    chartGeometry = situationChartGeometry(names, counts, axisMax);
    update();
}

void Painter2::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    draw(painter);
}

void Painter2::draw(QPainter &painter) const
{
    paintSituationChart(painter, rect(), title, plotSize(), chartGeometry);
}

ChartPicture Painter2::picture() const
{
    return {title, size(), logicalDpiY(), [this](QPainter &painter) { draw(painter); }};
}
