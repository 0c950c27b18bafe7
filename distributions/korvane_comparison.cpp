// The main window's statistics window and the listing pinned for comparison.
#include "app/actionguard.h"
#include "app/korvane.h"
#include "app/messages.h"
#include "charts/painter.h"
#include "distributions/comparison.h"
#include "distributions/statistics.h"
#include "distributions/statisticstable.h"
#include "distributions/statisticswindow.h"
#include "export/textfilesaver.h"
#include "records/csvfield.h"
#include "records/quantity.h"
#include "records/recordtablemodel.h"

#include <QMenu>
#include <array>
#include <memory>

namespace {

std::vector<double> toVector(const QList<double> &values)
{
    return std::vector<double>(values.begin(), values.end());
}

} // namespace

// Whether the unpin entry is enabled is settled as the menu is filled, so a menu kept while the
// pin changes would show the old state.
void Korvane::addChartComparisonActions(QMenu &menu, int kind)
{
    connectGuarded(menu.addAction(QStringLiteral("統計量を表示")), this,
                   [this, kind] { showStatistics(kind); });
    connectGuarded(menu.addAction(QStringLiteral("比較用に固定")), this, [this] { pinListing(); });
    QAction *unpin = menu.addAction(QStringLiteral("固定を解除"));
    unpin->setEnabled(pinnedListing != nullptr);
    connectGuarded(unpin, this, [this] { unpinListing(); });
}

// Gathers the series of the chart as it is drawn now, turns them into table lines and hands these
// to a new window. Several such windows can be open at once, since none is remembered here.
void Korvane::showStatistics(int kind)
{
    const Painter *chart = quantityWidgets(kind).chart;
    const std::optional<Painter::Data> &drawn = chart->data();
    // Passing this check is what makes the later uses of drawn valid.
    if (rowCount == 0 || !drawn) {
        informNoListedRecords(this);
        return;
    }
    const QuantityRule &rule = quantityRule(kind);
    const PainterTexts texts = chart->texts();
    // The current values are sorted here from the model's column; the pinned ones are taken from
    // the same column of the pinned listing, so the two always belong to one quantity. The marks
    // stay unset until the cumulative branch fills them.
    const auto series = [&](const QString &name, int column) {
        StatisticsSeries s{name, sortedValues(recordModel->numbers(column)), std::nullopt,
                           std::nullopt};
        if (pinnedListing)
            s.pinnedValues = pinnedListing->values(column);
        return s;
    };
    StatisticsRequest request;
    request.currentDescription = listedConditions;
    if (pinnedListing)
        request.pinnedDescription = pinnedListing->description;
    if (chart->chartMode() == PainterMode::Cumulative) {
        request.percentile = drawn->percentile;
        // The first series' number of frequencies is used for both series, although the second
        // series has classes of its own that start one width lower.
        const std::size_t steps = std::size_t(drawn->firstValues.size());
        request.series.push_back(series(texts.firstSeriesName, rule.firstColumn));
        // back() is the series just pushed, so its marks must be set before the next push.
        request.series.back().marks = cumulativeMarks(
            toVector(drawn->firstClasses), toVector(drawn->firstValues), steps, drawn->percentile);
        request.series.push_back(series(texts.secondSeriesName, rule.secondColumn));
        request.series.back().marks =
            cumulativeMarks(toVector(drawn->secondClasses), toVector(drawn->secondValues), steps,
                            drawn->percentile);
    } else {
        // A histogram shows one series at a time, so only that one is listed, with neither marks
        // nor percentile.
        request.series.push_back(series(texts.firstSeriesName, drawn->histogramSeries == 0
                                                                   ? rule.firstColumn
                                                                   : rule.secondColumn));
    }
    const StatisticsWindow::Save save = [this](QWidget *window, const QList<QStringList> &lines) {
        saveCsvFile(window, int(lines.size()),
                    [&lines](LineWriter &out, const std::function<void(int)> &lineWritten) {
                        for (int i = 0; i < lines.size(); ++i) {
                            out.writeLine(delimitedLine(lines[i], u','));
                            // Reports how many lines are done, not the index: three lines give 1,
                            // 2, 3, ending at the total passed to saveCsvFile.
                            lineWritten(i + 1);
                        }
                    });
    };
    // A child window, so that it never outlives the window whose save it calls; kept only once
    // it shows.
    auto window = std::make_unique<StatisticsWindow>(texts.title, statisticsTable(request).lines(),
                                                     save, this);
    // The window is also the connection's context, so the connection ends with it and the captured
    // pointer is not used after its destruction. A plain pointer is captured because the
    // unique_ptr gives the window up below.
    connect(window.get(), &StatisticsWindow::outOfMemory, window.get(),
            [statistics = window.get()](const QString &action) {
                warnOutOfMemory(statistics, action);
            });
    window->show();
    // From here the parent alone owns the window; keeping the unique_ptr would destroy the window
    // on return.
    window.release();
}

void Korvane::pinListing()
{
    if (rowCount == 0) {
        informNoListedRecords(this);
        return;
    }
    std::array<std::vector<double>, 6> columns;
    // Position c holds record column VerticalVelocity + c, for c from 0 to 5, so the six columns
    // must stay consecutive in RecordColumn.
    for (std::size_t c = 0; c < columns.size(); ++c)
        columns[c] = recordModel->numbers(RecordColumn::VerticalVelocity + int(c));
    // The leading :: is needed, as the member function of the same name would hide the free one.
    // The listing is const because the window and its charts are all handed the same object.
    auto pinned = std::make_shared<const PinnedListing>(
        ::pinListing(listedConditions, std::size_t(rowCount), std::move(columns)));
    // Every chart's drawing is worked out before the pin or any chart changes.
    std::array<ComparisonGeometry, quantityRules.size()> drawings;
    // An exception here leaves the old pin and every chart as they were.
    for (std::size_t i = 0; i < drawings.size(); ++i)
        drawings[i] = quantityWidgets(quantityRules[i].kind).chart->comparisonWith(pinned.get());
    pinnedListing = pinned;
    // Index i must mean the same quantity as in the loop above, since each chart takes over the
    // drawing worked out for it.
    for (std::size_t i = 0; i < drawings.size(); ++i)
        quantityWidgets(quantityRules[i].kind).chart->setComparison(pinned, std::move(drawings[i]));
}

void Korvane::unpinListing()
{
    // Harmless when nothing is pinned: the pointer stays null and the charts are given no
    // comparison again.
    pinnedListing.reset();
    for (const QuantityRule &rule : quantityRules)
        quantityWidgets(rule.kind).chart->setComparison(nullptr);
}
