// Sorting the result table of a million records by a number column and by a text column, through
// the model and through a view as a header click does, against std::sort of one column of doubles
// in the same run.
// Usage: bench_sort [rows]   (default 1000000)
#include "benchsupport.h"
#include "records/recordcolumns.h"
#include "records/recordtablemodel.h"
#include "records/recordtableview.h"
#include "records/roworder.h"
#include "tools/demodatabase.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

// Each figure below is the best of this many runs, and the printed heading takes its count from
// here too.
constexpr int repetitions = 5;

// The best of some runs, in seconds; prepare runs untimed before each.
double bestSeconds(const std::function<void()> &run, const std::function<void()> &prepare = {})
{
    // Starts above the length of any real run, so the first run always replaces it.
    double best = 1e300;
    for (int i = 0; i < repetitions; ++i) {
        // An empty std::function tests false, so callers without a prepare step skip it. The timer
        // starts only afterwards, which keeps the cost of preparing out of the result.
        if (prepare)
            prepare();
        QElapsedTimer timer;
        timer.start();
        run();
        best = std::min(best, timer.nsecsElapsed() / 1e9);
    }
    return best;
}

void report(const char *what, double seconds, double baseline)
{
    // With a baseline of 0.1 s, a run of 0.25 s prints as 250.0 ms and 2.50 x.
    std::printf("%-48s %8.1f ms   %5.2f x std::sort\n", what, seconds * 1e3, seconds / baseline);
}

} // namespace

int main(int argc, char *argv[])
{
    // Has to come before the QApplication, which picks its platform plugin when constructed. A
    // value set by the caller wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // toInt() gives 0 for text that is no number, and max() lifts that, like a negative count, to
    // 1 row.
    const int rows = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 1000000;

    QTemporaryDir folder;
    DemoDatabaseOptions options;
    options.records = rows;
    options.seriesFalls = 0;
    options.path = folder.filePath(QStringLiteral("Korvane.db"));
    RecordTableModel table;
    if (!listDemoRecords(options, table))
        return 1;
    constexpr int numberColumn = RecordColumn::ResultantAcceleration;
    constexpr int textColumn = RecordColumn::LandingPart;
    std::printf("%d rows; number column %s, text column %s (%lld distinct texts)\n\n",
                table.rowCount(), qPrintable(recordHeaderLabels()[numberColumn]),
                qPrintable(recordHeaderLabels()[textColumn]),
                qint64(table.categories(textColumn).texts().size()));

    // A copy taken before any sort, so the baseline gets the values in the database's order.
    const std::vector<double> column = table.numbers(numberColumn).values;
    std::vector<double> values;
    // The values are refilled before each run. Otherwise the second run onwards would sort sorted
    // data, and the best time would come from those.
    const double plain =
        bestSeconds([&] { std::sort(values.begin(), values.end()); }, [&] { values = column; });

    std::vector<int> order;
    // This and the next two time only the computing of a row order from the listing; the table
    // itself stays as it was listed.
    const double numberOrder = bestSeconds(
        [&] { order = sortedRowOrder(table.listing(), numberColumn, Qt::AscendingOrder); });
    const double numberDescending = bestSeconds(
        [&] { order = sortedRowOrder(table.listing(), numberColumn, Qt::DescendingOrder); });
    const double textOrder = bestSeconds(
        [&] { order = sortedRowOrder(table.listing(), textColumn, Qt::AscendingOrder); });
    // sort(-1) puts the rows back in the database's order, so each timed sort starts from the same
    // arrangement.
    const double modelNumber =
        bestSeconds([&] { table.sort(numberColumn, Qt::AscendingOrder); }, [&] { table.sort(-1); });
    const double modelText =
        bestSeconds([&] { table.sort(textColumn, Qt::AscendingOrder); }, [&] { table.sort(-1); });
    // Starts from rows already ordered by the number column instead of from the database's order.
    const double sortedAgain = bestSeconds([&] { table.sort(textColumn, Qt::AscendingOrder); },
                                           [&] { table.sort(numberColumn, Qt::AscendingOrder); });
    // The roles are swapped here: sorting is the untimed preparation and the return to the
    // database's order is timed.
    const double databaseOrder =
        bestSeconds([&] { table.sort(-1); }, [&] { table.sort(numberColumn); });

    // As the user sorts: a current cell to keep, then a whole column selected by the header.
    RecordTableView view;
    view.setModel(&table);
    view.resize(800, 600);
    view.show();
    QHeaderView &header = *view.horizontalHeader();
    const double viewNumber = bestSeconds(
        [&] {
            header.setSortIndicator(numberColumn, Qt::AscendingOrder);
            // Handled within the timed part, so that events the sort leaves pending, such as
            // repaints, count as well.
            app.processEvents();
        },
        [&] {
            // Clearing the indicator makes the next setSortIndicator() a change. QHeaderView
            // ignores a call that repeats its present column and order, so later runs would time
            // no sort.
            header.setSortIndicator(-1, Qt::AscendingOrder);
            // Set after the order is reset, so every run starts with the current cell in the same
            // middle row: 500000 of 1000000.
            view.setCurrentIndex(table.index(rows / 2, 0));
        });
    const double viewColumn = bestSeconds(
        [&] {
            header.setSortIndicator(textColumn, Qt::AscendingOrder);
            app.processEvents();
        },
        [&] {
            header.setSortIndicator(-1, Qt::AscendingOrder);
            // Selected anew before each run, so the timed sort has a selection spanning all rows
            // to deal with.
            view.selectColumn(textColumn);
        });

    std::printf("best of %d runs\n", repetitions);
    // The baseline against itself, so its ratio prints as 1.00.
    report("std::sort of the number column's doubles", plain, plain);
    report("order by the number column, ascending", numberOrder, plain);
    report("order by the number column, descending", numberDescending, plain);
    report("order by the text column, ascending", textOrder, plain);
    report("model sorted by the number column", modelNumber, plain);
    report("model sorted by the text column", modelText, plain);
    report("model sorted by another column", sortedAgain, plain);
    report("model back to the database's order", databaseOrder, plain);
    report("view sorted with a current cell", viewNumber, plain);
    report("view sorted with a whole column selected", viewColumn, plain);
    return 0;
}
