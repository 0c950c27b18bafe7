/*
 * Draws a bar chart of category counts and grows the widget with it. setData turns names and
 * counts into a geometry of pixel positions, then takes the plot height and widget size from it.
 * Painting only reads that geometry, so setData must have run first; the constructor sees to this
 * with placeholder rows.
 */
#include "charts/painter2.h"

#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <utility>

namespace L = SituationChartLayout;

namespace {

// Draws what falls into exposed; a chart of many categories is far taller than any screen.
void paintSituationChart(QPainter &painter, const QRect &area, const QRect &exposed,
                         const QString &title, QSize plotSize,
                         const SituationChartGeometry &geometry)
{
    const CategorySpan shown = exposedCategories(geometry, exposed);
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
    // The span also covers names, and without a positive axisMax there are names but no bars, so
    // the end is capped at the bar count.
    for (qsizetype i = shown.first; i < std::min(shown.last, geometry.bars.size()); ++i)
        painter.drawRect(geometry.bars[i]);

    // Tick after tick: its line, then its label.
    for (qsizetype tick = 0; tick < geometry.tickLabels.size(); ++tick) {
        // Tick lines come after the bars so that they stay visible across them.
        painter.setPen(gray);
        painter.drawLine(geometry.tickLineStarts[tick], geometry.tickLineEnds[tick]);
        painter.setPen(black);
        painter.drawText(geometry.tickLabelPositions[tick], geometry.tickLabels[tick]);
    }

    // Names were measured at this size, so drawing them in the tick font would break their fit.
    font.setPointSize(L::nameFontSize);
    painter.setFont(font);
    painter.setPen(black);
    for (qsizetype i = shown.first; i < shown.last; ++i)
        painter.drawText(geometry.nameLabelPositions[i], geometry.categoryNames[i]);

    painter.drawLine(L::plotLeft, axisY, L::plotLeft + plotSize.width(), axisY);
}

} // namespace

Painter2::Painter2(QWidget *parent, Qt::WindowFlags f) : QWidget(parent, f)
{
    ui.setupUi(this);
    const QString placeholder = QStringLiteral("aa");
    // Each count of 1 on an axis to 50 gives a bar 1 * 400 / 50 = 8 pixels wide.
    setData(SituationCategory::LandingPart, QStringList(5, placeholder), QList<int>(5, 1), 50);
}

void Painter2::setData(SituationCategory category, QStringList names, QList<int> counts,
                       int axisMax)
{
    plotWidth = L::plotWidth;
    if (std::optional<QString> categoryTitle = situationChartTitle(category))
        title = *std::move(categoryTitle);
    chartGeometry = situationChartGeometry(names, counts, axisMax);
    // Many categories make the plot taller; the frame around it keeps its size.
    plotHeight = chartGeometry.plotHeight;
    // Growth is added to the fixed base size, not the current one, so repeated calls don't
    // accumulate: a plot of 420 adds 120 pixels, and a later one of 300 adds none.
    resize(PainterClass::size + QSize(0, plotHeight - L::plotHeight));
    // An unchanged size triggers no repaint by itself.
    update();
}

void Painter2::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    draw(painter, event->rect());
}

void Painter2::draw(QPainter &painter, const QRect &exposed) const
{
    paintSituationChart(painter, rect(), exposed, title, plotSize(), chartGeometry);
}

ChartPicture Painter2::picture() const
{
    // The function captures this, so it must not run after the widget is destroyed.
    return {title, size(), logicalDpiY(),
            [this](QPainter &painter, ChartSurface) { draw(painter, rect()); }};
}
