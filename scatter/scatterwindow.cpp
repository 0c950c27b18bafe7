/*
 * Shows a listing as a scatter plot, on request beside a pinned one, with fitted lines, a panel of
 * numbers, zooming and hover texts. A new x or y column runs redraw, which rebuilds the points,
 * the whole range and the fits; colour, zoom and resizing only run drawView, which chooses between
 * dots and density for the current axis ranges. For many points the fits arrive later through
 * showFits, and fits stays empty until then. Hovering, clicking and figureData read what the last
 * drawView left in density, inView and the cell grids, so axis ranges are to be changed through
 * setView.
 */
#include "scatter/scatterwindow.h"

#include "distributions/linestable.h"
#include "groups/plotstyle.h"
#include "inference/relation.h"
#include "records/outofmemory.h"
#include "records/recordcolumns.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QRubberBand>
#include <QTableWidget>
#include <QToolTip>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>
#include <array>
#include <cmath>
#include <qcustomplot.h>

namespace {

// The order is that of the combo box, and the first entry is the one selected at the start. The
// column number travels as item data, so reordering needs no change elsewhere.
constexpr std::array<int, 10> xColumns{RecordColumn::AgeInMonths,
                                       RecordColumn::Height,
                                       RecordColumn::Weight,
                                       RecordColumn::FallNumber,
                                       RecordColumn::VerticalVelocity,
                                       RecordColumn::ResultantVelocity,
                                       RecordColumn::VerticalAcceleration,
                                       RecordColumn::ResultantAcceleration,
                                       RecordColumn::BodyAxisAngle,
                                       RecordColumn::HeadAngle};
// These must be category columns: for another type pointCategories returns no groups and the
// points stay in one colour.
constexpr std::array<int, 6> colourColumns{
    RecordColumn::Sex,         RecordColumn::DominantHand,    RecordColumn::DominantFoot,
    RecordColumn::LandingPart, RecordColumn::PrecedingAction, RecordColumn::Cause};
// How near, in pixels, the pointer picks a point.
constexpr double pickRadius = 6.0;
// The band is drawn through this many x positions.
constexpr int bandSteps = 64;
// Above this many points (both listings) the fits take more than about 25 ms and are worked out
// on a thread of their own.
constexpr std::size_t threadedFitPoints = 100000;
// The zoom of one step of the wheel.
constexpr double wheelZoom = 0.85;
// The pinned listing's colour, lighter as in the charts' comparisons.
const QColor pinnedColour(140, 140, 255);

const QString densityTitle = QStringLiteral("密度 (1区画あたりの件数)");

// Widens the given range to hold the points, or takes their extent alone without one: x from 2 to
// 30 with a range of 5 to 40 gives 2 to 40. The check for no points must come first, as
// minmax_element would return end iterators that cannot be read.
PlotRange rangeOf(const ScatterPoints &points, std::optional<PlotRange> range)
{
    if (points.x.empty())
        return range.value_or(PlotRange{});
    const auto [xLow, xHigh] = std::minmax_element(points.x.begin(), points.x.end());
    const auto [yLow, yHigh] = std::minmax_element(points.y.begin(), points.y.end());
    if (!range)
        return {*xLow, *xHigh, *yLow, *yHigh};
    return {std::min(range->xLower, *xLow), std::max(range->xUpper, *xHigh),
            std::min(range->yLower, *yLow), std::max(range->yUpper, *yHigh)};
}

// The range with a twentieth of its extent around it, and some extent where it has none.
PlotRange padded(const PlotRange &range)
{
    const auto pad = [](double lower, double upper) {
        // A range of 0 to 100 gets 5 on each side. If all values are 24 the twentieth is 0 and the
        // second term gives 24e-9, so the axis still has a width to divide by.
        return std::max((upper - lower) * 0.05, std::max(std::abs(lower), 1.0) * 1e-9);
    };
    const double x = pad(range.xLower, range.xUpper);
    const double y = pad(range.yLower, range.yUpper);
    return {range.xLower - x, range.xUpper + x, range.yLower - y, range.yUpper + y};
}

QString listingName(const QString &kind, const ScatterListing &listing, std::size_t points)
{
    return QStringLiteral("%1: %2 (n=%3)").arg(kind, listing.description).arg(points);
}

QString boundText(double value)
{
    return QString::number(value, 'g', 4);
}

// A gradient from a pale to a full tone, cells without points left transparent.
QCPColorGradient densityGradient(const QColor &pale, const QColor &full)
{
    QCPColorGradient gradient;
    gradient.setColorStopAt(0.0, pale);
    gradient.setColorStopAt(1.0, full);
    gradient.setColorInterpolation(QCPColorGradient::ciRGB);
    gradient.setNanHandling(QCPColorGradient::nhTransparent);
    return gradient;
}

QCPColorMap *densityMap(QCustomPlot &plot, const DensityGrid &cells,
                        const QCPColorGradient &gradient, const QCPRange &counts)
{
    // The constructor registers the map with the plot, which owns it from then on; clearPlottables
    // in drawView deletes it.
    auto *map = new QCPColorMap(plot.xAxis, plot.yAxis);
    const double width = (cells.range.xUpper - cells.range.xLower) / cells.columns;
    const double height = (cells.range.yUpper - cells.range.yLower) / cells.rows;
    map->data()->setSize(cells.columns, cells.rows);
    // QCustomPlot takes the centres of the outermost cells as the range of a colour map, so half a
    // cell comes off each end: 50 columns over 0 to 100 are 2 wide and run from 1 to 99.
    map->data()->setRange(
        QCPRange(cells.range.xLower + width / 2, cells.range.xUpper - width / 2),
        QCPRange(cells.range.yLower + height / 2, cells.range.yUpper - height / 2));
    for (int row = 0; row < cells.rows; ++row)
        for (int column = 0; column < cells.columns; ++column) {
            // A zero has no place on a logarithmic scale. As NaN the cell is drawn transparent,
            // which also lets a map underneath show through.
            const int count = cells.count(column, row);
            map->data()->setCell(column, row, count > 0 ? double(count) : qQNaN());
        }
    map->setInterpolate(false);
    map->setTightBoundary(true);
    map->setGradient(gradient);
    map->setDataScaleType(QCPAxis::stLogarithmic);
    map->setDataRange(counts);
    return map;
}

// The least-squares line over the points' x range with its band, none without a fit.
std::optional<ScatterFigureData::Line> fitLine(const ScatterPoints &points, const RelationFit *fit)
{
    if (!fit || !fit->line || points.x.empty())
        return std::nullopt;
    const auto [xLow, xHigh] = std::minmax_element(points.x.begin(), points.x.end());
    ScatterFigureData::Line line;
    // Both ends are included, so 64 steps give 65 vertices: for x from 12 to 36, step 32 lies at
    // 24. The line itself would need two, but the edges of the band are curved.
    for (int s = 0; s <= bandSteps; ++s) {
        const double x = *xLow + (*xHigh - *xLow) * s / bandSteps;
        const double y = fit->line->intercept + fit->line->slope * x;
        const std::optional<Band> mean = confidenceBand(*fit->line, x);
        line.x.push_back(x);
        line.y.push_back(y);
        // Where no band exists both edges fall on the line, which keeps the four vectors equally
        // long and the band without height there.
        line.lower.push_back(mean ? mean->lower : y);
        line.upper.push_back(mean ? mean->upper : y);
    }
    return line;
}

} // namespace

