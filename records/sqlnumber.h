#pragma once

#include <QString>

class QSqlDatabase;

// The SQL function through which statements on the connection read a cell as a number, as the
// charts read it: cellNumber() of the text the cell shows (an integer or a real as itself), NULL
// for a missing value (an empty cell, a text that is no number) and for a text that means no
// number ("nan"), so that it meets no range.
QString sqlCellNumberFunction();

// Makes sqlCellNumberFunction() known to the SQLite connection of database; false when it is no
// SQLite connection or SQLite refuses.
bool registerSqlCellNumber(const QSqlDatabase &database);
