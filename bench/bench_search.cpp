// The window's event loop during a search: the longest gap between the ticks of a 1 ms timer,
// against the whole search, for a search listing all and a narrow one.
#include "app/korvane.h"
#include "tools/demodatabase.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>

namespace {

struct SearchTimes
{
    double whole = 0.0;      // s, from the press to the listing and its charts shown
    double longestGap = 0.0; // s, between two ticks of the heartbeat
    int rows = 0;
};

// Presses the search button with the age bounds given and runs the event loop until the
// window's busy cursor goes, while a 1 ms timer notes its ticks.
SearchTimes timeSearch(Korvane &window, const QString &ageMin, const QString &ageMax)
{
    window.findChild<QLineEdit *>(QStringLiteral("ageMinEdit"))->setText(ageMin);
    window.findChild<QLineEdit *>(QStringLiteral("ageMaxEdit"))->setText(ageMax);
    SearchTimes times;
    QElapsedTimer clock;
    qint64 lastTick = 0, longest = 0;
    QTimer heartbeat;
    heartbeat.setTimerType(Qt::PreciseTimer);
    heartbeat.setInterval(1);
    QObject::connect(&heartbeat, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        longest = std::max(longest, now - lastTick);
        lastTick = now;
    });
    clock.start();
    heartbeat.start();
    window.findChild<QPushButton *>(QStringLiteral("searchButton"))->click();
    while (window.cursor().shape() == Qt::BusyCursor)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    // The charts' redraw follows the listing within the same event.
    times.whole = clock.nsecsElapsed() / 1e9;
    // The event that showed the listing counts as far as the next tick.
    QCoreApplication::processEvents();
    longest = std::max(longest, clock.nsecsElapsed() - lastTick);
    times.longestGap = longest / 1e9;
    times.rows = window.findChild<QTableView *>(QStringLiteral("tableWidget"))->model()->rowCount();
    return times;
}

void report(const char *name, const SearchTimes &times)
{
    std::printf("%-22s %8d rows  whole %8.3f s  longest gap %8.3f s  (%.2fx of the whole)\n", name,
                times.rows, times.whole, times.longestGap,
                times.whole > 0 ? times.longestGap / times.whole : 0.0);
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int records = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 1000000;

    QTemporaryDir folder;
    DemoDatabaseOptions options;
    options.records = records;
    options.seriesFalls = 0;
    options.path = folder.filePath(QStringLiteral("Korvane.db"));
    if (const QString failure = writeDemoDatabase(options); !failure.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(failure));
        return 1;
    }
    QDir::setCurrent(folder.path());
    Korvane window;
    if (!window.isDatabaseOpen())
        return 1;
    window.show();
    QCoreApplication::processEvents();

    std::printf("%d records\n", records);
    auto *redraw = window.findChild<QPushButton *>(QStringLiteral("redrawButton"));
    for (int run = 0; run < 3; ++run) {
        report("search listing all", timeSearch(window, QString(), QString()));
        // The redraw of every record alone, which the listing's arrival includes.
        QElapsedTimer clock;
        clock.start();
        redraw->click();
        std::printf("%-22s %8s       redraw %8.3f s\n", "redraw of all", "",
                    clock.nsecsElapsed() / 1e9);
        report("narrow search", timeSearch(window, QStringLiteral("30"), QStringLiteral("30")));
    }
    return 0;
}
