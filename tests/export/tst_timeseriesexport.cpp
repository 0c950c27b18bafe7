/*
 * Exports the time series of one fall through the real main window and compares the written files
 * with expected texts byte by byte. Each test starts from a window opened on a new database.
 * exportRow() makes a row current, has a ModalDriver answer the dialogs, starts the export and
 * hands back the dialogs that appeared. Tests on rows without tables first add some to the
 * database file, and others replace the window to try other identifiers. A few tests need no
 * dialogs and call the helpers for lines, table names and quoted names directly. The order of the
 * file names is also the order of the export's steps, which the failure tests rely on.
 */
#include "app/korvane.h"
#include "export/timeseriescsv.h"
#include "exportfixture.h"
#include "korvaneaccess.h"
#include "modaldriver.h"
#include "records/sqlidentifier.h"
#include "tablecells.h"
#include "writewatch.h"

#include <QProgressDialog>
#include <QTableView>
#include <QtTest>
#include <map>

class tst_TimeSeriesExport : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this once before everything else, and init() and cleanup() around each test, or
    // around each row where a test has a _data slot. So no data row sees the tables or files of
    // the row before it.
    void initTestCase();
    void init();
    void cleanup();
    void recordLine_data();
    void recordLine();
    void tableName();
    void quotedIdentifier_data();
    void quotedIdentifier();
    void anyIntegerNamesItsTables_data();
    void anyIntegerNamesItsTables();
    void writesSevenFiles();
    void rowOfTheShownOrder();
    void fallWithoutTablesGivesEmptyFiles();
    void exportingTwiceReplacesFiles();
    void failingStepEndsExport_data();
    void failingStepEndsExport();
    void noCurrentRowIsReported();
    void emptyTableHasNoRowToChoose();
    void identifierNotWholeNumberWritesNothing_data();
    void identifierNotWholeNumberWritesNothing();
    void cancelledFolderDialogWritesNothing();
    void blobCells_data();
    void blobCells();
    void numberCells_data();
    void numberCells();
    void everyKindOfCellAsBefore();
    void longTablesLineByLine();
    void readFailureHalfWayLeavesTheFiles();

private:
    // Exports the fall of the given row into folder, answering the dialogs.
    QList<SeenDialog> exportRow(int row, const QString &folder);

    // Stands in for the user's home folder during the whole run. Several tests check that it is
    // still empty, so no test may leave anything in it.
    QTemporaryDir home;
    // Built anew by init(). Tests that need other records or tables assign a second one, which
    // destroys the window that init() opened.
    std::unique_ptr<WindowFixture> fixture;
};

