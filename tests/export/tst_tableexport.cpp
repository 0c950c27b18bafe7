/*
 * Checks the fall table's CSV output at two levels: the field quoting and the header in memory,
 * and whole exports through a window whose save dialog a ModalDriver answers. Window tests build
 * their expected file from header and twoRecordLines, passed through systemFileBytes for the
 * platform's encoding. twoRecords and twoRecordLines describe the same two falls and have to
 * change together. Each window test opens its own fixture, but the home folder is shared and keeps
 * its files until the end, so the tests use different file names.
 */
#include "app/korvane.h"
#include "app/startup.h"
#include "export/tablecsv.h"
#include "export/textfilesaver.h"
#include "exportfixture.h"
#include "korvaneaccess.h"
#include "modaldriver.h"
#include "records/csvfield.h"
#include "records/recordtablemodel.h"
#include "tablecells.h"

#include <QBuffer>
#include <QProgressDialog>
#include <QPushButton>
#include <QTableView>
#include <QTranslator>
#include <QtTest>

class tst_TableExport : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void csvField_data();
    void csvField();
    void headerInShiftJis();
    // Has to stay ahead of the other tests that write files: Qt Test runs slots in declaration
    // order, and this one expects table.csv to be the sole file in home.
    void writesHeaderAndRows();
    void rowsInTheShownOrder();
    void fileInTheSystemEncoding();
    void japaneseFileName();
    void emptyTableWritesHeaderOnly();
    void replacesExistingFile();
    void overwriteQuestionSpeaksJapanese();
    void cancelledDialogWritesNothing();
    void unwritableTargetIsReported();

private:
    QTemporaryDir home;
};

namespace {

// Eighteen columns, in the order of the fields in twoRecordLines.
const QString header = QStringLiteral("転倒ID,個人ID,着地部位,直前行動,転倒原因,z方向速度,合成速度,"
                                      "z方向加速度,合成加速度,体軸角度,頭部角度,月齢,性別,身長,"
                                      "体重,利き手,利き足,転倒回数\n");

QList<FallRecord> twoRecords()
{
    // The first record fills every column. Its fractions are multiples of 0.25, exact in binary,
    // so their text has no rounding digits; 24.0 is written as 24.
    FallRecord first;
    first.fallId = 1;
    first.subjectId = 12;
    first.landingPart = QStringLiteral("頭部");
    first.precedingAction = QStringLiteral("歩行");
    first.cause = QStringLiteral("つまずき");
    first.verticalVelocity = 1.5;
    first.resultantVelocity = 2.25;
    first.verticalAcceleration = 10.5;
    first.resultantAcceleration = 20.75;
    first.bodyAxisAngle = 45.5;
    first.headAngle = 30.25;
    first.ageInMonths = 24.0;
    first.sex = QStringLiteral("男");
    first.height = 85.5;
    first.weight = 12.25;
    first.dominantHand = QStringLiteral("右");
    first.dominantFoot = QStringLiteral("左");
    first.fallNumber = 3;
    FallRecord second = blankFallRecord(2, 7, 1);
    second.landingPart = QStringLiteral("臀部");
    // This field contains double quotes and the next one a comma, so both have to be quoted in the
    // file.
    second.precedingAction = QStringLiteral("\"跳ぶ\"途中");
    second.cause = QStringLiteral("押された,滑った");
    // An invalid QVariant is written as an empty field, whereas the measurements left as they were
    // come out as 0.
    second.verticalVelocity = QVariant();
    return {first, second};
}

// The header in Shift_JIS (code page 932), without its line end.
const QByteArray
    shiftJisHeaderHex("935d937c49442c8cc2906c49442c9285926e959488ca2c92bc914f8d7393ae2c935d937c8cb4"
                      "88f62c7a95fb8cfc91ac93782c8d8790ac91ac93782c7a95fb8cfc89c191ac93782c8d8790ac"
                      "89c191ac93782c91cc8eb28a7093782c93aa95948a7093782c8c8e97ee2c90ab95ca2c906792"
                      "b72c91cc8f642c979882ab8ee82c979882ab91ab2c935d937c89f19094");

#ifdef Q_OS_WIN
const QByteArray lineEnd("\r\n");
#else
const QByteArray lineEnd("\n");
#endif

// In the second line the opening quote and the doubled quote of the text make three in a row. Then
// comes the empty velocity, five zeros, six empty fields from age to dominant foot, and the fall
// number 1.
const QString twoRecordLines = QStringLiteral(
    "1,12,頭部,歩行,つまずき,1.5,2.25,10.5,20.75,45.5,30.25,24,男,85.5,12.25,右,左,3\n"
    "2,7,臀部,\"\"\"跳ぶ\"\"途中\",\"押された,滑った\",,0,0,0,0,0,,,,,,,1\n");

} // namespace

void tst_TableExport::initTestCase()
{
    QVERIFY(home.isValid());
    qputenv("HOME", home.path().toLocal8Bit());
}

