#include "fixturedatabase.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QtTest>

QVariantList FallRecord::values() const
{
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

const QString mainTable = QStringLiteral(
    "CREATE TABLE Korvane (fall_id INTEGER, subject_id INTEGER, 着地部位 TEXT, 直前行動 TEXT, "
    "転倒原因 TEXT, vertical_velocity REAL, resultant_velocity REAL, "
    "vertical_acceleration REAL, resultant_acceleration REAL, body_axis_angle REAL, "
    "head_angle REAL, 月齢 REAL, 性別 TEXT, 身長 REAL, 体重 REAL, 利き手 TEXT, 利き足 TEXT, "
    "fall_number INTEGER)");

template <typename Work> bool withDatabase(const QString &path, Work work)
{
    const QString connection = QStringLiteral("fixture");
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(path);
        if (db.open()) {
            db.transaction();
            ok = work(db) && db.commit();
        }
        if (!ok)
            qWarning("fixture database %s: %s", qPrintable(path),
                     qPrintable(db.lastError().text()));
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
    return ok;
}

} // namespace

bool writeFallDatabase(const QString &path, const QList<FallRecord> &records)
{
    return withDatabase(path, [&](QSqlDatabase &db) {
        QSqlQuery query(db);
        if (!query.exec(mainTable))
            return false;
        query.prepare(QStringLiteral("INSERT INTO Korvane VALUES "
                                     "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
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
        for (const QString &statement : statements)
            if (!query.exec(statement))
                return false;
        return true;
    });
}
