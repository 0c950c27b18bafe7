/*
 * Reads recording tables back from small SQLite files and checks the columns, times and flags that
 * come out. The tests write a database into a temporary directory, change it with raw SQL, and
 * only then open the default connection on it. The readers take no connection argument, so a
 * Connection object has to be alive while they run. Columns are compared as text, because a gap is
 * held as NaN and NaN does not compare equal to itself.
 */
#include "fixturedatabase.h"
#include "recordings/fallrecordings.h"
#include "recordings/recording.h"

#include <QSqlDatabase>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>

namespace {

// The default connection on a database file while it lives.
class Connection
{
public:
    // Opens read-only, so the file must already exist: SQLite creates nothing in this mode. The
    // outcome is kept in opened for the test to check.
    explicit Connection(const QString &path)
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"));
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        opened = db.open();
    }
    // The constructor's local handle is gone by now, so Qt can drop the connection without finding
    // it in use. Dropping it lets the next data row register the default connection for its own
    // file.
    ~Connection() { QSqlDatabase::removeDatabase(QLatin1String(QSqlDatabase::defaultConnection)); }
    // A copy would remove the same default connection a second time, perhaps while another object
    // still relies on it.
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;
    bool opened = false;
};

// A column as text, gaps as "gap", for comparing whole columns.
QStringList shown(const std::vector<double> &values)
{
    // QString::number gives six significant digits by default, so a stored 0.1 becomes "0.1"
    // without its binary rounding error.
    QStringList texts;
    for (double v : values)
        texts.append(std::isnan(v) ? QStringLiteral("gap") : QString::number(v));
    return texts;
}

} // namespace

class tst_RecordingRead : public QObject
{
    Q_OBJECT

private slots:
    void badRecordings_data();
    void badRecordings();
    void sevenTablesOfTheFall();
};

void tst_RecordingRead::badRecordings_data()
{
    QTest::addColumn<QStringList>("statements");
    QTest::addColumn<bool>("exists");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("time");
    QTest::addColumn<QStringList>("first"); // the first column after the time
    QTest::addColumn<bool>("increasing");

    // A table that is absent is no failure: exists is false, the columns are empty, and times
    // without any entries count as increasing.
    QTest::newRow("no table") << QStringList{} << false << QStringList{} << QStringList{}
                              << QStringList{} << true;
    QTest::newRow("no rows") << QStringList{"CREATE TABLE accel_z_1_1 (time REAL, z REAL)"} << true
                             << QStringList{"z"} << QStringList{} << QStringList{} << true;
    // The REAL column turns '2.5' into a number on insertion, while '', 'abc' and the blob keep
    // their types and must be read as gaps.
    QTest::newRow("gaps, never 0")
        << QStringList{"CREATE TABLE accel_z_1_1 (time REAL, z REAL)",
                       "INSERT INTO accel_z_1_1 VALUES (0, NULL), (0.1, ''), (0.2, 'abc'), "
                       "(0.3, '2.5'), (0.4, 7), (0.5, X'00')"}
        << true << QStringList{"z"} << QStringList{"0", "0.1", "0.2", "0.3", "0.4", "0.5"}
        << QStringList{"gap", "gap", "gap", "2.5", "7", "gap"} << true;
    QTest::newRow("missing columns")
        << QStringList{"CREATE TABLE accel_z_1_1 (time REAL)",
                       "INSERT INTO accel_z_1_1 VALUES (0), (1)"}
        << true << QStringList{} << QStringList{"0", "1"} << QStringList{} << true;
    QTest::newRow("extra columns")
        << QStringList{"CREATE TABLE accel_z_1_1 (time REAL, z REAL, extra TEXT)",
                       "INSERT INTO accel_z_1_1 VALUES (0, 1, 'a'), (1, 2, '3')"}
        << true << QStringList{"z", "extra"} << QStringList{"0", "1"} << QStringList{"1", "2"}
        << true;
    // Both the step back from 0.2 to 0.1 and the repeated 0.1 break the increase. The rows must
    // still come back unsorted.
    QTest::newRow("times not increasing, kept in stored order")
        << QStringList{"CREATE TABLE accel_z_1_1 (time REAL, z REAL)",
                       "INSERT INTO accel_z_1_1 VALUES (0, 1), (0.2, 2), (0.1, 3), (0.1, 4)"}
        << true << QStringList{"z"} << QStringList{"0", "0.2", "0.1", "0.1"}
        << QStringList{"1", "2", "3", "4"} << false;
    // The missing time keeps its row but is passed over when the order is judged: 0 is followed by
    // 0.1, so the times still increase.
    QTest::newRow("a gap in the times")
        << QStringList{"CREATE TABLE accel_z_1_1 (time REAL, z REAL)",
                       "INSERT INTO accel_z_1_1 VALUES (0, 1), (NULL, 2), (0.1, 3)"}
        << true << QStringList{"z"} << QStringList{"0", "gap", "0.1"} << QStringList{"1", "2", "3"}
        << true;
}