// The points start as an empty object and not as null, so shown can be dereferenced before the
// first redraw has filled it.
ScatterWindow::ScatterWindow(ScatterListing current, std::optional<ScatterListing> pinned,
                             int yColumn, Save save, QWidget *parent)
    : QWidget(parent, Qt::Window), listed(std::move(current)), pinnedListing(std::move(pinned)),
      shown(std::make_shared<const ScatterPoints>())
{
    // Closing the window deletes it, so code that opened it must not hold a plain pointer past
    // that moment.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("散布図"));
    const QStringList labels = recordHeaderLabels();
    xChoice = new QComboBox(this);
    for (const int column : xColumns)
        xChoice->addItem(labels[column], column);
    yChoice = new QComboBox(this);
    // This loop and the index below rely on the columns from VerticalVelocity to HeadAngle being
    // consecutive numbers. The index is the distance from the first, clamped to the six entries,
    // so a column outside them selects the nearest end.
    for (int column = RecordColumn::VerticalVelocity; column <= RecordColumn::HeadAngle; ++column)
        yChoice->addItem(labels[column], column);
    yChoice->setCurrentIndex(std::clamp(yColumn - RecordColumn::VerticalVelocity, 0, 5));
    colourChoice = new QComboBox(this);
    // The -1 stands for no colouring; drawView, drawPoints and pointGroups test the sign of this
    // item data.
    colourChoice->addItem(QStringLiteral("なし"), -1);
    for (const int column : colourColumns)
        colourChoice->addItem(labels[column], column);
    wholeViewButton = new QPushButton(QStringLiteral("全体表示"), this);

    auto *controls = new QHBoxLayout;
    controls->addWidget(new QLabel(QStringLiteral("x:"), this));
    controls->addWidget(xChoice);
    controls->addWidget(new QLabel(QStringLiteral("y:"), this));
    controls->addWidget(yChoice);
    controls->addWidget(new QLabel(QStringLiteral("色分け:"), this));
    controls->addWidget(colourChoice);
    controls->addWidget(wholeViewButton);
    controls->addStretch();

    chart = new QCustomPlot(this);
    chart->setMinimumSize(480, 360);
    // Without tracking, move events would come only while a button is held, and hovering would
    // show no text.
    chart->setMouseTracking(true);
    chart->installEventFilter(this);
    // The density's colour scale keeps level with the plot.
    scaleMargins = new QCPMarginGroup(chart);
    chart->axisRect()->setMarginGroup(QCP::msBottom | QCP::msTop, scaleMargins);
    noteLabel = new QLabel(this);
    noteLabel->setWordWrap(true);
    panelTable = new QTableWidget(this);
    csvButton = new QPushButton(QStringLiteral("CSVファイルとして出力"), this);
    // The lambda owns the save function but reads lines through this, so a click saves the panel
    // as it stands then. A false result is passed on as outOfMemory with the button's text.
    connect(csvButton, &QPushButton::clicked, this, [this, save = std::move(save)] {
        if (!ranWithinMemory([&] { save(this, lines); }))
            emit outOfMemory(csvButton->text());
    });
    auto *plotSide = new QVBoxLayout;
    plotSide->addWidget(chart, 1);
    plotSide->addWidget(noteLabel);
    auto *side = new QVBoxLayout;
    side->addWidget(panelTable, 1);
    side->addWidget(csvButton);
    auto *body = new QHBoxLayout;
    body->addLayout(plotSide, 1);
    body->addLayout(side);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(controls);
    layout->addLayout(body, 1);

    worker = new RelationWorker(this);
    connect(worker, &RelationWorker::finished, this, &ScatterWindow::showFits);
    connect(worker, &RelationWorker::outOfMemory, this,
            [this] { emit outOfMemory(QStringLiteral("散布図を表示")); });
    // Connected only after the boxes are filled and the initial y is set, so that those changes do
    // not start a redraw on a half-built window.
    for (QComboBox *combo : {xChoice, yChoice})
        connect(combo, &QComboBox::currentIndexChanged, this, &ScatterWindow::redraw);
    // The colour changes neither points nor fits, so drawing the view again is enough and the zoom
    // is kept.
    connect(colourChoice, &QComboBox::currentIndexChanged, this, &ScatterWindow::drawView);
    connect(wholeViewButton, &QPushButton::clicked, this, [this] { setView(whole); });
    addLinesCopyKey(
        this, [this] { return lines; }, [this] { emit outOfMemory(QStringLiteral("コピー")); });
    resize(1000, 640);
    // Must come last: showPanel swaps the table inside the finished layout, and drawing needs the
    // chart, the labels and the worker.
    redraw();
}

