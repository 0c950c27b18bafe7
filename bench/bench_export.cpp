// The table and time-series exports and the copied text of the whole table on a large database,
// against the sqlite3 shell writing the same tables as CSV in the same run; then the peak memory
// of each export above the size of a process that has the records listed, each in a child
// process of its own on a larger database.
// Usage: bench_export [rows] [samples] [peak rows] [peak samples]
//        (defaults 100000, 100000, 3000000 and 1000000)
#include "benchsupport.h"
#include "export/exportprogress.h"
#include "export/savefolder.h"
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

// Runs in two roles. Started normally, it builds a demo database, times the exports and the copy
// against the sqlite3 shell, then starts itself again with "--peak" once for the table and once
// for the time series. That child lists the records, does a single export and prints three
// numbers, which the parent reads back and turns into megabytes. Separate processes keep the
// memory used by the timing part out of the peaks.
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
    // The commands follow the database as arguments, and the shell carries them out in order. What
    // it prints is thrown away; the tables reach their files through ".once".
    shell.start(QStringLiteral("sqlite3"), QStringList{"-csv", database} + commands);
    if (!shell.waitForFinished(-1) || shell.exitCode() != 0)
        std::printf("sqlite3 failed: %s\n", qPrintable(shell.errorString()));
}

qint64 size(const QString &path)
{
    return QFileInfo(path).size();
}

// Shown as a multiple of the baseline: 300 ms against 200 ms prints 1.50, and the shell against
// itself 1.00.
void report(const char *what, double seconds, double baseline)
{
    std::printf("%-40s %8.1f ms   %5.2f x sqlite3\n", what, seconds * 1e3, seconds / baseline);
}

// A field of /proc/self/status in kB, or -1 where there is none.
qint64 statusKilobytes(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    // The colon makes the whole field name match, not just its beginning. From "VmRSS:   123456
    // kB" the rest is trimmed and cut at the blank, which leaves 123456.
    const QByteArray prefix = QByteArray(field) + ':';
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed().split(' ').first().toLongLong();
    return -1;
}

// Sets the peak resident size back to the present one (Linux 4.0 and later).
bool resetPeakMemory()
{
    QFile clearRefs(QStringLiteral("/proc/self/clear_refs"));
    return clearRefs.open(QIODevice::WriteOnly) && clearRefs.write("5") == 1;
}

// The child: runs one export on the database and prints its idle resident size and the peak
// during the export, in kB. Arguments: "table" or "series", the database, the output folder.
int peakChild(const QStringList &arguments)
{
    if (arguments.size() < 3)
        return 2;
    const QString &database = arguments[1];
    const QString out = arguments[2];
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"));
    db.setDatabaseName(database);
    if (!db.open())
        return 1;
    RecordTableModel table;
    QSqlQuery query;
    // Forward-only spares the query its own cache of the rows, which would otherwise add to the
    // memory beside the model's records.
    query.setForwardOnly(true);
    query.exec(QStringLiteral("SELECT * FROM Korvane"));
    table.fill(query);
    // Ends the statement before the measurement, so that what it holds is not part of the export's
    // figures.
    query.finish();
    const FallIdentifier fall = fallIdentifierOfRow(table, 0).value_or(FallIdentifier{});
    // Reset after the listing and before the export: filling the model may have peaked higher than
    // the export does, and that older peak would hide the export's own.
    if (!resetPeakMemory())
        return 1;
    const qint64 idle = statusKilobytes("VmRSS");
    bool saved = true;
    if (arguments[0] == QLatin1String("table")) {
        saved = saveTextFile(out + QStringLiteral("/table.csv"), database,
                             [&](LineWriter &lines) { writeTableCsv(lines, table, {}); });
    } else {
        const SaveFolder target(out);
        // The result names the file that failed; a negative number means that none did.
        saved =
            saveFallTimeSeries(target, timeSeriesFiles(), fall.subjectId, fall.fallNumber, database)
                .failedFile < 0;
    }
    // The parent expects exactly these three numbers on standard output, so nothing else may be
    // printed there. They are printed after a failed export too, but the exit code then makes the
    // parent discard them.
    std::printf("%lld %lld %d\n", idle, statusKilobytes("VmHWM"), table.rowCount());
    return saved ? 0 : 1;
}

// Runs the child on a demo database of options and prints its peak above idle.
void reportPeak(const char *what, const char *kind, const DemoDatabaseOptions &options)
{
    // Written here and not in the child, so that making the database does not raise the child's
    // memory.
    if (const QString error = writeDemoDatabase(options); !error.isEmpty()) {
        std::printf("database: %s\n", qPrintable(error));
        return;
    }
    const QTemporaryDir out;
    QProcess child;
    // The program starts its own executable again; the arguments after "--peak" arrive in the
    // order that peakChild reads them: kind, database, output folder.
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--peak"), QString::fromLatin1(kind), options.path, out.path()});
    // Simplifying removes the line's end, so that splitting at blanks gives exactly three fields.
    // A child that fails yields an empty list, which the size check below turns into "not
    // measured".
    const QList<QByteArray> figures = child.waitForFinished(-1) && child.exitCode() == 0
                                          ? child.readAllStandardOutput().simplified().split(' ')
                                          : QList<QByteArray>();
    // A negative size is the -1 of a status field that could not be read.
    if (figures.size() != 3 || figures[0].toLongLong() < 0 || figures[1].toLongLong() < 0) {
        std::printf("%-40s not measured\n", what);
        return;
    }
    // Both are in kB: idle 204800 and peak 256000 print as 200.0 MB, 250.0 MB and 50.0 MB above
    // idle.
    const qint64 idle = figures[0].toLongLong();
    const qint64 peak = figures[1].toLongLong();
    std::printf("%-40s idle %7.1f MB, peak %7.1f MB: %6.1f MB above idle (%s records)\n", what,
                idle / 1024.0, peak / 1024.0, (peak - idle) / 1024.0, figures[2].constData());
}

} // namespace

