// The main window's statistics window and the listing pinned for comparison.
#include "app/actionguard.h"
#include "app/korvane.h"
#include "app/messages.h"
#include "charts/painter.h"
#include "distributions/comparison.h"
#include "distributions/percentile.h"
#include "distributions/statistics.h"
#include "distributions/statisticslines.h"
#include "distributions/statisticswindow.h"
#include "export/textfilesaver.h"
#include "records/csvfield.h"
#include "records/quantity.h"
#include "records/recordtablemodel.h"
#include "records/threadrun.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <algorithm>
#include <array>
#include <memory>

namespace {

std::vector<double> toVector(const QList<double> &values)
{
    return std::vector<double>(values.begin(), values.end());
}

} // namespace

// The pin belongs to all charts together; kind matters only to the statistics. The unpin entry
// takes its enabled state from the moment the menu is built, so the menu has to be built anew for
// each opening.
void Korvane::addChartComparisonActions(QMenu &menu, int kind)
{
    connectGuarded(menu.addAction(QStringLiteral("統計量を表示")), this,
                   [this, kind] { showStatistics(kind); });
    connectGuarded(menu.addAction(QStringLiteral("比較用に固定")), this, [this] { pinListing(); });
    QAction *unpin = menu.addAction(QStringLiteral("固定を解除"));
    unpin->setEnabled(pinnedListing != nullptr);
    connectGuarded(unpin, this, [this] { unpinListing(); });
}

// Collects on the window's thread everything the statistics need, so that the computing thread
// reads neither widgets nor the model. What the chart has drawn goes before the edits and check
// boxes, which may have changed since the last redraw.
StatisticsRequest Korvane::statisticsRequest(int kind) const
{
    // A chart that could not be drawn (an infinite value, an unusable width) still has the
    // statistics of the values it would count.
    const QuantityWidgets widgets = quantityWidgets(kind);
    const Painter *chart = widgets.chart;
    const std::optional<Painter::Data> &drawn = chart->data();
    const QuantityRule &rule = quantityRule(kind);
    const PainterTexts texts = chart->texts();
    const auto series = [&](const QString &name, int column) {
        // Counted and sorted on the statistics' thread.
        ColumnNumbers listed = recordModel->numbers(column);
        StatisticsSeries s{name, std::move(listed.values), std::nullopt, std::nullopt};
        s.leftOut = listed.missing;
        // The same column is taken from the pinned listing, so both sides of the comparison hold
        // the same quantity. Without a pin both optionals stay empty.
        if (pinnedListing) {
            s.pinnedValues = pinnedListing->values(column);
            s.pinnedLeftOut = pinnedListing->leftOut(column);
        }
        return s;
    };
    StatisticsRequest request;
    request.currentDescription = listedConditions;
    if (pinnedListing)
        request.pinnedDescription = pinnedListing->description;
    if (chart->chartMode() == PainterMode::Cumulative) {
        // Without drawn data the percentile comes from the edit's text, and text that gives no
        // percentile leaves the request without one.
        request.percentile =
            drawn ? drawn->percentile : percentileFromText(widgets.percentileEdit->text());
        request.series.push_back(series(texts.firstSeriesName, rule.firstColumn));
        request.series.push_back(series(texts.secondSeriesName, rule.secondColumn));
        // Marks need the drawn classes, so a chart without data gives series without marks. Both
        // series get the same number of steps: with 12 first classes and no first values it is 12,
        // with 12 classes and 12 values it is 12 as well.
        if (drawn) {
            // The steps the chart draws: those of the first series, or of its classes where its
            // column holds no value.
            const std::size_t steps =
                std::size_t(drawn->firstValues.isEmpty() ? drawn->firstClasses.size()
                                                         : drawn->firstValues.size());
            request.series[0].marks =
                cumulativeMarks(toVector(drawn->firstClasses), toVector(drawn->firstValues), steps,
                                drawn->percentile);
            request.series[1].marks =
                cumulativeMarks(toVector(drawn->secondClasses), toVector(drawn->secondValues),
                                steps, drawn->percentile);
        }
    } else {
        // A histogram counts one series only: 0 stands for the rule's first column, anything else
        // for its second.
        const int counted = drawn ? drawn->histogramSeries
                                  : Quantity::histogramSeries(verticalOrBodyAxisCheck->isChecked(),
                                                              resultantOrHeadCheck->isChecked());
        request.series.push_back(
            series(texts.firstSeriesName, counted == 0 ? rule.firstColumn : rule.secondColumn));
    }
    return request;
}

