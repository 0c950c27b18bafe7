// The window of one fall's recordings: opening it against SQLite's own read of the same seven
// tables, and the redraw of a pan or zoom, for small and large recordings. Prints medians and
// ratios of one run; wall and CPU time (CPU time is less disturbed by other load).
#include "benchsupport.h"
#include "export/timeseriescsv.h"
#include "recordings/fallrecordings.h"
#include "recordings/recordingstrip.h"
#include "recordings/recordingswindow.h"
#include "records/sqlitestatement.h"

#include <QApplication>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstdio>
#include <ctime>

namespace {

// Measures each size in a scratch database of its own: writeRecordings fills the tables, bareRead
// and openWindow are then timed by turns, and one more window is kept open for the pan and zoom
// frames. These steps share Qt's default connection, which measure opens first and removes last so
// that the next size can add it again. CPU time is the difference of two std::clock readings,
// taken in a run separate from the wall time.
double cpuMilliseconds(const std::function<void()> &work)
{
    const std::clock_t start = std::clock();
    work();
    return 1000.0 * double(std::clock() - start) / CLOCKS_PER_SEC;
}

bool writeRecordings(int rows)
{
    QSqlQuery query;
    // Set before BEGIN, as SQLite does not change the journal mode inside a transaction. Without a
    // journal nothing can be rolled back, which a scratch database can do without.
    query.exec(QStringLiteral("PRAGMA journal_mode=OFF"));
    // One transaction around all the tables spares a commit for each statement.
    query.exec(QStringLiteral("BEGIN"));
    // The number of columns beside time, so motion has 16 in all. The names end in _1_1 to match
    // the fall 1, 1 that bareRead and openWindow ask for.
    const QList<QPair<const char *, int>> tables{
        {"accel", 4},      {"accel_z", 1},    {"vel", 4},    {"vel_z", 1},
        {"angle_body", 1}, {"angle_head", 1}, {"motion", 15}};
    for (const auto &[kind, columns] : tables) {
        QStringList declared{QStringLiteral("time REAL")};
        for (int c = 0; c < columns; ++c)
            declared.append(QStringLiteral("c%1 REAL").arg(c));
        const QString name = QStringLiteral("%1_1_1").arg(QLatin1String(kind));
        if (!query.exec(QStringLiteral("CREATE TABLE %1 (%2)").arg(name, declared.join(','))))
            return false;
        // Rows made by SQLite itself, a saw tooth with noise in every column.
        QStringList values{QStringLiteral("value * 0.001")};
        // Each column is shifted by 100 rows: at row 850 column 2 gives (850 + 200) % 1000 = 50,
        // so 0.50 plus noise. SQLite's random is signed, so the noise runs from -0.99 to 0.99. The
        // space after the percent sign matters, since QString::arg would take %1000 for a place
        // marker.
        for (int c = 0; c < columns; ++c)
            values.append(QStringLiteral("((value + %1) % 1000) * 0.01 + (random() % 100) / 100.0")
                              .arg(c * 100));
        // Counts from 0 to rows - 1, so 100 rows end at value 99. The recursion starts with a row
        // of its own, so there is never less than one.
        if (!query.exec(QStringLiteral("WITH RECURSIVE s(value) AS (SELECT 0 UNION ALL SELECT "
                                       "value + 1 FROM s WHERE value < %1) "
                                       "INSERT INTO %2 SELECT %3 FROM s")
                            .arg(rows - 1)
                            .arg(name, values.join(','))))
            return false;
    }
    return query.exec(QStringLiteral("COMMIT"));
}

// SQLite's own read of the seven tables, each cell as a double.
void bareRead()
{
    sqlite3 *db = sqliteConnection(QSqlDatabase::database());
    double sum = 0;
    for (const TimeSeriesFile &file : timeSeriesFiles()) {
        sqlite3_stmt *statement = nullptr;
        const QByteArray sql =
            "SELECT * FROM " + timeSeriesTableName(file.tablePattern, 1, 1).toUtf8();
        sqlite3_prepare_v2(db, sql.constData(), -1, &statement, nullptr);
        const int columns = sqlite3_column_count(statement);
        while (sqlite3_step(statement) == SQLITE_ROW)
            for (int c = 0; c < columns; ++c)
                sum += sqlite3_column_double(statement, c);
        sqlite3_finalize(statement);
    }
    // Gives the sum a visible use, so the compiler cannot drop the additions.
    if (sum == 0.123456)
        std::puts("");
}

// Reads the fall anew at each call, so the reading is part of the opening time. grab renders the
// window into a pixmap, which forces layout and painting without waiting for a paint event. The
// caller owns the window.
std::unique_ptr<RecordingsWindow> openWindow()
{
    std::vector<ShownFall> falls(1);
    falls[0].recordings = readFallRecordings(1, 1);
    auto window = std::make_unique<RecordingsWindow>(QStringLiteral("bench"), std::move(falls));
    window->show();
    window->grab(); // drawn
    return window;
}

void measure(int rows)
{
    // Declared before the connection, so the folder is removed only after the database is closed.
    QTemporaryDir dir;
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"));
    db.setDatabaseName(dir.filePath(QStringLiteral("Korvane.db")));
    if (!db.open() || !writeRecordings(rows)) {
        std::printf("cannot write the recordings of %d rows\n", rows);
        return;
    }
    std::vector<double> bare, bareCpu, open, openCpu;
    // Fewer runs for the large tables, where each takes longer; both counts are odd, so there is a
    // middle run.
    const int runs = rows > 100000 ? 5 : 21;
    for (int run = 0; run < runs; ++run) {
        bare.push_back(milliseconds(bareRead));
        bareCpu.push_back(cpuMilliseconds(bareRead));
        // The returned window is dropped at once, so its destruction is timed as well.
        open.push_back(milliseconds([] { openWindow(); }));
        openCpu.push_back(cpuMilliseconds([] { openWindow(); }));
    }
    std::printf("rows %d: C API read %.1f ms (cpu %.1f), window open and drawn %.1f ms (cpu %.1f), "
                "ratio %.2f (cpu %.2f)\n",
                rows, median(bare), median(bareCpu), median(open), median(openCpu),
                median(open) / median(bare), median(openCpu) / median(bareCpu));

    const std::unique_ptr<RecordingsWindow> window = openWindow();
    // A set size makes the frames comparable, and the grab does the layout for it before the first
    // timed frame.
    window->resize(1600, 1000);
    window->grab();
    const double end = rows * 0.001;
    std::vector<double> frames;
    for (int step = 0; step < 40; ++step) {
        // The width goes from the whole recording down to an eighth while the start moves right.
        // With end 1000, step 11 gives width 250 and lower 750 * 11 / 40 = 206.25. As step / 40
        // stays below 1, the range never passes the end.
        const double width = end / (1 + step % 8);
        const double lower = (end - width) * (step / 40.0);
        frames.push_back(milliseconds([&] {
            // The immediate refresh repaints within the call; a queued one would leave the
            // painting outside the time.
            window->setTimeRange(lower, lower + width);
            for (RecordingStrip *strip : window->strips())
                strip->replot(QCustomPlot::rpImmediateRefresh);
        }));
    }
    std::printf("rows %d: pan/zoom redraw of six strips %.2f ms median, %.0f frames a second\n",
                rows, median(frames), 1000.0 / median(frames));
    db.close();
    // Drops this handle first, because removeDatabase warns of a connection still in use while a
    // QSqlDatabase refers to it.
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(QLatin1String(QSqlDatabase::defaultConnection));
}

} // namespace

int main(int argc, char **argv)
{
    // Must be set before QApplication is made, and replaces a platform given by the caller.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The rows of each table as arguments, else 100 and 1,000,000.
    std::vector<int> sizes{100, 1000000};
    if (argc > 1)
        sizes.clear();
    for (int i = 1; i < argc; ++i)
        sizes.push_back(QByteArray(argv[i]).toInt());
    for (int rows : sizes)
        measure(rows);
    return 0;
}
