#pragma once

#include <QList>
#include <QString>
#include <QVariant>

// One row of the main table, with plausible defaults.
struct FallRecord
{
    QVariant fallId = 1;
    QVariant subjectId = 1;
    QVariant landingPart = QStringLiteral("頭部");
    QVariant precedingAction = QStringLiteral("歩行");
    QVariant cause = QStringLiteral("つまずき");
    QVariant verticalVelocity = -1.5;
    QVariant resultantVelocity = 2.0;
    QVariant verticalAcceleration = -120.0;
    QVariant resultantAcceleration = 150.0;
    QVariant bodyAxisAngle = 45.0;
    QVariant headAngle = 60.0;
    QVariant ageInMonths = 24;
    QVariant sex = QStringLiteral("m");
    QVariant height = 85.0;
    QVariant weight = 12.0;
    QVariant dominantHand = QStringLiteral("r");
    QVariant dominantFoot = QStringLiteral("r");
    QVariant fallNumber = 1;

    QVariantList values() const;
};

// A record holding the three numbers given, every other value empty text or 0.
FallRecord blankFallRecord(int fallId, int subjectId, int fallNumber);

// Writes a database file holding the main table with the given rows.
// Returns false (after a test failure message) when it could not be written.
bool writeFallDatabase(const QString &path, const QList<FallRecord> &records);

// Runs statements (for example extra tables) on the database file.
bool runOnDatabase(const QString &path, const QStringList &statements);