QString ScatterWindow::copiedText() const
{
    return linesText(lines);
}

// The axes themselves hold the view; it is read back from them and not kept a second time.
PlotRange ScatterWindow::viewRange() const
{
    return {chart->xAxis->range().lower, chart->xAxis->range().upper, chart->yAxis->range().lower,
            chart->yAxis->range().upper};
}

void ScatterWindow::redraw()
{
    const int xColumn = xChoice->currentData().toInt();
    const int yColumn = yChoice->currentData().toInt();
    // New objects are made instead of changing the old ones, because the worker is handed these
    // shared pointers and may still be reading earlier points.
    shown = std::make_shared<const ScatterPoints>(scatterPoints(listed.records, xColumn, yColumn));
    pinnedShown = pinnedListing ? std::make_shared<const ScatterPoints>(
                                      scatterPoints(pinnedListing->records, xColumn, yColumn))
                                : nullptr;
    chart->xAxis->setLabel(xChoice->currentText());
    chart->yAxis->setLabel(yChoice->currentText());
    // The whole range spans both listings, so the full view shows the pinned points as well.
    whole = padded(
        rangeOf(*shown, pinnedShown ? std::optional(rangeOf(*pinnedShown, {})) : std::nullopt));
    // Old fits must go before anything is drawn, or the lines of the previous columns would appear
    // over the new points.
    fits.reset();
    const std::size_t total = shown->x.size() + (pinnedShown ? pinnedShown->x.size() : 0);
    // The sum of both listings decides: 60,000 and 45,000 points go to the worker, while exactly
    // 100,000 are still fitted here.
    if (total > threadedFitPoints) {
        worker->request(shown, pinnedShown);
        // With fits empty the panel already shows n and the left-out records, and the view appears
        // with its note about the running calculation.
        showPanel();
        setView(whole);
    } else {
        // Set before the panel and the view, since both read fits.
        fits = relationFits(*shown, pinnedShown.get());
        showPanel();
        setView(whole);
        emit fitsShown();
    }
}

