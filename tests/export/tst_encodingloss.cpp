/*
 * Checks that characters which a file's encoding cannot hold are counted, traced to the first
 * affected field and reported after an export. The tests climb from a single line given to
 * encodingLoss(), through a LineWriter that sums over its lines, to exports run from a real window
 * with their dialogs answered by a ModalDriver. The window tests expect a warning only on Windows,
 * where the files use the ANSI code page; elsewhere they expect the characters to arrive intact
 * and no message.
 */
#include "export/encodingloss.h"
#include "export/textfilesaver.h"
#include "exportfixture.h"
#include "korvaneaccess.h"
#include "modaldriver.h"
#include "tablecells.h"

#include <QBuffer>
#include <QDir>
#include <QtTest>

// Characters that the file's encoding cannot carry: Shift_JIS (code page 932 on a Japanese
// Windows) has no 𠮷, no hangul and no WAVE DASH of its own; UTF-8 carries everything.
class tst_EncodingLoss : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void lostCharacters_data();
    void lostCharacters();
    void writerAddsUpTheLinesLosses();
    void tableExportWarnsAfterSaving();
    void timeSeriesExportWarnsOnceForAllFiles();

private:
    // Serves as HOME and receives the table export; the folder is deleted with the test object.
    QTemporaryDir home;
};

namespace {

// The Shift_JIS converter's name: on Windows, whose toolkit may lack ICU, the ANSI code page,
// which the tests run under as 932.
const char *shiftJisName()
{
#ifdef Q_OS_WIN
    return "Locale";
#else
    return "Shift_JIS";
#endif
}

// The part of the warning before the character count, with title and text joined by "|" as the
// driver reports them. The count and the first affected field follow it.
const QString warningStart =
    QStringLiteral("Warning!|ファイルを保存しましたが、ファイルの文字コードで"
                   "表せない");

} // namespace

void tst_EncodingLoss::initTestCase()
{
    // A failure here keeps the other tests from running, so none of them works with an unusable
    // folder or without a Shift_JIS converter.
    QVERIFY(home.isValid());
    qputenv("HOME", home.path().toLocal8Bit());
    QVERIFY(shiftJisEncoder().isValid());
}

void tst_EncodingLoss::lostCharacters_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("shiftJisLost");
    QTest::addColumn<QString>("firstField");
    // The first field stays empty when nothing is lost.
    QTest::newRow("Japanese and ASCII") << QStringLiteral("転倒ID,頭部,1.5,") << 0 << QString();
    // 𠮷 takes two UTF-16 units but counts as one lost character. The reported field is the whole
    // cell, including 田, which the encoding does have.
    QTest::newRow("a character beyond 16 bits")
        << QStringLiteral("1,𠮷田,2") << 1 << QStringLiteral("𠮷田");
    QTest::newRow("hangul, two") << QStringLiteral("한글,x") << 2 << QStringLiteral("한글");
    QTest::newRow("wave dash") << QStringLiteral("a,b,〜") << 1 << QStringLiteral("〜");
    QTest::newRow("the first field of several")
        << QStringLiteral("한,𠮷,〜") << 3 << QStringLiteral("한");
    // The field is reported as its cell text: the outer quotes are gone, doubled quotes are single
    // again, and the comma inside the quotes does not end it.
    QTest::newRow("in a quoted field")
        << QStringLiteral("1,\"手,𠮷\"\"膝\"\"\",2") << 1 << QStringLiteral("手,𠮷\"膝\"");
    // Splitting at each comma would still find c한 here, but the quoted field must close properly
    // before the next one starts.
    QTest::newRow("after a quoted comma")
        << QStringLiteral("\"a,b\",c한") << 1 << QStringLiteral("c한");
}

void tst_EncodingLoss::lostCharacters()
{
    QFETCH(QString, line);
    QFETCH(int, shiftJisLost);
    QFETCH(QString, firstField);
    const EncodingLoss shiftJis = encodingLoss(line, shiftJisName());
    QCOMPARE(shiftJis.characters, shiftJisLost);
    QCOMPARE(shiftJis.firstField, firstField);
    // The same line loses nothing in UTF-8, so the count depends on the encoding and not on the
    // characters alone.
    QCOMPARE(encodingLoss(line, "UTF-8").characters, 0);
}

