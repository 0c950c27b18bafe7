// The start-up listing read on a thread of its own: the same records, errors and distributions
// as the table's own read on the calling thread, and a constructor that does not wait for it.
#include "damagedpage.h"
#include "distributions/startuplisting.h"
#include "fixturedatabase.h"
#include "numbercompare.h"
#include "records/pagecheck.h"
#include "records/quantity.h"
#include "records/recordtablemodel.h"
#include "records/sqlitestatement.h"

#include <QFile>
#include <QSemaphore>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// Both reads in a comparison run this same text, so a difference between them comes from the way
// of reading and not from the query.
const QString selectAll = QStringLiteral("SELECT * FROM Korvane");

// Records of every kind of cell the number and category columns meet.
QList<FallRecord> mixedRecords(int count)
{
    QList<FallRecord> records;
    for (int i = 0; i < count; ++i) {
        FallRecord record;
        record.fallId = i + 1;
        // Seven different non-ASCII names repeat through the rows, so the text cells must come
        // through with their encoding intact.
        record.landingPart = QStringLiteral("部位%1").arg(i % 7);
        record.verticalVelocity = -0.5 - 0.013 * i;
        // Rows 0, 5, 10 and so on hold the text "1e3" in a number column, which SQLite permits.
        // The others hold numbers such as 0.7 for row 1.
        record.resultantVelocity = i % 5 == 0 ? QVariant(QStringLiteral("1e3")) : QVariant(0.7 * i);
        // Rows 0, 11, 22 and so on have no acceleration; the rest hold integers, not doubles, from
        // -101 in row 1 downwards.
        record.verticalAcceleration = i % 11 == 0 ? QVariant() : QVariant(-100 - i);
        record.bodyAxisAngle = double(i % 180);
        record.headAngle = qint64(1) << 40;
        records.append(record);
    }
    return records;
}

enum class Fixture
{
    Records,
    NoRows,
    NoTable,
    DamagedMiddle,
};

// Returns false as soon as a step of the writing fails, so a test stops there rather than
// comparing reads of a half-made file.
bool writeFixture(const QString &path, Fixture fixture)
{
    switch (fixture) {
    case Fixture::Records:
        return writeFallDatabase(path, mixedRecords(300));
    case Fixture::NoRows:
        return writeFallDatabase(path, {});
    // The file is a sound database with another table in it, so opening succeeds and the error
    // first shows when the SELECT names a table that is not there.
    case Fixture::NoTable:
        return runOnDatabase(path, {QStringLiteral("CREATE TABLE Other (a)")});
    case Fixture::DamagedMiddle: {
        // Ten times the rows of the plain fixture, so that half the file size lies well behind the
        // pages read first and some rows are listed before the error.
        if (!writeFallDatabase(path, mixedRecords(3000)))
            return false;
        // Pages past the first ones turn to garbage: the read fails midway.
        QFile file(path);
        // ReadWrite keeps the file's contents, where WriteOnly alone would truncate it and leave
        // no database to damage.
        if (!file.open(QIODevice::ReadWrite) || !file.seek(file.size() / 2))
            return false;
        // A short write counts as failure. The buffered bytes reach the disk when the QFile is
        // destroyed on return, before the test opens the database.
        return file.write(QByteArray(8192, '\xff')) == 8192;
    }
    }
    return false;
}

// The read-only connection the window opens.
class Connection
{
public:
    // Registers Qt's default connection, so two of these must not live at once: the second would
    // replace the first under the same name. A failed open is kept in the flag for the test to
    // check.
    explicit Connection(const QString &path)
    {
        // This local handle is gone when the constructor returns. Qt warns about a connection
        // still in use if a copy is alive when the destructor removes it.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"));
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=5000"));
        opened = db.open();
    }
    // Queries on the connection must be destroyed before this runs. The tests declare them after
    // the Connection, and locals go in reverse order.
    ~Connection() { QSqlDatabase::removeDatabase(QLatin1String(QSqlDatabase::defaultConnection)); }
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    bool opened = false;
    // Looks the default connection up at each call. The pointer belongs to Qt's driver, so callers
    // must not close it or keep it longer than this object.
    sqlite3 *handle() const { return sqliteConnection(QSqlDatabase::database()); }
};