// Calls drawView and not setView, so a zoom made while the fits were being worked out stays as it
// is.
void ScatterWindow::showFits(const RelationFits &worked)
{
    fits = worked;
    showPanel();
    drawView();
    emit fitsShown();
}

void ScatterWindow::showPanel()
{
    // These pointers reach into fits and into the shown points; they are used up by relationLines
    // within this call and must not be kept longer.
    const RelationFit *current = fits ? &fits->current : nullptr;
    std::vector<PanelColumn> columns;
    if (pinnedShown) {
        columns.push_back({QStringLiteral("現在: ") + listed.description, shown.get(), current});
        columns.push_back({QStringLiteral("固定: ") + pinnedListing->description, pinnedShown.get(),
                           fits && fits->pinned ? &*fits->pinned : nullptr});
    } else {
        columns.push_back({QStringLiteral("値"), shown.get(), current});
    }
    lines = relationLines(columns);
    // replaceWidget searches nested layouts by default, so the call on the window's own layout
    // finds the table inside the side column. The old table may be deleted only after the swap.
    QTableWidget *fresh = linesTable(lines, this);
    // The layout hands back the item that held the old table.
    delete layout()->replaceWidget(panelTable, fresh);
    delete panelTable;
    panelTable = fresh;
    // While the fits are missing the panel has empty cells, so export waits for them.
    csvButton->setEnabled(fits.has_value());
}

void ScatterWindow::setView(const PlotRange &range)
{
    chart->xAxis->setRange(range.xLower, range.xUpper);
    chart->yAxis->setRange(range.yLower, range.yUpper);
    drawView();
}

// Runs the layout phases ahead of the replot, in the order a replot uses, because the size of the
// plot area depends on the margins its tick labels and titles need. Without them the axis
// rectangle would still be that of the previous drawing.
double ScatterWindow::plotPixels()
{
    chart->setViewport(chart->rect());
    chart->plotLayout()->update(QCPLayoutElement::upPreparation);
    chart->plotLayout()->update(QCPLayoutElement::upMargins);
    chart->plotLayout()->update(QCPLayoutElement::upLayout);
    const QRect area = chart->axisRect()->rect();
    return double(area.width()) * double(area.height());
}

void ScatterWindow::drawView()
{
    // Deletes the graphs and colour maps, so no pointer to one may outlive a drawing. The colour
    // scale is a layout element and not a plottable, hence its own removal below.
    chart->clearPlottables();
    if (scale) {
        // remove also deletes the scale, so the pointer is cleared afterwards; simplify drops the
        // emptied column, which would otherwise keep its spacing.
        chart->plotLayout()->remove(scale);
        chart->plotLayout()->simplify();
        scale = nullptr;
    }
    const PlotRange view = viewRange();
    // Only points inside the view count, so zooming in can turn density back into dots. The area
    // is measured with the colour scale already gone, so the choice does not depend on what was
    // drawn before.
    const std::size_t within =
        pointsWithin(shown->x, shown->y, view) +
        (pinnedShown ? pointsWithin(pinnedShown->x, pinnedShown->y, view) : 0);
    density = drawsDensity(within, plotPixels());
    if (density)
        drawDensity();
    else
        drawPoints();
    // Plottables of one layer are painted in the order they are added, so the lines come after the
    // dots or cells to lie on top.
    drawFits();
    // A lone listing without colours needs no legend, and in a density view the colour groups are
    // not drawn, so there only a pinned listing calls for one.
    chart->legend->setVisible(pinnedShown ||
                              (!density && colourChoice->currentData().toInt() >= 0));
    QStringList notes;
    if (density) {
        notes.append(QStringLiteral("点が重なるため、%1×%1ピクセルの区画ごとの件数を濃淡で示して"
                                    "います。拡大すると点で表示します。")
                         .arg(densityCellPixels));
        if (colourChoice->currentData().toInt() >= 0)
            notes.append(QStringLiteral("色分けは点の表示で行います。"));
    }
    if (!fits)
        notes.append(QStringLiteral("最小二乗直線と相関係数を計算しています..."));
    noteLabel->setText(notes.join(u' '));
    chart->replot();
}

