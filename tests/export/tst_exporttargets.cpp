/*
 * Points the exports at targets they must refuse, such as the open database, its side files, FIFOs
 * and device nodes, reached directly or through links, and checks that files and folder entries
 * are unchanged except for series files written before the refusal. init() gives each data row its
 * own database and window, and cleanup() drops them. A row makes its target, records the state,
 * calls runExport() for the message boxes and compares again, so the state has to be taken after
 * the target is made and before the export. mayReplaceFile() is also called directly, and
 * WalWriter adds a second process that holds the database open.
 */
#include "app/korvane.h"
#include "export/textfilesaver.h"
#include "exportfixture.h"
#include "korvaneaccess.h"
#include "modaldriver.h"
#include "tablecells.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QtTest>
#include <functional>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

// No export replaces the open database or anything that is not a regular file, whichever name
// leads to it; a link to another regular file is written through, as any file is.

namespace {

enum class Export
{
    Table,
    Distribution,
    // Both time-series values run the same export and differ in which of its seven files meets the
    // prepared target.
    TimeSeriesFirst, // accel.csv
    TimeSeriesLast   // motion.3d
};

// What stands at the path the export is to write, made by makeTarget().
enum class Target
{
    Database,
    LinkToDatabase,
    LinkToLinkToDatabase,
    SecondNameOfDatabase,
    Fifo,
    DeviceNode,
    LinkToFifo,
    Folder
};

// The first and last names matter: they are the files that TimeSeriesFirst and TimeSeriesLast aim
// at.
const QStringList seriesFiles{"accel.csv",      "accel_z.csv",    "vel.csv",  "vel_z.csv",
                              "angle_body.csv", "angle_head.csv", "motion.3d"};

// What stands at path, links not followed, with the bytes of a regular file.
QString describe(const QString &path)
{
    struct stat status
    {
    };
    // lstat() reports on a link itself where stat() would report on the file behind it, so a link
    // replaced by a regular file gives another description.
    if (lstat(QFile::encodeName(path).constData(), &status) != 0)
        return QStringLiteral("nothing");
    if (S_ISLNK(status.st_mode))
        return QStringLiteral("link to ") + QFile::symLinkTarget(path);
    if (S_ISFIFO(status.st_mode))
        return QStringLiteral("FIFO");
    if (S_ISCHR(status.st_mode))
        return QStringLiteral("character device %1,%2")
            .arg(major(status.st_rdev))
            .arg(minor(status.st_rdev));
    if (S_ISDIR(status.st_mode))
        return QStringLiteral("folder");
    // FIFOs and devices have returned by now, which matters because opening a FIFO to read can
    // block. The hash also reveals a rewrite that keeps the size.
    return QStringLiteral("file ") +
           QString::fromLatin1(
               QCryptographicHash::hash(fileBytes(path), QCryptographicHash::Sha1).toHex());
}

QStringList entries(const QString &folder)
{
    // Without System, QDir leaves out FIFOs, device nodes and dangling links, the very entries
    // these tests create.
    return QDir(folder).entryList(
        QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System | QDir::Hidden, QDir::Name);
}

// Makes a symbolic link, and does so even if target does not exist. The hard links below need the
// qualified ::link() of the system.
bool link(const QString &target, const QString &path)
{
    return symlink(QFile::encodeName(target).constData(), QFile::encodeName(path).constData()) == 0;
}

// Makes what the target names at path; database is the open database file.
bool makeTarget(Target target, const QString &path, const QString &database)
{
    const QByteArray name = QFile::encodeName(path);
    switch (target) {
    case Target::Database:
        // Nothing to make: the caller has to pass the database's own path here.
        return true; // path is the database itself
    case Target::LinkToDatabase:
        return link(database, path);
    case Target::LinkToLinkToDatabase:
        // path leads to path.first, which leads to the database, so following a single link does
        // not yet reveal it.
        return link(database, path + QStringLiteral(".first")) &&
               link(path + QStringLiteral(".first"), path);
    case Target::SecondNameOfDatabase:
        // A hard link is an equal name for the same inode, so resolving links in the path cannot
        // show that it is the database. Both names must be on one file system or the call fails.
        return ::link(QFile::encodeName(database).constData(), name.constData()) == 0;
    case Target::Fifo:
        return mkfifo(name.constData(), 0644) == 0;
    case Target::DeviceNode:
        // The node of /dev/null; needs root, as CI runs.
        return mknod(name.constData(), S_IFCHR | 0666, makedev(1, 3)) == 0;
    case Target::LinkToFifo:
        // The FIFO stands beside the link and so belongs to the folder's entries before the
        // export.
        return mkfifo((name + ".fifo").constData(), 0644) == 0 &&
               link(path + QStringLiteral(".fifo"), path);
    case Target::Folder:
        return QDir().mkdir(path);
    }
    return false;
}

// The box expected when kind is refused, as title and text joined by "|", the form in which
// ModalDriver gives its messages. The time series has its own text for each of the two files,
// while table and distribution share the default.
QString exportMessage(Export kind)
{
    switch (kind) {
    case Export::TimeSeriesFirst:
        return QStringLiteral("エラー|CSVファイルを作成できません\n @頭部合成加速度");
    case Export::TimeSeriesLast:
        return QStringLiteral("エラー|ファイルを作成できません");
    default:
        return QStringLiteral("エラー|CSVファイルを作成できません");
    }
}

// How a side file of the database is reached from the export's target.
enum class SideRoute
{
    Direct,
    Link,
    LinkChain,
    // Made just as Link is; the data rows use it only for side files that WalWriter does not
    // create.
    DanglingLink,
    SecondName // a hard link to the existing file
};

// Another program writing the database in write-ahead-log mode, the sqlite3 shell, which keeps
// its connection open and never checkpoints: the committed records live in Korvane.db-wal only.
class WalWriter
{
public:
    // The sum of 1 to 53 is 53 * 54 / 2 = 1431, so a lost record changes both the count and the
    // sum read back.
    static constexpr int records = 53;

