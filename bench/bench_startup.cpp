// Start-up and search on a large database, against reading the same rows through QSqlQuery.
// Usage: bench_startup [records]   (default 100000)
#include "app/korvane.h"
#include "tools/demodatabase.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QPushButton>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstdio>
#include <sys/resource.h>
#include <vector>

namespace {

double peakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

// Every row of the main table read as texts, the least any listing has to do.
double baselineSeconds()
{
    QElapsedTimer timer;
    timer.start();
    std::vector<QString> cells;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "baseline");
        db.setDatabaseName(QStringLiteral("Korvane.db"));
        db.open();
        QSqlQuery query(db);
        query.setForwardOnly(true);
        query.exec(QStringLiteral("SELECT * FROM Korvane"));
        while (query.next())
            for (int column = 0; column < 18; ++column)
                cells.push_back(query.value(column).toString());
    }
    QSqlDatabase::removeDatabase("baseline");
    const double seconds = timer.nsecsElapsed() / 1e9;
    std::printf("baseline: %zu cells read\n", cells.size());
    return seconds;
}

} // namespace

class BenchStartup
{
public:
    static void run(int records)
    {
        QTemporaryDir dir;
        QDir::setCurrent(dir.path());
        DemoDatabaseOptions options;
        options.records = records;
        options.samples = 0;
        options.seriesFalls = 0;
        if (const QString error = writeDemoDatabase(options); !error.isEmpty()) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return;
        }

        const double baseline = baselineSeconds();
        QElapsedTimer timer;
        timer.start();
        Korvane window;
        const double startup = timer.nsecsElapsed() / 1e9;

        timer.restart();
        window.setSELECT();
        const double search = timer.nsecsElapsed() / 1e9;
        timer.restart();
        window.updateGraph();
        const double graph = timer.nsecsElapsed() / 1e9;

        std::printf("records                         %d (listed %d)\n", records, window.rowCount);
        std::printf("baseline (QSqlQuery to strings) %8.3f s\n", baseline);
        std::printf("start-up with table and charts  %8.3f s  %6.2fx baseline\n", startup,
                    startup / baseline);
        std::printf("search listing every record     %8.3f s  %6.2fx baseline\n", search,
                    search / baseline);
        std::printf("graph update after the search   %8.3f s  %6.2fx baseline, %5.1f%% of search\n",
                    graph, graph / baseline, 100.0 * graph / search);
        std::printf("peak memory                     %8.1f MB\n", peakMegabytes());
    }
};

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int records = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 100000;
    BenchStartup::run(records > 0 ? records : 100000);
    return 0;
}
