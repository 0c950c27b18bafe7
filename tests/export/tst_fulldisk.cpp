// The exports on a real full filesystem: a 64 KiB tmpfs mounted for each test (needs root).
#include "app/korvane.h"
#include "export/timeseriescsv.h"
#include "exportfixture.h"
#include "korvaneaccess.h"
#include "modaldriver.h"
#include "tablecells.h"

#include <QCheckBox>
#include <QTableView>
#include <QtTest>
#include <cerrno>
#include <cstring>
#include <sys/mount.h>
#include <unistd.h>

namespace {

const QString fillerName = QStringLiteral("filler");

// A 64 KiB tmpfs mounted on a temporary folder while it lives.
class TinyFilesystem
{
public:
    TinyFilesystem()
    {
        if (!folder.isValid()) {
            failure = QStringLiteral("no temporary folder");
            return;
        }
        if (::mount("tmpfs", QFile::encodeName(folder.path()).constData(), "tmpfs", 0,
                    "size=64k") != 0) {
            failure = QStringLiteral("mounting a 64 KiB tmpfs on %1 failed (%2): this test must "
                                     "run as root, as it does in CI")
                          .arg(folder.path(), QString::fromLocal8Bit(std::strerror(errno)));
            return;
        }
        mounted = true;
    }
    ~TinyFilesystem()
    {
        if (mounted)
            ::umount2(QFile::encodeName(folder.path()).constData(), MNT_DETACH);
    }
    TinyFilesystem(const TinyFilesystem &) = delete;
    TinyFilesystem &operator=(const TinyFilesystem &) = delete;

    // Empty once mounted, else why not.
    const QString &error() const { return failure; }
    QString filePath(const QString &name) const { return folder.filePath(name); }
    QString path() const { return folder.path(); }

    // Takes all free space with a filler file, then gives pages of it back. Returns an empty
    // string on success, else what went wrong.
    QString fill(int freePages) const
    {
        const qint64 page = ::sysconf(_SC_PAGESIZE);
        QFile filler(filePath(fillerName));
        if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            return QStringLiteral("filler not created");
        const QByteArray block(page, 'f');
        while (filler.write(block) == page) {
        }
        const qint64 full = filler.size();
        if (full % page != 0 || full < freePages * page)
            return QStringLiteral("filler of %1 bytes").arg(full);
        if (!filler.resize(full - freePages * page))
            return QStringLiteral("filler not shortened");
        return {};
    }

    // Every entry of the folder, hidden ones too.
    QStringList entries() const
    {
        return QDir(folder.path())
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                       QDir::Name);
    }

private:
    QTemporaryDir folder;
    QString failure;
    bool mounted = false;
};

QList<FallRecord> tableRecords(int count)
{
    QList<FallRecord> records;
    for (int i = 0; i < count; ++i) {
        FallRecord record = blankFallRecord(i + 1, 100 + i, 1 + i % 4);
        record.landingPart = QStringLiteral("頭部");
        record.precedingAction = QStringLiteral("歩行");
        record.cause = QStringLiteral("つまずき");
        record.verticalVelocity = 0.125 * (i + 5);
        record.resultantVelocity = 0.125 * (i + 6);
        record.verticalAcceleration = 0.125 * (i + 7);
        record.resultantAcceleration = 0.125 * (i + 8);
        record.bodyAxisAngle = 0.125 * (i + 9);
        record.headAngle = 0.125 * (i + 10);
        records.append(record);
    }
    return records;
}

const QString errorTitle = QStringLiteral("エラー");

// Time-series tables of fall 12/3: small ones, and a vel table of two pages.
QStringList timeSeriesStatements()
{
    QStringList statements;
    for (const char *kind : {"accel", "accel_z", "vel_z", "angle_body", "angle_head", "motion"}) {
        const QString table = QStringLiteral("%1_12_3").arg(QLatin1String(kind));
        statements << QStringLiteral("CREATE TABLE %1 (t REAL, v REAL)").arg(table)
                   << QStringLiteral("INSERT INTO %1 VALUES (0, 1.5), (0.01, 2.5)").arg(table);
    }
    statements << QStringLiteral("CREATE TABLE vel_12_3 (t INTEGER, v REAL)")
               << QStringLiteral("INSERT INTO vel_12_3 WITH RECURSIVE n(i) AS (SELECT 1 UNION "
                                 "ALL SELECT i + 1 FROM n WHERE i < 600) SELECT i, i * 0.125 "
                                 "FROM n");
    return statements;
}

// The file of each small table.
const QByteArray smallTableLines = "0,1.5,\n0.01,2.5,\n";

// The seven time-series files' names, or the messages of their failures.
QStringList timeSeries(QString TimeSeriesFile::*field)
{
    QStringList texts;
    for (const TimeSeriesFile &file : timeSeriesFiles())
        texts.append(file.*field);
    return texts;
}

const QStringList timeSeriesNames = timeSeries(&TimeSeriesFile::fileName);

QByteArray oldContents(const QString &name)
{
    return "old contents of " + name.toLatin1() + '\n';
}

} // namespace

class tst_FullDisk : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void tableExportKeepsExistingFile_data();
    void tableExportKeepsExistingFile();
    void distributionExportKeepsExistingFile_data();
    void distributionExportKeepsExistingFile();
    void timeSeriesExportKeepsExistingFiles();
    void timeSeriesExportFailingLaterKeepsTheRest();

