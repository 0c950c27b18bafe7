/*
 * Checks the CSV files written for cumulative distributions and histograms, from single formatted
 * lines up to a right click on a chart. Most tests open a window on a few made-up records, set a
 * step width or graph kind, create a ModalDriver with the path to answer dialogs with, and call
 * calculateData1, 2 or 3. They then compare the file, the dialogs seen or the messages with what
 * is expected. Files go to a temporary directory that also serves as the home directory, so it has
 * to be set up before the first window opens.
 */
#include "app/korvane.h"
#include "distributions/distributioncsv.h"
#include "export/textfilesaver.h"
#include "exportfixture.h"
#include "korvaneaccess.h"
#include "localeguard.h"
#include "modaldriver.h"
#include "popupmenu.h"
#include "tools/reference/distributionreference.h"
#include "writewatch.h"

#include <QBuffer>
#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QProgressDialog>
#include <QScrollArea>
#include <QtTest>
#include <charconv>
#include <cmath>
#include <iterator>

// The tests share just the temporary directory. Tests that run several rows on one file name
// remove the file first, so a file left by an earlier row cannot pass for a new one.
class tst_DistributionExport : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void numberLines();
    void headerInShiftJis();
    void headers_data();
    void headers();
    void cumulativeFile();
    void cumulativeFileRoundsTiesAsC();
    void histogramFile();
    void histogramLabel_data();
    void histogramLabel();
    void cumulativeColumnsShareClassValue_data();
    void cumulativeColumnsShareClassValue();
    void noGraphKindDoesNothing();
    void noListedRecordsIsReported();
    void rejectedWidthWritesNothing();
    void rejectedWidthNamesTheCause_data();
    void rejectedWidthNamesTheCause();
    void unclassableValueInAnyRow_data();
    void unclassableValueInAnyRow();
    void cancelledDialogWritesNothing();
    void unwritableTargetIsReported();
    void eachChartMenuSavesItsOwnQuantity_data();
    void eachChartMenuSavesItsOwnQuantity();

private:
    static void chooseHistogram(Korvane &window, bool verticalOrBodyAxis, bool resultantOrHead);

    // Deleted with its contents when the test object goes away. Most tests write under it, so a
    // test that looks at its listing has to compare with an earlier one.
    QTemporaryDir home;
};

namespace {

// Records whose velocity columns hold the given values.
QList<FallRecord> velocityRecords(const QList<double> &first, const QList<double> &second)
{
    // The loop follows the first list, so the second must be at least as long. Records are
    // numbered from 1.
    QList<FallRecord> records;
    for (int i = 0; i < first.size(); ++i) {
        FallRecord record = blankFallRecord(i + 1, 1, 1);
        record.verticalVelocity = first[i];
        record.resultantVelocity = second[i];
        records.append(record);
    }
    return records;
}

// What C's "%lf" writes, worked out apart from the program's own formatting.
QString sixDecimals(double value)
{
    // 400 characters hold the longest result: the largest double has 309 digits before the point,
    // and a sign, the point and six decimals come on top.
    char text[400];
    const std::to_chars_result end =
        std::to_chars(std::begin(text), std::end(text), value, std::chars_format::fixed, 6);
    // to_chars writes no terminating zero, so the length comes from the end pointer. It also
    // ignores the locale, which keeps the expected text independent of the settings under test.
    return QString::fromLatin1(text, end.ptr - text);
}

// The text is split at line feeds, so a file that ends in one gives an empty last entry. That is
// why the expected lists end in an empty string.
QStringList fileLines(const QString &path)
{
    return systemFileText(fileBytes(path)).split(u'\n');
}

} // namespace

void tst_DistributionExport::initTestCase()
{
    QVERIFY(home.isValid());
    // On Unix QDir::homePath follows this variable. Set here, it holds before a window or a save
    // dialog asks for the directory.
    qputenv("HOME", home.path().toLocal8Bit());
}

