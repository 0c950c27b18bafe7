#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

// The end of a program run by a test.
struct ProgramRun
{
    bool finished = false; // false: it did not end by itself and was killed
    int exitCode = -1;
    QString standardOutput;
    QString standardError;
};

class QProcess;

// Sets a program's process up to run headless, with extra environment entries ("NAME=value").
void prepareProgram(QProcess &process, const QString &workingFolder,
                    const QStringList &environment);

// Runs a program headless to its end, with extra environment entries ("NAME=value"); a program
// still running after a minute is killed.
ProgramRun runProgram(const QString &program, const QStringList &arguments,
                      const QString &workingFolder = QString(),
                      const QStringList &environment = QStringList());

// The program binary in the tests' own folder: on Windows a copy with the UI probe linked in.
QString programUnderTest();

// Environment entries that start the UI probe in programUnderTest() (preloading it on Linux); it
// writes its report and pictures into outputFolder and then closes the program's windows.
QStringList probeEnvironment(const QString &outputFolder);

// The probe's report as key and value ("rows" -> "5"); empty when it wrote none.
QMap<QString, QString> probeReport(const QString &outputFolder);
