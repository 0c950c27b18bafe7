#include "records/tableread.h"

#include <QSqlError>
#include <QSqlQuery>
#include <optional>

namespace {

// SQLITE_BUSY and SQLITE_LOCKED: another connection holds the lock.
bool isLockError(const QSqlError &error)
{
    const QString code = error.nativeErrorCode();
    return code == QLatin1String("5") || code == QLatin1String("6");
}

// Sets the default connection's busy timeout to 0 while it lives, then back.
class NoBusyWait
{
public:
    NoBusyWait()
    {
        QSqlQuery timeout;
        if (timeout.exec(QStringLiteral("PRAGMA busy_timeout")) && timeout.next()) {
            previous = timeout.value(0).toInt();
            QSqlQuery().exec(QStringLiteral("PRAGMA busy_timeout = 0"));
        }
    }
    ~NoBusyWait()
    {
        if (previous)
            QSqlQuery().exec(QStringLiteral("PRAGMA busy_timeout = %1").arg(*previous));
    }
    NoBusyWait(const NoBusyWait &) = delete;
    NoBusyWait &operator=(const NoBusyWait &) = delete;

private:
    std::optional<int> previous;
};

QString reason(const QSqlError &error)
{
    const QString text = error.databaseText();
    return text.isEmpty() ? error.text() : text;
}

} // namespace

QString tableReadFailure(const QSqlQuery &query, const QString &table)
{
    return tableReadFailure(query.lastError(), table);
}

QString tableReadFailure(const QSqlError &error, const QString &table)
{
    if (!error.isValid())
        return {};
    // Only a schema that can be read tells a missing table from a damaged or locked database.
    // When it cannot be read, its own error says why (a statement prepared from the schema that
    // the connection read earlier may only say that the table is missing). The statement has met
    // any lock already, after its own wait, so the lookup does not wait.
    const NoBusyWait noWait;
    QSqlQuery schema;
    schema.prepare(QStringLiteral(
        "SELECT 1 FROM sqlite_master WHERE type IN ('table', 'view') AND name = ? COLLATE NOCASE"));
    schema.addBindValue(table);
    const bool present = schema.exec() && schema.next();
    if (schema.lastError().isValid())
        return isLockError(schema.lastError()) ? reason(schema.lastError()) : reason(error);
    return present ? reason(error) : QString();
}
