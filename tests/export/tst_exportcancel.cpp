/*
 * Runs the table, distribution and time-series exports on a large database, presses Cancel in the
 * progress dialog and compares the target folder with what stood there before. initTestCase()
 * builds the database and opens one window on it, and the later tests share both. Each of them
 * writes old files first, then sets up a ModalDriver for the file dialog and a ProgressCanceller
 * whose function picks the moment to cancel, and only then calls the export. Both helpers have to
 * exist before that call, since the checks run as soon as it returns.
 */
#include "app/korvane.h"
#include "exportfixture.h"
#include "korvaneaccess.h"
#include "modaldriver.h"
#include "progresscanceller.h"
#include "tablecells.h"

#include <QDir>
#include <QLineEdit>
#include <QProgressDialog>
#include <QtTest>

// Cancel in an export's progress dialog stops the export: the target stays as it was, nothing
// is left beside it and nothing is said. In the time-series export every file stays as it was,
// also those whose new files were complete.

namespace {

// Includes the record passed to open(): the query in initTestCase() adds 2 to 100,000, which makes
// 1 + 99,999 rows.
constexpr int listedRecords = 100000;
constexpr int motionSamples = 1000000;

// motion.3d has to stay last: cancelWhileWritingLeavesTheFolderAsItWas() takes the size less one
// as the number of files before it.
const QStringList seriesFiles{"accel.csv",      "accel_z.csv",    "vel.csv",  "vel_z.csv",
                              "angle_body.csv", "angle_head.csv", "motion.3d"};

QStringList entries(const QString &folder)
{
    // Hidden entries count too, so a leftover temporary file with a leading dot is also noticed.
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                                  QDir::Name);
}

QStringList sortedSeriesFiles()
{
    QStringList names = seriesFiles;
    names.sort();
    return names;
}

} // namespace

class tst_ExportCancel : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cancelLeavesTheFileAsItWas_data();
    void cancelLeavesTheFileAsItWas();
    void cancelWhileReadingLeavesTheFolderAsItWas();
    void cancelWhileWritingLeavesTheFolderAsItWas();

private:
    QTemporaryDir home;
    WindowFixture fixture;
};

void tst_ExportCancel::initTestCase()
{
    QVERIFY(home.isValid());
    qputenv("HOME", home.path().toLocal8Bit());
    // Many records with velocities over a wide range, and a long skeleton table of the first.
    const QString records =
        QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 2 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
            "INSERT INTO Korvane SELECT i, i, '頭部', '歩行', 'つまずき', (i % 1000) * "
            "0.1, (i % 1000) * 0.1, -120, 150, 45, 60, 24, 'm', 85, 12, 'r', 'r', 1 "
            "FROM n")
            .arg(listedRecords);
    // The insert names no columns, so its 18 values must keep the order of fallRecord(). (i %
    // 1000) * 0.1 runs from 0 to 99.9, and 99.9 / 0.0002 gives 499,500 velocity steps.
    QStringList statements{records};
    // The tables carry the numbers 12 and 3 of the record given to open() below. One row each
    // keeps these six files tiny beside motion.3d.
    for (const char *kind : {"accel", "accel_z", "vel", "vel_z", "angle_body", "angle_head"})
        statements << QStringLiteral("CREATE TABLE %1_12_3 (t REAL)").arg(kind)
                   << QStringLiteral("INSERT INTO %1_12_3 VALUES (1.5)").arg(kind);
    statements << "CREATE TABLE motion_12_3 (a REAL, b REAL, c REAL)"
               << QStringLiteral(
                      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                      "WHERE i < %1) INSERT INTO motion_12_3 SELECT i, i * 0.5, -i FROM n")
                      .arg(motionSamples);
    QCOMPARE(fixture.open({blankFallRecord(1, 12, 3)}, statements), QString());
    QCOMPARE(KorvaneAccess(*fixture.window).rowCount(), listedRecords);
}

