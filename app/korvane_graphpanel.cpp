// The main window's graph panel: the chart row and the graph settings.
#include "app/actionguard.h"
#include "app/korvane.h"
#include "app/messages.h"
#include "charts/painter.h"
#include "distributions/binwidth.h"
#include "distributions/listingcumulatives.h"
#include "distributions/percentile.h"
#include "records/quantity.h"
#include "records/recordtablemodel.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <algorithm>
#include <array>
#include <future>
#include <iterator>

// Draws the three distribution charts from the listing and the panel's settings. updateGraph
// computes what is missing on a thread, and drawComputedCharts takes the result over only if
// listing and settings are still the same. drawCharts then goes through the quantities, and
// drawChart picks up what was computed ahead or computes it itself. The check box handlers keep
// the settings consistent, and each chart's menu leads to its exports, comparison and figures.
void Korvane::createGraphPanel()
{
    for (Painter *chart : {velocityChart, accelerationChart, angleChart})
        chart->setListingDescription(listedConditions);
    // The three areas differ only in the menu function called, which is passed as a member
    // pointer. runAction encloses the building of the menu as well as the entries chosen in it.
    const auto connectMenu = [this](QScrollArea *area, void (Korvane::*openMenu)(const QPoint &)) {
        connect(area, &QScrollArea::customContextMenuRequested, this,
                [this, openMenu](const QPoint &pos) {
                    runAction(this, menuActionName(), [&] { (this->*openMenu)(pos); });
                });
    };
    connectMenu(velocityChartArea, &Korvane::contextMenuEvent2);
    connectMenu(accelerationChartArea, &Korvane::contextMenuEvent3);
    connectMenu(angleChartArea, &Korvane::contextMenuEvent4);
    for (const QuantityRule &rule : quantityRules) {
        Painter *chart = quantityWidgets(rule.kind).chart;
        // The chart's pointer is captured, not its picture, so the key copies what the chart shows
        // when it is pressed.
        connectChartCopyKey(quantityWidgets(rule.kind).chartArea,
                            [chart] { return chart->picture(); });
    }
    // The window shows once they are drawn, from the start-up's distributions.
    drawCharts();
}

Korvane::QuantityWidgets Korvane::quantityWidgets(int kind) const
{
    // In the order of quantityRules.
    const std::array<QuantityWidgets, quantityRules.size()> widgets{{
        {velocityChart, velocityChartArea, velocityStepEdit, velocityPercentileEdit,
         &Korvane::calculateData1},
        {accelerationChart, accelerationChartArea, accelerationStepEdit, accelerationPercentileEdit,
         &Korvane::calculateData2},
        {angleChart, angleChartArea, angleStepEdit, anglePercentileEdit, &Korvane::calculateData3},
    }};
    // quantityRule returns a reference to an element of quantityRules, and the distance from the
    // array's start is its index: the third rule gives 2, the angle widgets. A reference to a copy
    // would give a meaningless index, and a new order of the rules needs the same order here.
    return widgets[std::size_t(&quantityRule(kind) - quantityRules.data())];
}

// Draws one quantity's chart in each checked kind. If both are checked, the histogram comes last
// and stays. Where a calculation fails for another reason than missing values, the chart keeps its
// former drawing, the user having been warned already.
void Korvane::drawChart(int kind)
{
    const QuantityRule &rule = quantityRule(kind);
    const QuantityWidgets widgets = quantityWidgets(kind);
    const int series = Quantity::histogramSeries(verticalOrBodyAxisCheck->isChecked(),
                                                 resultantOrHeadCheck->isChecked());
    // Columns that hold no value show the empty chart, with the values left out.
    const auto showNoValues = [&](int mode) {
        if (!valuesAllMissing)
            return;
        widgets.chart->setEmpty(kind, mode, series);
        widgets.chart->setValuesLeftOut(qint64(valuesLeftOut));
    };
    if (cumulativeCheck->isChecked()) {
        if (calculateCumulative(rule.firstColumn, rule.secondColumn)) {
            const std::optional<double> percentile =
                percentileFromText(widgets.percentileEdit->text());
            // The edit's text is judged only after the distribution has been computed. Unusable
            // text gives a warning and leaves the former drawing in place.
            if (percentile) {
                widgets.chart->setData(kind, firstClasses, firstValues, secondClasses, secondValues,
                                       *percentile, PainterMode::Cumulative, 0, series);
                widgets.chart->setValuesLeftOut(qint64(valuesLeftOut));
            } else {
                warnUnusablePercentile(this, rule.name.toString());
            }
        } else {
            showNoValues(PainterMode::Cumulative);
        }
    }
    // A histogram marks no percentile, so its edit is not read.
    if (histogramCheck->isChecked()) {
        if (calculateHistogram(rule.firstColumn, rule.secondColumn)) {
            // The second series is passed along empty, and the percentile is 0 because a histogram
            // marks none. histogramMaxCount was set by the calculation just made.
            widgets.chart->setData(kind, firstClasses, firstValues, secondClasses, secondValues, 0,
                                   PainterMode::Histogram, histogramMaxCount, series);
            widgets.chart->setValuesLeftOut(qint64(valuesLeftOut));
        } else {
            showNoValues(PainterMode::Histogram);
        }
    }
}