namespace {

// Kept in the order in which the export writes the files, so an index here is a step's number.
// Comparisons with a folder listing have to sort it first.
const QStringList fileNames{"accel.csv",      "accel_z.csv",    "vel.csv",  "vel_z.csv",
                            "angle_body.csv", "angle_head.csv", "motion.3d"};

// Tables of subject 12, fall 3, with one table for each exported file. NULLs stand in the middle
// of a row, at its end and across a whole row, and the texts hold a comma, quotes and Japanese, so
// that these few rows touch the rules for leaving out, quoting and encoding.
const QStringList tableStatements{
    "CREATE TABLE accel_12_3 (t REAL, x REAL, y REAL, z REAL)",
    "INSERT INTO accel_12_3 VALUES (0, 1.5, 2.5, 3.5), (0.01, NULL, 2, 3), (0.02, 1, NULL, NULL)",
    "CREATE TABLE accel_z_12_3 (t TEXT, z REAL)",
    "INSERT INTO accel_z_12_3 VALUES ('', 4.5), (NULL, NULL), ('0.5', -9.75)",
    "CREATE TABLE vel_12_3 (t REAL, note TEXT)",
    "INSERT INTO vel_12_3 VALUES (1, 'a,b'), (2, 'say \"hi\"')",
    "CREATE TABLE vel_z_12_3 (t INTEGER, z REAL)",
    "INSERT INTO vel_z_12_3 VALUES (7, 0.125)",
    "CREATE TABLE angle_body_12_3 (t INTEGER, a REAL)",
    "INSERT INTO angle_body_12_3 VALUES (1, 45.5), (2, 90)",
    "CREATE TABLE angle_head_12_3 (t INTEGER, a TEXT)",
    "INSERT INTO angle_head_12_3 VALUES (1, '頭部')",
    "CREATE TABLE motion_12_3 (frame INTEGER, x1 REAL, y1 REAL, z1 REAL, x2 REAL)",
    "INSERT INTO motion_12_3 VALUES (1, 0.5, 1.5, 2.5, 3.5), (2, 4, 5, 6, 7)",
    // Another fall of the same subject, never exported here.
    "CREATE TABLE accel_12_30 (t REAL)",
    "INSERT INTO accel_12_30 VALUES (99)",
};

// What tableStatements must turn into. Every line ends with a comma, and empty cells at the end of
// a row vanish: (0.02, 1, NULL, NULL) becomes "0.02,1,". A NULL with a value after it keeps its
// place, so (0.01, NULL, 2, 3) becomes "0.01,,2,3,".
const std::map<QString, QString> expectedTexts{
    {"accel.csv", "0,1.5,2.5,3.5,\n0.01,,2,3,\n0.02,1,\n"},
    {"accel_z.csv", ",4.5,\n,\n0.5,-9.75,\n"},
    {"vel.csv", "1,\"a,b\",\n2,\"say \"\"hi\"\"\",\n"},
    {"vel_z.csv", "7,0.125,\n"},
    {"angle_body.csv", "1,45.5,\n2,90,\n"},
    {"angle_head.csv", QStringLiteral("1,頭部,\n")},
    {"motion.3d", "1,0.5,1.5,2.5,3.5,\n2,4,5,6,7,\n"},
};

// The first fall record, of that subject and fall number.
FallRecord recordOfFall(const QVariant &subjectId, const QVariant &fallNumber)
{
    // The two zeros are overwritten just below. The parameters are QVariants so that tests can
    // also store texts, fractions and NULL as identifiers.
    FallRecord record = blankFallRecord(1, 0, 0);
    record.subjectId = subjectId;
    record.fallNumber = fallNumber;
    return record;
}

// Rows of every kind of cell: numbers, NULLs, empty and quoted texts, texts the files' encoding
// may lack, BLOBs of text, of a NUL and of no text, and a text that is not UTF-8.
const QStringList everyKindOfCell{
    "CREATE TABLE accel_5_2 (a, b, c, d)",
    "INSERT INTO accel_5_2 VALUES (1, 1.5, 'a,b', 'say \"hi\"'), (NULL, 2, '', 3), "
    "('', NULL, 4, 5), (-0.0, 1e21, 0.00001, 9223372036854775807)",
    "INSERT INTO accel_5_2 VALUES (x'414243', x'610062', x'fffe01', 'a \"b\", c'), "
    "('한글', '𠮷田', '〜', '頭部'), (CAST(x'ff41' AS TEXT), 7, x'', 8), "
    "(0.1 + 0.2, -1e999, 'x', NULL)",
    "CREATE TABLE motion_5_2 (f INTEGER)",
    "INSERT INTO motion_5_2 VALUES (1), (NULL), (3)",
};

// The file the export writes of them.
const QString everyKindOfCellText = QStringLiteral("1,1.5,\"a,b\",\"say \"\"hi\"\"\",\n"
                                                   ",2,,3,\n"
                                                   ",,4,5,\n"
                                                   "0,1e+21,1e-05,9223372036854775807,\n"
                                                   "ABC,X'610062',X'FFFE01',\"a \"\"b\"\", c\",\n"
                                                   "한글,𠮷田,〜,頭部,\n"
                                                   "\uFFFDA,7,,8,\n"
                                                   "0.30000000000000004,-inf,x,\n");

// Works on its own copy, so the shared fileNames keeps its step order.
QStringList sorted(QStringList names)
{
    names.sort();
    return names;
}

// Lists folders as well as files, so a folder standing in a file's place is seen too. Hidden
// entries are not listed; a test that cares about them has to ask for them itself.
QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace

void tst_TimeSeriesExport::initTestCase()
{
    QVERIFY(home.isValid());
    // On Unix QDir::homePath() reads HOME, so the folder dialog starts in the temporary folder and
    // a stray file would land there rather than in the real home.
    qputenv("HOME", home.path().toLocal8Bit());
}

void tst_TimeSeriesExport::init()
{
    // Row 0 is subject 12, fall 3, which has all seven tables. Row 1 is subject 5, fall 2, which
    // has none, so tests can create tables ending in _5_2 without meeting existing ones. open()
    // gives back an empty text on success; another text is shown by the failed comparison.
    fixture = std::make_unique<WindowFixture>();
    QCOMPARE(fixture->open({blankFallRecord(1, 12, 3), blankFallRecord(2, 5, 2)}, tableStatements),
             QString());
}

void tst_TimeSeriesExport::cleanup()
{
    fixture.reset();
}

// The current cell decides which fall is exported. The driver has to exist before outputDatas() is
// called, because the dialogs open and are answered within that call. The folder dialog comes
// first in the returned list, followed by a message if the export showed one.
QList<SeenDialog> tst_TimeSeriesExport::exportRow(int row, const QString &folder)
{
    setCurrentCell(*KorvaneAccess(*fixture->window).tableWidget(), row, 4);
    ModalDriver driver({folder});
    fixture->window->outputDatas();
    return driver.seen();
}

void tst_TimeSeriesExport::recordLine_data()
{
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QString>("line");
    QTest::newRow("three values") << QStringList{"1.5", "2.5", "3.5"} << "1.5,2.5,3.5,";
    QTest::newRow("empty second, later ones kept") << QStringList{"1", "", "3", "4"} << "1,,3,4,";
    // Only the empties after the last value are dropped, and that value keeps its comma: "1", "",
    // "" gives "1,", while "1", "", "3", "4" keeps the gap as "1,,3,4,".
    QTest::newRow("trailing empties left out") << QStringList{"1", "", ""} << "1,";
    QTest::newRow("empty first") << QStringList{"", "2", "3"} << ",2,3,";
    // A row without values still gives one comma, so it remains visible in the file as a record
    // and is not a blank line.
    QTest::newRow("all empty") << QStringList{"", "", ""} << ",";
    QTest::newRow("one column") << QStringList{"8"} << "8,";
    QTest::newRow("comma quoted") << QStringList{"a,b", "c"} << "\"a,b\",c,";
}

// The function appends to the text it is given and adds no line end, which the expected lines
// therefore lack. The line ends appear only in the texts of whole files.
void tst_TimeSeriesExport::recordLine()
{
    QFETCH(QStringList, texts);
    QFETCH(QString, line);
    QString written;
    appendTimeSeriesFields(written, texts);
    QCOMPARE(written, line);
}

void tst_TimeSeriesExport::tableName()
{
    QCOMPARE(timeSeriesTableName("angle_body_%d_%d", 12, 3), QStringLiteral("angle_body_12_3"));
    // A negative number keeps its minus sign inside the name, and such a name works in SQL only
    // when it is quoted, as the next tests check.
    QCOMPARE(timeSeriesTableName("accel_z_%d_%d", -4, 0), QStringLiteral("accel_z_-4_0"));
}

void tst_TimeSeriesExport::quotedIdentifier_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("quoted");
    QTest::newRow("plain") << "accel_12_3"
                           << "\"accel_12_3\"";
    // Outside quotes SQL would read the minus as an operator and not as part of the table's name.
    QTest::newRow("minus") << "accel_-1_1"
                           << "\"accel_-1_1\"";
    // Each inner quote is doubled and one more is put at either end: the three quotes in a"b""
    // become six, and with the outer pair the result holds eight.
    QTest::newRow("inner quotes doubled") << "a\"b\"\""
                                          << "\"a\"\"b\"\"\"\"\"";
    QTest::newRow("empty") << ""
                           << "\"\"";
}

