#pragma once

#include <QString>
#include <QStringList>

class QTableView;
class QTableWidget;

// Reads of the main window's result table as the user sees it, through its view.
QString cellText(const QTableView &table, int row, int column);
QString headerText(const QTableView &table, int column);
int tableRows(const QTableView &table);
// Makes the cell current as a click on it would.
void setCurrentCell(QTableView &table, int row, int column);
int currentRow(const QTableView &table);
// Clicks the header of a column, as the user does on the shown table, scrolled into view first.
void clickColumnHeader(QTableView &table, int column);
// Waits while the table shows the busy cursor of a sort running; false after a minute.
bool waitForSort(const QTableView &table);
// Clicks the header of a column and waits for the rows sorted.
bool sortByHeader(QTableView &table, int column);

// Reads of a table of lines (the statistics, groups and scatter windows): its column labels, and
// the cells of the row labelled label left to right ("<no row LABEL>" where there is none).
QStringList columnLabels(const QTableWidget &table);
QStringList labelledRow(const QTableWidget &table, const QString &label);
