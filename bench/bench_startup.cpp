// Start-up, search, redraw, situation window, memory and quit on large databases, against the
// least any reader must do: bench_bareread, a program built with SQLite alone (no Qt library)
// that reads every column of every row through SQLite's own interface and keeps nothing. Every
// measurement runs in a fresh process of its own, so that peak memory and caches are its own;
// whole processes are timed from outside, wall time and CPU time (user and system, from
// getrusage of the children), medians of five. Start-up and the bare read run on 1 core, 2 cores
// and all cores the benchmark may use, the child pinned with sched_setaffinity.
// Usage: bench_startup [records ...]   (default 10000 300000 1000000)
#include "app/korvane.h"
#include "app/startup.h"
#include "charts/painter.h"
#include "charts/painter2.h"
#include "tools/demodatabase.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QHash>
#include <QProcess>
#include <QScrollArea>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTableView>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <sched.h>
#include <sys/resource.h>
#include <vector>

namespace {

double peakBytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss * 1024.0;
}

// Runs the application's event loop until each watched widget has been painted once.
class PaintWatch : public QObject
{
public:
    explicit PaintWatch(std::vector<QWidget *> widgets) : pending(std::move(widgets))
    {
        for (QWidget *widget : pending)
            widget->installEventFilter(this);
    }

    void wait()
    {
        while (!pending.empty())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The widget paints right after this, before processEvents() returns.
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            pending.erase(std::remove(pending.begin(), pending.end(), watched), pending.end());
        }
        return false;
    }

private:
    std::vector<QWidget *> pending;
};

void print(const char *key, double value)
{
    std::printf("%s %.9g\n", key, value);
    std::fflush(stdout);
}

// The charts of the situation window on screen, found as a user sees them: those of the one
// shown top-level window that holds situation charts (earlier ones are closed) that show in its
// scroll area, which may be less than three where a chart of many categories is tall.
std::vector<QWidget *> shownSituationCharts()
{
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (!window->isVisible())
            continue;
        std::vector<QWidget *> shown;
        for (Painter2 *chart : window->findChildren<Painter2 *>())
            if (!chart->visibleRegion().isEmpty())
                shown.push_back(chart);
        if (!shown.empty())
            return shown;
    }
    return {};
}

// The table and the three charts on screen.
std::vector<QWidget *> drawnWindowParts(const Korvane &window)
{
    std::vector<QWidget *> parts{
        window.findChild<QTableView *>(QStringLiteral("tableWidget"))->viewport()};
    for (Painter *chart : window.findChildren<Painter *>())
        parts.push_back(chart);
    return parts;
}

// Start-up to a drawn window, then quit: the whole process is timed from outside.
void runStartAndQuit()
{
    Korvane window;
    if (showMainWindow(window))
        PaintWatch(drawnWindowParts(window)).wait();
}

void runWindow(const QElapsedTimer &sinceExec)
{
    auto window = std::make_unique<Korvane>();
    if (!showMainWindow(*window))
        return;
    const auto *table = window->findChild<QTableView *>(QStringLiteral("tableWidget"));
    const auto listedRows = [table] { return table->model()->rowCount(); };
    PaintWatch(drawnWindowParts(*window)).wait();
    print("startup", sinceExec.nsecsElapsed() / 1e9);
    print("rows", listedRows());

    // The search reads on a thread of its own; the window's busy cursor goes when its listing
    // is shown.
    const auto waitForListing = [&window] {
        while (window->cursor().shape() == Qt::BusyCursor)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    };
    QElapsedTimer timer;
    timer.start();
    window->setSELECT();
    waitForListing();
    print("search", timer.nsecsElapsed() / 1e9);
    // As the search button does: the search, then the redraw once the listing is shown.
    timer.restart();
    window->setSELECT();
    window->updateGraph();
    waitForListing();
    print("searchredraw", timer.nsecsElapsed() / 1e9);

    timer.restart();
    window->updateGraph();
    print("redraw", timer.nsecsElapsed() / 1e9);

    // The median of five openings, each to its charts painted. Without records it would only
    // say so in a message box.
    std::vector<double> situationTimes;
    for (int run = 0; run < 5 && listedRows() > 0; ++run) {
        timer.restart();
        window->outputSitu();
        const std::vector<QWidget *> charts = shownSituationCharts();
        PaintWatch(charts).wait();
        situationTimes.push_back(timer.nsecsElapsed() / 1e9);
        charts.front()->window()->close();
        QCoreApplication::processEvents();
    }
    std::sort(situationTimes.begin(), situationTimes.end());
    print("situation", situationTimes.empty() ? 0.0 : situationTimes[situationTimes.size() / 2]);

    timer.restart();
    window.reset();
    print("quit", timer.nsecsElapsed() / 1e9);
    print("peak", peakBytes());
}