void tst_TimeSeriesExport::quotedIdentifier()
{
    QFETCH(QString, name);
    QFETCH(QString, quoted);
    QCOMPARE(sqlIdentifier(name), quoted);
}

// The rows reach both ends of the 32-bit range, -2147483648 and 2147483647, which still count as
// valid. The values just outside are refused in identifierNotWholeNumberWritesNothing().
void tst_TimeSeriesExport::anyIntegerNamesItsTables_data()
{
    QTest::addColumn<qint64>("subjectId");
    QTest::addColumn<qint64>("fallNumber");
    QTest::addColumn<QString>("suffix");
    QTest::newRow("ordinary") << qint64(12) << qint64(3) << "12_3";
    QTest::newRow("subject -1") << qint64(-1) << qint64(1) << "-1_1";
    QTest::newRow("smallest subject") << qint64(-2147483648) << qint64(1) << "-2147483648_1";
    QTest::newRow("negative fall number") << qint64(5) << qint64(-7) << "5_-7";
    QTest::newRow("largest both") << qint64(2147483647) << qint64(2147483647)
                                  << "2147483647_2147483647";
}

void tst_TimeSeriesExport::anyIntegerNamesItsTables()
{
    QFETCH(qint64, subjectId);
    QFETCH(qint64, fallNumber);
    QFETCH(QString, suffix);
    const FallRecord record = recordOfFall(subjectId, fallNumber);
    // The tables in the export's order, each holding its step's number.
    const char *const kinds[] = {"accel",      "accel_z",    "vel",   "vel_z",
                                 "angle_body", "angle_head", "motion"};
    QStringList statements;
    // Each table stores its own index, so a file filled from the wrong table would show another
    // number. For i = 3 the table vel_z holds (3, 'x') and vel_z.csv must read "3,x,". The table
    // names are quoted because the suffix may contain a minus sign.
    for (int i = 0; i < fileNames.size(); ++i) {
        const QString table = u'"' + QLatin1String(kinds[i]) + u'_' + suffix + u'"';
        statements << QStringLiteral("CREATE TABLE %1 (t INTEGER, v TEXT)").arg(table)
                   << QStringLiteral("INSERT INTO %1 VALUES (%2, 'x')").arg(table).arg(i);
    }
    // Takes the place of the window from init(), since the record with these identifiers has to be
    // in the database when the window opens it.
    fixture = std::make_unique<WindowFixture>();
    QCOMPARE(fixture->open({record}, statements), QString());
    QTemporaryDir folder;

    const QList<SeenDialog> seen = exportRow(0, folder.path());
    QCOMPARE(seen.size(), 1); // the folder dialog, no message
    QCOMPARE(seen.first().kind, SeenDialog::Folder);
    for (int i = 0; i < fileNames.size(); ++i)
        QCOMPARE(fileBytes(folder.filePath(fileNames[i])),
                 systemFileBytes(QStringLiteral("%1,x,\n").arg(i)));
}