// Sets the four boxes outright, so the result does not depend on the state the window starts in. A
// histogram shows one column: the first when verticalOrBodyAxis is checked alone, otherwise the
// second, as the rows of histogramLabel show.
void tst_DistributionExport::chooseHistogram(Korvane &window, bool verticalOrBodyAxis,
                                             bool resultantOrHead)
{
    const KorvaneAccess internals(window);
    internals.cumulativeCheck()->setChecked(false);
    internals.histogramCheck()->setChecked(true);
    internals.verticalOrBodyAxisCheck()->setChecked(verticalOrBodyAxis);
    internals.resultantOrHeadCheck()->setChecked(resultantOrHead);
}

void tst_DistributionExport::numberLines()
{
    // Neither the toolkit's nor the C library's locale changes the decimal point.
    const LocaleGuard german(QLocale(QLocale::German, QLocale::Germany), germanNumericLocale);
    QVERIFY2(german.numericLocaleSet(),
             "the German C locale is missing: run scripts/install-deps.sh");
    // Cumulative shares are fractions and are written as percentages, 0.25 as 25.000000, while
    // histogram counts are written as they are. The last histogram line has an edge but no count,
    // so it ends in a comma.
    const QStringList lines{
        cumulativeCsvLine(0.1, 0.25, 1.0), cumulativeCsvLine(-0.3, 0.0, 0.0),
        histogramCsvLine(-1.0, 2.0), histogramCsvLine(1234567.5, 10.0), histogramCsvLastLine(3.0),
        // Exact binary ties round to even, as in C; negative zero keeps its sign.
        cumulativeCsvLine(0.0078125, 0.0, -0.0), histogramCsvLine(2.0234375, 1e20)};
    QCOMPARE(lines,
             QStringList({"0.100000,25.000000,100.000000", "-0.300000,0.000000,0.000000",
                          "-1.000000,2.000000", "1234567.500000,10.000000", "3.000000,",
                          "0.007812,0.000000,-0.000000", "2.023438,100000000000000000000.000000"}));
}

void tst_DistributionExport::headerInShiftJis()
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    QVERIFY(buffer.open(QIODevice::WriteOnly));
    QStringEncoder encoder = shiftJisEncoder();
    // Whether Qt can encode Shift-JIS depends on the platform, so this is checked before the
    // encoder is moved into the writer.
    QVERIFY(encoder.isValid());
    LineWriter out(buffer, std::move(encoder));
    for (const QString &line : histogramCsvHeader(2, true))
        out.writeLine(line);
    // Flushing comes before the bytes are read, as written lines may still be waiting in the
    // encoder or a buffer.
    QVERIFY(out.flush());
    // Line ends are brought to a plain line feed so that one expected value serves either
    // convention.
    bytes.replace("\r\n", "\n");
    QCOMPARE(bytes.toHex(), QByteArray("97dd90cf918a91ce9378909495aa957a0a202c899492bc95fb8cfc89c1"
                                       "91ac93780a5b6d2f735e325d2c937890940a"));
}

void tst_DistributionExport::headers_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QStringList>("cumulative");
    QTest::addColumn<QStringList>("firstHistogram");
    QTest::addColumn<QStringList>("secondHistogram");
    // Both kinds of file carry the same title line. The second line starts with a space and a
    // comma, which leaves the column of class values without a name.
    const QString title = QStringLiteral("累積相対度数分布");
    QTest::newRow("velocity") << 1 << QStringList{title, " ,鉛直方向速度,合成速度", "[m/s],[%],[%]"}
                              << QStringList{title, " ,鉛直方向速度", "[m/s],度数"}
                              << QStringList{title, " ,合成速度", "[m/s],度数"};
    QTest::newRow("acceleration") << 2
                                  << QStringList{title, " ,鉛直方向加速度,合成加速度",
                                                 "[m/s^2],[%],[%]"}
                                  << QStringList{title, " ,鉛直方向加速度", "[m/s^2],度数"}
                                  << QStringList{title, " ,合成加速度", "[m/s^2],度数"};
    QTest::newRow("angle") << 3 << QStringList{title, " ,体軸角度,頭部角度", "[deg],[%],[%]"}
                           << QStringList{title, " ,体軸角度", "[deg],度数"}
                           << QStringList{title, " ,頭部角度", "[deg],度数"};
}

