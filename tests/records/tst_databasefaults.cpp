#include "app/korvane.h"
#include "damagedpage.h"
#include "fixturedatabase.h"
#include "korvaneaccess.h"
#include "modaldriver.h"
#include "tablecells.h"

#include <QComboBox>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>
#include <sqlite3.h>
#include <utility>
#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

// A Korvane.db that is locked, damaged or not a database at all is reported, never shown as an
// empty or complete listing, and never written to.

namespace {

constexpr int mainTableRows = 3000;
const QString unreadableStart = QStringLiteral("Warning!|データベースファイルを読み込めません。\n");
#ifdef Q_OS_WIN
// The system's own words, in its language.
const QString unreadableReason = qt_error_string(ERROR_SHARING_VIOLATION);
#else
const QString unreadableReason = QStringLiteral("Permission denied");
#endif

// Records whose texts fill many pages of the main table.
QList<FallRecord> manyRecords()
{
    QList<FallRecord> records(mainTableRows);
    for (int i = 0; i < mainTableRows; ++i) {
        records[i].fallId = i + 1;
        records[i].subjectId = 1;
        records[i].fallNumber = 1;
        records[i].precedingAction = QStringLiteral("歩行中に段差でつまずいた %1").arg(i);
    }
    return records;
}

int pageSize(const QByteArray &file)
{
    const int size = (uchar(file[16]) << 8) | uchar(file[17]);
    return size == 1 ? 65536 : size;
}

// Fills one page with bytes that are no b-tree page.
void damagePage(QByteArray &file, int page)
{
    const int size = pageSize(file);
    file.replace(qsizetype(page) * size, size, QByteArray(size, '\xff'));
}

// What a writer does to the header when it changes the file, so that readers drop their cache.
void bumpChangeCounter(QByteArray &file)
{
    quint32 counter = 0;
    for (int i = 24; i < 28; ++i)
        counter = (counter << 8) | uchar(file[i]);
    ++counter;
    for (int i = 27; i >= 24; --i, counter >>= 8)
        file[i] = char(counter & 0xff);
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeAll(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The folder's entries with the bytes of each regular file, to show that nothing was written.
QStringList snapshot(const QString &folder)
{
    QStringList entries;
    const QFileInfoList infos = QDir(folder).entryInfoList(
        QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
    for (const QFileInfo &info : infos) {
        // A FIFO is not opened: reading it would block.
        const QByteArray hash = info.isFile() ? QCryptographicHash::hash(readAll(info.filePath()),
                                                                         QCryptographicHash::Sha1)
                                                    .toHex()
                                              : QByteArray("-");
        entries.append(info.fileName() + u' ' + QString::number(info.size()) + u' ' +
                       QString::fromLatin1(hash));
    }
    return entries;
}

// A second program's connection that holds an exclusive lock on the file while it lives.
class ExclusiveLock
{
public:
    explicit ExclusiveLock(const QString &path)
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=0"));
        QSqlQuery query(db);
        held = db.open() && query.exec(QStringLiteral("PRAGMA locking_mode = EXCLUSIVE")) &&
               query.exec(QStringLiteral("BEGIN EXCLUSIVE")) &&
               query.exec(QStringLiteral("SELECT count(*) FROM Korvane"));
    }
    ~ExclusiveLock()
    {
        {
            QSqlDatabase db = QSqlDatabase::database(name);
            QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
    }
    bool held = false;

private:
    const QString name = QStringLiteral("other program");
};

#ifdef Q_OS_WIN
// Windows locks a file per handle, so a second connection of this process locks it as another
// program would (and Windows has no sqlite3 shell to run).
using LockingProgram = ExclusiveLock;
#else
// Another program, the sqlite3 shell, inside a transaction that holds the file's exclusive lock.
class LockingProgram
{
public:
    explicit LockingProgram(const QString &path)
    {
        shell.start(QStringLiteral("sqlite3"), {path});
        if (!shell.waitForStarted())
            return;
        shell.write("BEGIN EXCLUSIVE;\n");
        // The lock is held once a reader of this process is refused.
        QElapsedTimer waited;
        waited.start();
        while (!held && waited.elapsed() < 10000 && shell.state() == QProcess::Running) {
            held = isRefused(path);
            if (!held)
                QTest::qWait(20);
        }
    }
    ~LockingProgram()
    {
        shell.write("ROLLBACK;\n.quit\n");
        shell.closeWriteChannel();
        if (!shell.waitForFinished(10000))
            shell.kill();
        shell.waitForFinished();
    }
    bool held = false;

private:
    static bool isRefused(const QString &path)
    {
        const QString name = QStringLiteral("probe");
        bool refused = false;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(path);
            db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=0"));
            QSqlQuery query(db);
            refused = db.open() && !query.exec(QStringLiteral("SELECT count(*) FROM Korvane")) &&
                      query.lastError().databaseText().contains(QStringLiteral("locked"));
            query.finish();
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
        return refused;
    }

    QProcess shell;
};
#endif

// The waits for a lock of the connections opened while it lives, as SQLite's busy handler makes
// them: it is the default file system, the system's own with its sleep noted. The busy handler
// starts each wait with a sleep of 1 ms and sleeps longer from there until the timeout is spent.
class LockWaits
{
public:
    struct Wait
    {
        qint64 sleptMicroseconds = 0;  // as asked of the file system
        qint64 elapsedNanoseconds = 0; // from before the first sleep to the end of the last
    };

    LockWaits() : base(sqlite3_vfs_find(nullptr))
    {
        noting.vfs = *base;
        noting.vfs.zName = "noting lock waits";
        noting.vfs.xSleep = &LockWaits::sleep;
        noting.waits = this;
        registered = sqlite3_vfs_register(&noting.vfs, 1) == SQLITE_OK;
    }
    ~LockWaits()
    {
        if (registered)
            sqlite3_vfs_unregister(&noting.vfs);
    }
    LockWaits(const LockWaits &) = delete;
    LockWaits &operator=(const LockWaits &) = delete;

    bool isRegistered() const { return registered; }
    // The waits since the last call.
    QList<Wait> take() { return std::exchange(waits, {}); }

private:
    struct Noting
    {
        sqlite3_vfs vfs; // first, so that SQLite's pointer to it is one to the whole
        LockWaits *waits = nullptr;
    };

    static int sleep(sqlite3_vfs *vfs, int microseconds)
    {
        LockWaits &self = *reinterpret_cast<Noting *>(vfs)->waits;
        if (microseconds == 1000 || self.waits.isEmpty()) {
            self.waits.append(Wait{});
            self.clock.start();
        }
        const int slept = self.base->xSleep(self.base, microseconds);
        Wait &wait = self.waits.last();
        wait.sleptMicroseconds += microseconds;
        wait.elapsedNanoseconds = self.clock.nsecsElapsed();
        return slept;
    }

    sqlite3_vfs *base;
    Noting noting;
    bool registered = false;
    QElapsedTimer clock;
    QList<Wait> waits;
};

// Keeps this process from reading the file while it lives.
#ifdef Q_OS_WIN
// A handle that shares nothing, as another program may hold it.
class ReadBlocker
{
public:
    explicit ReadBlocker(const QString &path)
        : handle(CreateFileW(reinterpret_cast<const wchar_t *>(path.utf16()), GENERIC_READ, 0,
                             nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr))
    {
    }
    ~ReadBlocker()
    {
        if (handle != INVALID_HANDLE_VALUE)
            CloseHandle(handle);
    }
    bool blocks() const { return handle != INVALID_HANDLE_VALUE; }

private:
    HANDLE handle;
};
#else
// No permissions, and without the right to read any file whatever its permissions, as root has.
class ReadBlocker
{
public:
    explicit ReadBlocker(const QString &path) : permissionsTaken(QFile::setPermissions(path, {}))
    {
        syscall(SYS_capget, &header, data);
        saved[0] = data[0];
        saved[1] = data[1];
        data[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        syscall(SYS_capset, &header, data);
    }
    ~ReadBlocker() { syscall(SYS_capset, &header, saved); }
    bool blocks() const { return permissionsTaken; }

private:
    bool permissionsTaken;
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2]{};
    __user_cap_data_struct saved[2]{};
};
#endif

enum class Fault
{
    Fifo,
    Folder,
    Unreadable,
    EmptyFile,
    NotADatabase,
    Truncated,
    DamagedHeader,
    DamagedMiddle,
    LeafCellsOverwritten,
    LeafCellAtPageEnd,
    HotJournal,
    ExclusiveLock
};

} // namespace

Q_DECLARE_METATYPE(Fault)

class tst_DatabaseFaults : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void startUp_data();
    void startUp();
    void lockAfterStartUpIsReportedOnce();
    void lockOfAnotherProgramIsWaitedForOnce_data();
    void lockOfAnotherProgramIsWaitedForOnce();
    void damageFoundByASearchKeepsTheFormerListing();
    void damagedTimeSeriesTableReplacesNoFile();

private:
    QString database() const { return dir->filePath(QStringLiteral("Korvane.db")); }
    bool writeHotJournal();

    std::unique_ptr<QTemporaryDir> dir;
    LockWaits lockWaits; // every connection of the run waits through it
};

void tst_DatabaseFaults::init()
{
    dir = std::make_unique<QTemporaryDir>();
    QVERIFY(dir->isValid());
    QVERIFY(QDir::setCurrent(dir->path()));
}

// The state a writer leaves when it dies in the middle of a transaction: changed pages in the
// file and the journal that would undo them.
bool tst_DatabaseFaults::writeHotJournal()
{
    QTemporaryDir writerFolder;
    const QString path = writerFolder.filePath(QStringLiteral("Korvane.db"));
    if (!writeFallDatabase(path, manyRecords()))
        return false;
    bool copied = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "writer");
        db.setDatabaseName(path);
        QSqlQuery query(db);
        copied = db.open() && query.exec("PRAGMA cache_size = 1") && query.exec("BEGIN") &&
                 query.exec("UPDATE Korvane SET 直前行動 = 'x'") && QFile::copy(path, database()) &&
                 QFile::copy(path + QStringLiteral("-journal"), database() + "-journal");
        query.exec("ROLLBACK");
        db.close();
    }
    QSqlDatabase::removeDatabase("writer");
    return copied;
}

