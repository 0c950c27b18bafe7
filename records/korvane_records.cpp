// The main window's result table and search.
#include "app/korvane.h"
#include "app/messages.h"
#include "records/recordcolumns.h"
#include "records/resulttable.h"
#include "records/searchquery.h"
#include "records/tableread.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSplitter>
#include <QTableWidget>

// Fills the table before it goes into the splitter, so a failed read returns with the headers, the
// context menu and the graph panel not set up.
void Korvane::createTable()
{
    tableWidget = new QTableWidget(recordCount, RecordColumn::Count, this);
    QSqlQuery query;
    // Set before exec(): the rows are read once from first to last, so the driver need not cache
    // them.
    query.setForwardOnly(true);
    query.exec(QStringLiteral("SELECT * FROM Korvane"));
    rowCount = fillResultTable(*tableWidget, query);
    // Asked only after the rows were fetched, since a read can fail at a later row and not just in
    // exec().
    if (const QString failure = tableReadFailure(query, QStringLiteral("Korvane"));
        !failure.isEmpty()) {
        warnDatabaseUnreadable(failure);
        databaseOpen = false;
        return;
    }
    tableWidget->setHorizontalHeaderLabels(headerLabels);
    tableSplitter->addWidget(tableWidget);
    tableSplitter->setStretchFactor(tableSplitter->indexOf(tableWidget), 1);
    tableWidget->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(tableWidget, &QTableWidget::customContextMenuRequested, this,
            &Korvane::contextMenuEvent1);
    createGraphPanel();
}

// Takes a query that has already been run. With an error after 397 rows, rowCount is 397 and the
// listing is reported as incomplete; with an error before the first row, the search is reported as
// failed.
void Korvane::fillTable(QSqlQuery query)
{
    rowCount = fillResultTable(*tableWidget, query);
    tableWidget->setContextMenuPolicy(Qt::CustomContextMenu);
    // Rows read before an error stay listed; the box says the listing is short.
    const QString failure = tableReadFailure(query, QStringLiteral("Korvane"));
    if (failure.isEmpty())
        return;
    if (rowCount == 0)
        warnSearchFailed(this, failure);
    else
        warnListingIncomplete(this, rowCount, failure);
}

void Korvane::setSELECT()
{
    // Filled by position: the entries are all QString, so two swapped ones would still compile and
    // search by the wrong condition.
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
                                      footCombo->currentText()};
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
    // Bound by position, so the values must come in the order of the statement's placeholders.
    for (const QVariant &value : search->values)
        query.addBindValue(value);
    // The outcome is not checked here; fillTable() asks the query for its failure and warns.
    query.exec();
    fillTable(std::move(query));
}