// Whether some listed row holds nothing in any of its cells.
bool hasEmptyRow(const RecordTableModel &model)
{
    // The inner loop stops at the first cell with text. A record of the fixtures has a number and
    // a landing part even where its acceleration is null, so an undamaged row does not count as
    // empty.
    for (int row = 0; row < model.rowCount(); ++row) {
        bool empty = true;
        for (int column = 0; column < RecordColumn::Count && empty; ++column)
            empty = model.text(row, column).isEmpty();
        if (empty)
            return true;
    }
    return false;
}

} // namespace

// Lets QTest carry the value in a data column and QFETCH read it back.
Q_DECLARE_METATYPE(LeafDamage)

class tst_StartupListing : public QObject
{
    Q_OBJECT

private slots:
    void sameAsTheTablesOwnRead_data();
    void sameAsTheTablesOwnRead();
    void readsWhileTheCallerGoesOn();
    void readyDistributionTakenOnceForItsColumnsAndWidth();
    void damagedLeafPageFailsTheRead_data();
    void damagedLeafPageFailsTheRead();

private:
    // Shared by the tests and deleted with its contents when the test object goes. Every database
    // in it gets a file name of its own.
    QTemporaryDir folder;
};

// The row names also become file names in the test, so they must stay distinct and fit for a path.
void tst_StartupListing::sameAsTheTablesOwnRead_data()
{
    QTest::addColumn<Fixture>("fixture");
    QTest::newRow("records of every kind") << Fixture::Records;
    QTest::newRow("no rows") << Fixture::NoRows;
    QTest::newRow("no main table") << Fixture::NoTable;
    QTest::newRow("damaged midway") << Fixture::DamagedMiddle;
}

// Reads one file twice over the same connection, first through a query on this thread and then
// through the start-up read, and compares rows, error, cell texts and distributions.
void tst_StartupListing::sameAsTheTablesOwnRead()
{
    QFETCH(Fixture, fixture);
    const QString path = folder.filePath(QString::fromLatin1(QTest::currentDataTag()) + ".db");
    QVERIFY(writeFixture(path, fixture));
    const Connection connection(path);
    QVERIFY(connection.opened);

    RecordTableModel expected;
    QSqlQuery query;
    // Has to be set before exec to take effect.
    query.setForwardOnly(true);
    // The result is left unchecked on purpose of the comparison: with no table the statement
    // fails, and fill has to report that error for the other read to match.
    query.exec(selectAll);
    const RecordRead expectedRead = expected.fill(query);

    StartupListingRead read(connection.handle(), selectAll, binWidthFromText(cumulativeBinWidth));
    StartupListing listing = read.take();
    RecordTableModel model;
    // Only the records are moved out; the distributions stay in the listing for the checks below.
    const RecordRead actualRead = model.setRecords(std::move(listing.records));

    QCOMPARE(actualRead.rows, expectedRead.rows);
    QCOMPARE(actualRead.error.type(), expectedRead.error.type());
    QCOMPARE(actualRead.error.text(), expectedRead.error.text());
    QCOMPARE(actualRead.error.nativeErrorCode(), expectedRead.error.nativeErrorCode());
    // Guards against two empty reads agreeing with each other. For the damaged file it also shows
    // that the rows before the damage are kept beside the error.
    if (fixture == Fixture::Records || fixture == Fixture::DamagedMiddle)
        QVERIFY(actualRead.rows > 0);
    QCOMPARE(actualRead.error.isValid(),
             fixture == Fixture::NoTable || fixture == Fixture::DamagedMiddle);
    for (int row = 0; row < expected.rowCount(); ++row)
        for (int column = 0; column < RecordColumn::Count; ++column)
            QCOMPARE(model.text(row, column), expected.text(row, column));

    // Each quantity whose values the width can class (the head angles of 2^40 it cannot), at
    // the width it was worked out for.
    const BinWidth width = binWidthFromText(cumulativeBinWidth);
    for (const QuantityRule &rule : quantityRules) {
        const ColumnNumbers first = expected.numbers(rule.firstColumn);
        const ColumnNumbers second = expected.numbers(rule.secondColumn);
        const std::optional<CumulativeSeries> computed =
            cumulativeDistribution(first.values, second.values, width);
        // Taking removes the entry from the list, which the check after the loop relies on.
        const std::optional<ReadyCumulative> ready =
            takeReadyCumulative(listing.distributions, rule.firstColumn, rule.secondColumn, width);
        // Both must agree on whether a distribution exists as well: a width that cannot class the
        // values gives none on either side.
        QCOMPARE(ready.has_value(), computed.has_value());
        if (!ready)
            continue;
        // The two columns' missing counts are added, so a record lacking both values counts twice.
        QCOMPARE(ready->leftOut, first.missing + second.missing);
        const CumulativeSeries &taken = ready->series;
        // The label goes into the failure text and tells which of the five vectors differs. Bits
        // are compared because both sides come from the same calculation on the same numbers.
        for (const auto &[name, actual, wanted] :
             {std::tuple{"first classes", taken.firstClasses, computed->firstClasses},
              {"first values", taken.firstValues, computed->firstValues},
              {"second classes", taken.secondClasses, computed->secondClasses},
              {"second values", taken.secondValues, computed->secondValues},
              {"second at first", taken.secondValuesAtFirstClasses,
               computed->secondValuesAtFirstClasses}}) {
            const QString difference =
                numberDifference(QString::fromLatin1(name), actual, wanted, NumberMatch::SameBits);
            QVERIFY2(difference.isEmpty(), qPrintable(difference));
        }
    }
    // Whatever remained here would be a distribution for columns outside the rules, or a
    // duplicate.
    QVERIFY(listing.distributions.empty());
}

