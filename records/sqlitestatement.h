#pragma once

#include <QSqlError>
#include <QVariantList>
#include <sqlite3.h>

class QSqlDatabase;
class QSqlQuery;

// SQLite's own interface under Qt's SQLite driver: the same connection and statements, read
// without a QVariant per cell.

// The connection of a database opened with the QSQLITE driver; null for any other.
sqlite3 *sqliteConnection(const QSqlDatabase &database);

// The rows that an executed query of the QSQLITE driver still has, stepped through SQLite
// directly. The query is finished when the rows are done (or the reader goes), so that Qt never
// steps the statement again.
class StatementRows
{
public:
    explicit StatementRows(QSqlQuery &query);
    // The rows of a statement of its own on the connection, prepared and stepped as the driver
    // does and finalized when the reader goes; the thread that reads them may be any, as long as
    // no other uses the connection meanwhile.
    StatementRows(sqlite3 *connection, const QString &sql);
    // The same with values bound to its placeholders in order, as the driver binds them.
    StatementRows(sqlite3 *connection, const QString &sql, const QVariantList &values);
    ~StatementRows();
    StatementRows(const StatementRows &) = delete;
    StatementRows &operator=(const StatementRows &) = delete;

    // Moves to the next row; false after the last one or on an error.
    bool next();
    // Why the rows ended early, worded as Qt's driver words it; no error after the last row.
    const QSqlError &error() const { return failure; }
    int columns() const { return columnCount; }
    // Whether the database keeps its texts in UTF-8 (else in UTF-16).
    bool utf8Texts() const { return utf8; }
    sqlite3_stmt *statement() const { return stmt; }
    // Whether the driver has read the current row's cells already, which may have converted its
    // texts in place (to UTF-16); otherwise each cell is as stored.
    bool rowReadByDriver() const { return firstRowRead; }
    // The text of a cell of the current row as Qt's driver reads it and QVariant::toString()
    // gives it: integers in plain digits, reals in the shortest exact notation, texts and blobs
    // as UTF-16, NULL as the empty text.
    QString text(int column) const;

private:
    void takeStatement(sqlite3_stmt *statement);

    QSqlQuery *query = nullptr; // null for a statement of its own
    sqlite3_stmt *owned = nullptr;
    sqlite3_stmt *stmt = nullptr;
    sqlite3 *connection = nullptr;
    int columnCount = 0;
    bool onUnreadRow = false;
    bool firstRowRead = false;
    bool utf8 = true;
    QSqlError failure;
};
