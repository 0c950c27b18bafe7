#pragma once

#include <QString>

class QSqlError;
class QSqlQuery;

// Why a statement on a table of the default connection did not deliver all its rows: the
// database's own text, or empty when every row was read. A table that does not exist in a
// readable database is not a failure: it simply has no rows. A view counts as a table.
QString tableReadFailure(const QSqlQuery &query, const QString &table);
// The same for the error with which the reading stopped.
QString tableReadFailure(const QSqlError &error, const QString &table);
