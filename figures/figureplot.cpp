/*
 * Draws a FigureModel with QCustomPlot on a grid of fixed units and encodes the result as PDF,
 * SVG, PNG or TIFF. The constructor of FigurePlot does the building and laying out, and draw then
 * paints the finished plot, so that vector files and images share one geometry; images scale the
 * units to pixels. Within the constructor the order matters: margins settle the axis lengths,
 * these settle the ticks and ranges, and marks and legend are placed by pixel positions that
 * depend on both. The encoders answer a failure with an empty byte array.
 */
#include "figures/figureplot.h"

#include "charts/drawntext.h"
#include "charts/pdftounicode.h"
#include "charts/picturemetadata.h"
#include "figures/figurefont.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <qcustomplot.h>
#ifdef KORVANE_HAS_SVG
#include <QSvgGenerator>
#endif
#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace {

// There are 72 points to an inch. Line widths are multiplied by this factor unrounded, while
// distances go through units.
constexpr double unitsPerPoint = figureUnitsPerInch / 72.0;

// Rounds to the nearest whole unit, as Qt's margins, paddings and tick lengths are integers. With
// 720 units to the inch, 2.5 points would be 25.
int units(double points)
{
    return qRound(points * unitsPerPoint);
}

// Colours that colour-blind readers tell apart, black last.
constexpr std::array<QRgb, 8> groupColours{0x0072B2, 0xD55E00, 0x009E73, 0xCC79A7,
                                           0xE69F00, 0x56B4E9, 0xF0E442, 0x000000};
// Together with the colours these give 8 x 5 = 40 distinct group styles in colour and, with two
// greys, 10 in greyscale; later groups start over.
constexpr std::array<Qt::PenStyle, 5> groupDashes{Qt::SolidLine, Qt::DashLine, Qt::DotLine,
                                                  Qt::DashDotLine, Qt::DashDotDotLine};

// A group of 0 or more takes precedence over series and pinned. In greyscale the pinned listing
// has the same shade as the current one, so its dashes from linePen have to tell them apart.
QColor seriesColour(FigureLineStyle style, bool greyscale)
{
    if (style.group >= 0) {
        const auto group = std::size_t(style.group);
        if (greyscale)
            return group % 2 ? QColor(110, 110, 110) : QColor(0, 0, 0);
        // The remainder keeps the index inside the table: group 9 takes the second colour. fromRgb
        // ignores alpha, so the entries need none to come out opaque.
        return QColor::fromRgb(groupColours[group % groupColours.size()]);
    }
    if (greyscale)
        return style.series == 0 ? QColor(0, 0, 0) : QColor(110, 110, 110);
    const QColor colour = style.series == 0 ? QColor(0, 90, 181) : QColor(213, 62, 0);
    return style.pinned ? colour.lighter(140) : colour;
}

// Line styles that stay apart in grey: the pinned listing dashed or dotted, and in greyscale the
// second series dash-dotted.
QPen linePen(FigureLineStyle style, bool greyscale)
{
    QPen pen(seriesColour(style, greyscale), 1.0 * unitsPerPoint);
    // Flat caps end a line exactly at its last vertex, where square ones would add half the pen's
    // width; mitred joins keep the corners of steps sharp.
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    if (style.group >= 0) {
        // In grey the dashes alone tell the groups apart; in colour they repeat with the colours.
        const auto group = std::size_t(style.group);
        // Integer division moves to the next dashes once the shades or colours are used up: group
        // 3 in grey gets 3 / 2 = 1, dashed, and group 9 in colour gets 9 / 8 = 1, also dashed.
        pen.setStyle(groupDashes[(greyscale ? group / 2 : group / groupColours.size()) %
                                 groupDashes.size()]);
    } else if (style.pinned)
        pen.setStyle(style.series == 0 ? Qt::DashLine : Qt::DotLine);
    else if (greyscale && style.series == 1)
        pen.setStyle(Qt::DashDotLine);
    return pen;
}

