/*
 * Runs programs as child processes for tests and collects their exit code and output. The
 * environment is prepared before the start, since a process takes it over only then. The probe's
 * part is separate: its environment entries go into the run, and its report is read from the same
 * output folder afterwards.
 */
#include "programrun.h"

#include "testtreepath.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>

void prepareProgram(QProcess &process, const QString &workingFolder, const QStringList &environment)
{
    QProcessEnvironment variables = QProcessEnvironment::systemEnvironment();
    // Set before the caller's entries, so that one of them can replace it.
    variables.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    for (const QString &entry : environment) {
        // Splits at the first "=", so a value may hold more: "A=b=c" sets A to "b=c".
        const qsizetype split = entry.indexOf(QLatin1Char('='));
        variables.insert(entry.left(split), entry.mid(split + 1));
    }
    process.setProcessEnvironment(variables);
    if (!workingFolder.isEmpty())
        process.setWorkingDirectory(workingFolder);
}

ProgramRun runProgram(const QString &program, const QStringList &arguments,
                      const QString &workingFolder, const QStringList &environment)
{
    QProcess process;
    prepareProgram(process, workingFolder, environment);
    process.start(program, arguments);
    ProgramRun run;
    run.finished = process.waitForFinished(60000);
    if (!run.finished) {
        process.kill();
        // Waits for the kill to take effect, so the exit status and output below belong to an
        // ended process.
        process.waitForFinished();
    }
    // After a crash or kill the exit code has no meaning, so -1 takes its place.
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    // Text streams end their lines in CRLF on Windows.
    run.standardOutput = QString::fromLocal8Bit(process.readAllStandardOutput())
                             .replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    run.standardError = QString::fromLocal8Bit(process.readAllStandardError())
                            .replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return run;
}

QString programUnderTest()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral(KORVANE_PROGRAM));
}

QStringList probeEnvironment(const QString &outputFolder)
{
    QStringList environment{QStringLiteral("KORVANE_PROBE_OUTPUT=") + outputFolder};
#ifdef KORVANE_UIPROBE
    environment.append(QStringLiteral("LD_PRELOAD=") + testTreePath(KORVANE_UIPROBE));
#endif
    return environment;
}

QMap<QString, QString> probeReport(const QString &outputFolder)
{
    QMap<QString, QString> report;
    QFile file(QDir(outputFolder).filePath(QStringLiteral("report.txt")));
    if (!file.open(QIODevice::ReadOnly))
        return report;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        const qsizetype split = line.indexOf(QLatin1Char(' '));
        // Skips empty lines and those without a key before the first space; the value keeps its
        // later spaces, and a repeated key keeps its last value.
        if (split > 0)
            report.insert(line.left(split), line.mid(split + 1));
    }
    return report;
}