void tst_DatabaseFaults::startUp_data()
{
    QTest::addColumn<Fault>("fault");
    QTest::addColumn<QString>("message"); // the start of the box's title|text; empty for none
    QTest::addColumn<QString>("reason");  // part of the database's reason in the box

    const QString notFound = QStringLiteral("Warning!|データベースファイルが見つかりません。\n"
                                            "ソフトウェアと同じフォルダに*.dbを置いて下さい。");
#ifndef Q_OS_WIN
    // Windows keeps no FIFOs in folders.
    QTest::newRow("FIFO") << Fault::Fifo << notFound << QString();
#endif
    QTest::newRow("folder") << Fault::Folder << notFound << QString();
    QTest::newRow("unreadable") << Fault::Unreadable << unreadableStart << unreadableReason;
    // An empty file is an empty database: no main table, so nothing to list.
    QTest::newRow("0 bytes") << Fault::EmptyFile << QString() << QString();
    QTest::newRow("not a database")
        << Fault::NotADatabase << unreadableStart << "file is not a database";
    QTest::newRow("truncated") << Fault::Truncated << unreadableStart << "malformed";
    QTest::newRow("damaged header")
        << Fault::DamagedHeader << unreadableStart << "file is not a database";
    QTest::newRow("damaged middle") << Fault::DamagedMiddle << unreadableStart << "malformed";
    // Never a listing that looks whole, with rows of nothing where the page's were.
    QTest::newRow("leaf cells overwritten")
        << Fault::LeafCellsOverwritten << unreadableStart << "malformed";
    QTest::newRow("leaf cell at the page's end")
        << Fault::LeafCellAtPageEnd << unreadableStart << "malformed";
    QTest::newRow("hot journal") << Fault::HotJournal << unreadableStart << "readonly";
    QTest::newRow("exclusive lock") << Fault::ExclusiveLock << unreadableStart << "locked";
}