void tst_ExportCancel::cancelLeavesTheFileAsItWas_data()
{
    QTest::addColumn<bool>("distribution");
    QTest::newRow("table") << false;
    QTest::newRow("distribution") << true;
}

void tst_ExportCancel::cancelLeavesTheFileAsItWas()
{
    QFETCH(bool, distribution);
    Korvane &window = *fixture.window;
    KorvaneAccess(window).velocityStepEdit()->setText(QStringLiteral("0.0002")); // 500,000 classes
    QTemporaryDir folder;
    const QString target = folder.filePath(QStringLiteral("out.csv"));
    QVERIFY(writeFile(target, "old contents\n"));

    ModalDriver driver({target});
    QString title;
    // Returning true at once cancels at the first sight of the dialog. The title is copied here
    // because the dialog is gone when it is compared.
    ProgressCanceller canceller([&title](const QProgressDialog &dialog) {
        title = dialog.windowTitle();
        return true;
    });
    if (distribution)
        window.calculateData1();
    else
        window.outputTable();

    QVERIFY(canceller.pressed());
    // Titled as the program's window is.
    QCOMPARE(title, QStringLiteral("Meridel"));
    // The question before replacing the file, nothing after it.
    QCOMPARE(driver.messages().size(), 1);
    QCOMPARE(fileBytes(target), QByteArray("old contents\n"));
    QCOMPARE(entries(folder.path()), QStringList{"out.csv"});
    QVERIFY(!KorvaneAccess(window).progressDialog());
}

void tst_ExportCancel::cancelWhileReadingLeavesTheFolderAsItWas()
{
    Korvane &window = *fixture.window;
    QTemporaryDir folder;
    for (const QString &name : seriesFiles)
        QVERIFY(writeFile(folder.filePath(name), "old\n"));
    setCurrentCell(*KorvaneAccess(window).tableWidget(), 0, 0);

    ModalDriver driver({folder.path()});
    // Pressed while the rows are read and written, before any file is replaced.
    ProgressCanceller canceller([](const QProgressDialog &dialog) {
        // Leaves out the last seven steps, one for each file: with a maximum of 1,000,013, say,
        // values up to 1,000,005 would qualify.
        return dialog.value() < dialog.maximum() - int(seriesFiles.size());
    });
    window.outputDatas();

    QVERIFY(canceller.pressed());
    QVERIFY(driver.messages().isEmpty());
    QCOMPARE(entries(folder.path()), sortedSeriesFiles());
    for (const QString &name : seriesFiles)
        QCOMPARE(fileBytes(folder.filePath(name)), QByteArray("old\n"));
    QVERIFY(!KorvaneAccess(window).progressDialog());
}

void tst_ExportCancel::cancelWhileWritingLeavesTheFolderAsItWas()
{
    Korvane &window = *fixture.window;
    QTemporaryDir folder;
    for (const QString &name : seriesFiles)
        QVERIFY(writeFile(folder.filePath(name), "old\n"));
    setCurrentCell(*KorvaneAccess(window).tableWidget(), 0, 0);

    ModalDriver driver({folder.path()});
    // Pressed half-way through motion.3d, the last file, the other six written in full.
    const int sixFiles = int(seriesFiles.size()) - 1;
    ProgressCanceller canceller([sixFiles](const QProgressDialog &dialog) {
        // The six one-row tables account for the first 6 steps, so Cancel is pressed between
        // 500,007 and 1,000,005.
        return dialog.value() > sixFiles + motionSamples / 2 &&
               dialog.value() < sixFiles + motionSamples;
    });
    window.outputDatas();

    QVERIFY(canceller.pressed());
    QVERIFY(driver.messages().isEmpty());
    // New files waiting beside the old ones would show up here as extra names.
    QCOMPARE(entries(folder.path()), sortedSeriesFiles());
    for (const QString &name : seriesFiles)
        QCOMPARE(fileBytes(folder.filePath(name)), QByteArray("old\n"));
    QVERIFY(!KorvaneAccess(window).progressDialog());
}

QTEST_MAIN(tst_ExportCancel)
#include "tst_exportcancel.moc"