void tst_TableExport::csvField_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("written");
    QTest::newRow("plain") << QStringLiteral("つまずき 1.5") << QStringLiteral("つまずき 1.5");
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("comma") << QStringLiteral("a,b") << QStringLiteral("\"a,b\"");
    // Each inner quote is doubled and the whole is wrapped, so a"b" ends in three quotes: two for
    // the one in the text and one that closes the field.
    QTest::newRow("quote") << QStringLiteral("a\"b\"") << QStringLiteral("\"a\"\"b\"\"\"");
    // A carriage return on its own is enough to require quotes, as is a line feed.
    QTest::newRow("cr") << QStringLiteral("a\rb") << QStringLiteral("\"a\rb\"");
    QTest::newRow("lf") << QStringLiteral("a\nb") << QStringLiteral("\"a\nb\"");
    QTest::newRow("single quote and semicolon")
        << QStringLiteral("'a';b") << QStringLiteral("'a';b");
}

void tst_TableExport::csvField()
{
    QFETCH(QString, field);
    QFETCH(QString, written);
    // Starting from a line that already has text shows that the field is appended and that no
    // separator is added by appendCsvField itself.
    QString line = QStringLiteral("x,");
    appendCsvField(line, field);
    QCOMPARE(line, QStringLiteral("x,") + written);
}

// The encoder is passed in explicitly, so the Shift_JIS bytes are checked on every platform, not
// just where it is the system's encoding.
void tst_TableExport::headerInShiftJis()
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    QVERIFY(buffer.open(QIODevice::WriteOnly));
    const RecordTableModel table;
    QStringEncoder encoder = shiftJisEncoder();
    QVERIFY(encoder.isValid());
    LineWriter out(buffer, std::move(encoder));
    writeTableCsv(out, table, {});
    // Flushed before bytes is read, so that nothing is still held in the writer.
    QVERIFY(out.flush());
    QVERIFY(bytes.endsWith(lineEnd));
    // The expected hex has no line end, so it is checked first and then cut off.
    bytes.chop(lineEnd.size());
    QCOMPARE(bytes.toHex(), shiftJisHeaderHex);
}

void tst_TableExport::writesHeaderAndRows()
{
    WindowFixture fixture;
    QCOMPARE(fixture.open(twoRecords()), QString());
    const QString path = home.filePath(QStringLiteral("table.csv"));
    ModalDriver driver({path});
    const KorvaneAccess internals(*fixture.window);
    internals.tableOutputButton()->click();

    QCOMPARE(fileBytes(path), systemFileBytes(header + twoRecordLines));
    // One dialog means that the file was new, with no question about replacing it, and that no
    // error box followed.
    QCOMPARE(driver.seen().size(), 1);
    const SeenDialog &dialog = driver.seen().first();
    QCOMPARE(dialog.kind, SeenDialog::SaveFile);
    QCOMPARE(dialog.title, QStringLiteral("Choose a filename to save under"));
    QCOMPARE(dialog.directory, QDir::homePath());
    QCOMPARE(dialog.nameFilters, QStringList({"CSV Files (*.csv)", "All Files (*)"}));
    QCOMPARE(dialog.parent, nullptr);
    QVERIFY(!internals.progressDialog());
    // Also shows that no temporary file with a visible name stays behind.
    QCOMPARE(QDir(home.path()).entryList(QDir::Files), QStringList{"table.csv"});
}

void tst_TableExport::rowsInTheShownOrder()
{
    WindowFixture fixture;
    QList<FallRecord> records = twoRecords();
    // The third record is the first with fall ID 3, so its expected line is the first line with
    // the leading 1 replaced by 3.
    records.append(records.first());
    records.last().fallId = 3;
    QCOMPARE(fixture.open(records), QString());
    fixture.window->resize(1200, 800);
    fixture.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(fixture.window.get()));
    QTableView &table = *KorvaneAccess(*fixture.window).tableWidget();
    const QStringList lines = twoRecordLines.split(u'\n', Qt::SkipEmptyParts);
    QString third = lines.first();
    third.replace(0, 1, u'3');
    const QString path = home.filePath(QStringLiteral("sorted.csv"));

    // Descending by fall ID, then the database's order again.
    QVERIFY(sortByHeader(table, 0));
    // The second call is what gives the order 3, 2, 1, which differs from the database's; the
    // third call further down returns to 1, 2, 3.
    QVERIFY(sortByHeader(table, 0));
    {
        ModalDriver driver({path});
        fixture.window->outputTable();
    }
    QCOMPARE(fileBytes(path),
             systemFileBytes(header + third + '\n' + lines[1] + '\n' + lines[0] + '\n'));
    QVERIFY(sortByHeader(table, 0));
    {
        // A new driver supplies the answer for the second export, which replaces the file written
        // by the first.
        ModalDriver driver({path});
        fixture.window->outputTable();
    }
    QCOMPARE(fileBytes(path), systemFileBytes(header + twoRecordLines + third + '\n'));
}