    explicit WalWriter(const QString &database)
    {
        // Needs sqlite3 on the search path. If it does not start, ready stays false and the test
        // stops at its first check.
        shell.start(QStringLiteral("sqlite3"), {database});
        if (!shell.waitForStarted())
            return;
        // Switching off the automatic checkpoint keeps this connection from moving its records out
        // of the log into Korvane.db.
        QByteArray commands = "PRAGMA journal_mode=WAL;\nPRAGMA wal_autocheckpoint=0;\n"
                              "CREATE TABLE log (n INTEGER);\n";
        for (int n = 1; n <= records; ++n)
            commands += "INSERT INTO log VALUES (" + QByteArray::number(n) + ");\n";
        // The shell works through its input in order, so this word comes out only after the
        // inserts have been run. Standard input stays open, which keeps the shell and its
        // connection alive.
        shell.write(commands + "SELECT 'written';\n");
        QElapsedTimer waited;
        waited.start();
        // Waits in slices of 100 ms for at most about 20 seconds, and stops early if the shell
        // ends by itself.
        while (!shell.readAllStandardOutput().contains("written") && waited.elapsed() < 20000 &&
               shell.state() == QProcess::Running)
            shell.waitForReadyRead(100);
        ready = QFileInfo(database + QStringLiteral("-wal")).size() > 0;
    }
    // Covers a test that returns early from a failed check. After an explicit kill() there is no
    // process left and the second call does nothing.
    ~WalWriter() { kill(); }

    // Ends the writer without a checkpoint, as a crash would.
    void kill()
    {
        shell.kill();
        // Waits for the process to be gone, so that it no longer holds its locks when the database
        // is read next.
        shell.waitForFinished();
    }

    // True once the log holds data; the tests must check it before relying on the side files.
    bool ready = false;

private:
    QProcess shell;
};

// Which file stands at path and its size, links not followed: readers change the bytes of the
// shared-memory index, never its inode.
QString identity(const QString &path)
{
    struct stat status
    {
    };
    if (lstat(QFile::encodeName(path).constData(), &status) != 0)
        return QStringLiteral("nothing");
    // A new file renamed over the old one has another inode, and a truncated one another size. For
    // a side file that does not exist the result is "nothing" before and after.
    return QStringLiteral("inode %1, %2 bytes").arg(status.st_ino).arg(status.st_size);
}

// The records of the writer's table as another program now reads them.
QString committedRecords(const QString &database)
{
    QProcess shell;
    // The shell separates columns with "|", so the full table reads "53|1431". Error output is
    // appended below, which puts the reason into the failed comparison.
    shell.start(QStringLiteral("sqlite3"),
                {database, QStringLiteral("SELECT count(*), sum(n) FROM log;")});
    shell.waitForFinished();
    return QString::fromLatin1(shell.readAllStandardOutput() + shell.readAllStandardError())
        .trimmed();
}

} // namespace