// The common look of both plot axes and of the colour scale's axis. Ticks point outwards, clear of
// the data. Ranges, tickers and decimals are left to the callers.
void styleAxis(QCPAxis *axis, const QFont &font, const QString &title, bool grid)
{
    const QPen line(Qt::black, 0.6 * unitsPerPoint, Qt::SolidLine, Qt::FlatCap);
    axis->setBasePen(line);
    axis->setTickPen(line);
    axis->setSubTicks(false);
    axis->setTickLengthIn(0);
    axis->setTickLengthOut(units(3));
    axis->setTickLabelPadding(units(2));
    axis->setLabelPadding(units(3));
    axis->setPadding(units(1));
    axis->setOffset(0);
    axis->setTickLabelFont(font);
    axis->setLabelFont(font);
    axis->setLabel(title);
    // Fixed notation makes the number precision set later count decimals instead of significant
    // digits.
    axis->setNumberFormat(QStringLiteral("f"));
    axis->grid()->setVisible(grid);
    axis->grid()->setPen(QPen(QColor(200, 200, 200), 0.3 * unitsPerPoint));
    // Without a pen for the zero line, the grid line at zero is drawn like the others.
    axis->grid()->setZeroLinePen(Qt::NoPen);
    axis->grid()->setSubGridVisible(false);
}

// Round ticks on a value axis from lower to upper whose labels keep apart along it; the range is
// rounded out to them, a little wider where the curves would lie on the axis lines.
void setValueTicks(QCPAxis *axis, double lower, double upper, bool padded, bool counts)
{
    // The label font must be set and the layout run before this, because the labels are measured
    // against the axis rectangle's present length. Labels side by side are kept a full line height
    // apart, stacked ones half of that.
    const QFontMetricsF metrics(axis->tickLabelFont());
    const bool horizontal = axis->orientation() == Qt::Horizontal;
    const double length = horizontal ? axis->axisRect()->width() : axis->axisRect()->height();
    int decimals = 0;
    const double step = roundTickStep(
        lower, upper, length, metrics.height() * (horizontal ? 1.0 : 0.5),
        [&](const QString &label) {
            return horizontal ? metrics.horizontalAdvance(label) : metrics.height();
        },
        decimals, counts ? 1.0 : 0.0);
    const auto [low, high] = roundedRange(lower, upper, step);
    auto ticker = QSharedPointer<QCPAxisTickerFixed>::create();
    ticker->setTickStep(step);
    // Keeps the step exactly as chosen; the other strategies let the ticker change it to suit its
    // own tick count, and labels could then need more decimals than were set.
    ticker->setScaleStrategy(QCPAxisTickerFixed::ssNone);
    axis->setTicker(ticker);
    axis->setNumberPrecision(decimals);
    // A padded axis gains 3 percent of its range at both ends, so 0 to 100 becomes -3 to 103; the
    // ticks still fall on multiples of the step.
    const double pad = padded ? 0.03 * (high - low) : 0.0;
    axis->setRange(low - pad, high + pad);
}

// Draws a step function whose values hold to the right of their vertices, which is what lsStepLeft
// does. low and high are the ends of the final x range, so the axes must have their ticks by now.
void addSteps(QCustomPlot &plot, const FigureSteps &steps, bool greyscale, double low, double high)
{
    QCPGraph *graph = plot.addGraph();
    graph->setName(steps.legend);
    graph->setLineStyle(QCPGraph::lsStepLeft);
    graph->setPen(linePen(steps.style, greyscale));
    // Adaptive sampling would merge vertices that lie close together; without it the exact curve
    // reaches the file.
    graph->setAdaptiveSampling(false);
    QVector<double> x(steps.x.begin(), steps.x.end());
    QVector<double> y(steps.y.begin(), steps.y.end());
    // An empirical curve runs from the axis's start at 0 to its end at 100.
    if (!x.isEmpty() && steps.y.front() == 0 && steps.y.back() == 100) {
        // min and max can move the outer vertices outwards but not inwards. With an axis from 0 to
        // 10 and data from 1 to 8, the curve gets a flat run on either side.
        x.front() = std::min(x.front(), low);
        x.back() = std::max(x.back(), high);
    }
    // The last argument says that the keys already ascend, so QCustomPlot does not sort them; the
    // model has to deliver them that way.
    graph->setData(x, y, true);
}

// The first axis given to QCPBars is the one the bars stand on. Horizontal bars therefore swap the
// two, while centres and heights are passed alike in both cases.
void addBars(QCustomPlot &plot, const FigureBars &bars, bool greyscale, bool horizontal)
{
    QCPAxisRect *rect = plot.axisRect();
    auto *plottable = horizontal
                          ? new QCPBars(rect->axis(QCPAxis::atLeft), rect->axis(QCPAxis::atBottom))
                          : new QCPBars(rect->axis(QCPAxis::atBottom), rect->axis(QCPAxis::atLeft));
    plottable->setName(bars.legend);
    // The width is in axis units, so histogram bars as wide as their class touch, whatever the
    // size of the plot.
    plottable->setWidthType(QCPBars::wtPlotCoords);
    plottable->setWidth(bars.width);
    plottable->setPen(QPen(greyscale ? Qt::black : QColor(0, 60, 130), 0.5 * unitsPerPoint));
    plottable->setBrush(greyscale ? QColor(190, 190, 190) : QColor(110, 160, 220));
    plottable->setData(QVector<double>(bars.centres.begin(), bars.centres.end()),
                       QVector<double>(bars.heights.begin(), bars.heights.end()), true);
    // New plottables enter the legend by themselves; without a text this one would leave an empty
    // row.
    if (bars.legend.isEmpty())
        plottable->removeFromLegend();
}