private:
    // Runs a CSV export over the existing file target.csv and checks that it failed cleanly.
    void verifyCsvExportFails(const std::function<void()> &runExport, int freePages);
    // Exports fall 12/3 over the seven existing files and checks that it failed cleanly; named
    // becomes the index of the file that the error box names, -1 when none.
    void exportTimeSeriesOverExistingFiles(int freePages, int &named);

    QTemporaryDir home;
    std::unique_ptr<TinyFilesystem> disk;
};

void tst_FullDisk::initTestCase()
{
    QVERIFY(home.isValid());
    qputenv("HOME", home.path().toLocal8Bit());
}

void tst_FullDisk::init()
{
    disk = std::make_unique<TinyFilesystem>();
    QVERIFY2(disk->error().isEmpty(), qPrintable(disk->error()));
}

void tst_FullDisk::cleanup()
{
    disk.reset();
}

void tst_FullDisk::verifyCsvExportFails(const std::function<void()> &runExport, int freePages)
{
    const QString target = disk->filePath(QStringLiteral("target.csv"));
    const QByteArray before = "kept: an earlier export\n";
    QVERIFY(writeFile(target, before));
    const QString filled = disk->fill(freePages);
    QVERIFY2(filled.isEmpty(), qPrintable(filled));

    ModalDriver driver({target});
    runExport();

    // The dialog's question before replacing the file, then the error.
    QCOMPARE(driver.messages().size(), 2);
    QCOMPARE(driver.messages().last(), errorTitle + QStringLiteral("|CSVファイルを作成できません"));
    QCOMPARE(fileBytes(target), before);
    QCOMPARE(disk->entries(), QStringList({fillerName, "target.csv"}));
}

void tst_FullDisk::tableExportKeepsExistingFile_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("freePages");
    // The whole file is one block, written at the end.
    QTest::newRow("30 rows, no space") << 30 << 0;
    QTest::newRow("3000 rows, no space") << 3000 << 0;
    // The first block is written in part.
    QTest::newRow("3000 rows, 4 pages free") << 3000 << 4;
}

void tst_FullDisk::tableExportKeepsExistingFile()
{
    QFETCH(int, rows);
    QFETCH(int, freePages);
    WindowFixture fixture;
    QCOMPARE(fixture.open(tableRecords(rows)), QString());
    verifyCsvExportFails([&] { fixture.window->outputTable(); }, freePages);
    QVERIFY(!KorvaneAccess(*fixture.window).progressDialog());
}

void tst_FullDisk::distributionExportKeepsExistingFile_data()
{
    QTest::addColumn<bool>("histogram");
    QTest::newRow("cumulative") << false;
    QTest::newRow("histogram") << true;
}

void tst_FullDisk::distributionExportKeepsExistingFile()
{
    QFETCH(bool, histogram);
    WindowFixture fixture;
    QCOMPARE(fixture.open(tableRecords(30)), QString());
    const KorvaneAccess internals(*fixture.window);
    internals.cumulativeCheck()->setChecked(!histogram);
    internals.histogramCheck()->setChecked(histogram);
    verifyCsvExportFails([&] { fixture.window->calculateData1(); }, 0);
    QVERIFY(!internals.firstClasses().isEmpty());
    QVERIFY(!internals.progressDialog());
}

void tst_FullDisk::exportTimeSeriesOverExistingFiles(int freePages, int &named)
{
    named = -1;
    WindowFixture fixture;
    QCOMPARE(fixture.open({blankFallRecord(1, 12, 3)}, timeSeriesStatements()), QString());
    for (const QString &name : timeSeriesNames)
        QVERIFY(writeFile(disk->filePath(name), oldContents(name)));
    const QString filled = disk->fill(freePages);
    QVERIFY2(filled.isEmpty(), qPrintable(filled));

    const KorvaneAccess internals(*fixture.window);
    setCurrentCell(*internals.tableWidget(), 0, 4);
    ModalDriver driver({disk->path()});
    fixture.window->outputDatas();

    QCOMPARE(driver.messages().size(), 1);
    const QStringList box = driver.messages().first().split(u'|');
    QCOMPARE(box.first(), errorTitle);
    named = int(timeSeries(&TimeSeriesFile::failureMessage).indexOf(box.last()));
    QVERIFY(!internals.progressDialog());
    QStringList names = timeSeriesNames;
    names.append(fillerName);
    names.sort();
    QCOMPARE(disk->entries(), names);
}

void tst_FullDisk::timeSeriesExportKeepsExistingFiles()
{
    int named = -1;
    exportTimeSeriesOverExistingFiles(0, named);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(named, 0);
    for (const QString &name : timeSeriesNames)
        QCOMPARE(fileBytes(disk->filePath(name)), oldContents(name));
}

void tst_FullDisk::timeSeriesExportFailingLaterKeepsTheRest()
{
    // One free page holds each small file in turn, but not vel.csv: the export fails at
    // accel_z.csv or vel.csv, depending on whether it replaces files one by one.
    int named = -1;
    exportTimeSeriesOverExistingFiles(1, named);
    if (QTest::currentTestFailed())
        return;
    QVERIFY2(named == 1 || named == 2, qPrintable(QString::number(named)));
    // The files before the named one are complete or untouched, the others untouched.
    for (int i = 0; i < named; ++i) {
        const QByteArray bytes = fileBytes(disk->filePath(timeSeriesNames[i]));
        QVERIFY2(bytes == oldContents(timeSeriesNames[i]) || bytes == smallTableLines,
                 bytes.constData());
    }
    for (int i = named; i < timeSeriesNames.size(); ++i)
        QCOMPARE(fileBytes(disk->filePath(timeSeriesNames[i])), oldContents(timeSeriesNames[i]));
}

QTEST_MAIN(tst_FullDisk)
#include "tst_fulldisk.moc"