// Lets the enums serve as test data columns. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(Export)
Q_DECLARE_METATYPE(SideRoute)
Q_DECLARE_METATYPE(Target)

class tst_ExportTargets : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    // Qt Test calls init() and cleanup() around each data row, not just around each function, so
    // no row sees what an earlier one did to the database.
    void init();
    void cleanup();
    void mayReplace_data();
    void mayReplace();
    void refusedTargetIsLeftAsItWas_data();
    void refusedTargetIsLeftAsItWas();
    void linkToAnotherFileIsWrittenThrough_data();
    void linkToAnotherFileIsWrittenThrough();
    void namesOfSideFiles_data();
    void namesOfSideFiles();
    void sideFileOfLiveDatabaseIsRefused_data();
    void sideFileOfLiveDatabaseIsRefused();

private:
    // Runs the export into path (a file name, or for the time series the folder holding the
    // file) and returns the message boxes shown.
    QStringList runExport(Export kind, const QString &path);
    // Valid only between init() and cleanup(), while fixture is set.
    QString database() const { return fixture->folder.filePath(QStringLiteral("Korvane.db")); }

    QTemporaryDir home;
    std::unique_ptr<WindowFixture> fixture;
};

void tst_ExportTargets::initTestCase()
{
    QVERIFY(home.isValid());
    qputenv("HOME", home.path().toLocal8Bit());
}

void tst_ExportTargets::init()
{
    fixture = std::make_unique<WindowFixture>();
    // Only accel and motion get a table for record 12/3. The other five series have none, yet
    // their files are still expected when motion.3d is refused.
    QCOMPARE(
        fixture->open({blankFallRecord(1, 12, 3), blankFallRecord(2, 5, 2)},
                      {"CREATE TABLE accel_12_3 (t REAL)", "INSERT INTO accel_12_3 VALUES (1)",
                       "CREATE TABLE motion_12_3 (t REAL)", "INSERT INTO motion_12_3 VALUES (2)"}),
        QString());
}

void tst_ExportTargets::cleanup()
{
    // Destroys the window before its folder, as WindowFixture declares the folder first.
    fixture.reset();
}

// The driver is created before the export so that it can answer the file dialog, and its messages
// are taken while it still exists. path must suit kind: a folder for the two time-series values, a
// file name for the others.
QStringList tst_ExportTargets::runExport(Export kind, const QString &path)
{
    Korvane &window = *fixture->window;
    switch (kind) {
    case Export::Table: {
        ModalDriver driver({path});
        window.outputTable();
        return driver.messages();
    }
    case Export::Distribution: {
        ModalDriver driver({path});
        window.calculateData1();
        return driver.messages();
    }
    case Export::TimeSeriesFirst:
    case Export::TimeSeriesLast: {
        // Row 0 is record 12/3, the one with series tables; the time-series export works on the
        // current row.
        setCurrentCell(*KorvaneAccess(window).tableWidget(), 0, 0);
        ModalDriver driver({path});
        window.outputDatas();
        return driver.messages();
    }
    }
    return {};
}

void tst_ExportTargets::mayReplace_data()
{
    QTest::addColumn<Target>("target");
    QTest::newRow("the database") << Target::Database;
    QTest::newRow("a link to the database") << Target::LinkToDatabase;
    QTest::newRow("a link to a link to the database") << Target::LinkToLinkToDatabase;
    QTest::newRow("a second name of the database") << Target::SecondNameOfDatabase;
    QTest::newRow("a FIFO") << Target::Fifo;
    QTest::newRow("a device node") << Target::DeviceNode;
    QTest::newRow("a link to a FIFO") << Target::LinkToFifo;
    // Checked only here, as the export rows below leave folders out.
    QTest::newRow("a folder") << Target::Folder;
}

