#include "records/fallidentifier.h"

#include "records/recordcolumns.h"

#include <QTableWidget>

namespace {

int cellInteger(const QTableWidget &table, int row, int column)
{
    const QTableWidgetItem *item = table.item(row, column);
    return item ? item->text().toInt() : 0;
}

} // namespace

FallIdentifier fallIdentifierOfRow(const QTableWidget &table, int row)
{
    return {cellInteger(table, row, RecordColumn::SubjectId),
            cellInteger(table, row, RecordColumn::FallNumber)};
}
