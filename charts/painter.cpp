#include "charts/painter.h"

#include "distributions/comparison.h"
#include "records/quantity.h"

#include <QBrush>
#include <QFont>
#include <QImage>
#include <QLine>
#include <QPainter>
#include <QPen>
#include <algorithm>
#include <utility>

namespace {

namespace L = DistributionChartLayout;

constexpr QLine yAxis(L::plotLeft, L::axisTop, L::plotLeft, L::plotBottom);
constexpr QLine xAxis(L::plotLeft, L::plotBottom, L::plotRight, L::plotBottom);
constexpr QLine fullLine(L::plotLeft, L::plotTop, L::plotRight, L::plotTop);

void setFontSize(QPainter &painter, int points)
{
    QFont font = painter.font();
    font.setPointSize(points);
    painter.setFont(font);
}

// White background; its outline keeps the painter's initial black pen.
void fillBackground(QPainter &painter, const QRect &area)
{
    setFontSize(painter, L::frameFontSize);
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
    setEmpty(Quantity::Velocity, PainterMode::Cumulative, 1);
}

void Painter::setEmpty(int kind, int chartMode, int histogramSeries)
{
    chartData.reset();
    replaceContent(kind, chartMode, histogramSeries, emptyChartGeometry());
}

Painter::~Painter() = default;

void Painter::setData(int kind, QList<double> firstClasses, QList<double> firstValues,
                      QList<double> secondClasses, QList<double> secondValues, double percentile,
                      int chartMode, int maxCount, int histogramSeries)
{
    PainterGeometry geometry = painterGeometry(firstClasses, firstValues, secondClasses,
                                               secondValues, percentile, chartMode, maxCount);
    chartData = Data{kind,
                     std::move(firstClasses),
                     std::move(firstValues),
                     std::move(secondClasses),
                     std::move(secondValues),
                     percentile,
                     maxCount,
                     histogramSeries};
    replaceContent(kind, chartMode, histogramSeries, std::move(geometry));
}

void Painter::replaceContent(int kind, int chartMode, int histogramSeries, PainterGeometry geometry)
{
    mode = chartMode;
    const PainterTexts texts =
        painterTexts({title, firstSeriesName, secondSeriesName, unit}, kind, mode, histogramSeries);
    title = texts.title;
    firstSeriesName = texts.firstSeriesName;
    secondSeriesName = texts.secondSeriesName;
    unit = texts.unit;
    chartGeometry = std::move(geometry);
    updateComparison();
    applyFit();
    update();
}

void Painter::setComparison(std::shared_ptr<const PinnedListing> pinned)
{
    pinnedListing = std::move(pinned);
    updateComparison();
    applyFit();
    update();
}

void Painter::updateComparison()
{
    comparison = {};
    const QuantityRule *rule = chartData ? findQuantity(chartData->kind) : nullptr;
    if (!pinnedListing || !rule)
        return;
    const auto shares = [this](int column, const QList<double> &classes) {
        const std::vector<double> at =
            cumulativeSharesAt(pinnedListing->values(column), pinnedListing->rows,
                               std::vector<double>(classes.begin(), classes.end()));
        return QList<double>(at.begin(), at.end());
    };
    const Data &d = *chartData;
    if (mode == PainterMode::Cumulative) {
        comparison = cumulativeComparison(chartGeometry, shares(rule->firstColumn, d.firstClasses),
                                          shares(rule->secondColumn, d.secondClasses),
                                          pinnedListing->description);
    } else if (mode == PainterMode::Histogram) {
        const int column = d.histogramSeries == 0 ? rule->firstColumn : rule->secondColumn;
        const std::vector<double> frequencies =
            frequenciesIn(pinnedListing->values(column),
                          std::vector<double>(d.firstClasses.begin(), d.firstClasses.end()));
        double current = 0;
        for (const double frequency : d.firstValues)
            current += frequency;
        const std::size_t pinnedValues = pinnedListing->values(column).size();
        const double scale = pinnedValues == 0 ? 0.0 : current / double(pinnedValues);
        comparison = histogramComparison(chartGeometry,
                                         QList<double>(frequencies.begin(), frequencies.end()),
                                         scale, d.maxCount, pinnedListing->description);
    }
}

ChartPicture Painter::picture() const
{
    return {title, PainterClass::size, logicalDpiY(), [this](QPainter &painter) { draw(painter); }};
}

void Painter::fitInto(QSize room, QSize scrollBars, int minimumHeight)
{
    fitRoom = room;
    fitScrollBars = scrollBars;
    fitMinimumHeight = minimumHeight;
    applyFit();
}

void Painter::applyFit()
{
    if (fitRoom.isEmpty() && shownFit.scale == 1.0 && shownFit.widgetSize == PainterClass::size)
        return;
    // Where the whole layout fits, its ink needs no measuring (a full-size drawing).
    const bool layoutFits = fitRoom.expandedTo(PainterClass::size) == fitRoom;
    const ChartFit fit = layoutFits
                             ? ChartFit{1.0, PainterClass::size}
                             : chartFit(PainterClass::size, inkSize(), fitRoom, fitScrollBars);
    if (fit == shownFit)
        return;
    shownFit = fit;
    setMinimumHeight(std::min(fitMinimumHeight, fit.widgetSize.height()));
    resize(fit.widgetSize);
    update();
}

QSize Painter::inkSize() const
{
    // In the widget's resolution, so that its fonts take the pixels they take on screen.
    QImage image(PainterClass::size, QImage::Format_RGB32);
    image.setDotsPerMeterX(qRound(logicalDpiX() / 0.0254));
    image.setDotsPerMeterY(qRound(logicalDpiY() / 0.0254));
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(font());
    draw(painter);
    painter.end();
    return ::inkSize(image, qRgb(255, 255, 255));
}

void Painter::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.scale(shownFit.scale, shownFit.scale);
    draw(painter);
}

