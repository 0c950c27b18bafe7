#include "charts/painter.h"

#include <QBrush>
#include <QFont>
#include <QLine>
#include <QPainter>
#include <QPen>

namespace {

constexpr int titleX = 60;
constexpr int titleY = 25;
constexpr QPoint unitPosition(170, 340);
constexpr QPoint firstCaptionPosition(280, 20);
constexpr QPoint secondCaptionPosition(280, 40);
constexpr QLine yAxis(50, 40, 50, 300);
constexpr QLine xAxis(50, 300, 350, 300);
constexpr QLine fullLine(50, 50, 350, 50);
constexpr QLine firstLegend(250, 15, 270, 15);
constexpr QLine secondLegend(250, 35, 270, 35);

struct PercentLabel
{
    int x;
    int y;
    const char *text;
};

constexpr PercentLabel percentLabels[] = {
    {25, 55, "100"}, {30, 80, "90"},  {30, 105, "80"}, {30, 130, "70"},
    {30, 155, "60"}, {30, 180, "50"}, {30, 205, "40"}, {30, 230, "30"},
    {30, 255, "20"}, {30, 280, "10"}, {35, 300, "0"},
};

void setFontSize(QPainter &painter, int points)
{
    QFont font = painter.font();
    font.setPointSize(points);
    painter.setFont(font);
}

// White background; its outline keeps the painter's initial black pen.
void fillBackground(QPainter &painter, const QRect &area)
{
    setFontSize(painter, 11);
    painter.setBrush(QBrush(Qt::white, Qt::SolidPattern));
    painter.drawRect(area);
}

void drawSegments(QPainter &painter, const QList<double> &x1, const QList<double> &y1,
                  const QList<double> &x2, const QList<double> &y2)
{
    for (qsizetype i = 0; i < x1.size(); ++i)
        painter.drawLine(truncatedCoordinate(x1[i]), truncatedCoordinate(y1[i]),
                         truncatedCoordinate(x2[i]), truncatedCoordinate(y2[i]));
}

} // namespace

Painter::Painter(QWidget *parent, Qt::WindowFlags f) : QWidget(parent, f)
{
    ui.setupUi(this);
    const QList<double> classes{10, 20, 30, 40, 50};
    const QList<double> values{1, 1, 1, 1, 1};
    setData(1, classes, values, classes, values, 95, PainterMode::Cumulative, 0, 1);
}

Painter::~Painter() = default;

void Painter::setData(int kind, QList<double> firstClasses, QList<double> firstValues,
                      QList<double> secondClasses, QList<double> secondValues, int percentile,
                      int chartMode, int maxCount, int histogramSeries)
{
    mode = chartMode;
    const PainterTexts texts =
        painterTexts({title, firstSeriesName, secondSeriesName, unit}, kind, mode, histogramSeries);
    title = texts.title;
    firstSeriesName = texts.firstSeriesName;
    secondSeriesName = texts.secondSeriesName;
    unit = texts.unit;
    chartGeometry = painterGeometry(firstClasses, firstValues, secondClasses, secondValues,
                                    percentile, mode, maxCount);
    update();
}

void Painter::paintEvent(QPaintEvent *)
{
    if (mode != PainterMode::Cumulative && mode != PainterMode::Histogram)
        return;
    QPainter painter(this);
    fillBackground(painter, rect());
    if (mode == PainterMode::Cumulative)
        paintCumulative(painter);
    else
        paintHistogram(painter);
}

void Painter::paintCumulative(QPainter &painter) const
{
    const PainterGeometry &g = chartGeometry;
    painter.setPen(Qt::black);
    painter.drawLine(yAxis);
    painter.setPen(Qt::gray);
    for (int y = 75; y <= 275; y += 25)
        painter.drawLine(50, y, 350, y);
    painter.setPen(Qt::black);
    painter.drawText(titleX, titleY, title);
    for (const PercentLabel &label : percentLabels)
        painter.drawText(label.x, label.y, QString::fromLatin1(label.text));
    painter.drawText(5, 180, QStringLiteral("[%]"));
    painter.drawText(unitPosition, unit);

    for (qsizetype i = 0; i < g.xLabels.size(); ++i) {
        setFontSize(painter, 9);
        painter.setPen(Qt::black);
        painter.drawText(g.xLabelPositions[i], g.xLabels[i]);
        painter.setPen(Qt::gray);
        painter.drawLine(g.xGridBottoms[i], g.xGridTops[i]);
    }
    painter.setPen(Qt::magenta);
    for (qsizetype i = 0; i < g.percentileLabels.size(); ++i) {
        painter.drawText(g.guideLabelPositions[i], g.percentileLabels[i]);
        painter.drawLine(g.guideLineStarts[i], g.guideLineEnds[i]);
    }

    painter.setPen(Qt::blue);
    drawSegments(painter, g.firstX1, g.firstY1, g.firstX2, g.firstY2);
    painter.drawLine(firstLegend);
    painter.setPen(Qt::black);
    painter.drawText(firstCaptionPosition, firstSeriesName);

    painter.setPen(Qt::red);
    drawSegments(painter, g.secondX1, g.secondY1, g.secondX2, g.secondY2);
    painter.drawLine(secondLegend);
    painter.setPen(Qt::black);
    painter.drawText(secondCaptionPosition, secondSeriesName);

    painter.drawLine(xAxis);
    painter.setPen(Qt::gray);
    painter.drawLine(fullLine);
}

void Painter::paintHistogram(QPainter &painter) const
{
    const PainterGeometry &g = chartGeometry;
    painter.setPen(Qt::black);
    painter.drawLine(yAxis);
    painter.drawText(titleX, titleY, title);
    for (qsizetype i = 0; i < g.yLabels.size(); ++i) {
        painter.setPen(Qt::gray);
        painter.drawLine(g.guideLineStarts[i], g.guideLineEnds[i]);
        painter.setPen(Qt::black);
        painter.drawText(g.guideLabelPositions[i], g.yLabels[i]);
    }
    painter.drawText(unitPosition, unit);

    for (qsizetype i = 0; i < g.xLabels.size(); ++i) {
        setFontSize(painter, 7);
        painter.setPen(Qt::black);
        painter.drawText(g.xLabelPositions[i], g.xLabels[i]);
    }

    painter.setBrush(QBrush(Qt::blue, Qt::SolidPattern));
    painter.setPen(Qt::blue);
    for (const QRect &bar : g.bars)
        painter.drawRect(bar);
    painter.drawLine(firstLegend);
    setFontSize(painter, 11);
    painter.setPen(Qt::black);
    painter.drawText(firstCaptionPosition, firstSeriesName);

    painter.drawLine(xAxis);
}
