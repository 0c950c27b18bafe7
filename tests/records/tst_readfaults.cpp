// The read's failure paths, met on demand: memory running out in the middle of a row, an SQLite
// error after some rows, a text SQLite cannot convert, a cell SQLite has no memory for. The rows
// read before stay, every column holds just them, and the error says why.
#include "records/listedrecords.h"
#include "records/sqlitestatement.h"

#include <QtTest>
#include <chrono>
#include <future>
#include <memory>
#include <sqlite3.h>

Q_DECLARE_METATYPE(ReadFaults)

namespace {

using namespace std::chrono_literals;

constexpr int statementRows = 5000;

// A statement of statementRows rows: the row's number first, then texts, categories and
// numbers; the step after row errorAfter fails, the text of row oddTextAt is one that only
// SQLite's conversion reads, and the cell of row hugeBlobAt a blob of 64 MB (0 for none).
QString faultStatement(int errorAfter, int oddTextAt, int hugeBlobAt)
{
    return QStringLiteral(
               "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
               "SELECT i, 'fall ' || i, 'part ' || (i % 5), "
               "CASE WHEN i > %2 AND %2 > 0 THEN abs(-9223372036854775807 - 1) ELSE i % 3 END, "
               "i * 0.25, CASE WHEN i = %3 THEN CAST(x'ff' AS TEXT) || printf('%.200c', 'a') END, "
               "CASE WHEN i = %4 THEN zeroblob(64000000) END FROM n")
        .arg(statementRows)
        .arg(errorAfter)
        .arg(oddTextAt)
        .arg(hugeBlobAt);
}

struct CloseConnection
{
    void operator()(sqlite3 *connection) const { sqlite3_close(connection); }
};

// SQLite's allocations fail beyond the limit while it is held (none without one).
class HeapLimit
{
public:
    explicit HeapLimit(sqlite3_int64 bytes) : former(sqlite3_hard_heap_limit64(bytes)) {}
    ~HeapLimit() { sqlite3_hard_heap_limit64(former); }
    HeapLimit(const HeapLimit &) = delete;
    HeapLimit &operator=(const HeapLimit &) = delete;

private:
    const sqlite3_int64 former;
};

} // namespace

class tst_ReadFaults : public QObject
{
    Q_OBJECT

private slots:
    void rowsBeforeTheFailureStay_data();
    void rowsBeforeTheFailureStay();
};

void tst_ReadFaults::rowsBeforeTheFailureStay_data()
{
    QTest::addColumn<ReadFaults>("faults");
    QTest::addColumn<int>("errorAfter");
    QTest::addColumn<int>("oddTextAt");
    QTest::addColumn<int>("hugeBlobAt");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("message");
    const QString outOfMemory = QStringLiteral("out of memory");
    const QString overflow = QStringLiteral("integer overflow");
    const QString tooBig = QStringLiteral("string or blob too big");
    const ReadFaults none;
    const auto outOfMemoryAt = [](int row) {
        ReadFaults faults;
        faults.outOfMemoryAtRow = row;
        return faults;
    };
    ReadFaults textsUpTo100;
    textsUpTo100.textLengthLimit = 100;
    QTest::newRow("every row") << none << 0 << 0 << 0 << statementRows << QString();
    QTest::newRow("out of memory in the first row")
        << outOfMemoryAt(1) << 0 << 0 << 0 << 0 << outOfMemory;
    QTest::newRow("out of memory in row 2500")
        << outOfMemoryAt(2500) << 0 << 0 << 0 << 2499 << outOfMemory;
    QTest::newRow("out of memory in the last row")
        << outOfMemoryAt(statementRows) << 0 << 0 << 0 << statementRows - 1 << outOfMemory;
    QTest::newRow("SQLite error after row 2048") << none << 2048 << 0 << 0 << 2048 << overflow;
    QTest::newRow("SQLite error after row 2500") << none << 2500 << 0 << 0 << 2500 << overflow;
    QTest::newRow("SQLite error after the first row") << none << 1 << 0 << 0 << 1 << overflow;
    QTest::newRow("text SQLite cannot convert in row 2500")
        << textsUpTo100 << 0 << 2500 << 0 << 2499 << tooBig;
    QTest::newRow("text SQLite converts") << none << 0 << 2500 << 0 << statementRows << QString();
    QTest::newRow("no memory for a cell of row 1500")
        << none << 0 << 0 << 1500 << 1499 << outOfMemory;
}

void tst_ReadFaults::rowsBeforeTheFailureStay()
{
    QFETCH(ReadFaults, faults);
    QFETCH(int, errorAfter);
    QFETCH(int, oddTextAt);
    QFETCH(int, hugeBlobAt);
    QFETCH(int, rows);
    QFETCH(QString, message);
    sqlite3 *opened = nullptr;
    QCOMPARE(sqlite3_open_v2(":memory:", &opened, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    const std::unique_ptr<sqlite3, CloseConnection> connection(opened);
    std::optional<HeapLimit> limit;
    if (hugeBlobAt > 0) {
        if (sqlite3_memory_used() == 0)
            QSKIP("This SQLite counts none of its memory (SQLITE_DEFAULT_MEMSTATUS=0), so it has "
                  "no heap limit to make it fail with.");
        limit.emplace(32'000'000);
    }

    StatementRows statement(connection.get(), faultStatement(errorAfter, oddTextAt, hugeBlobAt));
    auto reading =
        std::async(std::launch::async, [&] { return readListedRecords(statement, faults); });
    // A read that hangs would keep this test waiting for it: it ends the test instead.
    if (reading.wait_for(120s) != std::future_status::ready)
        qFatal("The read did not end within two minutes.");
    const ListedRecords records = reading.get();

    QCOMPARE(records.read.rows, rows);
    QCOMPARE(records.read.error.databaseText(), message);
    QCOMPARE(records.read.error.isValid(), !message.isEmpty());
    for (const StoredColumn &column : records.columns) {
        const ColumnNumbers cells = columnNumbers(column);
        QCOMPARE(cells.values.size() + cells.missing, std::size_t(rows));
    }
    // The rows kept are the first ones, in order.
    const std::vector<double> numbers = columnNumbers(records.columns[0]).values;
    for (int row = 0; row < rows; ++row)
        QCOMPARE(numbers[std::size_t(row)], double(row + 1));
    const std::vector<double> quarters = columnNumbers(records.columns[4]).values;
    if (rows > 0)
        QCOMPARE(quarters.back(), rows * 0.25);
}

QTEST_GUILESS_MAIN(tst_ReadFaults)
#include "tst_readfaults.moc"