void tst_DistributionExport::headers()
{
    QFETCH(int, kind);
    QFETCH(QStringList, cumulative);
    QFETCH(QStringList, firstHistogram);
    QFETCH(QStringList, secondHistogram);
    QCOMPARE(cumulativeCsvHeader(kind), cumulative);
    // The flag picks the column: true for the first quantity and false for the second. The unit
    // changes with the kind, and the histogram's last heading is a count in place of a percentage.
    QCOMPARE(histogramCsvHeader(kind, true), firstHistogram);
    QCOMPARE(histogramCsvHeader(kind, false), secondHistogram);
}

void tst_DistributionExport::cumulativeFile()
{
    WindowFixture fixture;
    QCOMPARE(fixture.open(velocityRecords({1.23}, {1.23})), QString());
    const QString path = home.filePath(QStringLiteral("cumulative.csv"));
    // The old file is much longer than the new one, so bytes left over from it would show in the
    // comparison. It also makes the save dialog ask before replacing.
    QVERIFY(writeFile(path, QByteArray(3000, 'x')));
    ModalDriver driver({path});
    fixture.window->calculateData1();

    // With classes 0.1 apart, 1.23 gives L = 1.1 and U = 1.3, and the classes run to U + 2w = 1.5.
    // The value is above 1.2, so both columns jump from 0 to 100 percent at 1.3.
    QCOMPARE(fileBytes(path), systemFileBytes(QStringLiteral("累積相対度数分布\n"
                                                             " ,鉛直方向速度,合成速度\n"
                                                             "[m/s],[%],[%]\n"
                                                             "1.100000,0.000000,0.000000\n"
                                                             "1.200000,0.000000,0.000000\n"
                                                             "1.300000,100.000000,100.000000\n"
                                                             "1.400000,100.000000,100.000000\n"
                                                             "1.500000,100.000000,100.000000\n")));
    // The save dialog, then its question before replacing the file.
    QCOMPARE(driver.seen().size(), 2);
    const SeenDialog &dialog = driver.seen().first();
    QCOMPARE(dialog.kind, SeenDialog::SaveFile);
    QCOMPARE(dialog.title, QStringLiteral("Choose a filename to save under"));
    QCOMPARE(dialog.directory, QDir::homePath());
    QCOMPARE(dialog.nameFilters, QStringList({"CSV Files (*.csv)", "All Files (*)"}));
    QCOMPARE(dialog.parent, fixture.window.get());
    // The progress dialog must be gone once the export returns.
    QVERIFY(!KorvaneAccess(*fixture.window).progressDialog());
}

void tst_DistributionExport::cumulativeFileRoundsTiesAsC()
{
    WindowFixture fixture;
    QCOMPARE(fixture.open(velocityRecords({-0.5}, {0.5})), QString());
    // Classes from -1 a width of 1 + 2^-7 apart: 0.0078125 and 2.0234375 are exact ties.
    KorvaneAccess(*fixture.window).velocityStepEdit()->setText(QStringLiteral("1.0078125"));
    const QString path = home.filePath(QStringLiteral("ties.csv"));
    ModalDriver driver({path});
    fixture.window->calculateData1();
    // The first three lines are the header. The lower bound is -1 and the upper 1, so the classes
    // end at 2.0234375, the last step not above 1 + 2w. -0.5 is counted from the second class on
    // and 0.5 from the third.
    QCOMPARE(fileLines(path).mid(3),
             QStringList({"-1.000000,0.000000,0.000000", "0.007812,100.000000,0.000000",
                          "1.015625,100.000000,100.000000", "2.023438,100.000000,100.000000", ""}));
}

