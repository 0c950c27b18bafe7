// The main window's result table and search.
#include "app/korvane.h"
#include "records/recordcolumns.h"
#include "records/resulttable.h"
#include "records/searchquery.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSplitter>
#include <QTableWidget>

void Korvane::createTable()
{
    tableWidget = new QTableWidget(recordCount, RecordColumn::Count, this);
    QSqlQuery query;
    query.setForwardOnly(true);
    query.exec(QStringLiteral("SELECT * FROM Korvane"));
    rowCount = fillResultTable(*tableWidget, query);
    tableWidget->setHorizontalHeaderLabels(headerLabels);
    tableSplitter->addWidget(tableWidget);
    tableSplitter->setStretchFactor(tableSplitter->indexOf(tableWidget), 1);
    tableWidget->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(tableWidget, &QTableWidget::customContextMenuRequested, this,
            &Korvane::contextMenuEvent1);
    createGraphPanel();
}

void Korvane::fillTable(QSqlQuery query)
{
    rowCount = fillResultTable(*tableWidget, query);
    tableWidget->setContextMenuPolicy(Qt::CustomContextMenu);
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
                                      footCombo->currentText()};
    const std::optional<SearchQuery> search = buildSearchQuery(conditions);
    QSqlQuery query;
    query.setForwardOnly(true);
    if (search) {
        query.prepare(search->statement);
        for (const QVariant &value : search->values)
            query.addBindValue(value);
        query.exec();
    }
    // A query that did not run has no rows, so the table empties.
    fillTable(std::move(query));
}