// Proves the constructor returns early by making the read depend on it: the first handler call
// waits for a semaphore that is released after construction. A constructor that waited for the
// read would let that wait run out.
void tst_StartupListing::readsWhileTheCallerGoesOn()
{
    const QString path = folder.filePath(QStringLiteral("threads.db"));
    QVERIFY(writeFallDatabase(path, mixedRecords(2000)));
    const Connection connection(path);
    QVERIFY(connection.opened);

    // SQLite calls the handler while a statement runs, on the thread that steps it; it holds the
    // read until the caller has gone on past the constructor.
    struct Watch
    {
        std::thread::id caller = std::this_thread::get_id();
        QSemaphore callerWentOn;
        // Guards the list of readers and the flag while the handler runs.
        std::mutex lock;
        std::vector<std::thread::id> readers;
        bool heldUntilCallerWentOn = true;
    } watch;
    // Asks for a call about every 100 virtual machine instructions, often enough for 2000 rows to
    // set it off many times.
    sqlite3_progress_handler(
        connection.handle(), 100,
        [](void *context) {
            auto &w = *static_cast<Watch *>(context);
            const std::lock_guard<std::mutex> guard(w.lock);
            // The list is empty on the first call alone, so later calls do not wait. The limit is
            // 10,000 ms: a blocked caller ends in a failed check, not in a hang. Holding the lock
            // meanwhile is harmless, as the caller never takes it before the read is over.
            if (w.readers.empty())
                w.heldUntilCallerWentOn = w.callerWentOn.tryAcquire(1, 10000);
            w.readers.push_back(std::this_thread::get_id());
            // Zero lets the statement go on; another value would interrupt it.
            return 0;
        },
        &watch);

    StartupListingRead read(connection.handle(), selectAll, binWidthFromText(u"0.1"));
    watch.callerWentOn.release();
    const StartupListing listing = read.take();
    // Takes the handler off before the caller's own query below, and before the watch it points to
    // is destroyed, which happens ahead of the connection.
    sqlite3_progress_handler(connection.handle(), 0, nullptr, nullptr);

    QCOMPARE(listing.records.read.rows, 2000);
    // Without a handler call the flag would still have its initial true and the loop below would
    // check nothing.
    QVERIFY(!watch.readers.empty());
    QVERIFY(watch.heldUntilCallerWentOn);
    for (const std::thread::id reader : watch.readers)
        QVERIFY(reader != watch.caller);
    // The connection serves the caller again.
    QSqlQuery count;
    QVERIFY(count.exec(QStringLiteral("SELECT count(*) FROM Korvane")) && count.next());
    QCOMPARE(count.value(0).toInt(), 2000);
}