void tst_DistributionExport::histogramFile()
{
    WindowFixture fixture;
    // The second column holds a value far from the first, so a histogram of the wrong column could
    // not give these lines.
    QCOMPARE(fixture.open(velocityRecords({0.34, 0.9, 1.2, 1.7, 2.05}, {9, 9, 9, 9, 9})),
             QString());
    chooseHistogram(*fixture.window, true, false);
    const KorvaneAccess internals(*fixture.window);
    internals.velocityStepEdit()->setText(QStringLiteral("1"));
    const QString path = home.filePath(QStringLiteral("histogram.csv"));
    ModalDriver driver({path});
    fixture.window->calculateData1();

    QCOMPARE(fileBytes(path), systemFileBytes(QStringLiteral("累積相対度数分布\n"
                                                             " ,鉛直方向速度\n"
                                                             "[m/s],度数\n"
                                                             "-1.000000,0.000000\n"
                                                             "0.000000,2.000000\n"
                                                             "1.000000,2.000000\n"
                                                             "2.000000,1.000000\n"
                                                             "3.000000,\n")));
    // A single dialog is expected, because the file does not exist yet and there is nothing to ask
    // about replacing.
    QCOMPARE(driver.seen().size(), 1);
    QVERIFY(!internals.progressDialog());
}

void tst_DistributionExport::histogramLabel_data()
{
    QTest::addColumn<bool>("verticalOrBodyAxis");
    QTest::addColumn<bool>("resultantOrHead");
    QTest::addColumn<QString>("label");
    // The vertical column is taken only when its box is the one checked. With both or neither
    // checked the resultant is used, so this choice also covers a state with nothing selected.
    QTest::newRow("vertical only") << true << false << QStringLiteral(" ,鉛直方向加速度");
    QTest::newRow("resultant only") << false << true << QStringLiteral(" ,合成加速度");
    QTest::newRow("both") << true << true << QStringLiteral(" ,合成加速度");
    QTest::newRow("neither") << false << false << QStringLiteral(" ,合成加速度");
}

void tst_DistributionExport::histogramLabel()
{
    QFETCH(bool, verticalOrBodyAxis);
    QFETCH(bool, resultantOrHead);
    QFETCH(QString, label);
    FallRecord record = blankFallRecord(1, 1, 1);
    record.verticalAcceleration = 3.5;
    record.resultantAcceleration = 12.5;
    WindowFixture fixture;
    QCOMPARE(fixture.open({record}), QString());
    chooseHistogram(*fixture.window, verticalOrBodyAxis, resultantOrHead);
    KorvaneAccess(*fixture.window).accelerationStepEdit()->setText(QStringLiteral("1"));
    const QString path = home.filePath(QStringLiteral("label.csv"));
    // The four rows share this name. Without the removal a row whose export failed could read the
    // file of the row before.
    QFile::remove(path);
    ModalDriver driver({path});
    fixture.window->calculateData2();

    const QStringList lines = fileLines(path);
    // Three header lines and at least two more must be there before lines are read by index, so a
    // short file fails here with a clear cause.
    QVERIFY(lines.size() > 4);
    QCOMPARE(lines[1], label);
    QCOMPARE(lines[2], QStringLiteral("[m/s^2],度数"));
}