// Adds one box with its whiskers and outliers at its place on the x axis. The plot owns the new
// object. There is no legend entry, as the axis tick carries the label.
void addBox(QCustomPlot &plot, const FigureBox &box, bool greyscale)
{
    auto *plottable = new QCPStatisticalBox(plot.xAxis, plot.yAxis);
    plottable->setName(box.label);
    QPen pen = linePen(box.style, greyscale);
    // Takes the colour and width of the series but not its dashes, which would break up the short
    // edges of the box.
    pen.setStyle(Qt::SolidLine);
    plottable->setPen(pen);
    plottable->setWhiskerPen(pen);
    plottable->setWhiskerBarPen(pen);
    plottable->setMedianPen(QPen(pen.color(), 2.0 * unitsPerPoint, Qt::SolidLine, Qt::FlatCap));
    plottable->setBrush(Qt::NoBrush);
    // Boxes stand one unit apart, so a width of 0.5 leaves half a unit free between neighbours.
    plottable->setWidth(0.5);
    plottable->setWhiskerWidth(0.25);
    plottable->setOutlierStyle(QCPScatterStyle(QCPScatterStyle::ssCircle,
                                               QPen(pen.color(), 0.6 * unitsPerPoint), Qt::NoBrush,
                                               units(2.5)));
    plottable->addData(box.position, box.lowerWhisker, box.firstQuartile, box.median,
                       box.thirdQuartile, box.upperWhisker,
                       QVector<double>(box.outliers.begin(), box.outliers.end()));
    plottable->removeFromLegend();
}

// A percentile is a graph of a single point with a text item beside it. The side for the text is
// chosen in pixels, so the ranges and the layout must be final before this is called.
void addMark(QCustomPlot &plot, const FigureMark &mark, const QFont &font, bool greyscale)
{
    QCPGraph *point = plot.addGraph();
    point->setLineStyle(QCPGraph::lsNone);
    // The white filling hides the curve inside the circle.
    point->setScatterStyle(QCPScatterStyle(
        QCPScatterStyle::ssCircle, QPen(seriesColour(mark.style, greyscale), 0.8 * unitsPerPoint),
        Qt::white, units(3.5)));
    point->setData({mark.x}, {mark.y});
    point->removeFromLegend();
    auto *label = new QCPItemText(&plot);
    label->setFont(font);
    label->setText(mark.label);
    label->setColor(seriesColour(mark.style, greyscale));
    label->position->setCoords(mark.x, mark.y);
    // Right of and below its point, where a rising curve leaves room; above and left of it (the
    // other side a rising curve leaves free) where it would run past the plot's right edge.
    const double width = QFontMetricsF(font).horizontalAdvance(mark.label) + units(4);
    const bool left = plot.xAxis->coordToPixel(mark.x) + width > plot.axisRect()->right();
    // The alignment names the corner of the label that sits on the point: its bottom right corner
    // puts the text above and to the left, its top left corner below and to the right. The padding
    // opens the gap on that same side.
    label->setPositionAlignment(left ? Qt::AlignRight | Qt::AlignBottom
                                     : Qt::AlignLeft | Qt::AlignTop);
    label->setPadding(left ? QMargins(0, 0, units(3), units(1))
                           : QMargins(units(3), units(1), 0, 0));
    // The text may reach beyond the plot area without being cut off.
    label->setClipToAxisRect(false);
}

// qGray weighs red, green and blue by their brightness, so lighter colours stay lighter in grey.
QColor printedColour(const QColor &colour, bool greyscale)
{
    const int grey = qGray(colour.rgb());
    return greyscale ? QColor(grey, grey, grey) : colour;
}

