/*
 * Writes SQLite files for the tests: a main table filled from records, then free statements. Both
 * public functions hand a lambda to withDatabase(), which opens the file, runs the lambda inside
 * one transaction and commits if it returned true.
 */
#include "fixturedatabase.h"

#include "records/maintable.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QtTest>

QVariantList FallRecord::values() const
{
    // The INSERT in writeFallDatabase() names no columns, so these 18 values bind by position:
    // their order must follow the columns of mainTableSchema(), and their number must match the
    // placeholders.
    return {fallId,
            subjectId,
            landingPart,
            precedingAction,
            cause,
            verticalVelocity,
            resultantVelocity,
            verticalAcceleration,
            resultantAcceleration,
            bodyAxisAngle,
            headAngle,
            ageInMonths,
            sex,
            height,
            weight,
            dominantHand,
            dominantFoot,
            fallNumber};
}

FallRecord blankFallRecord(int fallId, int subjectId, int fallNumber)
{
    FallRecord record;
    record.fallId = fallId;
    record.subjectId = subjectId;
    record.fallNumber = fallNumber;
    // Age, height and weight are set as text here, although the defaults in FallRecord are
    // numbers.
    for (QVariant *text :
         {&record.landingPart, &record.precedingAction, &record.cause, &record.ageInMonths,
          &record.sex, &record.height, &record.weight, &record.dominantHand, &record.dominantFoot})
        *text = QString();
    for (QVariant *number :
         {&record.verticalVelocity, &record.resultantVelocity, &record.verticalAcceleration,
          &record.resultantAcceleration, &record.bodyAxisAngle, &record.headAngle})
        *number = 0.0;
    return record;
}

namespace {

// Runs work on the file at path and returns true when it was opened, work succeeded and the commit
// went through. The connection name is fixed, so work must not call this function again.
template <typename Work> bool withDatabase(const QString &path, Work work)
{
    const QString connection = QStringLiteral("fixture");
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(path);
        if (db.open()) {
            db.transaction();
            // When work returns false the commit is skipped, and closing the connection discards
            // the open transaction.
            ok = work(db) && db.commit();
        }
        if (!ok)
            qWarning("fixture database %s: %s", qPrintable(path),
                     qPrintable(db.lastError().text()));
        db.close();
    }
    // The block above has ended db's life by now, and the queries inside work ended with it.
    // Removing a connection that is still referenced makes Qt warn and can break those objects.
    QSqlDatabase::removeDatabase(connection);
    return ok;
}

} // namespace

bool writeFallDatabase(const QString &path, const QList<FallRecord> &records)
{
    return withDatabase(path, [&](QSqlDatabase &db) {
        QSqlQuery query(db);
        if (!query.exec(mainTableSchema()))
            return false;
        query.prepare(QStringLiteral("INSERT INTO %1 VALUES "
                                     "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                          .arg(mainTableName()));
        // The statement is prepared once; after each exec() the positional binding starts again at
        // the first placeholder.
        for (const FallRecord &record : records) {
            for (const QVariant &value : record.values())
                query.addBindValue(value);
            if (!query.exec())
                return false;
        }
        return true;
    });
}

bool runOnDatabase(const QString &path, const QStringList &statements)
{
    return withDatabase(path, [&](QSqlDatabase &db) {
        QSqlQuery query(db);
        // The first failing statement ends the run, and the earlier ones are dropped with the
        // transaction. An empty list succeeds.
        for (const QString &statement : statements)
            if (!query.exec(statement))
                return false;
        return true;
    });
}
