// The main window's result table and search.
#include "app/actionguard.h"
#include "app/korvane.h"
#include "app/messages.h"
#include "charts/painter.h"
#include "distributions/listingcumulatives.h"
#include "records/listedcount.h"
#include "records/maintable.h"
#include "records/quantity.h"
#include "records/recordtablemodel.h"
#include "records/recordtableview.h"
#include "records/searchquery.h"
#include "records/searchrun.h"
#include "records/sqlitestatement.h"
#include "records/tableread.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QScrollBar>
#include <QSplitter>
#include <QTableView>
#include <QTimer>

namespace {

// The values that the cells of the chosen situation item hold (none for "指定なし").
QList<StoredValue> storedValuesOf(const QComboBox &combo)
{
    return combo.currentData().value<QList<StoredValue>>();
}

// How often the note of a running search counts its rows.
constexpr int searchNoteInterval = 100; // ms

} // namespace

void Korvane::createTable()
{
    // The records were read by the start-up pass; the table shows them.
    auto *view = new RecordTableView(this);
    tableWidget = view;
    tableWidget->setModel(recordModel);
    connect(view, &RecordTableView::outOfMemory, this,
            [this](const QString &action) { warnOutOfMemory(this, action); });
    rowCount = recordCount;
    recordModel->setHeaderLabels(headerLabels);
    tableSplitter->addWidget(tableWidget);
    tableSplitter->setStretchFactor(tableSplitter->indexOf(tableWidget), 1);
    tableWidget->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(tableWidget, &QTableView::customContextMenuRequested, this, [this](const QPoint &pos) {
        runAction(this, menuActionName(), [&] { contextMenuEvent1(pos); });
    });
    connect(tableWidget, &QTableView::doubleClicked, this, [this](const QModelIndex &index) {
        runAction(this, QStringLiteral("転倒の記録を表示"),
                  [&] { showRecordingsOfRow(index.row()); });
    });
    showListedCount();
    // Shown over the table's top left corner while a search runs.
    searchNote = new QLabel(tableWidget);
    searchNote->setAutoFillBackground(true);
    searchNote->setFrameShape(QFrame::Box);
    searchNote->setMargin(4);
    searchNote->hide();
    searchNoteTimer = new QTimer(this);
    searchNoteTimer->setInterval(searchNoteInterval);
    connect(searchNoteTimer, &QTimer::timeout, this, &Korvane::showSearchNote);
    createGraphPanel();
}

void Korvane::showListedCount()
{
    listedCountLabel->setText(listedCountText(rowCount, recordCount));
}

std::optional<int> Korvane::chosenTableRow()
{
    if (recordModel->rowCount() == 0) {
        informNoListedRecords(this);
        return std::nullopt;
    }
    const int row = tableWidget->currentIndex().row();
    if (row < 0) {
        informNoCurrentRow(this);
        return std::nullopt;
    }
    return row;
}

void Korvane::fillTable(QSqlQuery query)
{
    listingReplaced(recordModel->fill(query));
}

void Korvane::listingReplaced(const RecordRead &read)
{
    readyDistributions.clear();
    cumulativesOutOfMemory.clear();
    rowCount = read.rows;
    showListedCount();
    // The rows now hold other falls: no cell stays current or selected, and the view starts at
    // the top left, as after a first fill.
    tableWidget->selectionModel()->clear();
    tableWidget->scrollToTop();
    tableWidget->horizontalScrollBar()->setValue(tableWidget->horizontalScrollBar()->minimum());
    // The fill lists the rows in the database's order; the header shows no sort.
    tableWidget->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    tableWidget->setContextMenuPolicy(Qt::CustomContextMenu);
    // Only a listing read whole, or one whose statement failed before its first row, is shown.
    if (const QString failure = tableReadFailure(read.error, mainTableName()); !failure.isEmpty())
        warnSearchFailed(this, failure);
}

void Korvane::describeListing(const QString &conditions)
{
    listedConditions = conditions;
    for (const QuantityRule &rule : quantityRules)
        quantityWidgets(rule.kind).chart->setListingDescription(listedConditions);
    // A chart that the redraw cannot compute must not go on showing the former listing.
    showChartPlaceholders();
}