void addPoints(QCustomPlot &plot, const FigurePoints &points, bool greyscale)
{
    QCPGraph *graph = plot.addGraph();
    graph->setName(points.legend);
    graph->setLineStyle(QCPGraph::lsNone);
    const QColor colour = printedColour(points.colour, greyscale);
    graph->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssDisc, colour, colour, units(2)));
    // With adaptive sampling, discs in crowded places could be left out.
    graph->setAdaptiveSampling(false);
    // Unlike for the lines, the data are not announced as sorted, so the points may come in any
    // order of x.
    graph->setData(QVector<double>(points.x.begin(), points.x.end()),
                   QVector<double>(points.y.begin(), points.y.end()));
}

// Adds the band, if there is one, before the line, so that the line lies on top. The x values must
// ascend.
void addLine(QCustomPlot &plot, const FigureLine &line, bool greyscale)
{
    const QVector<double> x(line.x.begin(), line.x.end());
    // The band needs both limits at every vertex; otherwise the line is drawn alone.
    if (!line.lower.empty() && line.lower.size() == line.x.size() &&
        line.upper.size() == line.x.size()) {
        QCPGraph *low = plot.addGraph();
        low->setPen(Qt::NoPen);
        low->setData(x, QVector<double>(line.lower.begin(), line.lower.end()), true);
        low->removeFromLegend();
        QCPGraph *high = plot.addGraph();
        high->setPen(Qt::NoPen);
        // Translucent black darkens the points beneath the band without hiding them.
        high->setBrush(QColor(0, 0, 0, greyscale ? 50 : 40));
        // The fill runs from the upper limit down to this graph, which therefore has to exist
        // first. Both have no pen, so just the shading shows, and the upper one stands for the
        // band in the legend.
        high->setChannelFillGraph(low);
        high->setData(x, QVector<double>(line.upper.begin(), line.upper.end()), true);
        high->setName(line.bandLegend);
    }
    QCPGraph *graph = plot.addGraph();
    graph->setName(line.legend);
    QPen pen = linePen(line.style, greyscale);
    // In colour an unpinned line is black whatever its series, but keeps its dashes; a pinned one
    // keeps its lighter colour.
    if (!line.style.pinned && !greyscale)
        pen.setColor(Qt::black);
    graph->setPen(pen);
    graph->setData(x, QVector<double>(line.y.begin(), line.y.end()), true);
}

// The densities as shaded cells over the range of their counts, with a colour scale right of
// the plot.
void addDensities(QCustomPlot &plot, const FigureModel &model, const QFont &font, bool greyscale)
{
    // Starting at 2 keeps the logarithmic range from 1 to largest from shrinking to a single value
    // when no cell holds more than one point. All maps share this range, so equal counts lie
    // equally far along their gradients.
    int largest = 2;
    for (const FigureDensity &density : model.densities)
        for (int count : density.counts)
            largest = std::max(largest, count);
    const QCPRange counts(1, largest);
    QCPColorMap *shownOnScale = nullptr;
    for (const FigureDensity &density : model.densities) {
        // Skips a density without cells or whose counts do not fill its grid, since the loop below
        // would read past their end. The product is formed in size_t so that it does not overflow
        // int.
        if (density.columns <= 0 || density.rows <= 0 ||
            density.counts.size() != std::size_t(density.columns) * std::size_t(density.rows))
            continue;
        auto *map = new QCPColorMap(plot.xAxis, plot.yAxis);
        map->setName(density.legend);
        // setRange takes the centres of the first and last cells, not their outer edges. Five
        // columns from 0 to 10 are 2 wide, with centres from 1 to 9.
        const double width = (density.xUpper - density.xLower) / density.columns;
        const double height = (density.yUpper - density.yLower) / density.rows;
        map->data()->setSize(density.columns, density.rows);
        map->data()->setRange(QCPRange(density.xLower + width / 2, density.xUpper - width / 2),
                              QCPRange(density.yLower + height / 2, density.yUpper - height / 2));
        for (int row = 0; row < density.rows; ++row)
            for (int column = 0; column < density.columns; ++column) {
                // The counts run row by row from the bottom: with five columns, column 2 of row 1
                // is at 1 x 5 + 2 = 7.
                const int count = density.counts[std::size_t(row) * std::size_t(density.columns) +
                                                 std::size_t(column)];
                // Zero has no place on a logarithmic scale. An empty cell becomes NaN, which the
                // gradient below leaves transparent, so that another listing's cells show through.
                map->data()->setCell(column, row, count > 0 ? double(count) : qQNaN());
            }
        QCPColorGradient gradient;
        const QColor pale = density.pinned ? QColor(232, 232, 255) : QColor(198, 219, 239);
        const QColor full = density.pinned ? QColor(140, 140, 255) : QColor(8, 48, 107);
        gradient.setColorStopAt(0.0, printedColour(pale, greyscale));
        gradient.setColorStopAt(1.0, printedColour(full, greyscale));
        gradient.setNanHandling(QCPColorGradient::nhTransparent);
        map->setGradient(gradient);
        map->setInterpolate(false);
        map->setTightBoundary(true);
        map->setDataScaleType(QCPAxis::stLogarithmic);
        map->setDataRange(counts);
        // The scale shows the gradient of an unpinned density whenever there is one, in whichever
        // order the listings come; a pinned one serves until then.
        if (!density.pinned || !shownOnScale)
            shownOnScale = map;
    }
    if (!shownOnScale)
        return;
    auto *scale = new QCPColorScale(&plot);
    // Adding the scale to the layout takes width from the plot, so it has to happen before the
    // axis is measured for its ticks.
    plot.plotLayout()->addElement(0, 1, scale);
    scale->setType(QCPAxis::atRight);
    scale->setDataScaleType(QCPAxis::stLogarithmic);
    scale->axis()->setTicker(QSharedPointer<QCPAxisTickerLog>::create());
    scale->setGradient(shownOnScale->gradient());
    scale->setDataRange(counts);
    scale->setBarWidth(units(6));
    styleAxis(scale->axis(), font, model.densityTitle, false);
    scale->axis()->setNumberPrecision(0);
    auto *margins = new QCPMarginGroup(&plot);
    // The shared margin group keeps the scale's top and bottom level with those of the plot.
    plot.axisRect()->setMarginGroup(QCP::msBottom | QCP::msTop, margins);
    scale->setMarginGroup(QCP::msBottom | QCP::msTop, margins);
}

