// Times the groups and scatter windows on the demo database's listing of a million records
// against a plain std::sort of one column of it, in the same run: each window opened and drawn
// (grouped by sex, by four age bands; a quantity against age, until its fits are drawn), and
// its numbers alone.
#include "benchsupport.h"
#include "groups/groupswindow.h"
#include "groups/grouptable.h"
#include "records/recordcolumns.h"
#include "records/recordtablemodel.h"
#include "scatter/scatterpoints.h"
#include "scatter/scatterwindow.h"
#include "tools/demodatabase.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLineEdit>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <memory>
#include <qcustomplot.h>

namespace {

// Lists a generated database once and takes every figure from that one listing, printing each
// median in milliseconds and as a multiple of the sort's. A first loop times the calculations
// alone and windows made anew in each run; a second keeps one groups window and switches its
// grouping and its box plots. The tables and the fits arrive through the event loop, so the code
// runs events until the window says they are there.
void report(const char *what, double milliseconds, double baseline)
{
    std::printf("%-44s %8.1f ms   %5.2f x std::sort\n", what, milliseconds,
                milliseconds / baseline);
}

// Runs the events until the window's tables show its groups.
void waitForTables(GroupsWindow &window)
{
    // Connected before tableReady is asked. If the tables are already there, exec is skipped,
    // since it would wait for a signal that need not come again.
    QEventLoop loop;
    QObject::connect(&window, &GroupsWindow::tableShown, &loop, &QEventLoop::quit);
    if (!window.tableReady())
        loop.exec();
}

} // namespace