// The order of the calls is the test: two lookups that must miss and leave the entry alone, one
// that takes it, and the same one again, which must find nothing.
void tst_StartupListing::readyDistributionTakenOnceForItsColumnsAndWidth()
{
    CumulativeSeries series;
    series.firstClasses = {1.0, 2.0};
    const BinWidth tenth = binWidthFromText(u"0.1");
    std::vector<ReadyCumulative> ready{
        {RecordColumn::VerticalVelocity, RecordColumn::ResultantVelocity, tenth, series, 3}};

    QVERIFY(!takeReadyCumulative(ready, RecordColumn::VerticalVelocity,
                                 RecordColumn::ResultantVelocity, binWidthFromText(u"0.2")));
    QVERIFY(
        !takeReadyCumulative(ready, RecordColumn::BodyAxisAngle, RecordColumn::HeadAngle, tenth));
    const std::optional<ReadyCumulative> taken = takeReadyCumulative(
        ready, RecordColumn::VerticalVelocity, RecordColumn::ResultantVelocity, tenth);
    QVERIFY(taken);
    QCOMPARE(taken->series.firstClasses, series.firstClasses);
    QCOMPARE(taken->leftOut, std::size_t(3));
    QVERIFY(!takeReadyCumulative(ready, RecordColumn::VerticalVelocity,
                                 RecordColumn::ResultantVelocity, tenth));
}

void tst_StartupListing::damagedLeafPageFailsTheRead_data()
{
    QTest::addColumn<LeafDamage>("damage");
    QTest::newRow("cells past the page") << LeafDamage::Overwritten;
    QTest::newRow("a cell in the page's last bytes") << LeafDamage::CellAtPageEnd;
}

// The connection checks each page as it reads it, so the read stops at the damaged page with
// SQLite's error, on its own thread as on any, instead of listing rows of nothing.
void tst_StartupListing::damagedLeafPageFailsTheRead()
{
    QFETCH(LeafDamage, damage);
    constexpr int records = 3000;
    const QString path = folder.filePath(QString::fromLatin1(QTest::currentDataTag()) + ".db");
    QVERIFY(writeFallDatabase(path, mixedRecords(records)));
    // Damages the file while no connection has it open, so the pages are read from disk in their
    // damaged state.
    QVERIFY(damageMainTableLeaf(path, damage) > 0);

    // The block ends the unchecked connection before the checked one is opened under the same
    // default name.
    if (damage == LeafDamage::CellAtPageEnd) {
        // Unchecked, SQLite lists that cell as a row of nothing, and every row after it.
        const Connection unchecked(path);
        QVERIFY(unchecked.opened);
        StartupListingRead read(unchecked.handle(), selectAll, binWidthFromText(u"0.1"));
        RecordTableModel model;
        const RecordRead listed = model.setRecords(read.take().records);
        QVERIFY(!listed.error.isValid());
        // The full 3000 rows and no error: the row count alone would not give the damage away,
        // hence the look for an empty row.
        QCOMPARE(listed.rows, records);
        QVERIFY(hasEmptyRow(model));
    }

    // Before any statement reads a page: a page read before is not checked again.
    const Connection connection(path);
    QVERIFY(connection.opened);
    QVERIFY(checkPagesAsRead(connection.handle()));
    StartupListingRead checked(connection.handle(), selectAll, binWidthFromText(u"0.1"));
    StartupListing listing = checked.take();
    RecordTableModel model;
    const RecordRead read = model.setRecords(std::move(listing.records));
    // Code 11 is SQLITE_CORRUPT, and the text is SQLite's own message for it, so the failure
    // arrives unchanged through the reading thread.
    QCOMPARE(read.error.databaseText(), QStringLiteral("database disk image is malformed"));
    QCOMPARE(read.error.nativeErrorCode(), QStringLiteral("11"));
    // Some rows came before the damaged page, and the read did not carry on to the end.
    QVERIFY2(read.rows > 0 && read.rows < records, qPrintable(QString::number(read.rows)));
    QVERIFY(!hasEmptyRow(model));
}

// Runs the slots under a QCoreApplication, without a display. The moc file is included because the
// Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(tst_StartupListing)
#include "tst_startuplisting.moc"
