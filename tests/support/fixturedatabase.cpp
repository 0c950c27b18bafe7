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
    QList<QVariantList> rows;
    for (const FallRecord &record : records)
        rows.append(record.values());
    return writeFallDatabaseRows(path, rows);
}

bool writeFallDatabaseRows(const QString &path, const QList<QVariantList> &rows)
{
    return withDatabase(path, [&](QSqlDatabase &db) {
        QSqlQuery query(db);
        if (!query.exec(mainTable))
            return false;
        query.prepare(QStringLiteral("INSERT INTO Korvane VALUES "
                                     "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        for (const QVariantList &row : rows) {
            for (const QVariant &value : row)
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