void tst_TimeSeriesExport::writesSevenFiles()
{
    QTemporaryDir folder;
    const QList<SeenDialog> seen = exportRow(0, folder.path());

    // A successful export ends silently: the folder dialog is the only one, and no message follows
    // it.
    QCOMPARE(seen.size(), 1);
    QCOMPARE(seen.first().kind, SeenDialog::Folder);
    QCOMPARE(seen.first().title, QStringLiteral("Choose a folder to save under"));
    QCOMPARE(seen.first().directory, QDir::homePath());
    QVERIFY(seen.first().showsDirsOnly);
    QCOMPARE(seen.first().parent, nullptr);
    // Compares the whole listing, so an additional file fails the test just as a missing one does.
    QCOMPARE(entries(folder.path()), sorted(fileNames));
    for (const auto &[name, text] : expectedTexts)
        QCOMPARE(fileBytes(folder.filePath(name)), systemFileBytes(text));
    QVERIFY(!KorvaneAccess(*fixture->window).progressDialog());
}

// Checks that a row number means the row as shown after sorting. Before sorting row 0 is subject
// 12; afterwards it is row 1, and an export that went by the unsorted order would write empty
// files here.
void tst_TimeSeriesExport::rowOfTheShownOrder()
{
    fixture->window->resize(1200, 800);
    fixture->window->show();
    QVERIFY(QTest::qWaitForWindowExposed(fixture->window.get()));
    // By subject ID: 5 first, then 12, whose fall has the tables.
    QVERIFY(sortByHeader(*KorvaneAccess(*fixture->window).tableWidget(), 1));
    QTemporaryDir sortedFolder;
    exportRow(1, sortedFolder.path());
    for (const auto &[name, text] : expectedTexts)
        QCOMPARE(fileBytes(sortedFolder.filePath(name)), systemFileBytes(text));
    QTemporaryDir otherFolder;
    exportRow(0, otherFolder.path());
    for (const QString &name : fileNames)
        QCOMPARE(fileBytes(otherFolder.filePath(name)), QByteArray());
}

// A missing table is not an error: the step still creates its file but leaves it empty, and no
// message appears.
void tst_TimeSeriesExport::fallWithoutTablesGivesEmptyFiles()
{
    QTemporaryDir folder;
    QCOMPARE(exportRow(1, folder.path()).size(), 1);
    // Has to come with the size check below, because QFileInfo also reports size 0 for a file that
    // does not exist.
    QCOMPARE(entries(folder.path()), sorted(fileNames));
    for (const QString &name : fileNames)
        QCOMPARE(QFileInfo(folder.filePath(name)).size(), 0);
}

void tst_TimeSeriesExport::exportingTwiceReplacesFiles()
{
    QTemporaryDir folder;
    // The 5000 bytes are longer than any of the expected texts, so a file that was overwritten
    // without being cut to its new length would end in leftover x's.
    for (const QString &name : fileNames)
        QVERIFY(writeFile(folder.filePath(name), QByteArray(5000, 'x')));
    exportRow(0, folder.path());
    exportRow(0, folder.path());
    QCOMPARE(entries(folder.path()), sorted(fileNames));
    for (const auto &[name, text] : expectedTexts)
        QCOMPARE(fileBytes(folder.filePath(name)), systemFileBytes(text));
}

