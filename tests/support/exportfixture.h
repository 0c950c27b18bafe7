#pragma once

#include "app/korvane.h"
#include "fixturedatabase.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringConverter>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <memory>

// Writes Korvane.db into folder: the main table holding records, then runs statements.
// Returns an empty string on success, else what went wrong.
QString createFixtureDatabase(const QString &folder, const QList<FallRecord> &records,
                              const QStringList &statements = {});

// A main window on its own fixture database in a temporary working folder.
struct WindowFixture
{
    QTemporaryDir folder;
    std::unique_ptr<Korvane> window;

    // Returns an empty string when the window runs on the database, else what went wrong.
    QString open(const QList<FallRecord> &records, const QStringList &statements = {});
};

// The bytes that the exports write for text whose lines end in "\n".
QByteArray systemFileBytes(QString text);

// The text of a file the exports wrote, its lines ended by "\n".
QString systemFileText(const QByteArray &bytes);

// Shift_JIS: by name where the toolkit has ICU; on Windows, whose toolkit may lack it, the ANSI
// code page, which the tests run under as 932 (and an invalid encoder under any other).
QStringEncoder shiftJisEncoder();

// The file's bytes, or "<missing>" when it cannot be read.
QByteArray fileBytes(const QString &path);

bool writeFile(const QString &path, const QByteArray &bytes);

// Runs a CSV export whose save dialog is answered with a name below a file, where no file can be
// created: the failure is reported, nothing is written and the file is left as it was.
void verifyUnwritableCsvTargetIsReported(const std::function<void()> &runExport);