void tst_DatabaseFaults::startUp()
{
    QFETCH(Fault, fault);
    QFETCH(QString, message);
    QFETCH(QString, reason);

    const bool damaged = fault == Fault::Truncated || fault == Fault::DamagedHeader ||
                         fault == Fault::DamagedMiddle || fault == Fault::LeafCellsOverwritten ||
                         fault == Fault::LeafCellAtPageEnd;
    if (damaged || fault == Fault::ExclusiveLock || fault == Fault::Unreadable)
        QVERIFY(writeFallDatabase(database(), manyRecords()));
    QByteArray bytes = readAll(database());
    switch (fault) {
    case Fault::Fifo:
#ifndef Q_OS_WIN
        QCOMPARE(mkfifo(qPrintable(database()), 0644), 0);
#endif
        break;
    case Fault::Folder:
        QVERIFY(QDir().mkdir(database()));
        break;
    case Fault::Unreadable:
        break;
    case Fault::EmptyFile:
        QVERIFY(writeAll(database(), {}));
        break;
    case Fault::NotADatabase:
        QVERIFY(writeAll(database(), QByteArray("転倒ID,個人ID\n1,2\n").repeated(200)));
        break;
    case Fault::Truncated:
        QVERIFY(writeAll(database(), bytes.left(bytes.size() / 2)));
        break;
    case Fault::DamagedHeader:
        bytes.replace(0, 16, QByteArray(16, '\0'));
        QVERIFY(writeAll(database(), bytes));
        break;
    case Fault::DamagedMiddle:
        damagePage(bytes, int(bytes.size() / pageSize(bytes) / 2));
        QVERIFY(writeAll(database(), bytes));
        break;
    case Fault::LeafCellsOverwritten:
        QVERIFY(damageMainTableLeaf(database(), LeafDamage::Overwritten) > 0);
        break;
    case Fault::LeafCellAtPageEnd:
        QVERIFY(damageMainTableLeaf(database(), LeafDamage::CellAtPageEnd) > 0);
        break;
    case Fault::HotJournal:
        QVERIFY(writeHotJournal());
        break;
    case Fault::ExclusiveLock:
        break;
    }
    const QStringList before = snapshot(dir->path());
    std::unique_ptr<ExclusiveLock> lock;
    if (fault == Fault::ExclusiveLock) {
        lock = std::make_unique<ExclusiveLock>(database());
        QVERIFY(lock->held);
    }
    std::unique_ptr<ReadBlocker> asUser;
    if (fault == Fault::Unreadable) {
        asUser = std::make_unique<ReadBlocker>(database());
        QVERIFY(asUser->blocks());
    }

    ModalDriver driver;
    {
        Korvane window;
        const KorvaneAccess internals(window);
        asUser.reset();
        if (message.isEmpty()) {
            QVERIFY(window.isDatabaseOpen());
            QCOMPARE(internals.rowCount(), 0);
            QCOMPARE(internals.landingPartCombo()->count(), 1);
            QVERIFY(driver.messages().isEmpty());
        } else {
            QVERIFY(!window.isDatabaseOpen());
            QCOMPARE(driver.messages().size(), 1);
            const QString shown = driver.messages().first();
            QVERIFY2(shown.startsWith(message), qPrintable(shown));
            QVERIFY2(shown.contains(reason, Qt::CaseInsensitive), qPrintable(shown));
        }
    }
    lock.reset();
    QCOMPARE(snapshot(dir->path()), before);
}