std::vector<ScatterFigureData::Points> ScatterWindow::pointGroups() const
{
    const int colourColumn = colourChoice->currentData().toInt();
    // Groups are formed over all shown points and not just those in view, so names, numbers and
    // colours stay the same while zooming; inView only selects which coordinates are filled in.
    const PointCategories categories =
        colourColumn < 0 ? PointCategories{}
                         : pointCategories(listed.records, shown->rows, colourColumn);
    std::vector<ScatterFigureData::Points> groups;
    if (categories.texts.isEmpty())
        groups.push_back({listed.description, shown->x.size(), groupColour(0), {}, {}});
    for (qsizetype g = 0; g < categories.texts.size(); ++g)
        groups.push_back({categories.texts[g],
                          categories.counts[std::size_t(g)],
                          groupColour(std::size_t(g)),
                          {},
                          {}});
    // Relies on inView being filled for the current view, which drawPoints does before it calls
    // this. Its entries index shown and groupOfPoint alike.
    for (const int p : inView) {
        const std::size_t g =
            categories.texts.isEmpty() ? 0 : std::size_t(categories.groupOfPoint[std::size_t(p)]);
        groups[g].x.push_back(shown->x[std::size_t(p)]);
        groups[g].y.push_back(shown->y[std::size_t(p)]);
    }
    return groups;
}

std::optional<ScatterFigureData::Points> ScatterWindow::pinnedPointsInView() const
{
    if (!pinnedShown)
        return std::nullopt;
    const PlotRange view = viewRange();
    // The count is that of the whole pinned listing, while the coordinates are limited to the
    // view.
    ScatterFigureData::Points points{
        pinnedListing->description, pinnedShown->x.size(), pinnedColour, {}, {}};
    for (std::size_t p = 0; p < pinnedShown->x.size(); ++p)
        if (view.contains(pinnedShown->x[p], pinnedShown->y[p])) {
            points.x.push_back(pinnedShown->x[p]);
            points.y.push_back(pinnedShown->y[p]);
        }
    return points;
}

void ScatterWindow::drawPoints()
{
    const auto addPoints = [this](const ScatterFigureData::Points &points, const QString &name) {
        QCPGraph *graph = chart->addGraph();
        graph->setLineStyle(QCPGraph::lsNone);
        graph->setScatterStyle(
            QCPScatterStyle(QCPScatterStyle::ssDisc, points.colour, points.colour, 5.0));
        graph->setName(name);
        // Without the sorted flag the graph orders the points by x itself; they arrive in listing
        // order.
        graph->setData(QVector<double>(points.x.begin(), points.x.end()),
                       QVector<double>(points.y.begin(), points.y.end()));
    };
    // The pinned points are added first so that the current ones are painted over them.
    if (const std::optional<ScatterFigureData::Points> pinned = pinnedPointsInView())
        addPoints(*pinned, listingName(QStringLiteral("固定"), *pinnedListing, pinned->count));
    const PlotRange view = viewRange();
    // Must be complete before pointGroups runs below; pointAt later searches the same indices.
    inView.clear();
    for (std::size_t p = 0; p < shown->x.size(); ++p)
        if (view.contains(shown->x[p], shown->y[p]))
            inView.push_back(int(p));
    const bool byCategory = colourChoice->currentData().toInt() >= 0;
    // The legend entry is the group's name when coloured, the listing's name beside a pinned
    // listing, and otherwise a plain count.
    for (const ScatterFigureData::Points &group : pointGroups())
        addPoints(group, byCategory ? QStringLiteral("%1 (n=%2)").arg(group.name).arg(group.count)
                         : pinnedShown ? listingName(QStringLiteral("現在"), listed, group.count)
                                       : QStringLiteral("転倒 (n=%1)").arg(group.count));
}