using Figures = QHash<QString, double>;

// The bare reader, beside this program.
QString bareReader()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/bench_bareread");
}

// Whether the bare reader runs without any Qt library, as ldd lists its libraries.
bool bareReaderWithoutQt()
{
    QProcess ldd;
    ldd.start(QStringLiteral("ldd"), {bareReader()});
    if (!ldd.waitForFinished(-1) || ldd.exitCode() != 0)
        return false;
    return !ldd.readAllStandardOutput().contains("libQt");
}

// The first count of the cores this process may use; all of them for 0.
std::vector<int> firstCores(int count)
{
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    std::vector<int> cores;
    if (sched_getaffinity(0, sizeof allowed, &allowed) != 0)
        return cores;
    for (int core = 0; core < CPU_SETSIZE; ++core)
        if (CPU_ISSET(core, &allowed) && (count == 0 || int(cores.size()) < count))
            cores.push_back(core);
    return cores;
}

double childCpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// A measurement: a mode of this program ("capi" runs the bare reader), on some cores.
struct Run
{
    QString mode;
    QString folder;
    std::vector<int> cores; // empty: as this process
};

// Runs one measurement in a child process in the database's folder: "process" is its whole
// wall time, "cpu" its CPU time.
Figures measureOnce(const Run &run)
{
    QProcess child;
    child.setWorkingDirectory(run.folder);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const std::vector<int> cores = run.cores;
    child.setChildProcessModifier([cores] {
        if (cores.empty())
            return;
        cpu_set_t set;
        CPU_ZERO(&set);
        for (const int core : cores)
            CPU_SET(core, &set);
        sched_setaffinity(0, sizeof set, &set);
    });
    const double cpuBefore = childCpuSeconds();
    QElapsedTimer timer;
    timer.start();
    if (run.mode == QLatin1String("capi"))
        child.start(bareReader(), {});
    else
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--child"), run.mode});
    child.waitForFinished(-1);
    Figures figures{{QStringLiteral("process"), timer.nsecsElapsed() / 1e9},
                    {QStringLiteral("cpu"), childCpuSeconds() - cpuBefore}};
    for (const QByteArray &line : child.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> parts = line.split(' ');
        if (parts.size() == 2)
            figures.insert(QString::fromLatin1(parts[0]), parts[1].toDouble());
    }
    return figures;
}

// The median of five runs of each measurement, figure by figure. The measurements take turns,
// so that a change in the machine's load meets them alike.
std::vector<Figures> measure(const std::vector<Run> &runs)
{
    constexpr int repetitions = 5;
    std::vector<std::vector<Figures>> all(runs.size());
    for (int repetition = 0; repetition < repetitions; ++repetition)
        for (std::size_t i = 0; i < runs.size(); ++i)
            all[i].push_back(measureOnce(runs[i]));
    std::vector<Figures> medians;
    for (const std::vector<Figures> &figuresOfRun : all) {
        Figures median;
        for (const QString &key : figuresOfRun.front().keys()) {
            std::vector<double> values;
            for (const Figures &figures : figuresOfRun)
                values.push_back(figures.value(key));
            std::sort(values.begin(), values.end());
            median.insert(key, values[repetitions / 2]);
        }
        medians.push_back(median);
    }
    return medians;
}

// A database of the demo's records; a non-empty update then rewrites their landing parts.
bool writeDatabase(const QString &folder, int records, const QString &landingParts = {})
{
    DemoDatabaseOptions options;
    options.records = records;
    options.samples = 10;
    options.seriesFalls = 1;
    options.path = folder + QStringLiteral("/Korvane.db");
    if (const QString error = writeDemoDatabase(options); !error.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return false;
    }
    if (landingParts.isEmpty())
        return true;
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "landing parts");
        db.setDatabaseName(options.path);
        ok = db.open() && QSqlQuery(db).exec(landingParts);
    }
    QSqlDatabase::removeDatabase("landing parts");
    return ok;
}