// The corner of the plot where a box of that size covers the fewest points of the curves and
// bars (their vertices and the middles of their segments) and no label, the bottom right one of
// equals.
Qt::Alignment emptiestCorner(QCustomPlot &plot, QSize size)
{
    // Positions are compared in pixels, so the ranges and the layout have to be up to date. The
    // order of corners is also the order of preference, because the first of equal counts wins at
    // the end.
    const QRect plotRect = plot.axisRect()->rect();
    const std::array<Qt::Alignment, 4> corners{
        Qt::AlignBottom | Qt::AlignRight, Qt::AlignTop | Qt::AlignLeft,
        Qt::AlignTop | Qt::AlignRight, Qt::AlignBottom | Qt::AlignLeft};
    std::array<qint64, 4> covered{};
    std::array<QRectF, 4> boxes;
    for (std::size_t c = 0; c < corners.size(); ++c) {
        const QPointF origin(
            corners[c] & Qt::AlignLeft ? plotRect.left() : plotRect.right() - size.width(),
            corners[c] & Qt::AlignTop ? plotRect.top() : plotRect.bottom() - size.height());
        boxes[c] = QRectF(origin, QSizeF(size));
    }
    // Turns a point of the data into pixels, with key and value swapped for horizontal bars, and
    // adds one to each corner box that contains it.
    const auto count = [&](double key, double value, QCPAxis *keyAxis, QCPAxis *valueAxis) {
        const QPointF at =
            keyAxis->orientation() == Qt::Horizontal
                ? QPointF(keyAxis->coordToPixel(key), valueAxis->coordToPixel(value))
                : QPointF(valueAxis->coordToPixel(value), keyAxis->coordToPixel(key));
        for (std::size_t c = 0; c < boxes.size(); ++c)
            covered[c] += boxes[c].contains(at) ? 1 : 0;
    };
    for (int i = 0; i < plot.graphCount(); ++i) {
        const QCPGraph *graph = plot.graph(i);
        const auto begin = graph->data()->constBegin();
        for (auto it = begin; it != graph->data()->constEnd(); ++it) {
            count(it->key, it->value, graph->keyAxis(), graph->valueAxis());
            if (it == begin)
                continue;
            const auto previous = it - 1;
            // These two points follow a step: from (0, 20) to (2, 60) they are (1, 20) on the flat
            // part and (2, 40) on the rise. Long segments are thus noticed even if both their ends
            // lie outside a box.
            count((previous->key + it->key) / 2, previous->value, graph->keyAxis(),
                  graph->valueAxis());
            count(it->key, (previous->value + it->value) / 2, graph->keyAxis(), graph->valueAxis());
        }
    }
    for (int i = 0; i < plot.plottableCount(); ++i)
        if (auto *bars = qobject_cast<QCPBars *>(plot.plottable(i)))
            for (auto it = bars->data()->constBegin(); it != bars->data()->constEnd(); ++it)
                for (double share : {0.25, 0.5, 0.75, 1.0})
                    count(it->key, it->value * share, bars->keyAxis(), bars->valueAxis());
    // A label under the legend would be lost: the legend keeps off every one.
    for (int i = 0; i < plot.itemCount(); ++i)
        if (auto *text = qobject_cast<QCPItemText *>(plot.item(i))) {
            const QRectF label(text->topLeft->pixelPosition(), text->bottomRight->pixelPosition());
            // One overlapped label outweighs up to a million curve points. If labels touch all
            // four corners, the one with the fewest is favoured.
            for (std::size_t c = 0; c < boxes.size(); ++c)
                covered[c] += boxes[c].intersects(label.normalized()) ? 1000000 : 0;
        }
    const auto least = std::min_element(covered.begin(), covered.end());
    return corners[std::size_t(least - covered.begin())];
}

