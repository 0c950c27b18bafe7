/*
 * Builds, as SQL text only, the statements for one fall; nothing here runs them. Each CREATE comes
 * before its table's INSERTs, so the list has to be run in order. Six tables come from one list of
 * names and columns, and the wide motion table follows with values of its own.
 */
#include "recordingfixture.h"

#include <QList>
#include <QPair>

QStringList recordingTables(int subject, int fall, double accelZShift)
{
    const QString suffix = QStringLiteral("_%1_%2").arg(subject).arg(fall);
    const QList<QPair<QString, QStringList>> tables{
        {"accel", {"x", "y", "z", "resultant"}},
        {"accel_z", {"z"}},
        {"vel", {"x", "y", "z", "resultant"}},
        {"vel_z", {"z"}},
        {"angle_body", {"angle"}},
        {"angle_head", {"angle"}},
    };
    QStringList statements;
    for (const auto &[kind, columns] : tables) {
        // The join puts REAL between the names and the last name gets its own: "x REAL, y REAL, z
        // REAL, resultant REAL".
        statements.append(
            QStringLiteral("CREATE TABLE %1%2 (time REAL, %3)")
                .arg(kind, suffix, columns.join(QStringLiteral(" REAL, ")) + " REAL"));
        for (int i = 0; i < fixtureSamples; ++i) {
            QStringList values{QString::number(i * 0.01)};
            // Sample 2 of accel's y (c = 1) is 2.1. With accelZShift 5, sample 2 of accel_z is 7
            // while accel's own z stays 2.2.
            for (int c = 0; c < columns.size(); ++c)
                values.append(QString::number(i + c * 0.1 + (kind == "accel_z" ? accelZShift : 0)));
            statements.append(
                QStringLiteral("INSERT INTO %1%2 VALUES (%3)").arg(kind, suffix, values.join(',')));
        }
    }
    QStringList motion{"time REAL"};
    for (const char *joint : {"head", "neck", "waist", "left_hand", "right_hand"})
        for (const char *axis : {"x", "y", "z"})
            motion.append(QStringLiteral("%1_%2 REAL").arg(joint, axis));
    statements.append(QStringLiteral("CREATE TABLE motion%1 (%2)").arg(suffix, motion.join(", ")));
    for (int i = 0; i < fixtureSamples; ++i) {
        QStringList values{QString::number(i * 0.01)};
        // The INSERT names no columns, so these 15 values must match the five joints by three axes
        // above in number and order.
        for (int c = 0; c < 15; ++c)
            values.append(QString::number(i * 0.001 + c * 0.1));
        statements.append(
            QStringLiteral("INSERT INTO motion%1 VALUES (%2)").arg(suffix, values.join(',')));
    }
    return statements;
}