void tst_RecordingRead::badRecordings()
{
    QFETCH(QStringList, statements);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Korvane.db"));
    QVERIFY(writeFallDatabase(path, {FallRecord{}}));
    // The changes must come before the connection below, which cannot write.
    QVERIFY(runOnDatabase(path, statements));
    const Connection connection(path);
    QVERIFY(connection.opened);

    const Recording recording = readRecording(QStringLiteral("accel_z_1_1"));
    QCOMPARE(recording.failure, QString());
    QTEST(recording.exists, "exists");
    QTEST(recording.names, "names");
    QTEST(shown(recording.time), "time");
    QFETCH(QStringList, first);
    // With "missing columns" and "no table" there is no column 0 to index, so an empty one stands
    // in.
    QCOMPARE(shown(recording.columns.empty() ? std::vector<double>{} : recording.columns[0]),
             first);
    for (const std::vector<double> &column : recording.columns)
        QCOMPARE(column.size(), recording.time.size());
    QTEST(recording.timesIncrease, "increasing");
}

void tst_RecordingRead::sevenTablesOfTheFall()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Korvane.db"));
    QVERIFY(writeFallDatabase(path, {FallRecord{}}));
    // Another fall's tables and a subject of -1 must not be taken for this fall's.
    QVERIFY(runOnDatabase(path, {"CREATE TABLE \"vel_z_-1_2\" (time REAL, z REAL)",
                                 "INSERT INTO \"vel_z_-1_2\" VALUES (0, -1.5)",
                                 "CREATE TABLE vel_z_1_2 (time REAL, z REAL)",
                                 "INSERT INTO vel_z_1_2 VALUES (0, 9)",
                                 "CREATE TABLE \"motion_-1_2\" (time REAL, head_x REAL)"}));
    const Connection connection(path);
    QVERIFY(connection.opened);
    // Only vel_z_-1_2 and motion_-1_2 belong to this fall. Were the sign lost, the value from
    // vel_z_1_2 would show up as 9 instead of -1.5.
    const FallRecordings fall = readFallRecordings(-1, 2);
    QVERIFY(fall.any());
    QCOMPARE(fall.failure(), QString());
    QCOMPARE(fall.recordings[3].table, QStringLiteral("vel_z_-1_2"));
    QCOMPARE(shown(fall.recordings[3].columns[0]), QStringList{"-1.5"});
    QVERIFY(fall.recordings[motionRecording].exists);
    // An absent table keeps its place in the list, which is why vel_z is found at index 3 although
    // nothing precedes it.
    QVERIFY(!fall.recordings[0].exists);
    QVERIFY(!readFallRecordings(7, 7).any());
}

QTEST_GUILESS_MAIN(tst_RecordingRead)
#include "tst_recordingread.moc"