void report(int records)
{
    QTemporaryDir ordinary, oneCategory, manyCategories, empty;
    if (!writeDatabase(ordinary.path(), records) ||
        !writeDatabase(oneCategory.path(), records,
                       QStringLiteral("UPDATE Korvane SET 着地部位 = '頭部'")) ||
        !writeDatabase(manyCategories.path(), records,
                       QStringLiteral("UPDATE Korvane SET 着地部位 = '部位' || (rowid % 10000)")) ||
        !writeDatabase(empty.path(), 0))
        return;

    std::printf("\n%d records\n", records);
    std::printf("%-10s %-26s %9s %9s %9s %9s\n", "cores", "", "wall s", "cpu s", "x wall", "x cpu");
    for (const int count : {1, 2, 0}) {
        const std::vector<int> cores = firstCores(count);
        const std::vector<Figures> pair =
            measure({{QStringLiteral("capi"), ordinary.path(), cores},
                     {QStringLiteral("startquit"), ordinary.path(), cores}});
        const QByteArray label = QByteArray::number(qsizetype(cores.size()));
        std::printf("%-10s %-26s %9.3f %9.3f\n", label.constData(), "bare read (no Qt)",
                    pair[0].value("process"), pair[0].value("cpu"));
        std::printf("%-10s %-26s %9.3f %9.3f %8.2fx %8.2fx\n", label.constData(),
                    "start-up to drawn window", pair[1].value("process"), pair[1].value("cpu"),
                    pair[1].value("process") / pair[0].value("process"),
                    pair[1].value("cpu") / pair[0].value("cpu"));
    }

    const std::vector<Figures> figures =
        measure({{QStringLiteral("capi"), ordinary.path(), {}},
                 {QStringLiteral("window"), ordinary.path(), {}},
                 {QStringLiteral("window"), oneCategory.path(), {}},
                 {QStringLiteral("window"), manyCategories.path(), {}},
                 {QStringLiteral("window"), empty.path(), {}}});
    const Figures &read = figures[0];
    const Figures &window = figures[1];
    const Figures &single = figures[2];
    const Figures &many = figures[3];
    const Figures &none = figures[4];
    const double readLoop = read.value("read");

    std::printf("all cores, listed %.0f; bare read loop %.3f s\n", window.value("rows"), readLoop);
    std::printf("%-44s %9.3f s  %7.2fx read loop  (aim 1.2x)\n",
                "search listing every record, with redraw", window.value("searchredraw"),
                window.value("searchredraw") / readLoop);
    std::printf("%-44s %9.3f s  %7.2fx read loop\n", "search alone", window.value("search"),
                window.value("search") / readLoop);
    std::printf("%-44s %9.3f s  %6.1f%% of read loop\n", "redraw (updateGraph)",
                window.value("redraw"), 100.0 * window.value("redraw") / readLoop);
    std::printf("%-44s %9.3f s\n", "situation window (11 landing parts), painted",
                window.value("situation"));
    std::printf("%-44s %9.3f s  %7.2fx ordinary  (aim 1.2x)\n",
                "the same, one landing part for all", single.value("situation"),
                single.value("situation") / window.value("situation"));
    std::printf("%-44s %9.3f s  %7.2fx ordinary  (aim 1.5x)\n", "the same, 10,000 landing parts",
                many.value("situation"), many.value("situation") / window.value("situation"));
    std::printf("%-44s %9.1f MB, empty program %.1f MB: %.0f bytes per record (aim 100)\n",
                "peak memory", window.value("peak") / 1e6, none.value("peak") / 1e6,
                (window.value("peak") - none.value("peak")) / records);
    std::printf("%-44s %9.3f s  (aim 0.1 s)\n", "quit (destroying the window)",
                window.value("quit"));
    std::fflush(stdout);
}

} // namespace

int main(int argc, char *argv[])
{
    QElapsedTimer sinceExec;
    sinceExec.start();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    if (arguments.size() == 2 && arguments[0] == QLatin1String("--child")) {
        if (arguments[1] == QLatin1String("startquit"))
            runStartAndQuit();
        else
            runWindow(sinceExec);
        return 0;
    }
    std::vector<int> counts;
    for (const QString &argument : arguments)
        if (const int records = argument.toInt(); records > 0)
            counts.push_back(records);
    if (counts.empty())
        counts = {10000, 300000, 1000000};
    if (!bareReaderWithoutQt()) {
        std::printf("%s is missing or loads a Qt library\n", qPrintable(bareReader()));
        return 1;
    }
    for (const int records : counts)
        report(records);
    return 0;
}