void tst_EncodingLoss::writerAddsUpTheLinesLosses()
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    QVERIFY(buffer.open(QIODevice::WriteOnly));
    // Two lines lose characters: 한글 loses two and 𠮷 one, three in total. The first field comes
    // from the earlier of them and must not be replaced by the later one.
    LineWriter out(buffer, shiftJisEncoder());
    for (const QString &line : {QStringLiteral("転倒ID,個人ID"), QStringLiteral("1,한글"),
                                QStringLiteral("2,頭部"), QStringLiteral("𠮷田,3")})
        out.writeLine(line);
    // Flushed before the bytes are examined, so that the line count below covers whatever the
    // writer still held.
    QVERIFY(out.flush());
    QCOMPARE(out.lostCharacters().characters, 3);
    QCOMPARE(out.lostCharacters().firstField, QStringLiteral("한글"));
    // Every line is written all the same.
    QCOMPARE(bytes.count('\n'), 4);

    QBuffer utf8Buffer;
    QVERIFY(utf8Buffer.open(QIODevice::WriteOnly));
    LineWriter utf8(utf8Buffer, QStringEncoder(QStringConverter::Utf8));
    // No flush is needed for this check: the losses are known as soon as the line has been passed
    // in.
    utf8.writeLine(QStringLiteral("1,한글,𠮷田,〜"));
    QCOMPARE(utf8.lostCharacters().characters, 0);
}

void tst_EncodingLoss::tableExportWarnsAfterSaving()
{
    // 𠮷 in the landing part and two hangul in the cause make three losses. The landing part is the
    // earlier column, so the warning names it.
    FallRecord record;
    record.landingPart = QStringLiteral("𠮷田");
    record.cause = QStringLiteral("한글");
    WindowFixture fixture;
    QCOMPARE(fixture.open({record}), QString());
    const QString path = home.filePath(QStringLiteral("lost.csv"));
    // The driver has to exist before the export starts, because the save dialog blocks until it is
    // answered.
    ModalDriver driver({path});
    fixture.window->outputTable();
    // The file is saved either way.
    const QString text = systemFileText(fileBytes(path));
    // One line of headings and one for the record: the loss must not cut the file short.
    QCOMPARE(text.count(u'\n'), 2);
#ifdef Q_OS_WIN
    QCOMPARE(driver.messages(),
             QStringList{warningStart + QStringLiteral("3文字を正しく書き出せませんでした。\n"
                                                       "最初の該当セル：𠮷田")});
    // The warning belongs to the main window.
    QCOMPARE(driver.seen().last().parent, fixture.window.get());
#else
    // UTF-8 carries every character.
    QVERIFY(text.contains(QStringLiteral(",𠮷田,歩行,한글,")));
    QCOMPARE(driver.messages(), QStringList());
#endif
}

void tst_EncodingLoss::timeSeriesExportWarnsOnceForAllFiles()
{
    WindowFixture fixture;
    // The table names end in 4_2, matching the second and third numbers of the record. The losses
    // are spread over two tables, two characters in accel and one in vel, to show that they are
    // added up across files.
    QCOMPARE(fixture.open({blankFallRecord(1, 4, 2)},
                          {"CREATE TABLE accel_4_2 (t REAL, x TEXT)",
                           "INSERT INTO accel_4_2 VALUES (0, '한'), (1, '〜')",
                           "CREATE TABLE vel_4_2 (t REAL, x TEXT)",
                           "INSERT INTO vel_4_2 VALUES (0, '𠮷')"}),
             QString());
    // Makes the only record's row current before the export is started.
    setCurrentCell(*KorvaneAccess(*fixture.window).tableWidget(), 0, 4);
    QTemporaryDir folder;
    ModalDriver driver({folder.path()});
    fixture.window->outputDatas();
    // Seven files are written although just two of the tables were created here, so a missing
    // table does not stop the export.
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files).size(), 7);
#ifdef Q_OS_WIN
    // A single message covers the three losses. It names 한, so the acceleration file is handled
    // before the velocity file.
    QCOMPARE(driver.messages(),
             QStringList{warningStart + QStringLiteral("3文字を正しく書き出せませんでした。\n"
                                                       "最初の該当セル：한")});
#else
    QCOMPARE(systemFileText(fileBytes(folder.filePath("vel.csv"))), QStringLiteral("0,𠮷,\n"));
    QCOMPARE(driver.messages(), QStringList());
#endif
}

// Needs an application object, unlike tests of plain calculations, because windows and dialogs are
// created.
QTEST_MAIN(tst_EncodingLoss)
#include "tst_encodingloss.moc"