void tst_DatabaseFaults::lockAfterStartUpIsReportedOnce()
{
    QList<FallRecord> records(2);
    records[1].fallId = 2;
    QVERIFY(writeFallDatabase(database(), records));
    QStringList tables;
    for (const char *kind :
         {"accel", "accel_z", "vel", "vel_z", "angle_body", "angle_head", "motion"})
        tables << QStringLiteral("CREATE TABLE %1_1_1 (t REAL, v REAL)").arg(kind)
               << QStringLiteral("INSERT INTO %1_1_1 VALUES (0.5, 1.5)").arg(kind);
    QVERIFY(runOnDatabase(database(), tables));
    QTemporaryDir exportFolder;
    const QString earlier = exportFolder.filePath(QStringLiteral("accel.csv"));
    QVERIFY(writeAll(earlier, "0.25,1,\n"));

    Korvane window;
    QVERIFY(window.isDatabaseOpen());
    const KorvaneAccess internals(window);
    setCurrentCell(*internals.tableWidget(), 1, 0);
    const QStringList databaseBefore = snapshot(dir->path());
    const QStringList exportBefore = snapshot(exportFolder.path());
    ExclusiveLock lock(database());
    QVERIFY(lock.held);

    {
        ModalDriver driver({exportFolder.path()});
        window.outputDatas();
        QCOMPARE(driver.messages(),
                 QStringList{"エラー|accel.csvのデータをデータベースから読み込めません。\n"
                             "database is locked"});
    }
    QCOMPARE(snapshot(exportFolder.path()), exportBefore);

    {
        ModalDriver driver;
        QVERIFY(internals.search());
        QCOMPARE(driver.messages(),
                 QStringList{"Warning!|データベースを検索できません。\ndatabase is locked"});
        QCOMPARE(internals.rowCount(), 0);
        QCOMPARE(tableRows(*internals.tableWidget()), 0);
    }
    QCOMPARE(snapshot(dir->path()), databaseBefore);
}