void ScatterWindow::drawDensity()
{
    // No single point can be picked in a density view, so the indices of an earlier dot view are
    // dropped.
    inView.clear();
    const PlotRange view = viewRange();
    const QRect area = chart->axisRect()->rect();
    // The axis rectangle is the one plotPixels has just laid out. At least one column and row
    // remain even where the area is smaller than a cell.
    const int columns = std::max(1, area.width() / densityCellPixels);
    const int rows = std::max(1, area.height() / densityCellPixels);
    // Both grids share view, columns and rows, so a cell index means the same place in either;
    // cellTextAt depends on that.
    currentCells = densityGrid(shown->x, shown->y, view, columns, rows);
    pinnedCells = pinnedShown ? densityGrid(pinnedShown->x, pinnedShown->y, view, columns, rows)
                              : DensityGrid{};
    // If no cell holds more than one point the range would be 1 to 1, without extent for a
    // logarithmic scale; the 2 keeps it at 1 to 2.
    const int largest = std::max({2, currentCells.largest(), pinnedCells.largest()});
    const QCPRange counts(1, largest);
    // The pinned map goes underneath and shows where the current one has transparent cells. Both
    // use the same range of counts, so equal depth of tone means equal numbers.
    if (pinnedShown) {
        QCPColorMap *map = densityMap(*chart, pinnedCells,
                                      densityGradient(QColor(232, 232, 255), pinnedColour), counts);
        map->setName(listingName(QStringLiteral("固定"), *pinnedListing, pinnedShown->x.size()));
    }
    QCPColorMap *map = densityMap(
        *chart, currentCells, densityGradient(QColor(198, 219, 239), QColor(8, 48, 107)), counts);
    map->setName(pinnedShown ? listingName(QStringLiteral("現在"), listed, shown->x.size())
                             : QStringLiteral("転倒 (n=%1)").arg(shown->x.size()));
    scale = new QCPColorScale(chart);
    // Placed to the right of the plot and owned by the layout from here on; the next drawView
    // takes it out again.
    chart->plotLayout()->addElement(0, 1, scale);
    scale->setType(QCPAxis::atRight);
    scale->setDataScaleType(QCPAxis::stLogarithmic);
    scale->axis()->setTicker(QSharedPointer<QCPAxisTickerLog>::create());
    // The scale gets copies of the gradient and range instead of a link to the map, so both must
    // be set here as they were there. It shows the current listing's tones.
    scale->setGradient(map->gradient());
    scale->setDataRange(counts);
    scale->setLabel(densityTitle);
    scale->setMarginGroup(QCP::msBottom | QCP::msTop, scaleMargins);
}

void ScatterWindow::drawFits()
{
    const auto drawLine = [this](const std::optional<ScatterFigureData::Line> &line,
                                 const QPen &pen, bool withBand, const QString &name) {
        if (!line)
            return;
        const QVector<double> keys(line->x.begin(), line->x.end());
        // The band is the fill between two graphs without a pen: the upper one fills down to the
        // lower one, so the lower must exist first. Only the upper stays in the legend, giving the
        // band one entry.
        if (withBand) {
            QCPGraph *low = chart->addGraph();
            low->setPen(Qt::NoPen);
            low->setData(keys, QVector<double>(line->lower.begin(), line->lower.end()), true);
            low->removeFromLegend();
            QCPGraph *high = chart->addGraph();
            high->setPen(Qt::NoPen);
            high->setBrush(QColor(0, 0, 0, 40));
            high->setChannelFillGraph(low);
            high->setData(keys, QVector<double>(line->upper.begin(), line->upper.end()), true);
            high->setName(QStringLiteral("95%信頼帯"));
        }
        // Added after the band, so the line is painted over its fill. The true passed to setData
        // skips sorting, which holds because fitLine builds x in ascending order.
        QCPGraph *fitted = chart->addGraph();
        fitted->setPen(pen);
        fitted->setData(keys, QVector<double>(line->y.begin(), line->y.end()), true);
        fitted->setName(name);
    };
    // The pinned line lies below the current one and has no band. Either call draws nothing while
    // its fit is missing.
    drawLine(pinnedFitLine(), QPen(pinnedColour, 2.0, Qt::DashLine), false,
             QStringLiteral("最小二乗直線 (固定)"));
    drawLine(fitLine(*shown, fits ? &fits->current : nullptr), QPen(Qt::black, 2.0), true,
             QStringLiteral("最小二乗直線"));
}

