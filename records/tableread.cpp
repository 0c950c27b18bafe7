#include "records/tableread.h"

#include <QSqlError>
#include <QSqlQuery>

namespace {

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
    QSqlQuery schema;
    schema.prepare(QStringLiteral(
        "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE"));
    schema.addBindValue(table);
    if (!schema.exec())
        return reason(error);
    const bool present = schema.next();
    if (schema.lastError().isValid() || present)
        return reason(error);
    return {};
}
