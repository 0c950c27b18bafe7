#pragma once

class QSqlQuery;
class QTableWidget;

// Replaces the table's rows with the query's remaining rows, one item per cell,
// flags selectable and enabled only. Returns the number of rows filled.
int fillResultTable(QTableWidget &table, QSqlQuery &query);
