/*
 * Steps SQLite statements directly and reports failures in the wording of Qt's driver. A
 * StatementRows either borrows the statement of an executed QSqlQuery or prepares and owns one;
 * both ways go through takeStatement(), after which next() moves and text() reads the current row.
 * A null stmt means that there is nothing left to step, whether through failure, an empty result
 * or the end, and error() tells these apart.
 */
#include "records/sqlitestatement.h"

#include "records/valuecolumn.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QSqlResult>
#include <cstring>

namespace {

template <typename Handle> Handle *driverHandle(const QVariant &handle, const char *typeName)
{
    // The variant holds a pointer to the handle's type, so constData() is the address of that
    // pointer. Comparing the type name first keeps the cast from reading another driver's handle
    // as SQLite's.
    if (!handle.isValid() || std::strcmp(handle.typeName(), typeName) != 0)
        return nullptr;
    return *static_cast<Handle *const *>(handle.constData());
}

// As the driver reports a failed step: its description, SQLite's message and result code.
QSqlError stepFailure(sqlite3 *connection, int result)
{
    return QSqlError(QCoreApplication::translate("QSQLiteResult", "Unable to fetch row"),
                     QString(reinterpret_cast<const QChar *>(sqlite3_errmsg16(connection))),
                     QSqlError::ConnectionError, QString::number(result));
}

// Binds as Qt's driver does: texts as UTF-16, byte arrays as blobs, numbers as themselves.
int bindValue(sqlite3_stmt *statement, int index, const QVariant &value)
{
    if (value.isNull())
        return sqlite3_bind_null(statement, index);
    switch (value.typeId()) {
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        // SQLITE_TRANSIENT makes SQLite copy the bytes during the call, which is needed because
        // the local array is gone before the statement is stepped. The same holds for the text
        // below, whose length is in bytes, not characters.
        return sqlite3_bind_blob(statement, index, bytes.constData(), int(bytes.size()),
                                 SQLITE_TRANSIENT);
    }
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Bool:
        return sqlite3_bind_int64(statement, index, value.toLongLong());
    case QMetaType::Double:
        return sqlite3_bind_double(statement, index, value.toDouble());
    default: {
        const QString text = value.toString();
        return sqlite3_bind_text16(statement, index, text.utf16(),
                                   int(text.size() * qsizetype(sizeof(QChar))), SQLITE_TRANSIENT);
    }
    }
}

bool keepsUtf8(sqlite3 *connection)
{
    sqlite3_stmt *encoding = nullptr;
    bool utf8 = true;
    if (sqlite3_prepare_v2(connection, "PRAGMA encoding", -1, &encoding, nullptr) == SQLITE_OK &&
        sqlite3_step(encoding) == SQLITE_ROW)
        utf8 = std::strcmp(reinterpret_cast<const char *>(sqlite3_column_text(encoding, 0)),
                           "UTF-8") == 0;
    sqlite3_finalize(encoding);
    return utf8;
}

} // namespace

sqlite3 *sqliteConnection(const QSqlDatabase &database)
{
    return database.driver() ? driverHandle<sqlite3>(database.driver()->handle(), "sqlite3*")
                             : nullptr;
}

StatementRows::StatementRows(QSqlQuery &executed) : query(&executed)
{
    // Kept even when nothing can be read, so that error() explains why the first next() returns
    // false.
    failure = query->lastError();
    if (!query->isActive() || !query->isSelect() || !query->result())
        return;
    takeStatement(driverHandle<sqlite3_stmt>(query->result()->handle(), "sqlite3_stmt*"));
    if (!stmt)
        return;
    // Executing steps to the first row, which Qt has not handed out yet; a statement that had
    // no row then has been reset and must not run again.
    const int at = query->at();
    // A busy statement has been stepped and neither finished nor reset, so its first row is
    // waiting. For a query without rows this is false, and the statement is dropped below while
    // columns() keeps its count.
    if (at == QSql::BeforeFirstRow)
        onUnreadRow = sqlite3_stmt_busy(stmt) != 0;
    if (at == QSql::AfterLastRow || (at == QSql::BeforeFirstRow && !onUnreadRow))
        stmt = nullptr;
}