void tst_ExportTargets::mayReplace()
{
    QFETCH(Target, target);
    QTemporaryDir folder;
    // For Database the path is the open file itself; the other targets are made in a separate
    // temporary folder.
    const QString path =
        target == Target::Database ? database() : folder.filePath(QStringLiteral("out.csv"));
    QVERIFY(makeTarget(target, path, database()));
    QVERIFY(!mayReplaceFile(path, database()));
    // Relative and absolute names of the database are the same file.
    QVERIFY(!mayReplaceFile(path, QStringLiteral("Korvane.db")));

    const QString other = folder.filePath(QStringLiteral("other.csv"));
    // A name where nothing stands yet may be written, and so may an existing regular file, as the
    // next lines check.
    QVERIFY(mayReplaceFile(other, database()));
    QVERIFY(writeFile(other, "old"));
    QVERIFY(mayReplaceFile(other, database()));
    // With no database name given, a regular file remains replaceable.
    QVERIFY(mayReplaceFile(other, QString()));
}

void tst_ExportTargets::refusedTargetIsLeftAsItWas_data()
{
    QTest::addColumn<Export>("kind");
    QTest::addColumn<Target>("target");
    const std::pair<Export, const char *> exports[]{{Export::Table, "table"},
                                                    {Export::Distribution, "distribution"},
                                                    {Export::TimeSeriesFirst, "accel.csv"},
                                                    {Export::TimeSeriesLast, "motion.3d"}};
    const std::pair<Target, const char *> targets[]{
        {Target::Database, "the database"},
        {Target::LinkToDatabase, "link to the database"},
        {Target::LinkToLinkToDatabase, "link to a link to the database"},
        {Target::SecondNameOfDatabase, "second name of the database"},
        {Target::Fifo, "FIFO"},
        {Target::DeviceNode, "device node"},
        {Target::LinkToFifo, "link to a FIFO"}};
    for (const auto &[kind, exportName] : exports) {
        for (const auto &[target, targetName] : targets) {
            // The database's own name is chosen only in a file dialog.
            const bool series = kind == Export::TimeSeriesFirst || kind == Export::TimeSeriesLast;
            // Drops one row for each of the two series files: 4 * 7 - 2 = 26 rows remain.
            if (series && target == Target::Database)
                continue;
            QTest::addRow("%s into %s", exportName, targetName) << kind << target;
        }
    }
}

void tst_ExportTargets::refusedTargetIsLeftAsItWas()
{
    QFETCH(Export, kind);
    QFETCH(Target, target);
    const bool series = kind == Export::TimeSeriesFirst || kind == Export::TimeSeriesLast;
    QTemporaryDir folder;
    const QString name = kind == Export::TimeSeriesFirst  ? seriesFiles.first()
                         : kind == Export::TimeSeriesLast ? seriesFiles.last()
                                                          : QStringLiteral("out.csv");
    const QString path = target == Target::Database ? database() : folder.filePath(name);
    QVERIFY(makeTarget(target, path, database()));
    // Taken after makeTarget(), so helper entries such as out.csv.first or out.csv.fifo count as
    // part of the state before.
    const QString databaseBefore = describe(database());
    const QString targetBefore = describe(path);
    const QStringList folderBefore = entries(folder.path());
    const QStringList databaseFolderBefore = entries(fixture->folder.path());

    const QStringList messages = runExport(kind, series ? folder.path() : path);

    QVERIFY(!messages.isEmpty());
    // Only the last box is compared, because the save dialog may first ask whether to replace an
    // existing target. last() needs a list that is not empty, hence the check above.
    QCOMPARE(messages.last(), exportMessage(kind));
    QCOMPARE(describe(database()), databaseBefore);
    QCOMPARE(describe(path), targetBefore);
    // Neither a side file nor a temporary file may appear beside the database.
    QCOMPARE(entries(fixture->folder.path()), databaseFolderBefore);
    QStringList expectedEntries = folderBefore;
    if (kind == Export::TimeSeriesLast) {
        // The steps before the refused one are written, as after any failing step.
        expectedEntries += seriesFiles.mid(0, seriesFiles.size() - 1);
        // entries() returns names in order, so the six added ones have to be sorted in among the
        // target and its helpers.
        expectedEntries.sort();
        // The single accel value 1 becomes one line, which shows that the earlier files were
        // really written and not just created.
        QCOMPARE(fileBytes(folder.filePath("accel.csv")), systemFileBytes("1,\n"));
    }
    QCOMPARE(entries(folder.path()), expectedEntries);
    QVERIFY(!KorvaneAccess(*fixture->window).progressDialog());
    // The window still reads the database.
    QVERIFY(KorvaneAccess(*fixture->window).search());
    // The two records given to open() in init().
    QCOMPARE(KorvaneAccess(*fixture->window).rowCount(), 2);
}