void tst_TableExport::fileInTheSystemEncoding()
{
    // A spreadsheet on Windows reads the ANSI code page (Shift_JIS on a Japanese system, as in
    // these tests) with CRLF line ends; elsewhere UTF-8 with LF.
    WindowFixture fixture;
    QCOMPARE(fixture.open(twoRecords()), QString());
    const QString path = home.filePath(QStringLiteral("encoding.csv"));
    ModalDriver driver({path});
    fixture.window->outputTable();
    const QByteArray bytes = fileBytes(path);
    QCOMPARE(bytes.count(lineEnd), 3);
    // Three lines, the header and two records. Equal counts of lineEnd and of line feeds mean that
    // on Windows no line feed lacks its carriage return.
    QCOMPARE(bytes.count('\n'), 3);
    QVERIFY(bytes.endsWith(lineEnd));
    QStringDecoder utf8(QStringConverter::Utf8);
    // Storing the result in a QString makes the decoding happen here; hasError below has nothing
    // to report before that.
    const QString asUtf8 = utf8.decode(bytes);
#ifdef Q_OS_WIN
    QVERIFY(utf8.hasError());
    QCOMPARE(systemFileText(bytes), header + twoRecordLines);
    QCOMPARE(bytes.left(bytes.indexOf(lineEnd)).toHex(), shiftJisHeaderHex);
    // 頭部 in the first record.
    QVERIFY(bytes.contains(QByteArray::fromHex("93aa9594")));
#else
    QVERIFY(!utf8.hasError());
    QCOMPARE(asUtf8, header + twoRecordLines);
#endif
}

void tst_TableExport::japaneseFileName()
{
    WindowFixture fixture;
    QCOMPARE(fixture.open(twoRecords()), QString());
    const QString name = QStringLiteral("転倒記録.csv");
    const QString folder = QStringLiteral("結果");
    QVERIFY(QDir(home.path()).mkpath(folder));
    const QString path = home.filePath(folder + QLatin1Char('/') + name);
    ModalDriver driver({path});
    fixture.window->outputTable();
    // Listing the folder shows that the name arrived on disk unaltered, which reading the file
    // back by the same path would not.
    QCOMPARE(QDir(home.filePath(folder)).entryList(QDir::Files), QStringList{name});
    QCOMPARE(fileBytes(path), systemFileBytes(header + twoRecordLines));
}

void tst_TableExport::emptyTableWritesHeaderOnly()
{
    WindowFixture fixture;
    QCOMPARE(fixture.open({}), QString());
    const QString path = home.filePath(QStringLiteral("empty.csv"));
    ModalDriver driver({path});
    fixture.window->outputTable();
    QCOMPARE(fileBytes(path), systemFileBytes(header));
}

void tst_TableExport::replacesExistingFile()
{
    WindowFixture fixture;
    QCOMPARE(fixture.open(twoRecords()), QString());
    const QString path = home.filePath(QStringLiteral("existing.csv"));
    // Far longer than the new contents, so writing over the old file without shortening it would
    // leave a tail of x.
    QVERIFY(writeFile(path, QByteArray(100000, 'x')));
    ModalDriver driver({path});
    fixture.window->outputTable();
    QCOMPARE(fileBytes(path), systemFileBytes(header + twoRecordLines));
    // The dialog asked before replacing the file.
    QCOMPARE(driver.messages().size(), 1);
}

void tst_TableExport::overwriteQuestionSpeaksJapanese()
{
    // Declared before the fixture, so it outlives the window. Its destructor takes it out of the
    // application again, which leaves the other tests untranslated.
    QTranslator qtTranslator;
    QVERIFY(installQtTranslations(*QCoreApplication::instance(), qtTranslator));
    WindowFixture fixture;
    QCOMPARE(fixture.open(twoRecords()), QString());
    const QString path = home.filePath(QStringLiteral("quote.csv"));
    QVERIFY(writeFile(path, "old\n"));
    ModalDriver driver({path});
    fixture.window->outputTable();
    // Qt's own question, in the file dialog's title.
    QCOMPARE(driver.messages(),
             QStringList{
                 "Choose a filename to save under|quote.csv は既に存在します。\n置き換えますか?"});
    QCOMPARE(fileBytes(path), systemFileBytes(header + twoRecordLines));
}

void tst_TableExport::cancelledDialogWritesNothing()
{
    WindowFixture fixture;
    QCOMPARE(fixture.open(twoRecords()), QString());
    // Taken now because earlier tests have left their files in home; the comparison is with this
    // listing, not with an empty folder.
    const QStringList before = QDir(home.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    // The null path stands for a cancelled dialog.
    ModalDriver driver({QString()});
    fixture.window->outputTable();
    QCOMPARE(driver.seen().size(), 1);
    QCOMPARE(QDir(home.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
    QVERIFY(!KorvaneAccess(*fixture.window).progressDialog());
}

void tst_TableExport::unwritableTargetIsReported()
{
    WindowFixture fixture;
    QCOMPARE(fixture.open(twoRecords()), QString());
    verifyUnwritableCsvTargetIsReported([&] { fixture.window->outputTable(); });
    // The progress dialog has to be gone after a failed export too, as it is after a cancelled
    // one.
    QVERIFY(!KorvaneAccess(*fixture.window).progressDialog());
}

QTEST_MAIN(tst_TableExport)
#include "tst_tableexport.moc"
