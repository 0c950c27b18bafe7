// The main window's graph panel: the chart row and the graph settings.
#include "app/korvane.h"
#include "app/messages.h"
#include "app/windowlayout.h"
#include "charts/painter.h"
#include "distributions/percentile.h"
#include "records/quantity.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QScrollArea>
#include <QSplitter>
#include <array>

// Needs graphSplitter, the check boxes and the edits to exist already: the areas are put into the
// splitter, and the closing updateGraph reads the settings.
void Korvane::createGraphPanel()
{
    // The pointers are taken by reference, so that the members themselves are set. The chart is
    // made without a parent; setWidget then gives it to its scroll area, which deletes it.
    const auto addChart = [this](Painter *&chart, QScrollArea *&area) {
        chart = new Painter;
        chart->setMinimumHeight(MainWindowLayout::chartMinimumHeight);
        area = new QScrollArea(graphSplitter);
        area->setWidget(chart);
        graphSplitter->addWidget(area);
    };
    addChart(velocityChart, velocityChartArea);
    velocityChartArea->setMaximumHeight(MainWindowLayout::velocityChartAreaMaximumHeight);
    addChart(accelerationChart, accelerationChartArea);
    accelerationChartArea->resize(accelerationChartArea->sizeHint());
    addChart(angleChart, angleChartArea);
    angleChartArea->resize(angleChartArea->sizeHint());

    for (QScrollArea *area : {velocityChartArea, accelerationChartArea, angleChartArea})
        area->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(velocityChartArea, &QScrollArea::customContextMenuRequested, this,
            &Korvane::contextMenuEvent2);
    connect(accelerationChartArea, &QScrollArea::customContextMenuRequested, this,
            &Korvane::contextMenuEvent3);
    connect(angleChartArea, &QScrollArea::customContextMenuRequested, this,
            &Korvane::contextMenuEvent4);
    // Runs only after all three charts are made, because quantityWidgets copies the member
    // pointers as they are at the call. The lambda keeps the chart, not a picture, so each call of
    // it fetches the picture anew.
    for (const QuantityRule &rule : quantityRules) {
        Painter *chart = quantityWidgets(rule.kind).chart;
        connectChartCopyKey(quantityWidgets(rule.kind).chartArea,
                            [chart] { return chart->picture(); });
    }

    updateGraph();
}

// Ties a quantity to its chart, area, edits and export slot, so that the other functions can loop
// over quantityRules instead of repeating themselves three times.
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
    // The distance from the start of quantityRules is the index: the rule at the front gives 0 and
    // so the velocity row. This relies on quantityRule returning a reference to an element of that
    // array, not to a copy, and on both being in the same order.
    return widgets[std::size_t(&quantityRule(kind) - quantityRules.data())];
}

// Calculates into the shared members and hands them to the chart at once. A calculation that
// returns false leaves the chart as it was and has already given its own warning about an unusable
// width, so none is added here.
void Korvane::drawChart(int kind)
{
    const QuantityRule &rule = quantityRule(kind);
    const QuantityWidgets widgets = quantityWidgets(kind);
    const int series = Quantity::histogramSeries(verticalOrBodyAxisCheck->isChecked(),
                                                 resultantOrHeadCheck->isChecked());
    if (cumulativeCheck->isChecked() && calculateCumulative(rule.firstColumn, rule.secondColumn)) {
        // Read after the calculation, so a bad width is reported before a bad percentile. With a
        // bad percentile the cumulative distribution is not passed to the chart.
        const std::optional<double> percentile = percentileFromText(widgets.percentileEdit->text());
        if (percentile)
            widgets.chart->setData(kind, firstClasses, firstValues, secondClasses, secondValues,
                                   *percentile, PainterMode::Cumulative, 0, series);
        else
            warnUnusablePercentile(this, rule.name.toString());
    }
    // A histogram marks no percentile, so its edit is not read.
    if (histogramCheck->isChecked() && calculateHistogram(rule.firstColumn, rule.secondColumn))
        widgets.chart->setData(kind, firstClasses, firstValues, secondClasses, secondValues, 0,
                               PainterMode::Histogram, histogramMaxCount, series);
}

void Korvane::updateGraph()
{
    // A running search redraws when its listing is shown.
    if (runningSearch) {
        redrawAfterSearch = true;
        return;
    }
    // The charts describe the listed records only.
    if (rowCount == 0) {
        showChartPlaceholders();
        return;
    }
    // One quantity after the other, as each drawChart overwrites the lists the one before it used.
    // Afterwards they hold what the last calculation left, not the data of all the charts.
    for (const QuantityRule &rule : quantityRules)
        drawChart(rule.kind);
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

// Switches the settings to the cumulative graph. It shows both series, so the axis boxes have
// nothing to choose and are cleared and disabled; histogramSeries then gives 1. The percentile
// edits become usable.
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
        // Replaces whatever width was typed. The cumulative graph starts from one width for all
        // the quantities, the histogram from a width of each rule's own.
        widgets.stepEdit->setText(cumulativeBinWidth.toString());
    }
}

// Switches the settings to the histogram, the reverse of checkBoxControl1: the axis boxes come
// into use and the percentile edits are disabled, as drawChart does not read them for a histogram.
void Korvane::checkBoxControl2()
{
    cumulativeCheck->setChecked(false);
    verticalOrBodyAxisCheck->setEnabled(true);
    resultantOrHeadCheck->setEnabled(true);
    // Gives the histogram a series to start with. With the other box still cleared by
    // checkBoxControl1, histogramSeries gives 0, the first column.
    verticalOrBodyAxisCheck->setChecked(true);
    for (const QuantityRule &rule : quantityRules) {
        const QuantityWidgets widgets = quantityWidgets(rule.kind);
        widgets.stepEdit->setText(rule.histogramBinWidth.toString());
        widgets.percentileEdit->setEnabled(false);
    }
}

// With gouseiselect, keeps the two axis boxes from both staying checked: each function clears the
// box the other one leaves alone. If neither is checked, the second column is still counted.
void Korvane::zzikuselect()
{
    resultantOrHeadCheck->setChecked(false);
}

void Korvane::gouseiselect()
{
    verticalOrBodyAxisCheck->setChecked(false);
}

// The menu lives on the stack, which is enough because exec returns only once it has closed.
void Korvane::showChartMenu(int kind, const QPoint &pos)
{
    const QuantityWidgets widgets = quantityWidgets(kind);
    QMenu menu(this);
    const QAction *exportAction = menu.addAction(QStringLiteral("確率分布をCSVファイルとして出力"));
    // The triggered signal cannot tell which quantity was meant, so each has an export slot of its
    // own, calculateData1 to calculateData3, which passes the kind on and calculates afresh from
    // the current settings.
    connect(exportAction, &QAction::triggered, this, widgets.exportSlot);
    // The picture is fetched here, before the menu is shown, so the image actions get the chart as
    // it looked when the menu was opened.
    addChartImageActions(menu, this, widgets.chart->picture());
    addChartComparisonActions(menu, kind);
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
