// The table and time-series exports and the copied text of the whole table on a large database,
// against the sqlite3 shell writing the same tables as CSV in the same run.
// Usage: bench_export [rows] [samples]   (defaults 100000 and 100000)
#include "benchsupport.h"
#include "export/exportprogress.h"
#include "export/tablecsv.h"
#include "export/textfilesaver.h"
#include "export/timeseriescsv.h"
#include "records/fallidentifier.h"
#include "records/recordcolumns.h"
#include "records/recordtablemodel.h"
#include "records/sqlidentifier.h"
#include "records/tablecopy.h"
#include "tools/demodatabase.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

constexpr int repetitions = 5;

// The best of some runs, in seconds.
double bestSeconds(const std::function<void()> &run)
{
    double best = 1e300;
    for (int i = 0; i < repetitions; ++i) {
        QElapsedTimer timer;
        timer.start();
        run();
        best = std::min(best, timer.nsecsElapsed() / 1e9);
    }
    return best;
}

// Runs the sqlite3 shell with -csv on the database and the given commands.
void runShell(const QString &database, const QStringList &commands)
{
    QProcess shell;
    shell.setStandardOutputFile(QProcess::nullDevice());
    shell.start(QStringLiteral("sqlite3"), QStringList{"-csv", database} + commands);
    if (!shell.waitForFinished(-1) || shell.exitCode() != 0)
        std::printf("sqlite3 failed: %s\n", qPrintable(shell.errorString()));
}

qint64 size(const QString &path)
{
    return QFileInfo(path).size();
}

void report(const char *what, double seconds, double baseline)
{
    std::printf("%-40s %8.1f ms   %5.2f x sqlite3\n", what, seconds * 1e3, seconds / baseline);
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int rows = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 100000;
    const int samples = argc > 2 ? std::max(1, QString::fromLocal8Bit(argv[2]).toInt()) : 100000;

    QTemporaryDir folder;
    DemoDatabaseOptions options;
    options.records = rows;
    options.samples = samples;
    options.seriesFalls = 1;
    options.path = folder.filePath(QStringLiteral("Korvane.db"));
    RecordTableModel table;
    if (!listDemoRecords(options, table))
        return 1;
    const FallIdentifier fall = fallIdentifierOfRow(table, 0).value_or(FallIdentifier{});
    const int subjectId = fall.subjectId;
    const int fallNumber = fall.fallNumber;
    std::printf("%d rows, %d samples per time-series table (fall %d_%d)\n\n", table.rowCount(),
                samples, subjectId, fallNumber);

    const QString tablePath = folder.filePath(QStringLiteral("table.csv"));
    const double tableShell = bestSeconds([&] {
        runShell(options.path,
                 {".once " + folder.filePath("shell_table.csv"), "SELECT * FROM Korvane"});
    });
    const double tableExport = bestSeconds([&] {
        saveTextFile(tablePath, options.path,
                     [&](LineWriter &out) { writeTableCsv(out, table, {}); });
    });
    const double tableWithProgress = bestSeconds([&] {
        ExportProgressDialog progress(table.rowCount());
        saveTextFile(tablePath, options.path, [&](LineWriter &out) {
            writeTableCsv(out, table, [&](int written) { return progress.advance(written); });
        });
    });
    const QItemSelection wholeTable(table.index(0, 0),
                                    table.index(table.rowCount() - 1, table.columnCount() - 1));
    qsizetype copiedBytes = 0;
    const double tableCopy =
        bestSeconds([&] { copiedBytes = copiedTableText(table, wholeTable).size(); });

    QStringList shellCommands;
    for (const TimeSeriesFile &file : timeSeriesFiles())
        shellCommands << ".once " + folder.filePath("shell_" + file.fileName)
                      << "SELECT * FROM " + sqlIdentifier(timeSeriesTableName(
                                                file.tablePattern, subjectId, fallNumber));
    const double seriesShell = bestSeconds([&] { runShell(options.path, shellCommands); });
    const double seriesExport = bestSeconds([&] {
        const std::vector<TimeSeriesFile> files = timeSeriesFiles();
        const FallTimeSeries series = readFallTimeSeries(files, subjectId, fallNumber);
        for (std::size_t i = 0; i < files.size(); ++i)
            saveTextFile(folder.filePath(files[i].fileName), options.path,
                         [&](LineWriter &out) { writeLines(out, series.lines[i]); });
    });
    // As the menu's export reports it: each row read, then each line written.
    const double seriesWithProgress = bestSeconds([&] {
        const std::vector<TimeSeriesFile> files = timeSeriesFiles();
        const int fileCount = int(files.size());
        ExportProgressDialog progress(fileCount);
        const FallTimeSeries series =
            readFallTimeSeries(files, subjectId, fallNumber, [&](qint64 read, qint64 total) {
                progress.setMaximum(int(total) + fileCount);
                return progress.advance(int(read));
            });
        const int filesStart = progress.maximum() - fileCount;
        for (int i = 0; i < fileCount; ++i) {
            EncodingLoss lost;
            saveTextFile(
                folder.filePath(files[std::size_t(i)].fileName), options.path,
                [&](LineWriter &out) {
                    writeLines(out, series.lines[std::size_t(i)],
                               [&] { return progress.advance(filesStart + i); });
                },
                &lost);
        }
    });

    std::printf("table file %lld bytes, sqlite3 %lld bytes\n", size(tablePath),
                size(folder.filePath("shell_table.csv")));
    qint64 seriesBytes = 0;
    qint64 shellSeriesBytes = 0;
    for (const TimeSeriesFile &file : timeSeriesFiles()) {
        seriesBytes += size(folder.filePath(file.fileName));
        shellSeriesBytes += size(folder.filePath("shell_" + file.fileName));
    }
    std::printf("copied text of the table %lld bytes (UTF-8)\n", qint64(copiedBytes));
    std::printf("time-series files %lld bytes, sqlite3 %lld bytes\n\n", seriesBytes,
                shellSeriesBytes);
    std::printf("best of %d runs\n", repetitions);
    report("sqlite3 -csv, main table", tableShell, tableShell);
    report("table export", tableExport, tableShell);
    report("table export with progress dialog", tableWithProgress, tableShell);
    report("whole table copied (Ctrl+C)", tableCopy, tableShell);
    report("sqlite3 -csv, seven tables", seriesShell, seriesShell);
    report("time-series export", seriesExport, seriesShell);
    report("time-series export with progress dialog", seriesWithProgress, seriesShell);
    return 0;
}