// The step is an index into fileNames. The six CSV files share the start of the message and then
// name the quantity they hold, while motion.3d has a message of its own.
void tst_TimeSeriesExport::failingStepEndsExport_data()
{
    QTest::addColumn<int>("step");
    QTest::addColumn<QString>("message");
    const QString csv = QStringLiteral("CSVファイルを作成できません\n @");
    QTest::newRow("accel.csv") << 0 << csv + QStringLiteral("頭部合成加速度");
    QTest::newRow("accel_z.csv") << 1 << csv + QStringLiteral("頭部鉛直方向加速度");
    QTest::newRow("vel.csv") << 2 << csv + QStringLiteral("頭部合成速度");
    QTest::newRow("vel_z.csv") << 3 << csv + QStringLiteral("頭部鉛直方向速度");
    QTest::newRow("angle_body.csv") << 4 << csv + QStringLiteral("体軸角度");
    QTest::newRow("angle_head.csv") << 5 << csv + QStringLiteral("頭部角度");
    QTest::newRow("motion.3d") << 6 << QStringLiteral("ファイルを作成できません");
}

// Checks all three sides of a failure: files before the step are complete, the step itself
// reports, and the file after it is never touched. A folder with the file's name makes creating
// the file fail on every platform without changing permissions.
void tst_TimeSeriesExport::failingStepEndsExport()
{
    QFETCH(int, step);
    QFETCH(QString, message);
    QTemporaryDir folder;
    // A folder stands where the step's file should go; the file after it exists already.
    QVERIFY(QDir(folder.path()).mkdir(fileNames[step]));
    // The last step has no file after it, so the name stays empty and the checks on the next file
    // are left out.
    const QString next = step + 1 < fileNames.size() ? fileNames[step + 1] : QString();
    if (!next.isEmpty())
        QVERIFY(writeFile(folder.filePath(next), "old contents"));

    const QList<SeenDialog> seen = exportRow(0, folder.path());

    QCOMPARE(seen.size(), 2);
    QCOMPARE(seen[1].kind, SeenDialog::Message);
    QCOMPARE(seen[1].title, QStringLiteral("エラー"));
    QCOMPARE(seen[1].text, message);
    QCOMPARE(seen[1].parent, fixture->window.get());
    // The progress dialog must be gone by the time the message appears, not just at the end of the
    // export.
    QVERIFY(!seen[1].progressDialogExists);
    // Includes the blocking folder itself. For step 2 the listing is accel.csv, accel_z.csv, the
    // folder vel.csv and the old vel_z.csv.
    QStringList written = fileNames.mid(0, step + 1);
    if (!next.isEmpty())
        written.append(next);
    QCOMPARE(entries(folder.path()), sorted(written));
    for (int done = 0; done < step; ++done)
        QCOMPARE(fileBytes(folder.filePath(fileNames[done])),
                 systemFileBytes(expectedTexts.at(fileNames[done])));
    QVERIFY(QFileInfo(folder.filePath(fileNames[step])).isDir());
    if (!next.isEmpty())
        QCOMPARE(fileBytes(folder.filePath(next)), QByteArray("old contents"));
    QVERIFY(!KorvaneAccess(*fixture->window).progressDialog());
}

// Does not use exportRow(), which would make a row current. The first comparison makes sure that a
// newly opened window has none, as the rest of the test depends on it.
void tst_TimeSeriesExport::noCurrentRowIsReported()
{
    QCOMPARE(currentRow(*KorvaneAccess(*fixture->window).tableWidget()), -1);
    // The driver could answer a folder dialog with the home folder. If the export asked for one in
    // spite of the missing row, both the count of dialogs and the listing of that folder could
    // show it.
    ModalDriver driver({home.path()});
    fixture->window->outputDatas();
    QCOMPARE(driver.seen().size(), 1);
    QCOMPARE(driver.messages(),
             QStringList{QStringLiteral("情報|結果テーブルの行を選択して下さい。")});
    QCOMPARE(entries(home.path()), QStringList());
}

void tst_TimeSeriesExport::emptyTableHasNoRowToChoose()
{
    // A second window beside the one from init(), opened on a database without records. An empty
    // list has its own message, different from the one for a missing selection.
    WindowFixture empty;
    QCOMPARE(empty.open({}), QString());
    ModalDriver driver({home.path()});
    empty.window->outputDatas();
    QCOMPARE(driver.messages(),
             QStringList{QStringLiteral("情報|検索結果のレコードがありません。")});
    QCOMPARE(entries(home.path()), QStringList());
}