// Starts a redraw with the current settings. It returns before the charts change if anything has
// to be computed; otherwise it draws at once.
void Korvane::updateGraph()
{
    // A running search redraws when its listing is shown.
    if (runningSearch) {
        // Only noted here: the listing is about to be replaced, and distributions computed from
        // the old one would be of no use.
        redrawAfterSearch = true;
        return;
    }
    // A redraw replaces the one computing.
    redrawRun.drop();
    showBusyCursor();
    // The cumulative distributions that are not ready are computed side by side, and the
    // histograms, on a thread; the charts shown stay until they are drawn.
    std::array<std::optional<BinWidth>, 3> widths;
    if (cumulativeCheck->isChecked())
        widths = cumulativeWidths(true);
    std::vector<std::pair<int, BinWidth>> histograms;
    if (histogramCheck->isChecked())
        histograms = histogramWidths();
    // Nothing goes to the thread without rows, without a checked kind, or when each cumulative
    // distribution needed is ready or known to have failed. The charts are then drawn directly.
    if (rowCount > 0 &&
        (!histograms.empty() ||
         std::any_of(widths.begin(), widths.end(), [](const auto &width) { return width; }))) {
        redrawRun.start(
            [listing = recordModel->listing(), widths, histograms] {
                return ChartDistributions{
                    listingCumulatives(listing, widths, CumulativeThreads::SideBySide),
                    listingHistograms(listing, histograms)};
            },
            [this, listing = recordModel->listingId(),
             settings = graphSettings()](std::future<ChartDistributions> computed) {
                runAction(this, redrawButton->text(),
                          [&] { drawComputedCharts(std::move(computed), listing, settings); });
            });
        showBusyCursor();
        return;
    }
    drawCharts();
}

void Korvane::drawCharts()
{
    // The charts describe the listed records only.
    if (rowCount == 0) {
        showChartPlaceholders();
        return;
    }
    for (const QuantityRule &rule : quantityRules)
        drawChart(rule.kind);
}

void Korvane::drawComputedCharts(std::future<ChartDistributions> computed, quint64 listing,
                                 const QStringList &settings)
{
    showBusyCursor();
    // Rethrows what the thread threw; the caller's runAction encloses this.
    ChartDistributions distributions = computed.get();
    // If, say, a bin width was edited during the computation, the settings differ and the result
    // is dropped. The charts then stay as they are.
    if (listing != recordModel->listingId() || settings != graphSettings())
        return; // of another listing, or of other settings
    // Cumulative distributions are added to those already kept, as only the missing ones were
    // computed. The histograms are replaced, as each redraw computes all of them.
    keepComputedAhead(std::move(distributions.cumulatives));
    readyHistograms = std::move(distributions.histograms);
    // Runs on the window's thread: here fillCumulative and fillHistogram find the results just
    // stored.
    drawCharts();
}

// One column and width for each quantity, all for the series chosen by the check boxes. What is
// already kept is not considered, unlike in cumulativeWidths.
std::vector<std::pair<int, BinWidth>> Korvane::histogramWidths() const
{
    const bool first = Quantity::histogramSeries(verticalOrBodyAxisCheck->isChecked(),
                                                 resultantOrHeadCheck->isChecked()) == 0;
    std::vector<std::pair<int, BinWidth>> widths;
    for (const QuantityRule &rule : quantityRules)
        widths.emplace_back(first ? rule.firstColumn : rule.secondColumn,
                            binWidthFromText(quantityWidgets(rule.kind).stepEdit->text()));
    return widths;
}