void tst_DatabaseFaults::lockOfAnotherProgramIsWaitedForOnce_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("message");
    QTest::newRow("start-up") << "start-up"
                              << QStringLiteral("Warning!|データベースファイルを読み込めません。\n"
                                                "database is locked");
    QTest::newRow("search") << "search"
                            << QStringLiteral("Warning!|データベースを検索できません。\n"
                                              "database is locked");
    const QString exportMessage =
        QStringLiteral("エラー|accel.csvのデータをデータベースから読み込めません。\n"
                       "database is locked");
    QTest::newRow("time-series export") << "export" << exportMessage;
    // The window's schema says the table is missing; only the lookup meets the lock.
    QTest::newRow("time-series export, no tables") << "export without tables" << exportMessage;
}

void tst_DatabaseFaults::lockOfAnotherProgramIsWaitedForOnce()
{
    QFETCH(QString, action);
    QFETCH(QString, message);
    // The program waits up to this long for a lock before it gives up.
    constexpr qint64 busyWait = 5000;
    QVERIFY(writeFallDatabase(database(), manyRecords()));
    if (action == QStringLiteral("export")) {
        QStringList tables;
        for (const char *kind :
             {"accel", "accel_z", "vel", "vel_z", "angle_body", "angle_head", "motion"})
            tables << QStringLiteral("CREATE TABLE %1_1_1 (t REAL)").arg(kind);
        QVERIFY(runOnDatabase(database(), tables));
    }
    QTemporaryDir exportFolder;
    const QStringList databaseBefore = snapshot(dir->path());

    std::unique_ptr<Korvane> window;
    if (action != QStringLiteral("start-up")) {
        window = std::make_unique<Korvane>();
        QVERIFY(window->isDatabaseOpen());
        setCurrentCell(*KorvaneAccess(*window).tableWidget(), 0, 0);
    }
    LockingProgram other(database());
    QVERIFY(other.held);

    QVERIFY(lockWaits.isRegistered());
    lockWaits.take();
    ModalDriver driver({exportFolder.path()});
    if (action == QStringLiteral("start-up"))
        window = std::make_unique<Korvane>();
    else if (action == QStringLiteral("search"))
        QVERIFY(KorvaneAccess(*window).search());
    else
        window->outputDatas(); // "export", "export without tables"
    const QList<LockWaits::Wait> waits = lockWaits.take();

    QCOMPARE(driver.messages(), QStringList{message});
    // One wait, not one for the statement and another for the schema lookup after it: the whole
    // timeout, which took at least as long.
    QCOMPARE(waits.size(), 1);
    QCOMPARE(waits[0].sleptMicroseconds, busyWait * 1000);
    QVERIFY2(waits[0].elapsedNanoseconds >= (busyWait - 50) * 1000000,
             qPrintable(QStringLiteral("%1 ns").arg(waits[0].elapsedNanoseconds)));
    QCOMPARE(snapshot(exportFolder.path()), QStringList());
    if (window->isDatabaseOpen()) {
        // The next statement waits again as long.
        QSqlQuery timeout;
        QVERIFY(timeout.exec(QStringLiteral("PRAGMA busy_timeout")) && timeout.next());
        QCOMPARE(timeout.value(0).toLongLong(), busyWait);
    }
    window.reset();
    QCOMPARE(snapshot(dir->path()), databaseBefore);
}