void tst_DistributionExport::cumulativeColumnsShareClassValue_data()
{
    QTest::addColumn<QList<double>>("first");
    QTest::addColumn<QList<double>>("second");
    QTest::addColumn<QString>("width");
    // The lower bound comes from 0.05 in the second column: no whole tenth, less one, gives -0.1,
    // although the first column starts at 0.34.
    QTest::newRow("second column lower")
        << QList<double>{0.34, 0.9, 1.2} << QList<double>{0.05, 0.9, 2.0} << "0.1";
    QTest::newRow("values on class values")
        << QList<double>{1.0, 2.0, 3.0} << QList<double>{1.0, 1.5, 2.0} << "0.5";
    QTest::newRow("negative, fine width")
        << QList<double>{-0.25, -0.11, 0.4} << QList<double>{-0.31, 0.0, 0.12} << "0.05";
    QTest::newRow("wide classes") << QList<double>{37, 80, 140} << QList<double>{20, 55.5, 99}
                                  << "25";
    // The bounds are -10 and 150 and one step already passes the values, so there are three
    // classes and the later ones are written out with 21 digits before the point.
    QTest::newRow("width far beyond the values")
        << QList<double>{-5, 37, 140} << QList<double>{-3, 0, 12} << "1e20";
}

void tst_DistributionExport::cumulativeColumnsShareClassValue()
{
    QFETCH(QList<double>, first);
    QFETCH(QList<double>, second);
    QFETCH(QString, width);
    WindowFixture fixture;
    QCOMPARE(fixture.open(velocityRecords(first, second)), QString());
    KorvaneAccess(*fixture.window).velocityStepEdit()->setText(width);
    const QString path = home.filePath(QStringLiteral("shared.csv"));
    QFile::remove(path);
    ModalDriver driver({path});
    fixture.window->calculateData1();

    // Both columns at the first column's class values, by the plain per-class loops.
    const CumulativeSeries plain = reference::cumulativeDistribution(
        std::vector<double>(first.begin(), first.end()),
        std::vector<double>(second.begin(), second.end()), binWidthFromText(width));
    QVERIFY(!plain.firstClasses.empty());
    QStringList expected{QStringLiteral("累積相対度数分布"),
                         QStringLiteral(" ,鉛直方向速度,合成速度"),
                         QStringLiteral("[m/s],[%],[%]")};
    // Both shares on a line belong to the class value at its start, hence
    // secondValuesAtFirstClasses. The secondValues list starts one width lower and would put each
    // share one line too late.
    for (std::size_t i = 0; i < plain.firstClasses.size(); ++i)
        expected.append(sixDecimals(plain.firstClasses[i]) + u',' +
                        sixDecimals(plain.firstValues[i] * 100) + u',' +
                        sixDecimals(plain.secondValuesAtFirstClasses[i] * 100));
    expected.append(QString());
    QCOMPARE(fileLines(path), expected);
    // These two checks test the expectation itself: the first class lies below each value and the
    // last at or above them, so the file starts at 0 and ends at 100 percent. The last entry is
    // the empty one, hence size - 2.
    QVERIFY(expected[3].endsWith(QStringLiteral(",0.000000,0.000000")));
    QVERIFY(expected[expected.size() - 2].endsWith(QStringLiteral(",100.000000,100.000000")));
}

void tst_DistributionExport::noGraphKindDoesNothing()
{
    WindowFixture fixture;
    QCOMPARE(fixture.open(velocityRecords({1.23}, {1.23})), QString());
    const KorvaneAccess internals(*fixture.window);
    internals.cumulativeCheck()->setChecked(false);
    internals.histogramCheck()->setChecked(false);
    ModalDriver driver({home.filePath(QStringLiteral("none.csv"))});
    fixture.window->calculateData3();
    // With no graph kind chosen the call must return before it shows a dialog, not even the one
    // for a file name.
    QVERIFY(driver.seen().isEmpty());
    QVERIFY(!QFile::exists(home.filePath(QStringLiteral("none.csv"))));
}

void tst_DistributionExport::noListedRecordsIsReported()
{
    WindowFixture fixture;
    QCOMPARE(fixture.open({}), QString());
    ModalDriver driver({home.filePath(QStringLiteral("empty.csv"))});
    fixture.window->calculateData2();
    // One dialog means that the message came instead of the save dialog, not after it. Messages
    // are recorded as title and text with a bar between them.
    QCOMPARE(driver.seen().size(), 1);
    QCOMPARE(driver.messages(),
             QStringList{QStringLiteral("情報|検索結果のレコードがありません。")});
    QVERIFY(!QFile::exists(home.filePath(QStringLiteral("empty.csv"))));
}

