/*
 * Shows a distribution chart, as cumulative curves or a histogram, with an optional pinned listing
 * beneath it. Setters compute geometry, texts and the pinned drawing in advance and store them;
 * then applyFit adapts the widget's size and update asks for a repaint. One draw method serves the
 * screen, the exported picture and the measuring of the ink, in fixed layout coordinates, and
 * paintEvent alone applies the scale. Since the ink depends on the content, each change of content
 * has to go through applyFit again.
 */
#include "charts/painter.h"

#include "charts/vectorshapes.h"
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

// The axes and the 100 % line are also handed to the vector paths, which leave out what lies on
// them.
constexpr QLine yAxis(L::plotLeft, L::axisTop, L::plotLeft, L::plotBottom);
constexpr QLine xAxis(L::plotLeft, L::plotBottom, L::plotRight, L::plotBottom);
constexpr QLine fullLine(L::plotLeft, L::plotTop, L::plotRight, L::plotTop);

// The pinned listing's drawing beneath a chart of data (none for the empty chart) in mode, its
// legend naming the current listing as described.
ComparisonGeometry pinnedDrawing(const PinnedListing *pinned, const Painter::Data *data, int mode,
                                 const PainterGeometry &geometry, const QString &currentListing)
{
    // The rule tells which columns of the pinned listing hold the two series. Without data, or for
    // a kind without a rule, the drawing stays empty.
    const QuantityRule *rule = data ? findQuantity(data->kind) : nullptr;
    if (!pinned || !rule)
        return {};
    // The pinned shares are taken at the current chart's classes, so both curves have the same
    // steps along the x axis.
    const auto shares = [pinned](int column, const QList<double> &classes) {
        const std::vector<double> at = cumulativeSharesAt(
            pinned->values(column), std::vector<double>(classes.begin(), classes.end()));
        return QList<double>(at.begin(), at.end());
    };
    const Painter::Data &d = *data;
    ComparisonGeometry drawing;
    if (mode == PainterMode::Cumulative) {
        drawing =
            cumulativeComparison(geometry, shares(rule->firstColumn, d.firstClasses),
                                 shares(rule->secondColumn, d.secondClasses), pinned->description);
        nameCurrentListing(drawing, currentListing);
        return drawing;
    }
    if (mode != PainterMode::Histogram)
        return {};
    // Whichever series the histogram shows, its classes and frequencies are in the first lists;
    // only the pinned column depends on the series.
    const int column = d.histogramSeries == 0 ? rule->firstColumn : rule->secondColumn;
    const std::vector<double> frequencies = frequenciesIn(
        pinned->values(column), std::vector<double>(d.firstClasses.begin(), d.firstClasses.end()));
    double current = 0;
    for (const double frequency : d.firstValues)
        current += frequency;
    const std::size_t pinnedValues = pinned->values(column).size();
    // Scales the pinned frequencies to the current total: with 200 current and 50 pinned values
    // the scale is 4, so a pinned frequency of 5 counts as 20. An empty pinned listing gets 0
    // instead of a division by zero.
    const double scale = pinnedValues == 0 ? 0.0 : current / double(pinnedValues);
    drawing = histogramComparison(geometry, QList<double>(frequencies.begin(), frequencies.end()),
                                  scale, d.maxCount, pinned->description);
    // Follows the pinned drawing because the current caption is placed below the pinned one.
    nameCurrentListing(drawing, currentListing);
    return drawing;
}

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

// A curve's segments; on a vector surface as polylines, without the parts that the x axis and
// the 100 % line, drawn after the curves, lie on.
void drawSegments(QPainter &painter, const QList<double> &x1, const QList<double> &y1,
                  const QList<double> &x2, const QList<double> &y2, ChartSurface surface)
{
    if (surface == ChartSurface::Vector) {
        painter.save();
        // A brush left over, such as the background's white, would fill the area that the path
        // encloses.
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(polylinePath(truncatedSegments(x1, y1, x2, y2), {xAxis, fullLine}));
        painter.restore();
        return;
    }
    // The four lists run in parallel, one entry per segment.
    for (qsizetype i = 0; i < x1.size(); ++i)
        painter.drawLine(truncatedCoordinate(x1[i]), truncatedCoordinate(y1[i]),
                         truncatedCoordinate(x2[i]), truncatedCoordinate(y2[i]));
}

// The bars, filled and outlined in the pen's colour; on a vector surface as one outline without
// the x axis, drawn after them.
void drawBars(QPainter &painter, const QList<QRect> &bars, ChartSurface surface)
{
    if (surface == ChartSurface::Vector) {
        // Only the brush is used here, while drawRect below also outlines with the pen; callers
        // set both to the same colour.
        painter.fillPath(barsPath(bars, {xAxis}), painter.brush());
        return;
    }
    for (const QRect &bar : bars)
        painter.drawRect(bar);
}

} // namespace