StatementRows::StatementRows(sqlite3 *database, const QString &sql)
{
    if (!database) {
        failure =
            QSqlError(QCoreApplication::translate("QSQLiteResult", "Unable to execute statement"),
                      QString(), QSqlError::StatementError);
        return;
    }
    const int result = sqlite3_prepare16_v2(
        database, sql.utf16(), int(sql.size() * qsizetype(sizeof(QChar))), &owned, nullptr);
    // owned stays null when preparing fails, and finalizing null in the destructor does nothing.
    if (result != SQLITE_OK) {
        failure =
            QSqlError(QCoreApplication::translate("QSQLiteResult", "Unable to execute statement"),
                      QString(reinterpret_cast<const QChar *>(sqlite3_errmsg16(database))),
                      QSqlError::StatementError, QString::number(result));
        return;
    }
    takeStatement(owned);
}

StatementRows::StatementRows(sqlite3 *database, const QString &sql, const QVariantList &values)
    : StatementRows(database, sql)
{
    if (!stmt)
        return;
    for (int index = 0; index < values.size(); ++index) {
        // SQLite numbers its parameters from 1, so values[0] goes to parameter 1. A value beyond
        // the last placeholder is refused and ends up as the failure below; a placeholder without
        // a value stays NULL.
        const int result = bindValue(stmt, index + 1, values[index]);
        if (result != SQLITE_OK) {
            failure =
                QSqlError(QCoreApplication::translate("QSQLiteResult", "Unable to bind parameters"),
                          QString(reinterpret_cast<const QChar *>(sqlite3_errmsg16(database))),
                          QSqlError::StatementError, QString::number(result));
            // Clearing stmt only stops next() from running a half-bound statement; owned still
            // holds it for the destructor to finalize.
            stmt = nullptr;
            return;
        }
    }
}

StatementRows::~StatementRows()
{
    // A borrowed statement belongs to the query, which finishes it; owned is null then.
    if (query)
        query->finish();
    sqlite3_finalize(owned);
}

void StatementRows::takeStatement(sqlite3_stmt *statement)
{
    stmt = statement;
    if (!stmt)
        return;
    connection = sqlite3_db_handle(stmt);
    columnCount = sqlite3_column_count(stmt);
    utf8 = keepsUtf8(connection);
}

bool StatementRows::next()
{
    if (!stmt)
        return false;
    // True just for the row the driver stepped to itself; the next call sets it back to false, as
    // onUnreadRow is cleared below.
    firstRowRead = onUnreadRow;
    if (onUnreadRow) {
        onUnreadRow = false;
        return true;
    }
    int result = sqlite3_step(stmt);
    switch (result) {
    case SQLITE_ROW:
        return true;
    case SQLITE_DONE:
        sqlite3_reset(stmt);
        break;
    case SQLITE_ERROR:
    case SQLITE_CONSTRAINT:
        // The specific result code and message come with the reset.
        result = sqlite3_reset(stmt);
        failure = stepFailure(connection, result);
        break;
    default:
        // These codes, SQLITE_INTERRUPT after sqlite3_interrupt() among them, are specific
        // already, so the error is recorded before the reset.
        failure = stepFailure(connection, result);
        sqlite3_reset(stmt);
        break;
    }
    // Stepping a finished statement again would start it over, so it is forgotten and later calls
    // keep returning false.
    stmt = nullptr;
    return false;
}

QString StatementRows::text(int column) const
{
    // Call this only while next() has last returned true. The type is asked for before any text is
    // fetched, since fetching may convert the cell.
    switch (sqlite3_column_type(stmt, column)) {
    case SQLITE_INTEGER:
        return QString::number(sqlite3_column_int64(stmt, column));
    case SQLITE_FLOAT:
        return realCellText(sqlite3_column_double(stmt, column));
    case SQLITE_TEXT: {
        // The text must be fetched before its size, as this call makes the UTF-16 form that the
        // size refers to. Four bytes give two characters, and a null character inside the text
        // does not end it.
        const auto *text = static_cast<const QChar *>(sqlite3_column_text16(stmt, column));
        return QString(text, sqlite3_column_bytes16(stmt, column) / qsizetype(sizeof(QChar)));
    }
    case SQLITE_BLOB: {
        const auto *bytes = static_cast<const char *>(sqlite3_column_blob(stmt, column));
        return QString::fromUtf8(bytes, sqlite3_column_bytes(stmt, column));
    }
    default:
        return QString();
    }
}
