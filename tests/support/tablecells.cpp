#include "tablecells.h"

#include <QTableView>

QString cellText(const QTableView &table, int row, int column)
{
    return table.model()->index(row, column).data().toString();
}

QString headerText(const QTableView &table, int column)
{
    return table.model()->headerData(column, Qt::Horizontal).toString();
}

int tableRows(const QTableView &table)
{
    return table.model()->rowCount();
}

void setCurrentCell(QTableView &table, int row, int column)
{
    table.setCurrentIndex(table.model()->index(row, column));
}

int currentRow(const QTableView &table)
{
    return table.currentIndex().row();
}