void Korvane::setSELECT()
{
    const SearchConditions conditions{ageMinEdit->text(),
                                      ageMaxEdit->text(),
                                      sexCombo->currentText(),
                                      heightMinEdit->text(),
                                      heightMaxEdit->text(),
                                      weightMinEdit->text(),
                                      weightMaxEdit->text(),
                                      landingPartCombo->currentText(),
                                      precedingActionCombo->currentText(),
                                      causeCombo->currentText(),
                                      handCombo->currentText(),
                                      footCombo->currentText(),
                                      storedValuesOf(*landingPartCombo),
                                      storedValuesOf(*precedingActionCombo),
                                      storedValuesOf(*causeCombo)};
    // A new search replaces the one running.
    stopSearch();
    QString fieldNeedingNumber;
    std::optional<SearchQuery> search = buildSearchQuery(conditions, &fieldNeedingNumber);
    if (!search) {
        describeListing(describeConditions(conditions));
        // A query that does not run has no rows, so the table empties.
        fillTable(QSqlQuery());
        warnNumberNeeded(this, fieldNeedingNumber);
        return;
    }
    // The listing shown stays until the new one is read whole.
    searchingConditions = describeConditions(conditions);
    const quint64 run = ++searchRuns;
    SearchRequest request;
    request.conditions = conditions;
    request.query = std::move(*search);
    if (searchBase)
        request.base = *searchBase;
    // The cumulative charts' distributions of the new listing are computed beside it.
    searchCumulatives = std::make_shared<ListingCumulatives>();
    if (cumulativeCheck->isChecked()) {
        request.prepare = [ready = searchCumulatives,
                           widths = cumulativeWidths(false)](const ListingView &listing) {
            *ready = listingCumulatives(listing, widths, CumulativeThreads::One);
        };
    }
    runningSearch =
        std::make_unique<SearchRun>(sqliteConnection(db), std::move(request), [this, run] {
            QMetaObject::invokeMethod(
                this,
                [this, run] {
                    runAction(this, searchButton->text(), [&] { takeSearchListing(run); });
                },
                Qt::QueuedConnection);
        });
    setCursor(Qt::BusyCursor);
    showSearchNote();
    searchNoteTimer->start();
}

void Korvane::takeSearchListing(quint64 run)
{
    if (!runningSearch || run != searchRuns)
        return; // stopped and replaced meanwhile
    SearchOutcome outcome = runningSearch->take();
    runningSearch.reset();
    showSearchNote();
    const bool redraw = std::exchange(redrawAfterSearch, false);
    // The file had changed: the table read again is what the next searches filter.
    if (outcome.base)
        searchBase = std::make_unique<SearchBase>(std::move(*outcome.base));
    // The connection is the window's again. Nothing of a listing that failed part-way is shown:
    // the former stays. One that failed before its first row lists nothing, as ever.
    if (outcome.read.rows > 0) {
        if (const QString failure = tableReadFailure(outcome.read.error, mainTableName());
            !failure.isEmpty()) {
            warnSearchFailed(this, failure);
            return;
        }
    }
    describeListing(searchingConditions);
    recordModel->setListing(std::move(outcome.listing));
    listingReplaced(outcome.read);
    keepComputedAhead(std::move(*searchCumulatives));
    if (redraw)
        updateGraph();
}

void Korvane::stopSearch()
{
    if (!runningSearch)
        return;
    runningSearch.reset();
    redrawAfterSearch = false;
    showSearchNote();
}

void Korvane::showSearchNote()
{
    if (!runningSearch) {
        searchNoteTimer->stop();
        searchNote->hide();
        unsetCursor();
        return;
    }
    searchNote->setText(
        QStringLiteral("検索中… %1件").arg(QLocale().toString(runningSearch->rowsRead())));
    searchNote->adjustSize();
    searchNote->move(tableWidget->verticalHeader()->width() + 4,
                     tableWidget->horizontalHeader()->height() + 4);
    searchNote->show();
    searchNote->raise();
}