void tst_ExportTargets::linkToAnotherFileIsWrittenThrough_data()
{
    QTest::addColumn<Export>("kind");
    // Only the beginning is compared: a heading for the first two exports, the row from init() for
    // the series files.
    QTest::addColumn<QByteArray>("start"); // the start of what the linked file then holds
    QTest::newRow("table") << Export::Table << systemFileBytes("転倒ID,個人ID,");
    QTest::newRow("distribution") << Export::Distribution << systemFileBytes("累積相対度数分布\n");
    QTest::newRow("accel.csv") << Export::TimeSeriesFirst << systemFileBytes("1,\n");
    QTest::newRow("motion.3d") << Export::TimeSeriesLast << systemFileBytes("2,\n");
}

void tst_ExportTargets::linkToAnotherFileIsWrittenThrough()
{
    QFETCH(Export, kind);
    QFETCH(QByteArray, start);
    const bool series = kind == Export::TimeSeriesFirst || kind == Export::TimeSeriesLast;
    QTemporaryDir folder;
    QTemporaryDir elsewhere;
    const QString linked = elsewhere.filePath(QStringLiteral("kept.csv"));
    QVERIFY(writeFile(linked, "old contents"));
    const QString name = kind == Export::TimeSeriesFirst  ? seriesFiles.first()
                         : kind == Export::TimeSeriesLast ? seriesFiles.last()
                                                          : QStringLiteral("out.csv");
    const QString path = folder.filePath(name);
    // The link leads into another folder, so a file wrongly put in its place would leave kept.csv
    // with its old contents.
    QVERIFY(link(linked, path));

    const QStringList messages = runExport(kind, series ? folder.path() : path);

    // The file dialogs ask whether to replace the existing file; nothing else is said.
    QVERIFY2(messages.filter(QStringLiteral("エラー")).isEmpty(), qPrintable(messages.join(u';')));
    // A rename onto path would have replaced the link by a regular file.
    QCOMPARE(describe(path), QStringLiteral("link to ") + linked);
    QVERIFY2(fileBytes(linked).startsWith(start), fileBytes(linked).constData());
}

void tst_ExportTargets::namesOfSideFiles_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("refused");
    QTest::newRow("journal") << "Korvane.db-journal" << true;
    QTest::newRow("write-ahead log") << "Korvane.db-wal" << true;
    QTest::newRow("shared memory") << "Korvane.db-shm" << true;
    QTest::newRow("super-journal") << "Korvane.db-mj3F2A1B9C0" << true;
    QTest::newRow("other name") << "Korvane.db.csv" << false;
    // The suffix must end the name: with .csv after it, the name is no longer that of a side file.
    QTest::newRow("longer suffix") << "Korvane.db-wal.csv" << false;
    // Stands in the same folder, but belongs to a database that is not the open one.
    QTest::newRow("other database's log") << "Other.db-wal" << false;
}

void tst_ExportTargets::namesOfSideFiles()
{
    QFETCH(QString, name);
    QFETCH(bool, refused);
    // Nothing of that name exists: the name alone decides, beside the database only.
    QCOMPARE(!mayReplaceFile(fixture->folder.filePath(name), database()), refused);
    // The relative name resolves because open() made the fixture folder the current one.
    QCOMPARE(!mayReplaceFile(fixture->folder.filePath(name), QStringLiteral("Korvane.db")),
             refused);
    QTemporaryDir elsewhere;
    // The same names are allowed in any folder but the database's own.
    QVERIFY(mayReplaceFile(elsewhere.filePath(name), database()));
    // A folder reached through a link is the same folder.
    QVERIFY(link(fixture->folder.path(), elsewhere.filePath(QStringLiteral("linked"))));
    // Here the folder part of the path is a link, not the file, so comparing the paths as text
    // would miss the match.
    QCOMPARE(!mayReplaceFile(elsewhere.filePath(QStringLiteral("linked/") + name), database()),
             refused);
}

