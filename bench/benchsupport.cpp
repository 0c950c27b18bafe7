/*
 * Gives the benchmarks a wall-clock timer, a median and a record table filled from a freshly
 * written demo database.
 */
#include "benchsupport.h"

#include "records/recordtablemodel.h"
#include "tools/demodatabase.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <algorithm>
#include <chrono>
#include <cstdio>

double milliseconds(const std::function<void()> &work)
{
    // A steady clock never steps back, so a system time change cannot distort the result.
    const auto start = std::chrono::steady_clock::now();
    work();
    const std::chrono::duration<double, std::milli> elapsed =
        std::chrono::steady_clock::now() - start;
    return elapsed.count();
}

double median(std::vector<double> values)
{
    // Sorts its own copy, leaving the caller's order alone. Needs at least one value: 11 give
    // index 5, 4 give index 2, the upper middle one.
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

bool listDemoRecords(const DemoDatabaseOptions &options, RecordTableModel &table)
{
    if (const QString error = writeDemoDatabase(options); !error.isEmpty()) {
        std::printf("database: %s\n", qPrintable(error));
        return false;
    }
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"));
    db.setDatabaseName(options.path);
    db.open();
    // Without a named connection the query uses the default one, opened just above.
    QSqlQuery query;
    query.setForwardOnly(true);
    query.exec(QStringLiteral("SELECT * FROM Korvane"));
    table.fill(query);
    return true;
}