void Painter::draw(QPainter &painter) const
{
    if (mode != PainterMode::Cumulative && mode != PainterMode::Histogram)
        return;
    fillBackground(painter, QRect(QPoint(0, 0), PainterClass::size));
    paintComparison(painter, comparison);
    if (mode == PainterMode::Cumulative)
        paintCumulative(painter);
    else
        paintHistogram(painter);
    if (!chartGeometry.note.isEmpty()) {
        setFontSize(painter, L::frameFontSize);
        painter.setPen(Qt::black);
        painter.drawText(chartGeometry.notePosition, chartGeometry.note);
    }
}

void Painter::paintCumulative(QPainter &painter) const
{
    const PainterGeometry &g = chartGeometry;
    painter.setPen(Qt::black);
    painter.drawLine(yAxis);
    painter.setPen(Qt::gray);
    for (int y = L::plotTop + L::gridStep; y < L::plotBottom; y += L::gridStep)
        painter.drawLine(L::plotLeft, y, L::plotRight, y);
    painter.setPen(Qt::black);
    painter.drawText(L::titlePosition, title);
    for (const L::PercentLabel &label : L::percentLabels)
        painter.drawText(label.position, QString::fromLatin1(label.text));
    painter.drawText(L::percentUnitPosition, QStringLiteral("[%]"));
    painter.drawText(L::unitPosition, unit);

    for (qsizetype i = 0; i < g.xLabels.size(); ++i) {
        setFontSize(painter, L::markFontSize);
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
    painter.drawLine(L::firstLegend);
    painter.setPen(Qt::black);
    painter.drawText(L::firstCaptionPosition, firstSeriesName);

    painter.setPen(Qt::red);
    drawSegments(painter, g.secondX1, g.secondY1, g.secondX2, g.secondY2);
    painter.drawLine(L::secondLegend);
    painter.setPen(Qt::black);
    painter.drawText(L::secondCaptionPosition, secondSeriesName);

    painter.drawLine(xAxis);
    painter.setPen(Qt::gray);
    painter.drawLine(fullLine);
}

void Painter::paintHistogram(QPainter &painter) const
{
    const PainterGeometry &g = chartGeometry;
    painter.setPen(Qt::black);
    painter.drawLine(yAxis);
    painter.drawText(L::titlePosition, title);
    for (qsizetype i = 0; i < g.yLabels.size(); ++i) {
        painter.setPen(Qt::gray);
        painter.drawLine(g.guideLineStarts[i], g.guideLineEnds[i]);
        painter.setPen(Qt::black);
        painter.drawText(g.guideLabelPositions[i], g.yLabels[i]);
    }
    painter.drawText(L::unitPosition, unit);

    for (qsizetype i = 0; i < g.xLabels.size(); ++i) {
        setFontSize(painter, L::classFontSize);
        painter.setPen(Qt::black);
        painter.drawText(g.xLabelPositions[i], g.xLabels[i]);
    }

    painter.setBrush(QBrush(Qt::blue, Qt::SolidPattern));
    painter.setPen(Qt::blue);
    for (const QRect &bar : g.bars)
        painter.drawRect(bar);
    painter.drawLine(L::firstLegend);
    setFontSize(painter, L::frameFontSize);
    painter.setPen(Qt::black);
    painter.drawText(L::firstCaptionPosition, firstSeriesName);

    painter.drawLine(xAxis);
}