QList<QStringList> Korvane::statisticsFileLines(const StatisticsRequest &request)
{
    // As the statistics window saves them: the statistics, then after an empty line the effect
    // sizes where there are any.
    StatisticsLines computed = statisticsLinesOfListed(request);
    QList<QStringList> lines = std::move(computed.statistics);
    // A single line does not count as effect sizes and is left out together with the empty line
    // before it. With 3 lines, the file gets the statistics, an empty line and those 3.
    if (computed.effectSizes.size() > 1) {
        lines.append(QStringList());
        lines.append(computed.effectSizes);
    }
    return lines;
}

// Starts the computation and returns at once; showStatisticsWindow is called with the result
// later. With no listed records the user is told so and nothing starts.
void Korvane::showStatistics(int kind)
{
    if (rowCount == 0) {
        informNoListedRecords(this);
        return;
    }
    StatisticsRequest request = statisticsRequest(kind);
    // Computed on a thread; a second request replaces the first.
    statisticsTitle = quantityWidgets(kind).chart->texts().title;
    statisticsRun.start([request = std::move(request)] { return statisticsLinesOfListed(request); },
                        [this](std::future<StatisticsLines> computed) {
                            // get() on the future rethrows what the computing thread threw, so the
                            // window is built inside runAction, under the name of the menu entry.
                            runAction(this, QStringLiteral("統計量を表示"),
                                      [&] { showStatisticsWindow(std::move(computed)); });
                        });
    showBusyCursor();
}

void Korvane::showStatisticsWindow(std::future<StatisticsLines> computed)
{
    // Called before get(), so the cursor is brought up to date even when get() throws.
    showBusyCursor();
    StatisticsLines computedLines = computed.get();
    const StatisticsWindow::Save save = linesCsvSave();
    // A child window, so that it never outlives the window whose save it calls; kept only once
    // it shows.
    auto window =
        std::make_unique<StatisticsWindow>(statisticsTitle, std::move(computedLines.statistics),
                                           computedLines.effectSizes, save, this);
    // The window is both sender and context, so the connection ends with it and the captured
    // pointer is never used after its deletion.
    connect(window.get(), &StatisticsWindow::outOfMemory, window.get(),
            [statistics = window.get()](const QString &action) {
                warnOutOfMemory(statistics, action);
            });
    window->show();
    window.release();
}

// Pins the listing shown now for comparison in every chart. All that can run out of memory while
// building the pin and the drawings comes first; only then are the members and charts changed, so
// a failure there leaves the former pin in place.
void Korvane::pinListing()
{
    if (rowCount == 0) {
        informNoListedRecords(this);
        return;
    }
    // The six value columns must follow each other in RecordColumn, beginning with
    // VerticalVelocity: c = 0 reads that column and c = 5 the fifth one after it.
    std::array<ColumnNumbers, 6> columns;
    for (std::size_t c = 0; c < columns.size(); ++c)
        columns[c] = recordModel->numbers(RecordColumn::VerticalVelocity + int(c));
    // The leading :: is needed, as the member function of the same name would otherwise hide the
    // free one.
    PinnedListing listing = ::pinListing(listedConditions, std::move(columns));
    listing.records = recordModel->listing();
    auto pinned = std::make_shared<const PinnedListing>(std::move(listing));
    // Every chart's drawing is worked out before the pin or any chart changes.
    std::array<ComparisonGeometry, quantityRules.size()> drawings;
    for (std::size_t i = 0; i < drawings.size(); ++i)
        drawings[i] = quantityWidgets(quantityRules[i].kind).chart->comparisonWith(pinned.get());
    pinnedListing = pinned;
    pinnedRecipeConditions = listedRecipeConditions;
    // drawings[i] was worked out for quantityRules[i], so both loops must go through the rules in
    // the same order. The charts share ownership of the pin, which is const and so cannot change
    // under them.
    for (std::size_t i = 0; i < drawings.size(); ++i)
        quantityWidgets(quantityRules[i].kind).chart->setComparison(pinned, std::move(drawings[i]));
}

// reset() gives up only this window's share of the pin. Each chart holds its own until
// setComparison(nullptr) takes it away.
void Korvane::unpinListing()
{
    pinnedListing.reset();
    for (const QuantityRule &rule : quantityRules)
        quantityWidgets(rule.kind).chart->setComparison(nullptr);
}
