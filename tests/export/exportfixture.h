#pragma once

#include "app/korvane.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringConverter>
#include <QTemporaryDir>
#include <QVariantList>
#include <memory>

// One fall record of the main table: the three numbers given, every other value empty text or 0.
inline QVariantList fallRecord(int fallId, int subjectId, int fallNumber)
{
    QVariantList record{fallId, subjectId};
    for (int column = 2; column < 17; ++column)
        record.append(column >= 5 && column <= 10 ? QVariant(0.0) : QVariant(QString()));
    record.append(fallNumber);
    return record;
}

// Writes Korvane.db into folder: the main table holding records, then runs statements.
// Returns an empty string on success, else what went wrong.
inline QString createFixtureDatabase(const QString &folder, const QList<QVariantList> &records,
                                     const QStringList &statements = {})
{
    const QString connection = QStringLiteral("exportFixture");
    QString error;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(folder + QStringLiteral("/Korvane.db"));
        if (db.open()) {
            QSqlQuery query(db);
            db.transaction();
            if (!query.exec(QStringLiteral(
                    "CREATE TABLE Korvane (fall_id INTEGER, subject_id INTEGER, 着地部位 TEXT, "
                    "直前行動 TEXT, 転倒原因 TEXT, vertical_velocity REAL, resultant_velocity "
                    "REAL, "
                    "vertical_acceleration REAL, resultant_acceleration REAL, body_axis_angle "
                    "REAL, "
                    "head_angle REAL, 月齢 REAL, 性別 TEXT, 身長 REAL, 体重 REAL, 利き手 TEXT, "
                    "利き足 TEXT, fall_number INTEGER)")))
                error = query.lastError().text();
            query.prepare(QStringLiteral("INSERT INTO Korvane VALUES "
                                         "(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"));
            for (const QVariantList &record : records) {
                for (const QVariant &value : record)
                    query.addBindValue(value);
                if (!query.exec())
                    error = query.lastError().text();
            }
            for (const QString &statement : statements) {
                if (!query.exec(statement))
                    error = query.lastError().text();
            }
            db.commit();
            db.close();
        } else {
            error = db.lastError().text();
        }
    }
    QSqlDatabase::removeDatabase(connection);
    return error;
}

// A main window on its own fixture database in a temporary working folder.
struct WindowFixture
{
    QTemporaryDir folder;
    std::unique_ptr<Korvane> window;

    // Returns an empty string when the window runs on the database, else what went wrong.
    QString open(const QList<QVariantList> &records, const QStringList &statements = {})
    {
        window.reset();
        QString error = createFixtureDatabase(folder.path(), records, statements);
        if (!error.isEmpty())
            return error;
        QDir::setCurrent(folder.path());
        window = std::make_unique<Korvane>();
        return window->isDatabaseOpen() ? QString() : QStringLiteral("database not opened");
    }
};

// The bytes that the exports write for text whose lines end in "\n".
inline QByteArray systemFileBytes(QString text)
{
#ifdef Q_OS_WIN
    text.replace(u'\n', QStringLiteral("\r\n"));
#endif
    QStringEncoder encoder(QStringConverter::System);
    return encoder.encode(text);
}

inline QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

inline bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}