// Each side file is reached in four ways, which gives 16 rows each for table and distribution and
// 12 for accel.csv, 44 in all.
void tst_ExportTargets::sideFileOfLiveDatabaseIsRefused_data()
{
    QTest::addColumn<Export>("kind");
    QTest::addColumn<QString>("sideFile");
    QTest::addColumn<SideRoute>("route");
    const std::pair<SideRoute, const char *> routes[]{{SideRoute::Direct, "by its name"},
                                                      {SideRoute::Link, "through a link"},
                                                      {SideRoute::LinkChain, "through two links"},
                                                      {SideRoute::DanglingLink, "dangling link"},
                                                      {SideRoute::SecondName, "second name"}};
    const char *const sideFiles[]{"Korvane.db-wal", "Korvane.db-shm", "Korvane.db-journal",
                                  "Korvane.db-mj0A1B2C9D3"};
    for (const auto &[kind, exportName] :
         {std::pair{Export::Table, "table"}, std::pair{Export::Distribution, "distribution"},
          std::pair{Export::TimeSeriesFirst, "accel.csv"}}) {
        for (const char *sideFile : sideFiles) {
            // WalWriter brings the log and the shared-memory index into being, while the two
            // journals stay mere names.
            const bool exists =
                QByteArray(sideFile).endsWith("-wal") || QByteArray(sideFile).endsWith("-shm");
            for (const auto &[route, routeName] : routes) {
                // The time series' names are fixed; a second name needs a file.
                if ((kind == Export::TimeSeriesFirst && route == SideRoute::Direct) ||
                    (route == SideRoute::SecondName && !exists) ||
                    (route == SideRoute::DanglingLink && exists))
                    continue;
                QTest::addRow("%s onto %s, %s", exportName, sideFile, routeName)
                    << kind << QString::fromLatin1(sideFile) << route;
            }
        }
    }
}

void tst_ExportTargets::sideFileOfLiveDatabaseIsRefused()
{
    QFETCH(Export, kind);
    QFETCH(QString, sideFile);
    QFETCH(SideRoute, route);
    // Started after init() has opened the window, so two processes hold the database during the
    // export.
    WalWriter writer(database());
    QVERIFY(writer.ready);
    const QString sidePath = fixture->folder.filePath(sideFile);
    QTemporaryDir folder;
    const QString name = kind == Export::TimeSeriesFirst ? seriesFiles.first() : "out.csv";
    const QString path = route == SideRoute::Direct ? sidePath : folder.filePath(name);
    switch (route) {
    case SideRoute::Direct:
        break;
    case SideRoute::Link:
    // Both routes make the same kind of link; whether it dangles depends on the side file being
    // there.
    case SideRoute::DanglingLink:
        QVERIFY(link(sidePath, path));
        break;
    case SideRoute::LinkChain:
        QVERIFY(link(sidePath, path + QStringLiteral(".first")));
        QVERIFY(link(path + QStringLiteral(".first"), path));
        break;
    case SideRoute::SecondName:
        QVERIFY(::link(QFile::encodeName(sidePath).constData(),
                       QFile::encodeName(path).constData()) == 0);
        break;
    }
    // For SecondName this is also the identity of path, since both names share one inode.
    const QString sideBefore = identity(sidePath);
    const QStringList databaseFolderBefore = entries(fixture->folder.path());
    const QStringList folderBefore = entries(folder.path());

    const QStringList messages =
        runExport(kind, kind == Export::TimeSeriesFirst ? folder.path() : path);

    // Taken before the writer is killed and the database read again, because another connection
    // may checkpoint the log or remove it when closing.
    const QString sideAfter = identity(sidePath);
    const QStringList databaseFolderAfter = entries(fixture->folder.path());
    // Killed without a checkpoint, the writer leaves its records in the log alone.
    writer.kill();
    const int sum = WalWriter::records * (WalWriter::records + 1) / 2;
    // Checked ahead of the messages, so that lost records are the first thing reported. An export
    // that had overwritten the log would have destroyed the only copy of them.
    QCOMPARE(committedRecords(database()),
             QStringLiteral("%1|%2").arg(WalWriter::records).arg(sum));
    QVERIFY(!messages.isEmpty());
    QCOMPARE(messages.last(), exportMessage(kind));
    QCOMPARE(sideAfter, sideBefore);
    QCOMPARE(databaseFolderAfter, databaseFolderBefore);
    // The link or second name itself must still be there, with no temporary file beside it.
    QCOMPARE(entries(folder.path()), folderBefore);
}

QTEST_MAIN(tst_ExportTargets)
#include "tst_exporttargets.moc"
