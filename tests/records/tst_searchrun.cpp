/*
 * Runs searches in a Korvane window over 30,000 generated falls and checks what the window shows
 * while a search runs, after it ends, when a second one replaces it, when an export interrupts it
 * and when another connection has written to the file. Before each test, init writes a fresh
 * database into a temporary directory and makes that directory current; the test then builds its
 * own window. The expected listings are computed from the same age rule that generates the
 * records, so the two must change together.
 */
#include "app/korvane.h"
#include "charts/painter.h"
#include "fixturedatabase.h"
#include "korvaneaccess.h"
#include "modaldriver.h"
#include "tablecells.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTableView>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>
#include <memory>

namespace {

// Each age from 0 to 59 months occurs 500 times, so a limit of 5 months leaves 6 x 500 = 3,000
// falls and a limit of 2 leaves 1,500.
constexpr int records = 30000;

// Fall i + 1 of a subject aged i % 60 months.
QList<FallRecord> agedRecords()
{
    QList<FallRecord> all(records);
    for (int i = 0; i < records; ++i) {
        all[i].fallId = i + 1;
        all[i].ageInMonths = i % 60;
    }
    return all;
}

// Applies the age rule of agedRecords again instead of asking the database. The ids ascend, and
// the comparisons check that order as well as the content: a limit of 2 gives 1, 2, 3, 61, 62, 63,
// 121 and so on.
QStringList fallIdsAgedAtMost(int months)
{
    QStringList ids;
    for (int i = 0; i < records; ++i)
        if (i % 60 <= months)
            ids.append(QString::number(i + 1));
    return ids;
}

// The falls aged at most months once the first changed falls are 99 months old.
QStringList fallIdsAgedAtMostAfterChange(int months, int changed)
{
    // Age 99 lies above the limits used here, so the changed falls simply drop out: with a limit
    // of 2 and 100 changed falls, ids 1, 2, 3, 61, 62 and 63 go and 1,494 remain.
    QStringList ids = fallIdsAgedAtMost(months);
    ids.erase(std::remove_if(ids.begin(), ids.end(),
                             [changed](const QString &id) { return id.toInt() <= changed; }),
              ids.end());
    return ids;
}

QStringList listedFallIds(const KorvaneAccess &internals)
{
    QStringList ids;
    for (int row = 0; row < tableRows(*internals.tableWidget()); ++row)
        ids.append(cellText(*internals.tableWidget(), row, 0));
    return ids;
}

} // namespace

class tst_SearchRun : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void formerListingStaysUntilTheNewOneIsRead();
    void secondSearchReplacesTheRunningOne_data();
    void secondSearchReplacesTheRunningOne();
    void exportStopsTheRunningSearch();
    void searchFindsTheFileAsItIsNow_data();
    void searchFindsTheFileAsItIsNow();

private:
    std::unique_ptr<QTemporaryDir> dir;
    QString previousDir;
};

void tst_SearchRun::init()
{
    dir = std::make_unique<QTemporaryDir>();
    // The former directory is kept for cleanup. The new one has to be current before a test builds
    // its window, which is given no path to the database.
    previousDir = QDir::currentPath();
    QDir::setCurrent(dir->path());
    QVERIFY(writeFallDatabase(dir->filePath(QStringLiteral("Korvane.db")), agedRecords()));
}

void tst_SearchRun::cleanup()
{
    // The directory is left before it is deleted, since some systems refuse to remove a process's
    // current directory.
    QDir::setCurrent(previousDir);
    dir.reset();
}

void tst_SearchRun::formerListingStaysUntilTheNewOneIsRead()
{
    Korvane window;
    QVERIFY(window.isDatabaseOpen());
    const KorvaneAccess internals(window);
    QCOMPARE(internals.rowCount(), records);
    const QImage chart = internals.velocityChart()->grab().toImage();

    internals.ageMaxEdit()->setText(QStringLiteral("5"));
    internals.searchButton()->click();
    // The search reads on its thread: the window shows it, the former listing stays.
    QVERIFY(internals.isSearching());
    QCOMPARE(window.cursor().shape(), Qt::BusyCursor);
    QVERIFY(internals.searchNote()->isVisible());
    QVERIFY2(internals.searchNote()->text().startsWith(QStringLiteral("検索中… ")),
             qPrintable(internals.searchNote()->text()));
    QCOMPARE(internals.rowCount(), records);
    QCOMPARE(tableRows(*internals.tableWidget()), records);
    QCOMPARE(internals.velocityChart()->grab().toImage(), chart);

    QVERIFY(internals.waitForSearch());
    QCOMPARE(listedFallIds(internals), fallIdsAgedAtMost(5));
    QCOMPARE(internals.rowCount(), fallIdsAgedAtMost(5).size());
    QVERIFY(!internals.searchNote()->isVisible());
    QVERIFY(window.cursor().shape() != Qt::BusyCursor);
}

void tst_SearchRun::secondSearchReplacesTheRunningOne_data()
{
    QTest::addColumn<int>("eventsBetween");
    // Pressed again at once, and after the first read has had time to end (its listing then
    // waits to be shown).
    QTest::newRow("at once") << 0;
    QTest::newRow("after the first read") << 300;
}