void tst_TimeSeriesExport::identifierNotWholeNumberWritesNothing_data()
{
    QTest::addColumn<QVariant>("subjectId");
    QTest::addColumn<QVariant>("fallNumber");
    QTest::addColumn<QString>("shownSubject");
    QTest::addColumn<QString>("shownFallNumber");
    QTest::newRow("text after the digits") << QVariant("12]") << QVariant(3) << "12]"
                                           << "3";
    QTest::newRow("SQL comment") << QVariant("12 --") << QVariant(3) << "12 --"
                                 << "3";
    QTest::newRow("empty text") << QVariant(QString("")) << QVariant(3) << ""
                                << "3";
    QTest::newRow("fraction") << QVariant(12.5) << QVariant(3) << "12.5"
                              << "3";
    // 4294967308 is 2^32 + 12, so keeping only the low 32 bits would give subject 12 and export
    // the wrong fall without notice.
    QTest::newRow("past 32 bits") << QVariant(qint64(4294967308)) << QVariant(3) << "4294967308"
                                  << "3";
    QTest::newRow("below 32 bits") << QVariant(qint64(-2147483649)) << QVariant(3) << "-2147483649"
                                   << "3";
    // NULL appears in the message as nothing between the brackets, the same as an empty text.
    QTest::newRow("NULL") << QVariant() << QVariant(3) << ""
                          << "3";
    QTest::newRow("fall number text") << QVariant(12) << QVariant("3]") << "12"
                                      << "3]";
    QTest::newRow("fall number fraction") << QVariant(12) << QVariant(3.25) << "12"
                                          << "3.25";
    QTest::newRow("fall number NULL") << QVariant(12) << QVariant() << "12"
                                      << "";
}

void tst_TimeSeriesExport::identifierNotWholeNumberWritesNothing()
{
    QFETCH(QVariant, subjectId);
    QFETCH(QVariant, fallNumber);
    QFETCH(QString, shownSubject);
    QFETCH(QString, shownFallNumber);
    const FallRecord record = recordOfFall(subjectId, fallNumber);
    // What a reading as 0 would export instead.
    QStringList statements = tableStatements;
    // These tables would fill accel.csv if a bad subject, a bad fall number or both were taken as
    // 0.
    for (const char *table : {"accel_0_3", "accel_12_0", "accel_0_0"})
        statements << QStringLiteral("CREATE TABLE %1 (t REAL)").arg(table)
                   << QStringLiteral("INSERT INTO %1 VALUES (1)").arg(table);
    fixture = std::make_unique<WindowFixture>();
    QCOMPARE(fixture->open({record}, statements), QString());
    QTemporaryDir folder;
    const QString message =
        QStringLiteral("情報|個人ID「%1」または転倒回数「%2」が整数ではないため、"
                       "転倒を特定できません。")
            .arg(shownSubject, shownFallNumber);

    const QList<SeenDialog> seen = exportRow(0, folder.path());
    // The message is the only dialog, so the identifiers are checked before the user is asked for
    // a folder.
    QCOMPARE(seen.size(), 1);
    QCOMPARE(seen.first().kind, SeenDialog::Message);
    QCOMPARE(seen.first().title + u'|' + seen.first().text, message);
    QCOMPARE(seen.first().icon, QMessageBox::Information);
    QCOMPARE(seen.first().parent, fixture->window.get());
    QCOMPARE(entries(folder.path()), QStringList());
    QCOMPARE(entries(home.path()), QStringList());
}

void tst_TimeSeriesExport::cancelledFolderDialogWritesNothing()
{
    // Nothing anywhere, not only in the home folder that the dialog offers.
    const WriteWatch watch;
    // The one dialog is the folder dialog; giving it up brings no message. The watch was created
    // before the export, so it covers the whole call.
    QCOMPARE(exportRow(0, QString()).size(), 1);
    QCOMPARE(watch.paths(), QStringList());
    QCOMPARE(entries(home.path()), QStringList());
    QVERIFY(!KorvaneAccess(*fixture->window).progressDialog());
}

// A BLOB that can be read as text is written like a text, quotes included. Other BLOBs become an
// SQL literal in upper-case hex, as in X'610062' for the bytes 61 00 62.
void tst_TimeSeriesExport::blobCells_data()
{
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QByteArray>("written"); // between "1," and ",\n"
    const QByteArray japanese = systemFileBytes(QStringLiteral("頭部"));
    QTest::newRow("text of the file's encoding") << japanese << japanese;
    QTest::newRow("text with a comma") << QByteArray("a,b") << QByteArray("\"a,b\"");
    // The length is given because the text would otherwise end at the NUL and only "a" would be
    // stored.
    QTest::newRow("a NUL") << QByteArray("a\0b", 3) << QByteArray("X'610062'");
    QTest::newRow("no text") << QByteArray("\xff\xfe\x01") << QByteArray("X'FFFE01'");
}