void tst_DistributionExport::rejectedWidthWritesNothing()
{
    WindowFixture fixture;
    QCOMPARE(fixture.open(velocityRecords({1.23}, {1.23})), QString());
    KorvaneAccess(*fixture.window).velocityStepEdit()->setText(QStringLiteral("0"));
    ModalDriver driver({home.filePath(QStringLiteral("zero.csv"))});
    fixture.window->calculateData1();
    // The width is checked before the user is asked for a file name, so the warning is the only
    // dialog seen.
    QCOMPARE(driver.seen().size(), 1);
    QCOMPARE(driver.seen().first().kind, SeenDialog::Message);
    QCOMPARE(driver.seen().first().title, QStringLiteral("Warning!"));
    QVERIFY(!QFile::exists(home.filePath(QStringLiteral("zero.csv"))));
}

void tst_DistributionExport::rejectedWidthNamesTheCause_data()
{
    QTest::addColumn<QList<double>>("values");
    QTest::addColumn<QString>("width");
    QTest::addColumn<bool>("histogram");
    QTest::addColumn<QString>("text");
    const QString notPositive = QStringLiteral("速度の刻み幅では分布を計算できません。\n"
                                               "正の刻み幅を入力して下さい。");
    const QString unfit = QStringLiteral("速度の刻み幅では分布を計算できません。\n"
                                         "刻み幅が値の範囲に対して小さすぎるか大きすぎます。");
    const QString notClassable =
        QStringLiteral("速度の分布を計算できません。\n"
                       "値に無限大・非数または大きすぎる数値が含まれています。");
    // Each cause is met once as a cumulative curve and once as a histogram. 0 to 5 by 1e-8 would
    // need 500 million classes, and 3.4e38 is so wide that the next edge passes the range of a
    // float.
    QTest::newRow("zero") << QList<double>{1.23} << "0" << false << notPositive;
    QTest::newRow("not a number") << QList<double>{1.23} << "abc" << true << notPositive;
    QTest::newRow("too small") << QList<double>{0, 5} << "1e-8" << false << unfit;
    QTest::newRow("too large") << QList<double>{1.23} << "3.4e38" << true << unfit;
    QTest::newRow("infinite value") << QList<double>{0, qInf()} << "0.1" << false << notClassable;
    QTest::newRow("too large a value") << QList<double>{1e30, 0} << "0.1" << true << notClassable;
}

void tst_DistributionExport::rejectedWidthNamesTheCause()
{
    QFETCH(QList<double>, values);
    QFETCH(QString, width);
    QFETCH(bool, histogram);
    QFETCH(QString, text);
    // The start-up drawing may already warn about the values.
    ModalDriver driver({home.filePath(QStringLiteral("rejected.csv"))});
    WindowFixture fixture;
    QCOMPARE(fixture.open(velocityRecords(values, values)), QString());
    if (histogram)
        chooseHistogram(*fixture.window, false, true);
    KorvaneAccess(*fixture.window).velocityStepEdit()->setText(width);
    // Taken after the width is set, so messages that opening the window or changing the width may
    // cause are not put down to the export.
    const QStringList before = driver.messages();
    fixture.window->calculateData1();
    QCOMPARE(driver.messages(), before + QStringList{QStringLiteral("Warning!|") + text});
    QVERIFY(!QFile::exists(home.filePath(QStringLiteral("rejected.csv"))));
}

