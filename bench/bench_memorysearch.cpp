// The search in the cells read, without the window: the filter's time for a search listing all
// and for narrow ones, against the statement's search of the same conditions.
#include "benchsupport.h"
#include "records/memorysearch.h"
#include "records/recordtablemodel.h"
#include "records/sqlitestatement.h"
#include "records/sqlnumber.h"
#include "tools/demodatabase.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QTemporaryDir>
#include <cstdio>

namespace {

// Runs each set of conditions two ways over the same generated records: searchedRows goes through
// the cells held by the table, and the statement from buildSearchQuery goes to SQLite. The records
// are listed first, then the default connection and its table traits are taken, and the cases are
// timed by turns, five runs each. A case starts from the conditions made here, with every choice
// at the entry for no restriction, and sets only what it narrows.
SearchConditions unset()
{
    SearchConditions c;
    c.sex = c.hand = c.foot = c.landingPart = c.precedingAction = c.cause =
        QStringLiteral("指定なし");
    return c;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int records = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 1000000;
    QTemporaryDir folder;
    DemoDatabaseOptions options;
    options.records = records;
    options.seriesFalls = 0;
    options.path = folder.filePath(QStringLiteral("Korvane.db"));
    RecordTableModel table;
    if (!listDemoRecords(options, table))
        return 1;
    sqlite3 *connection = sqliteConnection(QSqlDatabase::database());
    registerSqlCellNumber(QSqlDatabase::database());
    const std::optional<TableTraits> traits = readTableTraits(connection);
    if (!traits)
        return 1;
    const ListedRecords &cells = *table.listing().table();
    const CategoryColumn &landing = table.categories(2);

    struct Case
    {
        const char *name;
        SearchConditions conditions;
    };
    std::vector<Case> cases{{"listing all", unset()}};
    cases.push_back({"age 30 to 30", unset()});
    // The same text at both ends leaves a range of the single age 30.
    cases.back().conditions.ageMin = cases.back().conditions.ageMax = QStringLiteral("30");
    cases.push_back({"age 30, male, right", unset()});
    cases.back().conditions.ageMin = cases.back().conditions.ageMax = QStringLiteral("30");
    cases.back().conditions.sex = QStringLiteral("男");
    cases.back().conditions.hand = QStringLiteral("右");
    cases.push_back({"a landing part", unset()});
    // The text and the stored values come from entry 0 of the same column, so both stand for one
    // landing part that this database has.
    cases.back().conditions.landingPart = landing.texts().value(0);
    cases.back().conditions.landingPartValues = landing.storedValues(0);

    std::printf("%d records\n", records);
    for (const Case &c : cases) {
        std::vector<double> filter, statement;
        // Both keep what the last run found, for the printed line.
        std::size_t rows = 0;
        bool told = false;
        for (int run = 0; run < 5; ++run) {
            filter.push_back(milliseconds([&] {
                const std::optional<SearchedRows> found =
                    searchedRows(cells, *traits, c.conditions);
                told = found.has_value();
                // When all is set, the count comes from the number of records and not from the row
                // list. Without a result the count is 0 and the line is marked as left to the
                // statement.
                rows = found ? (found->all ? std::size_t(records) : found->rows.size()) : 0;
            }));
            // Includes building the query and reading the records it finds, while the filter's
            // time ends with the row numbers.
            statement.push_back(milliseconds([&] {
                StatementRows read(connection, buildSearchQuery(c.conditions)->statement,
                                   buildSearchQuery(c.conditions)->values);
                readListedRecords(read);
            }));
        }
        // Filter over statement: 5 ms against 500 ms prints 0.010x, so below 1 the filter is the
        // faster.
        std::printf("%-22s %8zu rows%s  filter %8.2f ms  statement %8.2f ms  (%.3fx)\n", c.name,
                    rows, told ? "" : " (left to the statement)", median(filter), median(statement),
                    median(filter) / median(statement));
    }
    return 0;
}