void tst_TimeSeriesExport::blobCells()
{
    QFETCH(QByteArray, stored);
    QFETCH(QByteArray, written);
    // Written as hex, any bytes can go into the statement, even a NUL or bytes that form no text.
    const QString literal = QStringLiteral("X'%1'").arg(QString::fromLatin1(stored.toHex()));
    QVERIFY(
        runOnDatabase(fixture->folder.filePath(QStringLiteral("Korvane.db")),
                      {"CREATE TABLE accel_5_2 (t INTEGER, b BLOB, c INTEGER)",
                       QStringLiteral("INSERT INTO accel_5_2 VALUES (1, %1, 2)").arg(literal)}));
    QTemporaryDir folder;
    exportRow(1, folder.path());
    // The expected cell is already in bytes, so only the line end passes through
    // systemFileBytes(). The columns around the cell show that it neither swallows nor shifts its
    // neighbours.
    QCOMPARE(fileBytes(folder.filePath(QStringLiteral("accel.csv"))),
             "1," + written + ",2," + systemFileBytes(QStringLiteral("\n")));
}

void tst_TimeSeriesExport::numberCells_data()
{
    QTest::addColumn<QString>("stored"); // an SQL literal
    QTest::addColumn<QByteArray>("written");
    QTest::newRow("decimals") << "-12.0625" << QByteArray("-12.0625");
    // Binary fractions cannot hold 0.1 and 0.2 exactly, and their sum differs from 0.3 in the last
    // digit. The file must keep that digit, so that reading it back gives the same number.
    QTest::newRow("sum of tenths") << "0.1 + 0.2" << QByteArray("0.30000000000000004");
    QTest::newRow("small") << "0.00001" << QByteArray("1e-05");
    QTest::newRow("large") << "1e21" << QByteArray("1e+21");
    QTest::newRow("many digits") << "123456789.125" << QByteArray("123456789.125");
    QTest::newRow("negative zero") << "-0.0" << QByteArray("0");
    // 1e999 is beyond the range of a double and becomes infinity, a simple way to store one from
    // SQL.
    QTest::newRow("infinity") << "-1e999" << QByteArray("-inf");
    QTest::newRow("largest integer") << "9223372036854775807" << QByteArray("9223372036854775807");
    // The smallest 64-bit integer is reached by subtraction, since 9223372036854775808 without its
    // sign does not fit into that type.
    QTest::newRow("smallest integer")
        << "-9223372036854775807 - 1" << QByteArray("-9223372036854775808");
}

void tst_TimeSeriesExport::numberCells()
{
    QFETCH(QString, stored);
    QFETCH(QByteArray, written);
    // The column v has no declared type, so SQLite stores each value in the kind it came in and
    // does not convert it to the column's type.
    QVERIFY(runOnDatabase(fixture->folder.filePath(QStringLiteral("Korvane.db")),
                          {"CREATE TABLE accel_5_2 (t INTEGER, v, c INTEGER)",
                           QStringLiteral("INSERT INTO accel_5_2 VALUES (1, %1, 2)").arg(stored)}));
    QTemporaryDir folder;
    exportRow(1, folder.path());
    QCOMPARE(fileBytes(folder.filePath(QStringLiteral("accel.csv"))),
             "1," + written + ",2," + systemFileBytes(QStringLiteral("\n")));
}

void tst_TimeSeriesExport::everyKindOfCellAsBefore()
{
    // Among these rows the text of the bytes ff 41 is not valid UTF-8: ff comes out as U+FFFD, and
    // the A after it is kept. The last row ends in NULL, so its line stops after x.
    QVERIFY(runOnDatabase(fixture->folder.filePath(QStringLiteral("Korvane.db")), everyKindOfCell));
    QTemporaryDir folder;
    exportRow(1, folder.path());
    QCOMPARE(fileBytes(folder.filePath(QStringLiteral("accel.csv"))),
             systemFileBytes(everyKindOfCellText));
    // The row holding only NULL becomes a line with a single comma, so the file still has three
    // records.
    QCOMPARE(fileBytes(folder.filePath(QStringLiteral("motion.3d"))),
             systemFileBytes(QStringLiteral("1,\n,\n3,\n")));
    QCOMPARE(fileBytes(folder.filePath(QStringLiteral("vel.csv"))), QByteArray());
}