// Runs QCustomPlot's layout phases in their required order without painting. Until then axis
// lengths and coordToPixel still reflect the previous labels, ranges and margins.
void layOut(QCustomPlot &plot)
{
    plot.plotLayout()->update(QCPLayoutElement::upPreparation);
    plot.plotLayout()->update(QCPLayoutElement::upMargins);
    plot.plotLayout()->update(QCPLayoutElement::upLayout);
}

// The page has no margins, so the figure takes all of it: 8 by 6 cm asks for 80 by 60 mm. Portrait
// keeps width and height as given, where landscape would swap them.
QPageLayout pageOf(const FigureSettings &settings)
{
    const QSizeF millimetres = settings.sizeCm * 10.0;
    return QPageLayout(QPageSize(millimetres, QPageSize::Millimeter), QPageLayout::Portrait,
                       QMarginsF(), QPageLayout::Millimeter);
}

QByteArray pdfBytes(const FigurePlot &plot, const FigureModel &model,
                    const FigureSettings &settings, const PictureSource &source)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly))
        return {};
    {
        // The inner block ends the painter and destroys the writer before the bytes are read, so
        // that the document is complete when it is processed further.
        QPdfWriter writer(&buffer);
        writer.setTitle(model.title);
        writer.setCreator(QStringLiteral("Meridel"));
        // One unit of the painter is then one unit of the figure, and draw needs no scaling.
        writer.setResolution(figureUnitsPerInch);
        writer.setPageLayout(pageOf(settings));
        QCPPainter painter;
        if (!painter.begin(&writer))
            return {};
        painter.setMode(QCPPainter::pmVectorized);
        plot.draw(painter);
        if (!painter.end())
            return {};
    }
    // Name the characters drawn where a CJK font shares a glyph between two (see chartimage).
    QList<DrawnText> texts;
    const QFont font = plot.plot().xAxis->labelFont();
    // The texts are paired with the axis label font, the same one that the constructor gives to
    // ticks, legend and marks.
    for (const QString &text : model.texts())
        texts.append({text, font});
    const DrawnCharacters drawn(texts);
    return withPdfSource(
        withCorrectedToUnicode(bytes, [&drawn](QChar named) { return drawn.drawnFor(named); }),
        model.title, source);
}

#ifdef KORVANE_HAS_SVG
QByteArray svgBytes(const FigurePlot &plot, const FigureModel &model, const PictureSource &source)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly))
        return {};
    QSvgGenerator generator;
    // Device, size, view box and resolution must be set before the painter begins, as the
    // generator writes them in the head of the document. The view box equals the size, so
    // coordinates in the file are figure units.
    generator.setOutputDevice(&buffer);
    generator.setSize(plot.size());
    generator.setViewBox(QRect(QPoint(0, 0), plot.size()));
    generator.setResolution(figureUnitsPerInch);
    setSvgSource(generator, model.title, source);
    QCPPainter painter;
    if (!painter.begin(&generator))
        return {};
    painter.setMode(QCPPainter::pmVectorized);
    plot.draw(painter);
    // Ending the painter writes the rest of the document into the buffer; before that the bytes
    // are incomplete.
    if (!painter.end())
        return {};
    return bytes;
}
#endif

// The format name picks Qt's image writer, while the resolution comes from the settings. The
// source is attached before saving so that it is encoded with the image.
QByteArray imageBytes(const FigureModel &model, const FigureSettings &settings, const char *format,
                      const PictureSource &source)
{
    QImage image = figureImage(model, settings, figureFormatDpi(settings.format));
    setImageSource(image, model.title, source);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // An image that could not be created, a buffer that does not open and a failed encoding all
    // end in an empty result instead of a partial file.
    if (image.isNull() || !buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, format))
        return {};
    return bytes;
}

} // namespace