void tst_DistributionExport::unclassableValueInAnyRow_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("secondColumn");
    QTest::addColumn<QString>("cell");
    QTest::addColumn<bool>("histogram");
    // The texts cover several spellings of NaN and infinity, and 1e400, which is past the largest
    // double of about 1.8e308. Of the four rows the first, an inner one and the last are tried,
    // because a range search could miss NaN depending on where it stands.
    for (const char *cell : {"nan", "inf", "-inf", "1e400", "-Infinity", "-nan"}) {
        for (const int row : {0, 1, 3}) {
            for (const bool second : {false, true}) {
                QTest::addRow("%s in row %d of column %d, cumulative", cell, row, second ? 6 : 5)
                    << row << second << QString::fromLatin1(cell) << false;
                QTest::addRow("%s in row %d of column %d, histogram", cell, row, second ? 6 : 5)
                    << row << second << QString::fromLatin1(cell) << true;
            }
        }
    }
}

void tst_DistributionExport::unclassableValueInAnyRow()
{
    QFETCH(int, row);
    QFETCH(bool, secondColumn);
    QFETCH(QString, cell);
    QFETCH(bool, histogram);
    QList<FallRecord> records = velocityRecords({0.5, 1.25, 2.0, 0.75}, {0.75, 1.5, 2.25, 1.0});
    // A text that the real column keeps as text; the table shows it and reads it as a number.
    (secondColumn ? records[row].resultantVelocity : records[row].verticalVelocity) = cell;
    // A fresh directory for each row, so the check that no file exists cannot be upset by an
    // earlier row.
    QTemporaryDir target;
    const QString path = target.filePath(QStringLiteral("unclassable.csv"));
    ModalDriver driver({path});
    WindowFixture fixture;
    QCOMPARE(fixture.open(records), QString());
    // The histogram counts the second column (resultantOrHeadCheck checked) or the first.
    if (histogram)
        chooseHistogram(*fixture.window, !secondColumn, secondColumn);
    // As above, the messages so far are kept as a baseline, and the export has to add exactly one
    // to them.
    const QStringList before = driver.messages();
    fixture.window->calculateData1();
    QCOMPARE(driver.messages(),
             before + QStringList{QStringLiteral(
                          "Warning!|速度の分布を計算できません。\n"
                          "値に無限大・非数または大きすぎる数値が含まれています。")});
    QVERIFY(!QFile::exists(path));
}