Painter::Painter(QWidget *parent, Qt::WindowFlags f) : QWidget(parent, f)
{
    ui.setupUi(this);
    // Gives the widget a complete, empty chart, so that it can be painted before setData is
    // called.
    setEmpty(Quantity::Velocity, PainterMode::Cumulative, 1);
}

void Painter::setEmpty(int kind, int chartMode, int histogramSeries)
{
    replaceContent(std::nullopt, kind, chartMode, histogramSeries, emptyChartGeometry());
}

Painter::~Painter() = default;

void Painter::setData(int kind, QList<double> firstClasses, QList<double> firstValues,
                      QList<double> secondClasses, QList<double> secondValues, double percentile,
                      int chartMode, int maxCount, int histogramSeries)
{
    // Computed before the lists are moved into Data below, which leaves them without their
    // contents.
    PainterGeometry geometry = painterGeometry(firstClasses, firstValues, secondClasses,
                                               secondValues, percentile, chartMode, maxCount);
    replaceContent(Data{kind, std::move(firstClasses), std::move(firstValues),
                        std::move(secondClasses), std::move(secondValues), percentile, maxCount,
                        histogramSeries},
                   kind, chartMode, histogramSeries, std::move(geometry));
}

void Painter::replaceContent(std::optional<Data> data, int kind, int chartMode, int histogramSeries,
                             PainterGeometry geometry)
{
    // The texts and the pinned drawing are computed before any member changes, so an exception in
    // these steps leaves the old chart whole.
    const PainterTexts texts = painterTexts({title, firstSeriesName, secondSeriesName, unit}, kind,
                                            chartMode, histogramSeries);
    ComparisonGeometry drawing = pinnedDrawing(pinnedListing.get(), data ? &*data : nullptr,
                                               chartMode, geometry, listingDescription);
    chartData = std::move(data);
    mode = chartMode;
    title = texts.title;
    firstSeriesName = texts.firstSeriesName;
    secondSeriesName = texts.secondSeriesName;
    unit = texts.unit;
    chartGeometry = std::move(geometry);
    comparison = std::move(drawing);
    // New content drops the note on values left out, so setValuesLeftOut has to be called after
    // setData or setEmpty.
    leftOut = {};
    applyFit();
    // Needed besides applyFit, which returns without a repaint when the fit stays the same.
    update();
}

void Painter::setValuesLeftOut(qint64 count)
{
    leftOut = leftOutNote(count);
    applyFit();
    update();
}

void Painter::setComparison(std::shared_ptr<const PinnedListing> pinned)
{
    // The drawing is made while pinned still owns the listing; the next line moves it away.
    ComparisonGeometry drawing = comparisonWith(pinned.get());
    setComparison(std::move(pinned), std::move(drawing));
}

void Painter::setListingDescription(const QString &description)
{
    // Passes the new description directly, since comparisonWith would still use the stored one.
    ComparisonGeometry drawing = pinnedDrawing(
        pinnedListing.get(), chartData ? &*chartData : nullptr, mode, chartGeometry, description);
    listingDescription = description;
    comparison = std::move(drawing);
    applyFit();
    update();
}

// Changes nothing in the chart: the result can be prepared first and handed to the two-argument
// setComparison.
ComparisonGeometry Painter::comparisonWith(const PinnedListing *pinned) const
{
    return pinnedDrawing(pinned, chartData ? &*chartData : nullptr, mode, chartGeometry,
                         listingDescription);
}

// Stores the drawing unchecked, so it must have been made for this listing and the chart's present
// content. replaceContent makes a new one whenever the content changes.
void Painter::setComparison(std::shared_ptr<const PinnedListing> pinned, ComparisonGeometry drawing)
{
    pinnedListing = std::move(pinned);
    comparison = std::move(drawing);
    applyFit();
    update();
}

// The picture's draw function refers to this widget, so it must not be called after the widget is
// gone, and it paints the content of that later moment. Title and resolution are those of now. The
// size is the full layout, whatever scale is shown.
ChartPicture Painter::picture() const
{
    return {title, PainterClass::size, logicalDpiY(),
            [this](QPainter &painter, ChartSurface surface) { draw(painter, surface); }};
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
    // Before a room is known, a full-size chart needs no fitting. If the chart was shrunk earlier,
    // an empty room leads on to chartFit, which returns full size.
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
    // The minimum is lowered first because Qt does not resize a widget below it: with a minimum of
    // 300 and a fitted height of 270, the minimum becomes 270.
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
    // A painter on an image does not start with the widget's font, and another font would change
    // the measured extent.
    painter.setFont(font());
    draw(painter);
    // Ends painting before the pixels are read.
    painter.end();
    // The qualifier reaches the free function that this method's name hides. White matches the
    // fill above, so that only drawn pixels count.
    return ::inkSize(image, qRgb(255, 255, 255));
}