QSize figureUnits(const FigureSettings &settings)
{
    // Centimetres become inches and then units, rounded to whole ones: a side of 2.54 cm is
    // exactly figureUnitsPerInch long.
    return (settings.sizeCm / 2.54 * figureUnitsPerInch).toSize();
}

FigurePlot::FigurePlot(const FigureModel &model, const FigureSettings &settings)
    : customPlot(std::make_unique<QCustomPlot>()), units(figureUnits(settings))
{
    QCustomPlot &plot = *customPlot;
    // The member units hides the function of the same name here, hence the :: before each
    // conversion from points.
    const QFont font = figureFont(settings.language, ::units(settings.fontPoints));
    const bool horizontal = !model.categories.isEmpty();
    const bool boxes = !model.boxes.empty();
    plot.setViewport(QRect(QPoint(0, 0), units));
    plot.plotLayout()->setMargins(QMargins(::units(2), ::units(2), ::units(4), ::units(2)));
    QCPAxisRect *rect = plot.axisRect();
    rect->setMinimumMargins(QMargins(::units(2), ::units(4), ::units(4), ::units(2)));
    // Grid lines cross a value axis, not one of names: box plots have them on y, horizontal bars
    // on x.
    styleAxis(plot.xAxis, font, model.xTitle, settings.grid && !horizontal && !boxes);
    styleAxis(plot.yAxis, font, model.yTitle, settings.grid && !horizontal);
    if (horizontal)
        plot.xAxis->grid()->setVisible(settings.grid);

    for (const FigureBars &bars : model.bars)
        addBars(plot, bars, settings.greyscale, horizontal);
    if (horizontal) {
        auto ticker = QSharedPointer<QCPAxisTickerText>::create();
        // Category i sits at i, the centre of its bar; the reversed range below puts the first one
        // at the top.
        for (qsizetype i = 0; i < model.categories.size(); ++i)
            ticker->addTick(double(i), model.categories[i]);
        plot.yAxis->setTicker(ticker);
        plot.yAxis->setTickLength(0, 0);
        plot.yAxis->setRange(model.yLower, model.yUpper);
        plot.yAxis->setRangeReversed(true);
        for (const FigureBars &bars : model.bars)
            for (std::size_t i = 0; i < bars.heights.size(); ++i) {
                // Each count starts just right of its bar's end. centres and heights are read by
                // the same index, so centres must not be the shorter.
                auto *label = new QCPItemText(&plot);
                label->setFont(font);
                label->setText(QString::number(bars.heights[i]));
                label->position->setCoords(bars.heights[i], bars.centres[i]);
                label->setPositionAlignment(Qt::AlignLeft | Qt::AlignVCenter);
                label->setPadding(QMargins(::units(2), 0, 0, 0));
            }
    }

    if (boxes) {
        auto ticker = QSharedPointer<QCPAxisTickerText>::create();
        for (const FigureBox &box : model.boxes) {
            ticker->addTick(box.position, box.label);
            addBox(plot, box, settings.greyscale);
        }
        plot.xAxis->setTicker(ticker);
    }
    addDensities(plot, model, font, settings.greyscale);

    // The ticks need the axes' lengths, which the labels' margins set: lay out with the data's
    // range, choose the ticks, and lay out again.
    plot.xAxis->setRange(model.xLower, model.xUpper);
    // Boxes stand at 1, 2 and so on, so three of them get a range from 0.4 to 3.6. This range
    // stays, as setValueTicks is not called for their x axis.
    if (boxes)
        plot.xAxis->setRange(0.4, double(model.boxes.size()) + 0.6);
    if (!horizontal)
        plot.yAxis->setRange(model.yLower, model.yUpper);
    layOut(plot);
    // Room right of the longest bar for its count.
    const double xUpper =
        horizontal ? model.xUpper +
                         (model.xUpper - model.xLower) *
                             (QFontMetricsF(font).horizontalAdvance(QString::number(model.xUpper)) +
                              ::units(4)) /
                             std::max(1, rect->width())
                   : model.xUpper;
    if (!boxes)
        setValueTicks(plot.xAxis, model.xLower, xUpper, false, horizontal && model.countAxis);
    if (!horizontal)
        setValueTicks(plot.yAxis, model.yLower, model.yUpper, model.percentAxis, model.countAxis);
    layOut(plot);
    // The new tick labels may have changed the margins and with them the axis lengths, so the
    // ticks are chosen again for the lengths now in force.
    if (!boxes)
        setValueTicks(plot.xAxis, model.xLower, xUpper, false, horizontal && model.countAxis);
    if (!horizontal)
        setValueTicks(plot.yAxis, model.yLower, model.yUpper, model.percentAxis, model.countAxis);

    // Later additions are drawn over earlier ones: points, then lines, then step curves, then the
    // marks on them.
    for (const FigurePoints &points : model.points)
        addPoints(plot, points, settings.greyscale);
    for (const FigureLine &line : model.lines)
        addLine(plot, line, settings.greyscale);
    // Read after the last choice of ticks, so that the empirical curves reach the rounded ends of
    // the axis and not just those of the data.
    const QCPRange x = plot.xAxis->range();
    for (const FigureSteps &steps : model.steps)
        addSteps(plot, steps, settings.greyscale, x.lower, x.upper);
    for (const FigureMark &mark : model.marks)
        addMark(plot, mark, font, settings.greyscale);

    // Categories and boxes are named along their axis and go without a legend.
    plot.legend->setVisible(!horizontal && !boxes &&
                            (!model.steps.empty() || !model.bars.empty() || !model.points.empty() ||
                             !model.densities.empty()));
    plot.legend->setFont(font);
    plot.legend->setBorderPen(Qt::NoPen);
    plot.legend->setBrush(QColor(255, 255, 255, 230));
    plot.legend->setIconSize(::units(16), ::units(6));
    plot.legend->setIconTextPadding(::units(3));
    plot.legend->setRowSpacing(0);
    plot.legend->setMargins(QMargins(::units(3), ::units(2), ::units(3), ::units(2)));
    rect->insetLayout()->setMargins(QMargins(::units(2), ::units(2), ::units(2), ::units(2)));
    // Brings the pixel positions of the marks' labels up to date before the corners are compared.
    layOut(plot);
    // In the corner of the plot that the data leave emptiest.
    rect->insetLayout()->setInsetAlignment(
        0, emptiestCorner(plot, plot.legend->minimumOuterSizeHint()));
    layOut(plot);
}