void tst_TimeSeriesExport::longTablesLineByLine()
{
    // Lines of many lengths across many of the writer's blocks, in two files.
    constexpr int rows = 40000;
    const QString table = QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
        "INSERT INTO %2 SELECT i, i + 0.25, CASE WHEN i % 7 = 0 THEN NULL ELSE "
        "substr('頭部,着地部位', 1 + i % 5) END, -i FROM n");
    // The recursive query counts from 1 to the given limit, so accel has 40000 rows and motion
    // 20000. Different lengths would reveal a row count carried over from one file to the other.
    QVERIFY(runOnDatabase(fixture->folder.filePath(QStringLiteral("Korvane.db")),
                          {"CREATE TABLE accel_5_2 (i INTEGER, r REAL, t TEXT, n INTEGER)",
                           table.arg(rows).arg("accel_5_2"),
                           "CREATE TABLE motion_5_2 (i INTEGER, r REAL, t TEXT, n INTEGER)",
                           table.arg(rows / 2).arg("motion_5_2")}));
    // Builds in C++ the text of the rows that the SQL statement generates. Row 1 is
    // 1,1.25,"部,着地部位",-1, with quotes for the comma; row 3 starts after the comma and needs none;
    // row 7 has NULL and gives 7,7.25,,-7,.
    const auto expected = [](int count) {
        QString text;
        for (int i = 1; i <= count; ++i) {
            // mid() counts from 0 and substr() from 1, hence i % 5 here against 1 + i % 5 in the
            // statement.
            const QString cell = QStringLiteral("頭部,着地部位").mid(i % 5);
            text += QStringLiteral("%1,%1.25,%2,-%1,\n")
                        .arg(i)
                        .arg(i % 7 == 0            ? QString()
                             : cell.contains(u',') ? u'"' + cell + u'"'
                                                   : cell);
        }
        return text;
    };
    QTemporaryDir folder;
    exportRow(1, folder.path());
    QCOMPARE(fileBytes(folder.filePath(QStringLiteral("accel.csv"))),
             systemFileBytes(expected(rows)));
    QCOMPARE(fileBytes(folder.filePath(QStringLiteral("motion.3d"))),
             systemFileBytes(expected(rows / 2)));
}

void tst_TimeSeriesExport::readFailureHalfWayLeavesTheFiles()
{
    // angle_head_5_2, a view, counts its rows but fails to read past row 20,000 ("integer
    // overflow").
    QVERIFY(runOnDatabase(
        fixture->folder.filePath(QStringLiteral("Korvane.db")),
        {"CREATE TABLE accel_5_2 (t REAL)", "INSERT INTO accel_5_2 VALUES (1.5)",
         "CREATE TABLE numbers (i INTEGER)",
         "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 40000) "
         "INSERT INTO numbers SELECT i FROM n",
         "CREATE VIEW angle_head_5_2 AS SELECT i, CASE WHEN i > 20000 THEN "
         "abs(-9223372036854775807 - 1) ELSE i END FROM numbers"}));
    QTemporaryDir folder;
    // Old contents in all seven places show which files the export has replaced when it stops.
    for (const QString &name : fileNames)
        QVERIFY(writeFile(folder.filePath(name), "old\n"));

    const QList<SeenDialog> seen = exportRow(1, folder.path());

    QCOMPARE(seen.size(), 2);
    QCOMPARE(seen[1].kind, SeenDialog::Message);
    QCOMPARE(seen[1].title, QStringLiteral("エラー"));
    // The message names the file whose data could not be read and gives the database's own reason
    // on the following lines.
    QVERIFY2(
        seen[1].text.startsWith(QStringLiteral("angle_head.csvのデータをデータベースから読み込め"
                                               "ません。\n")),
        qPrintable(seen[1].text));
    QVERIFY2(seen[1].text.contains(QStringLiteral("integer overflow")), qPrintable(seen[1].text));
    // Asks for hidden entries too, so that a temporary file left behind by the broken export would
    // be found.
    QCOMPARE(QDir(folder.path())
                 .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name),
             sorted(fileNames));
    // Even accel.csv keeps its old line, although its table can be read and comes earlier. A read
    // failure replaces no file at all, unlike a file that cannot be created, where the earlier
    // files stay written.
    for (const QString &name : fileNames)
        QCOMPARE(fileBytes(folder.filePath(name)), QByteArray("old\n"));
    QVERIFY(!KorvaneAccess(*fixture->window).progressDialog());
}

// Supplies a main() with a QApplication, which the widgets need. The moc file is included below
// because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(tst_TimeSeriesExport)
#include "tst_timeseriesexport.moc"