void Painter::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // Scaling the painter lets draw keep its layout coordinates at whatever size the widget has.
    painter.scale(shownFit.scale, shownFit.scale);
    draw(painter);
}

void Painter::draw(QPainter &painter, ChartSurface surface) const
{
    // Another mode paints nothing, not even the background.
    if (mode != PainterMode::Cumulative && mode != PainterMode::Histogram)
        return;
    // Comes first, as the filled rectangle covers whatever lies below it.
    fillBackground(painter, QRect(QPoint(0, 0), PainterClass::size));
    paintComparison(painter, comparison, surface);
    if (mode == PainterMode::Cumulative)
        paintCumulative(painter, surface);
    else
        paintHistogram(painter, surface);
    if (!chartGeometry.note.isEmpty()) {
        setFontSize(painter, L::frameFontSize);
        painter.setPen(Qt::black);
        painter.drawText(chartGeometry.notePosition, chartGeometry.note);
    }
    if (!leftOut.text.isEmpty()) {
        setFontSize(painter, leftOut.fontSize);
        painter.setPen(Qt::black);
        painter.drawText(leftOut.position, leftOut.text);
    }
}

void Painter::paintCumulative(QPainter &painter, ChartSurface surface) const
{
    const PainterGeometry &g = chartGeometry;
    painter.setPen(Qt::black);
    painter.drawLine(yAxis);
    painter.setPen(Qt::gray);
    // Leaves out the top and bottom of the plot, where the 100 % line and the x axis are drawn
    // last.
    for (int y = L::plotTop + L::gridStep; y < L::plotBottom; y += L::gridStep)
        painter.drawLine(L::plotLeft, y, L::plotRight, y);
    painter.setPen(Qt::black);
    painter.drawText(L::titlePosition, title);
    for (const L::PercentLabel &label : L::percentLabels)
        painter.drawText(label.position, QString::fromLatin1(label.text));
    painter.drawText(L::percentUnitPosition, QStringLiteral("[%]"));
    painter.drawText(L::unitPosition, unit);

    for (qsizetype i = 0; i < g.xLabels.size(); ++i) {
        // This size stays in force after the loop, for the percentile labels and the legend
        // captions.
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
    // The legend line follows in the same pen, so that it matches its curve. The second curve
    // comes later and covers the first where they meet.
    drawSegments(painter, g.firstX1, g.firstY1, g.firstX2, g.firstY2, surface);
    painter.drawLine(L::firstLegend);
    painter.setPen(Qt::black);
    painter.drawText(L::firstCaptionPosition, firstSeriesName);

    painter.setPen(Qt::red);
    drawSegments(painter, g.secondX1, g.secondY1, g.secondX2, g.secondY2, surface);
    painter.drawLine(L::secondLegend);
    painter.setPen(Qt::black);
    painter.drawText(L::secondCaptionPosition, secondSeriesName);

    // Drawn after the curves so that the axis stays unbroken where they run along it.
    painter.drawLine(xAxis);
    painter.setPen(Qt::gray);
    painter.drawLine(fullLine);
}

void Painter::paintHistogram(QPainter &painter, ChartSurface surface) const
{
    const PainterGeometry &g = chartGeometry;
    painter.setPen(Qt::black);
    painter.drawLine(yAxis);
    painter.drawText(L::titlePosition, title);
    // The guide lists hold the horizontal lines of the y labels here, and the percentile guides in
    // a cumulative chart.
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

    // Brush and pen share the colour: the brush fills the bars, and the pen outlines them on a
    // pixel surface and draws the legend line.
    painter.setBrush(QBrush(Qt::blue, Qt::SolidPattern));
    painter.setPen(Qt::blue);
    drawBars(painter, g.bars, surface);
    painter.drawLine(L::firstLegend);
    // Returns from the class labels' size to the frame's for the caption.
    setFontSize(painter, L::frameFontSize);
    painter.setPen(Qt::black);
    painter.drawText(L::firstCaptionPosition, firstSeriesName);

    // Drawn last, over the feet of the bars; the vector path leaves that edge out.
    painter.drawLine(xAxis);
}