void tst_DatabaseFaults::damageFoundByASearchKeepsTheFormerListing()
{
    QVERIFY(writeFallDatabase(database(), manyRecords()));
    Korvane window;
    QVERIFY(window.isDatabaseOpen());
    const KorvaneAccess internals(window);
    QCOMPARE(internals.rowCount(), mainTableRows);

    // Another program damages the file while the window is open.
    QByteArray bytes = readAll(database());
    damagePage(bytes, int(bytes.size() / pageSize(bytes) / 2));
    bumpChangeCounter(bytes);
    QVERIFY(writeAll(database(), bytes));

    ModalDriver driver;
    QVERIFY(internals.search());
    // Nothing of the part read is shown: the former listing stays, with the message.
    QCOMPARE(internals.rowCount(), mainTableRows);
    QCOMPARE(tableRows(*internals.tableWidget()), mainTableRows);
    QCOMPARE(cellText(*internals.tableWidget(), mainTableRows - 1, 0),
             QString::number(mainTableRows));
    QCOMPARE(driver.messages(),
             QStringList{QStringLiteral("Warning!|データベースを検索できません。\n"
                                        "database disk image is malformed")});
    QCOMPARE(readAll(database()), bytes);
}

void tst_DatabaseFaults::damagedTimeSeriesTableReplacesNoFile()
{
    QVERIFY(writeFallDatabase(database(), {FallRecord{}}));
    // Written last, so its pages are the end of the file.
    QVERIFY(runOnDatabase(
        database(), {"CREATE TABLE accel_1_1 AS WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL "
                     "SELECT i + 1 FROM n WHERE i < 50000) SELECT i * 0.001 AS t, i * 0.5 AS a, "
                     "i * 0.25 AS b FROM n"}));
    QByteArray bytes = readAll(database());
    const int pages = int(bytes.size() / pageSize(bytes));
    damagePage(bytes, pages - pages / 3);
    QVERIFY(writeAll(database(), bytes));
    QTemporaryDir exportFolder;
    QVERIFY(writeAll(exportFolder.filePath(QStringLiteral("accel.csv")), "0.25,1,\n"));
    QVERIFY(writeAll(exportFolder.filePath(QStringLiteral("motion.3d")), "1,2,3,\n"));
    const QStringList exportBefore = snapshot(exportFolder.path());

    Korvane window;
    QVERIFY(window.isDatabaseOpen());
    setCurrentCell(*KorvaneAccess(window).tableWidget(), 0, 0);
    ModalDriver driver({exportFolder.path()});
    window.outputDatas();
    QCOMPARE(driver.messages(),
             QStringList{"エラー|accel.csvのデータをデータベースから読み込めません。\n"
                         "database disk image is malformed"});
    QCOMPARE(snapshot(exportFolder.path()), exportBefore);
    QCOMPARE(readAll(database()), bytes);
}

QTEST_MAIN(tst_DatabaseFaults)
#include "tst_databasefaults.moc"