int main(int argc, char *argv[])
{
    // Must come before the application object, which picks its platform when it is created. A
    // platform already set in the environment is kept, and child processes inherit the choice.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Checked before the row count is read, since "--peak" would count as a number of rows there.
    // Dropping two arguments leaves the kind, the database and the folder.
    if (argc > 1 && QByteArray(argv[1]) == "--peak")
        return peakChild(app.arguments().mid(2));
    // Text that is not a number converts to 0 and is raised to 1, so that the table has a first
    // row to take the fall from.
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
    // The shell's time includes starting its process and opening the database on each run; the
    // exports below run inside this process.
    const double tableShell = bestSeconds([&] {
        runShell(options.path,
                 {".once " + folder.filePath("shell_table.csv"), "SELECT * FROM Korvane"});
    });
    const double tableExport = bestSeconds([&] {
        saveTextFile(tablePath, options.path,
                     [&](LineWriter &out) { writeTableCsv(out, table, {}); });
    });
    // The dialog is made inside the timed part, so its creation counts as well as its updates.
    const double tableWithProgress = bestSeconds([&] {
        ExportProgressDialog progress(table.rowCount());
        saveTextFile(tablePath, options.path, [&](LineWriter &out) {
            writeTableCsv(out, table, [&](int written) { return progress.advance(written); });
        });
    });
    // Both corners are included, hence the last row and column and not their counts.
    const QItemSelection wholeTable(table.index(0, 0),
                                    table.index(table.rowCount() - 1, table.columnCount() - 1));
    // Kept from the last run to print how much text was copied.
    qsizetype copiedBytes = 0;
    const double tableCopy =
        bestSeconds([&] { copiedBytes = copiedTableText(table, wholeTable).size(); });

    // ".once" redirects just the next statement's output, so each SELECT needs its own before it.
    // One shell process then writes the whole set of tables.
    QStringList shellCommands;
    for (const TimeSeriesFile &file : timeSeriesFiles())
        shellCommands << ".once " + folder.filePath("shell_" + file.fileName)
                      << "SELECT * FROM " + sqlIdentifier(timeSeriesTableName(
                                                file.tablePattern, subjectId, fallNumber));
    const double seriesShell = bestSeconds([&] { runShell(options.path, shellCommands); });
    // Shared by the two timings below, so that they differ in the progress callback alone; an
    // empty one means no reporting.
    const auto exportSeries = [&](const std::function<bool(qint64, qint64)> &rowsWritten) {
        const SaveFolder target(folder.path());
        saveFallTimeSeries(target, timeSeriesFiles(), subjectId, fallNumber, options.path,
                           rowsWritten);
    };
    const double seriesExport = bestSeconds([&] { exportSeries({}); });
    // As the menu's export reports it: each row written.
    const double seriesWithProgress = bestSeconds([&] {
        // A placeholder maximum: the number of rows becomes known with the first callback.
        ExportProgressDialog progress(1);
        exportSeries([&](qint64 written, qint64 total) {
            // One more than the total, so that the last row does not reach the maximum: with
            // 700,000 rows it is 700,001.
            progress.setMaximum(int(total) + 1);
            return progress.advance(int(written));
        });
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
    // The table lines are measured against the shell's main table, the time-series lines against
    // its seven tables.
    report("sqlite3 -csv, main table", tableShell, tableShell);
    report("table export", tableExport, tableShell);
    report("table export with progress dialog", tableWithProgress, tableShell);
    report("whole table copied (Ctrl+C)", tableCopy, tableShell);
    report("sqlite3 -csv, seven tables", seriesShell, seriesShell);
    report("time-series export", seriesExport, seriesShell);
    report("time-series export with progress dialog", seriesWithProgress, seriesShell);

    const int peakRows = argc > 3 ? std::max(1, QString::fromLocal8Bit(argv[3]).toInt()) : 3000000;
    const int peakSamples =
        argc > 4 ? std::max(1, QString::fromLocal8Bit(argv[4]).toInt()) : 1000000;
    std::printf("\npeak resident memory (VmHWM) of a child process above its size with the "
                "records listed\n");
    DemoDatabaseOptions peakOptions;
    peakOptions.seriesFalls = 1;
    peakOptions.records = peakRows;
    // The table export does not read the samples, so a few are enough and the database is made
    // sooner.
    peakOptions.samples = 10;
    peakOptions.path = folder.filePath(QStringLiteral("peak_table.db"));
    reportPeak(qPrintable(QStringLiteral("table export, %1 records").arg(peakRows)), "table",
               peakOptions);
    // The child has ended by now, so its database can go before the next large one takes up disk
    // space.
    QFile::remove(peakOptions.path);
    // Now the other way round: few records keep the idle size low, and the samples make up the
    // export's load.
    peakOptions.records = 1000;
    peakOptions.samples = peakSamples;
    peakOptions.path = folder.filePath(QStringLiteral("peak_series.db"));
    reportPeak(qPrintable(QStringLiteral("time-series export, 7 x %1 rows").arg(peakSamples)),
               "series", peakOptions);
    return 0;
}