int main(int argc, char *argv[])
{
    // Must precede QApplication, whose constructor loads the platform plugin; a platform set by
    // the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // toInt gives 0 for text that is no number, which max raises to 1, so a mistyped count runs
    // with one record and not with the default.
    const int rows = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 1000000;
    QTemporaryDir folder;
    DemoDatabaseOptions options;
    options.records = rows;
    options.seriesFalls = 0;
    options.path = folder.filePath(QStringLiteral("Korvane.db"));
    RecordTableModel table;
    if (!listDemoRecords(options, table))
        return 1;
    const ListingView listing = table.listing();
    const int runs = argc > 2 ? std::max(1, QString::fromLocal8Bit(argv[2]).toInt()) : 5;
    const int value = RecordColumn::ResultantVelocity;
    std::vector<double> sort, bySex, byAge, openGroups, openTables, points, fit, openScatter,
        fitShown, scatterCpu;
    // Stays true only if the scatter window showed a density in every run; it chooses the label
    // printed at the end.
    bool dense = true;
    for (int run = 0; run < runs; ++run) {
        // Sorts a vector of its own, so the table's column keeps its order and each run sorts the
        // same unsorted values. Obtaining that vector counts in the baseline.
        sort.push_back(milliseconds([&] {
            std::vector<double> column = table.numbers(value).values;
            std::sort(column.begin(), column.end());
        }));
        bySex.push_back(milliseconds(
            [&] { groupTableLines(groupsByCategory(listing, RecordColumn::Sex, value), 95); }));
        // Five edges in months bound the four bands: 6 to 12, 12 to 24, 24 to 36 and 36 to 72.
        byAge.push_back(milliseconds([&] {
            groupTableLines(
                groupsByBands(listing, RecordColumn::AgeInMonths, {6, 12, 24, 36, 72}, value), 95);
        }));
        // The window is local to the lambda, so its destruction is timed too. No events are run
        // here; the next measurement does the same and then waits for the tables.
        openGroups.push_back(milliseconds([&] {
            GroupsWindow window(listing, value, {});
            window.show();
            window.plot()->replot();
        }));
        openTables.push_back(milliseconds([&] {
            GroupsWindow window(listing, value, {});
            window.show();
            window.plot()->replot();
            waitForTables(window);
        }));
        // Declared outside the lambda so that the fit below can use the points without their
        // making being timed again.
        ScatterPoints scatter;
        points.push_back(milliseconds(
            [&] { scatter = scatterPoints(listing, RecordColumn::AgeInMonths, value); }));
        fit.push_back(milliseconds([&] { relationFit(scatter); }));
        // Opened and drawn (a density at this size); then until its fits are drawn, which a
        // thread of their own works out meanwhile; the CPU time of the process over both.
        std::unique_ptr<ScatterWindow> window;
        // Timed by hand, as two readings are taken from one start: 40 ms to the drawing and 90 ms
        // to the fits means 50 ms between them.
        QElapsedTimer clock;
        const std::clock_t cpuStart = std::clock();
        clock.start();
        window = std::make_unique<ScatterWindow>(ScatterListing{listing, QStringLiteral("全件")},
                                                 std::nullopt, value, ScatterWindow::Save{});
        window->show();
        window->plot()->replot();
        openScatter.push_back(double(clock.nsecsElapsed()) / 1e6);
        // fitPending is asked again after each short turn of events, through which the window
        // takes in its finished fits.
        while (window->fitPending())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
        fitShown.push_back(double(clock.nsecsElapsed()) / 1e6);
        scatterCpu.push_back(double(std::clock() - cpuStart) * 1000.0 / CLOCKS_PER_SEC);
        dense = dense && window->showsDensity();
        // Destroyed after the clocks are read, so unlike the groups windows above its closing is
        // not in the figures.
        window.reset();
    }
    // The window regrouped and drawn by each grouping, as its cumulative curves and box plots.
    GroupsWindow window(listing, value, {});
    window.show();
    // The outer index is the entry of the grouping combo, the inner one the run.
    std::vector<std::vector<double>> curves, tables, boxes;
    for (int index = 0; index < window.groupingCombo()->count(); ++index) {
        curves.emplace_back();
        tables.emplace_back();
        boxes.emplace_back();
        for (int run = 0; run < runs; ++run) {
            window.boxPlotCheck()->setChecked(false);
            // Moves to the next entry first, untimed, because setting a combo box to the index it
            // already has signals no change. With four entries, index 3 starts from 0.
            window.groupingCombo()->setCurrentIndex((index + 1) % window.groupingCombo()->count());
            // Lets the tables of that other grouping finish, so their work does not run into the
            // timed switch.
            waitForTables(window);
            QElapsedTimer timer;
            timer.start();
            window.groupingCombo()->setCurrentIndex(index);
            window.plot()->replot();
            curves.back().push_back(double(timer.nsecsElapsed()) / 1e6);
            // The timer runs on, so the time to the tables includes that of the curves.
            waitForTables(window);
            tables.back().push_back(double(timer.nsecsElapsed()) / 1e6);
            // Starts once the tables are shown, which leaves only the switch to box plots and
            // their drawing in this time.
            boxes.back().push_back(milliseconds([&] {
                window.boxPlotCheck()->setChecked(true);
                window.plot()->replot();
            }));
        }
    }
    const double baseline = median(sort);
    std::printf("%d records, medians of %d runs\n\n", table.rowCount(), runs);
    report("std::sort of one column", baseline, baseline);
    report("groups by sex: groups and table", median(bySex), baseline);
    report("groups by four age bands: groups and table", median(byAge), baseline);
    report("groups window opened and drawn", median(openGroups), baseline);
    report("groups window's tables shown", median(openTables), baseline);
    for (int index = 0; index < window.groupingCombo()->count(); ++index) {
        const QByteArray name = window.groupingCombo()->itemText(index).toUtf8();
        // The joined text is a temporary that lives until report returns, so the pointer from
        // constData stays valid for the printing.
        report(("  by " + name + ": cumulative curves").constData(),
               median(curves[std::size_t(index)]), baseline);
        report(("  by " + name + ": box plots").constData(), median(boxes[std::size_t(index)]),
               baseline);
        report(("  by " + name + ": tables shown").constData(), median(tables[std::size_t(index)]),
               baseline);
    }
    report("scatter points against age", median(points), baseline);
    report("fit and correlations", median(fit), baseline);
    report(dense ? "scatter window opened and drawn (density)"
                 : "scatter window opened and drawn (points)",
           median(openScatter), baseline);
    report("  and its fits drawn, from the opening", median(fitShown), baseline);
    report("  CPU time of both (all threads)", median(scatterCpu), baseline);
    return 0;
}