// Defined here, where QCustomPlot is a complete type, which unique_ptr needs to delete it.
FigurePlot::~FigurePlot() = default;

// Modes add up, so pmVectorized set by a caller stays in force. Without caching, labels are drawn
// as text and not as stored pixmaps; non-cosmetic pens keep a width that scales with the painter.
void FigurePlot::draw(QCPPainter &painter) const
{
    painter.setMode(QCPPainter::pmNoCaching);
    painter.setMode(QCPPainter::pmNonCosmetic);
    customPlot->toPainter(&painter, units.width(), units.height());
}

QImage figureImage(const FigureModel &model, const FigureSettings &settings, int dpi)
{
    // At 300 dpi a side of 8 cm gives 944.9, rounded to 945 pixels.
    const QSize pixels = (settings.sizeCm / 2.54 * dpi).toSize();
    QImage image(pixels, QImage::Format_RGB32);
    if (image.isNull())
        return {};
    // A new QImage holds arbitrary pixels until it is filled.
    image.fill(Qt::white);
    // Fonts are in pixels of the figure's units, which the painter scales to the image's.
    const FigurePlot plot(model, settings);
    {
        QCPPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        // Each direction has its own factor, because pixels and units are rounded separately; the
        // plot then fills the image to its edges.
        painter.scale(double(pixels.width()) / plot.size().width(),
                      double(pixels.height()) / plot.size().height());
        plot.plot().setAntialiasedElements(QCP::aeAll);
        plot.draw(painter);
    }
    // Image files store the resolution per metre: 300 dpi becomes 11811. Programs that read it can
    // show the figure at its intended size.
    const int dotsPerMeter = qRound(dpi / 0.0254);
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    return image;
}

// Builds a new plot on each call and hands it to the encoder for the chosen format. An empty
// result means failure or, for SVG, a build without that module.
QByteArray figureBytes(const FigureModel &model, const FigureSettings &settings,
                       const PictureSource &source)
{
    switch (settings.format) {
    case FigureFormat::Pdf:
        return pdfBytes(FigurePlot(model, settings), model, settings, source);
    case FigureFormat::Svg:
#ifdef KORVANE_HAS_SVG
        return svgBytes(FigurePlot(model, settings), model, source);
#else
        return {};
#endif
    case FigureFormat::Png300:
    case FigureFormat::Png600:
        return imageBytes(model, settings, "PNG", source);
    case FigureFormat::Tiff600:
        return imageBytes(model, settings, "TIFF", source);
    }
    return {};
}
