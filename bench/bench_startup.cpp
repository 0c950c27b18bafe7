// Start-up, search, redraw, situation window, memory and quit on large databases, against reading
// the same rows through QSqlQuery. Every measurement runs in a fresh process of its own, so that
// peak memory and caches are its own.
// Usage: bench_startup [records ...]   (default 100000 1000000)
#include "app/korvane.h"
#include "app/startup.h"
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

// Every row of the main table read as texts, the least any listing has to do.
void runBaseline(const QElapsedTimer &sinceExec)
{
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
    print("baseline", sinceExec.nsecsElapsed() / 1e9);
    print("cells", double(cells.size()));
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

void runWindow(const QElapsedTimer &sinceExec)
{
    auto window = std::make_unique<Korvane>();
    if (!showMainWindow(*window))
        return;
    const auto *table = window->findChild<QTableView *>(QStringLiteral("tableWidget"));
    const auto listedRows = [table] { return table->model()->rowCount(); };
    PaintWatch({table->viewport()}).wait();
    print("startup", sinceExec.nsecsElapsed() / 1e9);
    print("rows", listedRows());

    QElapsedTimer timer;
    timer.start();
    window->setSELECT();
    print("search", timer.nsecsElapsed() / 1e9);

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

// Runs one measurement in a child process in the database's folder.
Figures measure(const QString &mode, const QString &folder)
{
    QProcess child;
    child.setWorkingDirectory(folder);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--child"), mode});
    child.waitForFinished(-1);
    Figures figures;
    for (const QByteArray &line : child.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> parts = line.split(' ');
        if (parts.size() == 2)
            figures.insert(QString::fromLatin1(parts[0]), parts[1].toDouble());
    }
    return figures;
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

    const Figures baseline = measure(QStringLiteral("baseline"), ordinary.path());
    const Figures window = measure(QStringLiteral("window"), ordinary.path());
    const Figures single = measure(QStringLiteral("window"), oneCategory.path());
    const Figures many = measure(QStringLiteral("window"), manyCategories.path());
    const Figures none = measure(QStringLiteral("window"), empty.path());
    const double base = baseline.value("baseline");

    std::printf("\n%d records (listed %.0f)\n", records, window.value("rows"));
    std::printf("%-44s %9.3f s\n", "baseline: exec to all rows read as strings", base);
    std::printf("%-44s %9.3f s  %7.2fx baseline  (aim 1.5x)\n", "exec to first paint of the table",
                window.value("startup"), window.value("startup") / base);
    std::printf("%-44s %9.3f s  %7.2fx baseline  (aim 1.3x)\n", "search listing every record",
                window.value("search"), window.value("search") / base);
    std::printf("%-44s %9.3f s  %6.1f%% of baseline (aim 5%%)\n", "redraw (updateGraph)",
                window.value("redraw"), 100.0 * window.value("redraw") / base);
    std::printf("%-44s %9.3f s\n", "situation window (11 landing parts), painted",
                window.value("situation"));
    std::printf("%-44s %9.3f s  %7.2fx ordinary  (aim 1.2x)\n",
                "the same, one landing part for all", single.value("situation"),
                single.value("situation") / window.value("situation"));
    std::printf("%-44s %9.3f s  %7.2fx ordinary  (aim 1.5x)\n", "the same, 10,000 landing parts",
                many.value("situation"), many.value("situation") / window.value("situation"));
    std::printf("%-44s %9.1f MB, empty program %.1f MB: %.0f bytes per record (aim 400)\n",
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
        if (arguments[1] == QLatin1String("baseline"))
            runBaseline(sinceExec);
        else
            runWindow(sinceExec);
        return 0;
    }
    std::vector<int> counts;
    for (const QString &argument : arguments)
        if (const int records = argument.toInt(); records > 0)
            counts.push_back(records);
    if (counts.empty())
        counts = {100000, 1000000};
    for (const int records : counts)
        report(records);
    return 0;
}