void tst_DistributionExport::cancelledDialogWritesNothing()
{
    WindowFixture fixture;
    QCOMPARE(fixture.open(velocityRecords({1.23}, {1.23})), QString());
    // Earlier tests leave their files in this directory, so the listing is compared with itself
    // and not with an empty one.
    const QStringList before = QDir(home.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    // Watching starts after the window is open, so that writes made while opening do not count
    // against the cancelled export.
    const WriteWatch watch;
    // The null string takes the place of a path and stands for a dialog closed without a choice.
    ModalDriver driver({QString()});
    fixture.window->calculateData1();
    QCOMPARE(driver.seen().size(), 1);
    QCOMPARE(watch.paths(), QStringList());
    QCOMPARE(QDir(home.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
    QVERIFY(!KorvaneAccess(*fixture.window).progressDialog());
}

void tst_DistributionExport::unwritableTargetIsReported()
{
    WindowFixture fixture;
    QCOMPARE(fixture.open(velocityRecords({1.23}, {1.23})), QString());
    // The export is passed as a callable so that the helper can set up its target and dialogs
    // before running it. The check after it makes sure that a failed write does not leave the
    // progress dialog behind.
    verifyUnwritableCsvTargetIsReported([&] { fixture.window->calculateData1(); });
    QVERIFY(!KorvaneAccess(*fixture.window).progressDialog());
}

void tst_DistributionExport::eachChartMenuSavesItsOwnQuantity_data()
{
    QTest::addColumn<int>("chart"); // 0 velocity, 1 acceleration, 2 angle: left to right
    QTest::addColumn<QStringList>("header");
    QTest::addColumn<QString>("firstLine");
    // The first class value tells the charts apart. It is the smaller of the record's two values
    // cut to tenths, less one tenth: 1.23 gives 1.1, -100.0 gives -100.1 and 45.0 gives 44.9.
    QTest::newRow("velocity") << 0
                              << QStringList{"累積相対度数分布", " ,鉛直方向速度,合成速度",
                                             "[m/s],[%],[%]"}
                              << "1.100000,0.000000,0.000000";
    QTest::newRow("acceleration") << 1
                                  << QStringList{"累積相対度数分布", " ,鉛直方向加速度,合成加速度",
                                                 "[m/s^2],[%],[%]"}
                                  << "-100.100000,0.000000,0.000000";
    QTest::newRow("angle") << 2
                           << QStringList{"累積相対度数分布", " ,体軸角度,頭部角度",
                                          "[deg],[%],[%]"}
                           << "44.900000,0.000000,0.000000";
}

void tst_DistributionExport::eachChartMenuSavesItsOwnQuantity()
{
    QFETCH(int, chart);
    QFETCH(QStringList, header);
    QFETCH(QString, firstLine);
    // Each quantity's values lie apart from the others'.
    FallRecord record = blankFallRecord(1, 1, 1);
    record.verticalVelocity = 1.23;
    record.resultantVelocity = 1.5;
    record.verticalAcceleration = -100.0;
    record.resultantAcceleration = 150.0;
    record.bodyAxisAngle = 45.0;
    record.headAngle = 60.0;
    WindowFixture fixture;
    QCOMPARE(fixture.open({record}), QString());
    fixture.window->resize(1400, 900);
    fixture.window->show();
    // Mouse events need a window that is on screen, so the test waits for it before working out
    // where to click.
    QVERIFY(QTest::qWaitForWindowExposed(fixture.window.get()));
    const KorvaneAccess internals(*fixture.window);
    // The order must match the numbers in the chart column, because the row's number picks the
    // area from this list.
    const QList<QScrollArea *> areas{internals.velocityChartArea(),
                                     internals.accelerationChartArea(), internals.angleChartArea()};
    QScrollArea *area = areas[chart];

    // A right click on the chart, then a click on the menu's entry, as the user does.
    const QString path = home.filePath(QStringLiteral("chart.csv"));
    QFile::remove(path);
    ModalDriver driver({path});
    QStringList entries;
    // The action is registered before the right click, so it is in place when the menu opens. It
    // gathers the entry texts into a local list, which has to outlive the menu.
    actOnNextPopupMenu(*fixture.window, [&entries](QMenu &menu) {
        for (const QAction *action : menu.actions())
            entries.append(action->text());
        // value(0) gives a null pointer for an empty menu where an index would fail outright. The
        // test then stops at the wait for the save dialog.
        QAction *save = menu.actions().value(0);
        if (save)
            QTest::mouseClick(&menu, Qt::LeftButton, {}, menu.actionGeometry(save).center());
    });
    // The click goes to the window's handle and not to the chart widget, so the point is mapped to
    // window coordinates and the event finds the chart the way a real click would.
    const QPoint onChart = area->viewport()->mapTo(fixture.window.get(), QPoint(40, 40));
    QTest::mouseClick(fixture.window->windowHandle(), Qt::RightButton, {}, onChart);
    // The menu and its entry are handled in the event loop, so the dialog may come some time after
    // the click. QTRY_COMPARE keeps processing events until it does or the time runs out.
    QTRY_COMPARE(driver.seen().size(), 1);
    // The export first, above the separator of the entries added after it.
    QCOMPARE(entries.mid(0, 2), QStringList({"確率分布をCSVファイルとして出力", ""}));
    QCOMPARE(driver.seen().first().kind, SeenDialog::SaveFile);
    const QStringList lines = fileLines(path);
    QVERIFY2(lines.size() > 4, qPrintable(lines.join(u'|')));
    QCOMPARE(lines.mid(0, 3), header);
    QCOMPARE(lines[3], firstLine);
}

// The windows need a full application object, unlike tests that can do with a QCoreApplication.
QTEST_MAIN(tst_DistributionExport)
#include "tst_distributionexport.moc"
