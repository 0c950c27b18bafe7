#pragma once

#include "app/korvane.h"
#include "fixturedatabase.h"
#include "modaldriver.h"

#include <QDir>
#include <QFile>
#include <QStringConverter>
#include <QTemporaryDir>
#include <QVariantList>
#include <QtTest>
#include <functional>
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
    const QString path = folder + QStringLiteral("/Korvane.db");
    if (!writeFallDatabaseRows(path, records) || !runOnDatabase(path, statements))
        return QStringLiteral("fixture database %1 not written").arg(path);
    return {};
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

// Runs a CSV export whose save dialog is answered with a name below a file, where no file can be
// created: the failure is reported, nothing is written and the file is left as it was.
inline void verifyUnwritableCsvTargetIsReported(const std::function<void()> &runExport)
{
    QTemporaryDir target;
    const QString blocker = target.filePath(QStringLiteral("blocker"));
    QVERIFY(writeFile(blocker, "kept"));
    ModalDriver driver({blocker + QStringLiteral("/export.csv")});
    runExport();
    QCOMPARE(driver.messages(), QStringList{QStringLiteral("エラー|CSVファイルを作成できません")});
    QVERIFY(!driver.seen().last().progressDialogExists);
    QCOMPARE(fileBytes(blocker), QByteArray("kept"));
    QCOMPARE(QDir(target.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList{"blocker"});
}