// A record of all that a redraw depends on, made to be compared as a whole: four check boxes, then
// step and percentile for each quantity, 10 texts for three quantities. The texts are taken as
// typed, so 5 and 5.0 count as different settings.
QStringList Korvane::graphSettings() const
{
    QStringList settings;
    for (const QCheckBox *check :
         {cumulativeCheck, histogramCheck, verticalOrBodyAxisCheck, resultantOrHeadCheck})
        settings.append(check->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    for (const QuantityRule &rule : quantityRules) {
        const QuantityWidgets widgets = quantityWidgets(rule.kind);
        settings << widgets.stepEdit->text() << widgets.percentileEdit->text();
    }
    return settings;
}

// Adds to what is kept and removes nothing. Quantities for which memory ran out are noted by their
// first column, so that fillCumulative can report them when their chart is drawn.
void Korvane::keepComputedAhead(ListingCumulatives computed)
{
    std::move(computed.ready.begin(), computed.ready.end(), std::back_inserter(readyDistributions));
    cumulativesOutOfMemory.insert(cumulativesOutOfMemory.end(), computed.outOfMemory.begin(),
                                  computed.outOfMemory.end());
}

// An empty entry means that nothing has to be computed for that quantity. With missingOnly false
// every quantity gets its width.
std::array<std::optional<BinWidth>, 3> Korvane::cumulativeWidths(bool missingOnly) const
{
    std::array<std::optional<BinWidth>, 3> widths;
    for (std::size_t q = 0; q < quantityRules.size(); ++q) {
        const QuantityRule &rule = quantityRules[q];
        const BinWidth width = binWidthFromText(quantityWidgets(rule.kind).stepEdit->text());
        const bool ready =
            std::any_of(readyDistributions.begin(), readyDistributions.end(), [&](const auto &r) {
                return r.firstColumn == rule.firstColumn && r.secondColumn == rule.secondColumn &&
                       r.width == width;
            });
        const bool failed = std::find(cumulativesOutOfMemory.begin(), cumulativesOutOfMemory.end(),
                                      rule.firstColumn) != cumulativesOutOfMemory.end();
        // A failed quantity counts as settled, just like a ready one. Computing it again here
        // would put off the message that its drawing is going to give.
        if (!missingOnly || !(ready || failed))
            widths[q] = width;
    }
    return widths;
}

void Korvane::showChartPlaceholders()
{
    const int series = Quantity::histogramSeries(verticalOrBodyAxisCheck->isChecked(),
                                                 resultantOrHeadCheck->isChecked());
    for (const QuantityRule &rule : quantityRules) {
        Painter *chart = quantityWidgets(rule.kind).chart;
        // Of the kind a redraw would end on; with neither checked, of the kind the chart shows.
        const int mode = histogramCheck->isChecked()    ? PainterMode::Histogram
                         : cumulativeCheck->isChecked() ? PainterMode::Cumulative
                                                        : chart->chartMode();
        chart->setEmpty(rule.kind, mode, series);
    }
}

// Prepares the panel for cumulative graphs: both series are drawn, so the choice between them is
// cleared and disabled, and the percentile can be edited. The step edits get the cumulative
// default, replacing what was typed. Nothing is redrawn here.
void Korvane::checkBoxControl1()
{
    histogramCheck->setChecked(false);
    for (QCheckBox *axis : {verticalOrBodyAxisCheck, resultantOrHeadCheck}) {
        axis->setEnabled(false);
        axis->setChecked(false);
    }
    for (const QuantityRule &rule : quantityRules) {
        const QuantityWidgets widgets = quantityWidgets(rule.kind);
        widgets.percentileEdit->setEnabled(true);
        widgets.stepEdit->setText(cumulativeBinWidth.toString());
    }
}

// The counterpart for histograms: one series has to be chosen, so the choice is enabled and begins
// with verticalOrBodyAxisCheck. Each quantity has its own default width here, and the percentile
// is disabled because a histogram does not use it.
void Korvane::checkBoxControl2()
{
    cumulativeCheck->setChecked(false);
    verticalOrBodyAxisCheck->setEnabled(true);
    resultantOrHeadCheck->setEnabled(true);
    verticalOrBodyAxisCheck->setChecked(true);
    for (const QuantityRule &rule : quantityRules) {
        const QuantityWidgets widgets = quantityWidgets(rule.kind);
        widgets.stepEdit->setText(rule.histogramBinWidth.toString());
        widgets.percentileEdit->setEnabled(false);
    }
}

// Together with the next method this keeps the two series boxes from being checked at once: each
// unchecks the other's box.
void Korvane::zzikuselect()
{
    resultantOrHeadCheck->setChecked(false);
}

void Korvane::gouseiselect()
{
    verticalOrBodyAxisCheck->setChecked(false);
}

// Builds the menu anew each time, so its entries fit the current pin and listing. The picture is
// taken now, so saving or copying from the menu gives the chart as it was when the menu opened.
void Korvane::showChartMenu(int kind, const QPoint &pos)
{
    const QuantityWidgets widgets = quantityWidgets(kind);
    QMenu menu(this);
    connectGuarded(menu.addAction(QStringLiteral("確率分布をCSVファイルとして出力")), this,
                   [this, exportSlot = widgets.exportSlot] { (this->*exportSlot)(); });
    addChartImageActions(menu, this, widgets.chart->picture(), distributionPictureSource());
    addChartComparisonActions(menu, kind);
    addDistributionFigureAction(menu, kind);
    addRelationActions(menu, kind);
    addChartRecipeAction(menu, kind);
    // exec() returns only when the menu has closed, so the menu can be a local object. pos is
    // relative to the chart area that sent the request and has to be mapped from that same area.
    menu.exec(widgets.chartArea->mapToGlobal(pos));
}

void Korvane::contextMenuEvent2(const QPoint &pos)
{
    showChartMenu(Quantity::Velocity, pos);
}

void Korvane::contextMenuEvent3(const QPoint &pos)
{
    showChartMenu(Quantity::Acceleration, pos);
}

void Korvane::contextMenuEvent4(const QPoint &pos)
{
    showChartMenu(Quantity::Angle, pos);
}
