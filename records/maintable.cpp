/*
 * Supplies the names the program and its database go by, and builds the creating statement on the
 * same table name that lookups use.
 */
#include "records/maintable.h"

QString programTitle()
{
    return QStringLiteral("Meridel");
}

QString databaseFileName()
{
    return QStringLiteral("Korvane.db");
}

QString mainTableName()
{
    return QStringLiteral("Korvane");
}

QString mainTableSchema()
{
    // The order matters: readTableTraits() refuses a table whose searched columns stand elsewhere
    // than RecordColumn puts them.
    return QStringLiteral(
               "CREATE TABLE %1 (fall_id INTEGER, subject_id INTEGER, "
               "着地部位 TEXT, 直前行動 TEXT, 転倒原因 TEXT, vertical_velocity REAL, "
               "resultant_velocity REAL, vertical_acceleration REAL, "
               "resultant_acceleration REAL, body_axis_angle REAL, head_angle REAL, "
               "月齢 INTEGER, 性別 TEXT, 身長 REAL, 体重 REAL, 利き手 TEXT, 利き足 TEXT, "
               "fall_number INTEGER)")
        .arg(mainTableName());
}