std::optional<ScatterFigureData::Line> ScatterWindow::pinnedFitLine() const
{
    return pinnedShown && fits && fits->pinned ? fitLine(*pinnedShown, &*fits->pinned)
                                               : std::nullopt;
}

ScatterFigureData ScatterWindow::figureData() const
{
    ScatterFigureData figure;
    figure.xColumn = xChoice->currentData().toInt();
    figure.yColumn = yChoice->currentData().toInt();
    figure.view = viewRange();
    figure.currentName = listed.description;
    figure.currentCount = shown->x.size();
    // redraw sets pinnedShown whenever there is a pinned listing, so testing the listing is enough
    // here.
    if (pinnedListing) {
        figure.pinnedName = pinnedListing->description;
        figure.pinnedCount = pinnedShown->x.size();
    }
    // Takes the choice and the grids of the last drawView, so the figure shows the same kind of
    // view as the window. The branch for points needs the inView that drawPoints left.
    if (density) {
        figure.cells = currentCells;
        if (pinnedShown)
            figure.pinnedCells = pinnedCells;
    } else {
        figure.points = pointGroups();
        figure.pinnedPoints = pinnedPointsInView();
    }
    figure.line = fitLine(*shown, fits ? &fits->current : nullptr);
    figure.pinnedLine = pinnedFitLine();
    return figure;
}

void ScatterWindow::zoomAround(QPointF position, double factor)
{
    const double x = chart->xAxis->pixelToCoord(position.x());
    const double y = chart->yAxis->pixelToCoord(position.y());
    const PlotRange view = viewRange();
    // Distances from the pointer to each edge shrink by the factor, so the value under it stays
    // put: in a view of 0 to 100 with the pointer at 25, a factor of 0.85 gives 3.75 to 88.75, and
    // 25 is still a quarter of the way across.
    setView({x - (x - view.xLower) * factor, x + (view.xUpper - x) * factor,
             y - (y - view.yLower) * factor, y + (view.yUpper - y) * factor});
}

int ScatterWindow::pointAt(const QPoint &position) const
{
    int nearest = -1;
    // Squared distances are compared, which spares the root: an offset of 3 and 4 pixels gives 25
    // and lies within 36, one of 5 and 4 gives 41 and does not.
    double best = pickRadius * pickRadius;
    for (const int p : inView) {
        const double dx = chart->xAxis->coordToPixel(shown->x[std::size_t(p)]) - position.x();
        const double dy = chart->yAxis->coordToPixel(shown->y[std::size_t(p)]) - position.y();
        const double distance = dx * dx + dy * dy;
        // Exactly six pixels still counts, and of equally near points the last in listing order
        // wins.
        if (distance <= best) {
            best = distance;
            nearest = p;
        }
    }
    return nearest;
}

QString ScatterWindow::cellTextAt(const QPoint &position) const
{
    const double x = chart->xAxis->pixelToCoord(position.x());
    const double y = chart->yAxis->pixelToCoord(position.y());
    const std::optional<std::pair<int, int>> cell = currentCells.cellAt(x, y);
    if (!cell)
        return {};
    const int count = currentCells.count(cell->first, cell->second);
    // The index found in the current grid also fits the pinned one, as drawDensity builds both
    // over the same view and size.
    const int pinnedCount = pinnedShown ? pinnedCells.count(cell->first, cell->second) : 0;
    if (count == 0 && pinnedCount == 0)
        return {};
    const PlotRange bounds = currentCells.cellRange(cell->first, cell->second);
    // The English locale groups thousands whatever the system's language, so 12345 reads 12,345.
    QString text = QStringLiteral("%1件").arg(QLocale(QLocale::English).toString(count));
    if (pinnedShown)
        text += QStringLiteral(", 固定 %1件").arg(QLocale(QLocale::English).toString(pinnedCount));
    // The six values are put in by one call, so a percent sign in a column's label is not taken
    // for a placeholder.
    return text + QStringLiteral(" (%1 %2～%3, %4 %5～%6)")
                      .arg(xChoice->currentText(), boundText(bounds.xLower),
                           boundText(bounds.xUpper), yChoice->currentText(),
                           boundText(bounds.yLower), boundText(bounds.yUpper));
}

