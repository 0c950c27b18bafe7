// The window's event loop during its actions: the longest gap between the ticks of a 1 ms timer,
// against the whole action, for a search listing all and a narrow one, the redraw of the cumulative
// charts and of the histograms, a sort by a number column and the statistics window, without and
// with a pinned listing of every record.
#include "app/korvane.h"
#include "charts/painter.h"
#include "distributions/statisticswindow.h"
#include "records/recordcolumns.h"
#include "tools/demodatabase.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

struct ActionTimes
{
    double whole = 0.0;      // s, from the action to its result shown
    double longestGap = 0.0; // s, between two ticks of the heartbeat
};

// Runs start and the event loop while busy() holds, a 1 ms timer noting its ticks.
ActionTimes timeAction(const std::function<void()> &start, const std::function<bool()> &busy)
{
    ActionTimes times;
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
    start();
    while (busy())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    times.whole = clock.nsecsElapsed() / 1e9;
    // The event that showed the result counts as far as the next tick.
    QCoreApplication::processEvents();
    longest = std::max(longest, clock.nsecsElapsed() - lastTick);
    times.longestGap = longest / 1e9;
    return times;
}

void report(const char *name, int rows, const ActionTimes &times)
{
    std::printf("%-30s %8d rows  whole %8.3f s  longest gap %8.3f s  (%.2fx of the whole)\n", name,
                rows, times.whole, times.longestGap,
                times.whole > 0 ? times.longestGap / times.whole : 0.0);
}

// Chooses an entry of the velocity chart's menu, as the user does.
void chooseInChartMenu(Korvane &window, const QString &entry)
{
    QScrollArea *area = nullptr;
    for (QScrollArea *candidate : window.findChildren<QScrollArea *>()) {
        if (!area && qobject_cast<Painter *>(candidate->widget()))
            area = candidate;
    }
    QTimer::singleShot(0, [entry] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return;
        for (QAction *action : menu->actions()) {
            if (action->text() == entry) {
                menu->close();
                action->trigger();
                return;
            }
        }
        menu->close();
    });
    emit area->customContextMenuRequested(QPoint(30, 30));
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
    auto *histogram = window.findChild<QCheckBox *>(QStringLiteral("histogramCheck"));
    auto *cumulative = window.findChild<QCheckBox *>(QStringLiteral("cumulativeCheck"));
    auto *table = window.findChild<QTableView *>(QStringLiteral("tableWidget"));
    const auto windowBusy = [&window] { return window.cursor().shape() == Qt::BusyCursor; };
    const auto tableBusy = [table] { return table->cursor().shape() == Qt::BusyCursor; };
    const auto search = [&](const QString &ageMin, const QString &ageMax) {
        window.findChild<QLineEdit *>(QStringLiteral("ageMinEdit"))->setText(ageMin);
        window.findChild<QLineEdit *>(QStringLiteral("ageMaxEdit"))->setText(ageMax);
        return timeAction(
            [&] { window.findChild<QPushButton *>(QStringLiteral("searchButton"))->click(); },
            windowBusy);
    };
    const auto statistics = [&] {
        const ActionTimes times = timeAction(
            [&] { chooseInChartMenu(window, QStringLiteral("統計量を表示")); }, windowBusy);
        qDeleteAll(window.findChildren<StatisticsWindow *>());
        return times;
    };
    for (int run = 0; run < 3; ++run) {
        report("search listing all", records, search(QString(), QString()));
        report("redraw of all", records, timeAction([&] { redraw->click(); }, windowBusy));
        histogram->click();
        report("redraw of histograms", records, timeAction([&] { redraw->click(); }, windowBusy));
        cumulative->click();
        redraw->click();
        while (windowBusy())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        // As a click on the header sets it: ascending, descending, back to the database's order.
        for (const Qt::SortOrder order : {Qt::AscendingOrder, Qt::DescendingOrder}) {
            report(order == Qt::AscendingOrder ? "sort ascending" : "sort descending", records,
                   timeAction(
                       [&] {
                           table->horizontalHeader()->setSortIndicator(
                               RecordColumn::VerticalVelocity, order);
                       },
                       tableBusy));
        }
        table->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
        report("statistics", records, statistics());
        chooseInChartMenu(window, QStringLiteral("比較用に固定"));
        report("statistics with a pin", records, statistics());
        chooseInChartMenu(window, QStringLiteral("固定を解除"));
        const ActionTimes narrow = search(QStringLiteral("30"), QStringLiteral("30"));
        report("narrow search", table->model()->rowCount(), narrow);
    }
    return 0;
}
