// The main window's result table and search.
#include "app/actionguard.h"
#include "app/korvane.h"
#include "app/messages.h"
#include "charts/painter.h"
#include "records/listedcount.h"
#include "records/maintable.h"
#include "records/quantity.h"
#include "records/recordtablemodel.h"
#include "records/recordtableview.h"
#include "records/searchquery.h"
#include "records/tableread.h"

#include <QComboBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QSplitter>
#include <QTableView>

namespace {

// The values that the cells of the chosen situation item hold (none for "指定なし").
QList<StoredValue> storedValuesOf(const QComboBox &combo)
{
    return combo.currentData().value<QList<StoredValue>>();
}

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
    createGraphPanel();
}

void Korvane::showListedCount()
{
    listedCountLabel->setText(listedCountText(rowCount, recordCount));
}

void Korvane::fillTable(QSqlQuery query)
{
    readyDistributions.clear();
    const RecordRead read = recordModel->fill(query);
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
    // Rows read before an error stay listed; the box says the listing is short.
    const QString failure = tableReadFailure(read.error, mainTableName());
    if (failure.isEmpty())
        return;
    if (rowCount == 0)
        warnSearchFailed(this, failure);
    else
        warnListingIncomplete(this, rowCount, failure);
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
    listedConditions = describeConditions(conditions);
    for (const QuantityRule &rule : quantityRules)
        quantityWidgets(rule.kind).chart->setListingDescription(listedConditions);
    // A chart that the redraw cannot compute must not go on showing the former listing.
    showChartPlaceholders();
    QString fieldNeedingNumber;
    const std::optional<SearchQuery> search = buildSearchQuery(conditions, &fieldNeedingNumber);
    if (!search) {
        // A query that does not run has no rows, so the table empties.
        fillTable(QSqlQuery());
        warnNumberNeeded(this, fieldNeedingNumber);
        return;
    }
    QSqlQuery query;
    query.setForwardOnly(true);
    query.prepare(search->statement);
    for (const QVariant &value : search->values)
        query.addBindValue(value);
    query.exec();
    fillTable(std::move(query));
}