QString ScatterWindow::pointTextAt(const QPoint &position) const
{
    if (density)
        return cellTextAt(position);
    // pointAt returns an index into shown, not a row. With the second of three records left out,
    // point 1 is row 2, hence the step through rows.
    const int point = pointAt(position);
    return point < 0
               ? QString()
               : pointDescription(listed.records, shown->rows[std::size_t(point)],
                                  xChoice->currentData().toInt(), yChoice->currentData().toInt());
}

// A density cell can stand for many records, so no row is given there. The row belongs to the
// current listing; pinned points are not in inView and cannot be chosen.
int ScatterWindow::pointRowAt(const QPoint &position) const
{
    if (density)
        return -1;
    const int point = pointAt(position);
    return point < 0 ? -1 : shown->rows[std::size_t(point)];
}

void ScatterWindow::keyPressEvent(QKeyEvent *event)
{
    // Qt marks digits of the numeric keypad with a modifier of their own, so only the 0 of the
    // main keys matches. Other keys go on to the base class.
    if (event->key() == Qt::Key_0 && event->modifiers() == Qt::NoModifier) {
        setView(whole);
        return;
    }
    QWidget::keyPressEvent(event);
}

// Handles the chart's mouse, wheel and size events before the chart sees them. Returning true
// keeps an event from it; a break lets it through by way of the base class.
bool ScatterWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != chart)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::Resize:
        // The chart takes its new size first, so that the view is worked out for it.
        QMetaObject::invokeMethod(this, &ScatterWindow::drawView, Qt::QueuedConnection);
        break;
    case QEvent::Wheel: {
        const auto *wheel = static_cast<QWheelEvent *>(event);
        // A usual wheel notch is 120 units, and finer devices give fractions of a step.
        const double steps = wheel->angleDelta().y() / 120.0;
        // One step forward scales the view by 0.85, two by 0.7225, and a step back by 1/0.85, so
        // opposite steps cancel out. A purely sideways turn leaves the zoom alone.
        if (steps != 0)
            zoomAround(wheel->position(), std::pow(wheelZoom, steps));
        return true;
    }
    case QEvent::MouseMove: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        const QPoint position = mouse->position().toPoint();
        // A set bandStart means a rectangle is being drawn; the hover text is skipped meanwhile.
        // normalized allows dragging up or to the left.
        if (bandStart) {
            band->setGeometry(QRect(*bandStart, position).normalized());
            return true;
        }
        const QString text = pointTextAt(position);
        if (text.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(chart->mapToGlobal(position), text, chart);
        break;
    }
    case QEvent::MouseButtonPress: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() != Qt::LeftButton)
            break;
        const QPoint position = mouse->position().toPoint();
        if (mouse->modifiers() & Qt::ControlModifier) {
            bandStart = position;
            // Made once and reused. As a child of the chart it takes the same pixel coordinates as
            // the chart's mouse events.
            if (!band)
                band = new QRubberBand(QRubberBand::Rectangle, chart);
            band->setGeometry(QRect(position, QSize()));
            band->show();
            return true;
        }
        const int row = pointRowAt(position);
        if (row >= 0)
            emit pointChosen(row);
        break;
    }
    case QEvent::MouseButtonRelease: {
        if (!bandStart)
            break;
        const auto *mouse = static_cast<QMouseEvent *>(event);
        // Worked out before bandStart is reset, which ends the drag even if the rectangle turns
        // out too small.
        const QRect drawn = QRect(*bandStart, mouse->position().toPoint()).normalized();
        bandStart.reset();
        band->hide();
        // A rectangle of three pixels or less in either direction leaves the view unchanged, so a
        // bare Ctrl+click does not zoom into almost nothing. Pixel y grows downwards, so the
        // bottom edge gives the lower y value.
        if (drawn.width() > 3 && drawn.height() > 3)
            setView({chart->xAxis->pixelToCoord(drawn.left()),
                     chart->xAxis->pixelToCoord(drawn.right()),
                     chart->yAxis->pixelToCoord(drawn.bottom()),
                     chart->yAxis->pixelToCoord(drawn.top())});
        return true;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}