void tst_SearchRun::secondSearchReplacesTheRunningOne()
{
    QFETCH(int, eventsBetween);
    Korvane window;
    QVERIFY(window.isDatabaseOpen());
    const KorvaneAccess internals(window);
    // Connected once the window has its first listing, so the spy counts only what the two
    // searches change in the table.
    QSignalSpy listings(internals.tableWidget()->model(), &QAbstractItemModel::dataChanged);

    internals.ageMaxEdit()->setText(QStringLiteral("40"));
    internals.searchButton()->click();
    // The value is a time in milliseconds. msleep blocks this thread without running its event
    // loop, so a first read that ends meanwhile cannot show its listing before the second click.
    if (eventsBetween > 0)
        QThread::msleep(static_cast<unsigned long>(eventsBetween));
    internals.ageMaxEdit()->setText(QStringLiteral("2"));
    internals.searchButton()->click();
    QVERIFY(internals.waitForSearch());
    QCOMPARE(listedFallIds(internals), fallIdsAgedAtMost(2));
    // One listing replaced the former: the first search's never showed.
    QCOMPARE(listings.size(), 1);
    // The charts show the second listing, as a redraw of it draws them.
    const QImage chart = internals.velocityChart()->grab().toImage();
    QVERIFY(internals.redraw());
    QCOMPARE(internals.velocityChart()->grab().toImage(), chart);
}

void tst_SearchRun::exportStopsTheRunningSearch()
{
    Korvane window;
    QVERIFY(window.isDatabaseOpen());
    const KorvaneAccess internals(window);
    setCurrentCell(*internals.tableWidget(), 0, 0);
    internals.ageMaxEdit()->setText(QStringLiteral("2"));
    internals.searchButton()->click();
    QVERIFY(internals.isSearching());
    {
        // The time-series export reads the connection: the search stops, the listing stays.
        ModalDriver driver({QString()});
        window.outputDatas();
    }
    QVERIFY(!internals.isSearching());
    QVERIFY(!internals.searchNote()->isVisible());
    // Runs the event loop long enough for a late result of the stopped search to show itself: it
    // would cut the 30,000 rows to 1,500.
    QTest::qWait(200);
    QCOMPARE(internals.rowCount(), records);
    QCOMPARE(tableRows(*internals.tableWidget()), records);
}

void tst_SearchRun::searchFindsTheFileAsItIsNow_data()
{
    QTest::addColumn<bool>("holdsWriteLock");
    // Committed between two searches; or written under a lock the search meets, and committed
    // later.
    QTest::newRow("another connection commits") << false;
    QTest::newRow("another connection holds a write lock") << true;
}

void tst_SearchRun::searchFindsTheFileAsItIsNow()
{
    QFETCH(bool, holdsWriteLock);
    constexpr int changed = 100;
    Korvane window;
    QVERIFY(window.isDatabaseOpen());
    const KorvaneAccess internals(window);
    internals.ageMaxEdit()->setText(QStringLiteral("2"));
    QVERIFY(internals.search());
    QCOMPARE(listedFallIds(internals), fallIdsAgedAtMost(2));

    const QString name = QStringLiteral("other");
    {
        // The inner scope destroys other and query before removeDatabase is called, which needs
        // the connection to be no longer in use.
        QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        other.setDatabaseName(dir->filePath(QStringLiteral("Korvane.db")));
        QVERIFY(other.open());
        QSqlQuery query(other);
        // BEGIN IMMEDIATE takes SQLite's write lock at once and keeps the update uncommitted until
        // COMMIT. Without it the UPDATE commits by itself when it has run.
        if (holdsWriteLock)
            QVERIFY(query.exec(QStringLiteral("BEGIN IMMEDIATE")));
        QVERIFY(query.exec(
            QStringLiteral("UPDATE Korvane SET 月齢 = 99 WHERE fall_id <= %1").arg(changed)));
        if (holdsWriteLock) {
            // The rows committed are what a search finds meanwhile.
            ModalDriver driver;
            QVERIFY(internals.search());
            QCOMPARE(driver.messages(), QStringList());
            QCOMPARE(listedFallIds(internals), fallIdsAgedAtMost(2));
            QVERIFY(query.exec(QStringLiteral("COMMIT")));
        }
    }
    QSqlDatabase::removeDatabase(name);
    ModalDriver driver;
    QVERIFY(internals.search());
    QCOMPARE(listedFallIds(internals), fallIdsAgedAtMostAfterChange(2, changed));
    // The table read again is what the next search filters.
    internals.ageMaxEdit()->setText(QStringLiteral("5"));
    QVERIFY(internals.search());
    // Ages 3 to 5 were not in the last listing, so filtering only the rows shown would fail here:
    // 2,988 falls are expected.
    QCOMPARE(listedFallIds(internals), fallIdsAgedAtMostAfterChange(5, changed));
    QCOMPARE(driver.messages(), QStringList());
}

QTEST_MAIN(tst_SearchRun)
#include "tst_searchrun.moc"
