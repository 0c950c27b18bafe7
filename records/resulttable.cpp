/*
 * Streams query rows into the table's items while the model's signals are blocked, enlarging the
 * table in steps and finally cutting it to the number of rows read.
 */
#include "records/resulttable.h"

#include "records/recordcolumns.h"

#include <QSignalBlocker>
#include <QSqlQuery>
#include <QTableWidget>
#include <algorithm>

namespace {

constexpr int growthBlock = 4096;

} // namespace

int fillResultTable(QTableWidget &table, QSqlQuery &query)
{
    constexpr Qt::ItemFlags cellFlags = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    QAbstractItemModel *model = table.model();
    const bool updates = table.updatesEnabled();
    table.setUpdatesEnabled(false);

    int rows = 0;
    int filledUpTo = 0; // rows whose change has not been announced yet start here
    auto announce = [&] {
        if (rows > filledUpTo)
            emit model->dataChanged(model->index(filledUpTo, 0),
                                    model->index(rows - 1, RecordColumn::Count - 1));
        filledUpTo = rows;
    };
    // Items are set silently; the view hears of them once per block of rows.
    QSignalBlocker blocker(model);
    while (query.next()) {
        if (rows == table.rowCount()) {
            // Signals have to be on here, or the view would miss both the filled block and the
            // rows inserted next.
            blocker.unblock();
            announce();
            // Starting from an empty table, the row count goes 4096, 8192, 12288, then 18432, as
            // half the count overtakes the fixed step.
            table.setRowCount(rows + std::max(growthBlock, rows / 2));
            blocker.reblock();
        }
        for (int column = 0; column < RecordColumn::Count; ++column) {
            auto *item = new QTableWidgetItem(query.value(column).toString());
            item->setFlags(cellFlags);
            table.setItem(rows, column, item);
        }
        ++rows;
    }
    blocker.unblock();
    announce();
    // Drops spare rows, whether from the last growth or from longer earlier contents.
    table.setRowCount(rows);
    table.setUpdatesEnabled(updates);
    return rows;
}
