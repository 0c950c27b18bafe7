/*
 * Builds lists of fall records with gaps at known places, opens them in the real main window and
 * compares what it shows and exports with figures worked out by hand. A number from 1 to 3, the
 * kind, selects velocity, acceleration or angle, and the helpers turn it into the matching record
 * fields, step field, chart and export call. Each test opens its own window, sets the class width,
 * draws, and then reads the chart's note, the exported file or the statistics table. The order
 * matters: the width has to be set before the search or redraw that uses it, and a listing has to
 * be pinned before the search that replaces it.
 */
#include "app/korvane.h"
#include "charts/painter.h"
#include "distributions/kolmogorovsmirnov.h"
#include "distributions/statisticswindow.h"
#include "exportfixture.h"
#include "korvaneaccess.h"
#include "modaldriver.h"
#include "popupmenu.h"
#include "records/cformat.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QTableWidget>
#include <QtTest>

// A missing value (NULL, an empty text, a text that is no number) is left out of every chart,
// distribution file, statistic, pinned listing and test of every quantity, and counted.

namespace {

using Column = QVariant FallRecord::*;

// The two record fields drawn together in one chart, held as pointers to members so that one
// function can fill the fields of whichever quantity is tested.
struct QuantityColumns
{
    Column first;
    Column second;
};

// Indexed by kind - 1, so the order here has to agree with the kinds in stepEdit, chart, chartArea
// and calculateData.
const QuantityColumns quantityColumns[] = {
    {&FallRecord::verticalVelocity, &FallRecord::resultantVelocity},
    {&FallRecord::verticalAcceleration, &FallRecord::resultantAcceleration},
    {&FallRecord::bodyAxisAngle, &FallRecord::headAngle},
};

// Five infants of 6 months and three children of 30; one value of each column of the infants
// missing, one of each of the children.
QList<FallRecord> records(int kind, const QVariant &missing)
{
    // The kind has to be 1, 2 or 3; the index is not checked.
    const QuantityColumns columns = quantityColumns[kind - 1];
    // The gaps of the two columns lie in different records: the first lacks records 3 and 8, the
    // second records 1 and 6. A record with a gap in one column therefore still has to count in
    // the other.
    const QVariant first[] = {1, 2, missing, 3, 4, 2, 3, missing};
    const QVariant second[] = {missing, 2, 3, 4, 5, missing, 6, 7};
    QList<FallRecord> list;
    for (int i = 0; i < 8; ++i) {
        FallRecord record = blankFallRecord(i + 1, i + 1, 1);
        // The ages lie on both sides of the limit of 12 that leftOutAndCounted searches with, so
        // the search keeps exactly the first five records.
        record.ageInMonths = i < 5 ? 6 : 30;
        record.*columns.first = first[i];
        record.*columns.second = second[i];
        list.append(record);
    }
    return list;
}

QLineEdit *stepEdit(const KorvaneAccess &internals, int kind)
{
    return kind == 1   ? internals.velocityStepEdit()
           : kind == 2 ? internals.accelerationStepEdit()
                       : internals.angleStepEdit();
}

Painter *chart(const KorvaneAccess &internals, int kind)
{
    return kind == 1   ? internals.velocityChart()
           : kind == 2 ? internals.accelerationChart()
                       : internals.angleChart();
}

QScrollArea *chartArea(const KorvaneAccess &internals, int kind)
{
    return kind == 1   ? internals.velocityChartArea()
           : kind == 2 ? internals.accelerationChartArea()
                       : internals.angleChartArea();
}

// Triggers the entry whose text equals the one given; if none matches, nothing is triggered and
// the checks after the call have to notice it.
void chooseFromChartMenu(Korvane &window, QScrollArea *area, const QString &entry)
{
    // The handler is set up before the signal below is emitted, because it has to be in place when
    // the menu opens.
    actOnNextPopupMenu(window, [&](QMenu &menu) {
        for (QAction *action : menu.actions())
            if (action->text() == entry)
                action->trigger();
    });
    emit area->customContextMenuRequested(QPoint(30, 30));
    // The statistics are computed on a thread: their window shows when they arrive.
    KorvaneAccess(window).waitForStatistics();
}

// An empty text sets no upper age, which brings back all eight records. A failed QVERIFY returns
// from this helper only, not from the test that called it.
void search(Korvane &window, const QString &ageMax)
{
    const KorvaneAccess internals(window);
    internals.ageMaxEdit()->setText(ageMax);
    QVERIFY(internals.search());
}

// The rows of the newest statistics window, by label.
QMap<QString, QStringList> statisticsRows(QWidget &window)
{
    QMap<QString, QStringList> rows;
    const QList<StatisticsWindow *> windows = window.findChildren<StatisticsWindow *>();
    // Without a window the map is empty, so a later lookup yields an empty list and the caller's
    // comparison fails instead of a null pointer being used.
    if (windows.isEmpty())
        return rows;
    const QTableWidget &table = *windows.last()->table();
    for (int r = 0; r < table.rowCount(); ++r) {
        QStringList cells;
        // Every cell needs an item, even one that shows nothing: its text is read without a check
        // for null.
        for (int c = 0; c < table.columnCount(); ++c)
            cells.append(table.item(r, c)->text());
        rows.insert(table.verticalHeaderItem(r)->text(), cells);
    }
    // The window is closed once its cells are copied, so the one opened next is not confused with
    // it.
    windows.last()->close();
    return rows;
}

void calculateData(Korvane &window, int kind)
{
    if (kind == 1)
        window.calculateData1();
    else if (kind == 2)
        window.calculateData2();
    else
        window.calculateData3();
}

// The note has to match to the character, so the count is the only part that varies.
QString leftOutText(int count)
{
    return QString::number(count) + QStringLiteral("件を除外 (空欄・数値でない)");
}

} // namespace

// Qt Test runs initTestCase once before the tests, and a slot whose name ends in _data supplies
// the rows for the test of the same name.
class tst_MissingValues : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void leftOutAndCounted_data();
    void leftOutAndCounted();
    void columnsWithoutValuesShowTheEmptyChart_data();
    void columnsWithoutValuesShowTheEmptyChart();
    void aColumnWithoutValuesLeavesTheOtherDrawn();
    void statisticsOpenWhenTheChartCannotDraw();

private:
    // Holds the exported files and is removed with the test object. The rows of leftOutAndCounted
    // write to the same file names one after another.
    QTemporaryDir home;
};

void tst_MissingValues::initTestCase()
{
    QVERIFY(home.isValid());
    // HOME points into the temporary directory before the first window is created, so whatever is
    // looked up through it stays out of the user's own home.
    qputenv("HOME", home.path().toLocal8Bit());
}

void tst_MissingValues::leftOutAndCounted_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QVariant>("missing");
    // The last text begins with a digit: reading it as 1 or as 1.5 would raise the count of values
    // from 4 to 5 and fail the test.
    const std::pair<const char *, QVariant> kinds[] = {
        {"NULL", QVariant()},
        {"empty text", QStringLiteral("")},
        {"space", QStringLiteral(" ")},
        {"abc", QStringLiteral("abc")},
        {"decimal comma", QStringLiteral("1,5")},
    };
    // Three quantities by five sorts of missing value give 15 rows.
    for (const int kind : {1, 2, 3})
        for (const auto &[name, missing] : kinds)
            QTest::addRow("kind %d, %s", kind, name) << kind << missing;
}

void tst_MissingValues::leftOutAndCounted()
{
    QFETCH(int, kind);
    QFETCH(QVariant, missing);
    WindowFixture fixture;
    QCOMPARE(fixture.open(records(kind, missing)), QString());
    Korvane &window = *fixture.window;
    const KorvaneAccess internals(window);
    // Set ahead of the search, whose drawing then uses the width 1 on which the figures below
    // rest.
    stepEdit(internals, kind)->setText(QStringLiteral("1"));
    search(window, QStringLiteral("12"));
    QCOMPARE(internals.rowCount(), 5);

    // The infants: first column 1, 2, 3, 4, second 2, 3, 4, 5, one missing in each. With the
    // width 1, L = 0 and U = 6; the classes run from 0 to U + 2w = 8.
    QCOMPARE(chart(internals, kind)->valuesLeftOutNote().text, leftOutText(2));
    QVERIFY(chart(internals, kind)->data());
    const QString csv = home.filePath(QStringLiteral("cumulative.csv"));
    {
        // The driver gets the path before the export starts and lives only for this block; the
        // file is read after it.
        ModalDriver driver({csv});
        calculateData(window, kind);
    }
    // The first three lines are skipped, and the empty last string comes from the line break that
    // ends the file. Each share is of the four values present: at class 1 one of the four first
    // values is reached, 25 %, where a share of all five records would be 20 %.
    QCOMPARE(systemFileText(fileBytes(csv)).split(u'\n').mid(3),
             QStringList({"0.000000,0.000000,0.000000", "1.000000,25.000000,0.000000",
                          "2.000000,50.000000,25.000000", "3.000000,75.000000,50.000000",
                          "4.000000,100.000000,75.000000", "5.000000,100.000000,100.000000",
                          "6.000000,100.000000,100.000000", "7.000000,100.000000,100.000000",
                          "8.000000,100.000000,100.000000", ""}));

    chooseFromChartMenu(window, chartArea(internals, kind), QStringLiteral("統計量を表示"));
    QMap<QString, QStringList> rows = statisticsRows(window);
    // One cell for each column. The mean of 1, 2, 3, 4 is 10 / 4 = 2.5 and that of 2, 3, 4, 5 is
    // 14 / 4 = 3.5; a gap taken as 0 would lower both.
    QCOMPARE(rows.value(QStringLiteral("件数")), QStringList({"4", "4"}));
    QCOMPARE(rows.value(QStringLiteral("除外")), QStringList({"1", "1"}));
    QCOMPARE(rows.value(QStringLiteral("最小")), QStringList({"1.000000", "2.000000"}));
    QCOMPARE(rows.value(QStringLiteral("平均")), QStringList({"2.500000", "3.500000"}));
    QCOMPARE(rows.value(QStringLiteral("中央値")), QStringList({"2.500000", "3.500000"}));
    QCOMPARE(rows.value(QStringLiteral("最小の階級")), QStringList({"1.000000", "2.000000"}));

    // The histogram of the first column: 1, 2, 3 and 4, one in each class from 1 to 5.
    internals.histogramCheck()->click();
    // Entered again after the switch to histograms, so that the redraw is sure to use the width 1.
    stepEdit(internals, kind)->setText(QStringLiteral("1"));
    QVERIFY(internals.redraw());
    // A histogram shows the first column alone, so only that column's gap is counted: 1 where the
    // cumulative chart had 2.
    QCOMPARE(chart(internals, kind)->valuesLeftOutNote().text, leftOutText(1));
    const QString histogram = home.filePath(QStringLiteral("histogram.csv"));
    {
        ModalDriver driver({histogram});
        calculateData(window, kind);
    }
    // The last line, 5, only closes the class that begins at 4 and has an empty field in place of
    // a count.
    QCOMPARE(systemFileText(fileBytes(histogram)).split(u'\n').mid(3),
             QStringList({"0.000000,0.000000", "1.000000,1.000000", "2.000000,1.000000",
                          "3.000000,1.000000", "4.000000,1.000000", "5.000000,", ""}));

    // Pinned, then compared with all eight: their first column holds 1, 2, 3, 4, 2, 3, the
    // second 2, 3, 4, 5, 6, 7.
    internals.cumulativeCheck()->click();
    chooseFromChartMenu(window, chartArea(internals, kind), QStringLiteral("比較用に固定"));
    search(window, QString());
    QCOMPARE(internals.rowCount(), 8);
    // Two gaps in each column of the eight records. The pinned listing's own two are not added, or
    // the note would say 6.
    QCOMPARE(chart(internals, kind)->valuesLeftOutNote().text, leftOutText(4));
    // The pinned curves are shares of the four values each pinned column holds: the second
    // reaches 1/4 at the class 2, as its own curve, and 100 % at 5.
    const ComparisonGeometry &pinned = chart(internals, kind)->comparisonGeometry();
    QVERIFY(!pinned.secondSegments.isEmpty());
    // The height 50 is that of 100 %. Were the shares taken of the five pinned records, the curve
    // would end at 4/5 and so lower down.
    QCOMPARE(pinned.secondSegments.back().y2(), 50);
    chooseFromChartMenu(window, chartArea(internals, kind), QStringLiteral("統計量を表示"));
    rows = statisticsRows(window);
    // The cells run pinned, current for the first column, then pinned, current for the second. The
    // test results stand in the current cells and the pinned ones stay empty.
    QCOMPARE(rows.value(QStringLiteral("件数")), QStringList({"4", "6", "4", "6"}));
    QCOMPARE(rows.value(QStringLiteral("除外")), QStringList({"1", "2", "1", "2"}));
    // F and G of {1, 2, 3, 4} and {1, 2, 2, 3, 3, 4} differ by 1/12 at most; {2, 3, 4, 5}
    // against {2, 3, 4, 5, 6, 7} by 1/3.
    QCOMPARE(rows.value(QStringLiteral("KS D")), QStringList({"", "0.083333", "", "0.333333"}));
    // The expected p value comes from the same function, given only the values present. The check
    // thus shows which values reach the test, not that the function's result is right. The result
    // is dereferenced, so both samples need values.
    const auto pValue = [](std::vector<double> pinnedValues, std::vector<double> current) {
        return cFormatted("%.6g", kolmogorovSmirnov(pinnedValues, current)->pValue);
    };
    QCOMPARE(rows.value(QStringLiteral("KS p値 (正確)")),
             QStringList({"", pValue({1, 2, 3, 4}, {1, 2, 2, 3, 3, 4}), "",
                          pValue({2, 3, 4, 5}, {2, 3, 4, 5, 6, 7})}));
}

void tst_MissingValues::columnsWithoutValuesShowTheEmptyChart_data()
{
    QTest::addColumn<bool>("histogram");
    QTest::newRow("cumulative") << false;
    QTest::newRow("histogram") << true;
}

void tst_MissingValues::columnsWithoutValuesShowTheEmptyChart()
{
    QFETCH(bool, histogram);
    QList<FallRecord> list;
    for (int i = 0; i < 3; ++i) {
        FallRecord record = blankFallRecord(i + 1, 1, i + 1);
        // Mixes the sorts of missing value in one column: NULL in the first record, a text in the
        // other two, and empty texts in the whole second column.
        record.verticalVelocity = i == 0 ? QVariant() : QVariant(QStringLiteral("abc"));
        record.resultantVelocity = QStringLiteral("");
        list.append(record);
    }
    WindowFixture fixture;
    QCOMPARE(fixture.open(list), QString());
    Korvane &window = *fixture.window;
    const KorvaneAccess internals(window);
    if (histogram) {
        internals.histogramCheck()->click();
        // The click alone is not relied on to draw: the histogram is requested and awaited before
        // the chart is read.
        QVERIFY(internals.redraw());
    }
    Painter &velocity = *internals.velocityChart();
    QVERIFY(!velocity.data());
    QCOMPARE(velocity.geometry().note, QStringLiteral("表示するレコードがありません"));
    // Three records with both columns missing make 6 for the cumulative chart; the histogram
    // counts its one column, 3.
    QCOMPARE(velocity.valuesLeftOutNote().text, leftOutText(histogram ? 3 : 6));
    // The other quantities are drawn as ever.
    QVERIFY(internals.accelerationChart()->data());
    QVERIFY(internals.accelerationChart()->valuesLeftOutNote().text.isEmpty());

    // No path is handed over here: the export is expected to end with a message and not to ask for
    // a file.
    ModalDriver driver;
    window.calculateData1();
    QCOMPARE(driver.messages(),
             QStringList({QStringLiteral("情報|速度の値がすべて空欄か数値でないため、"
                                         "分布を出力できません。")}));
    chooseFromChartMenu(window, internals.velocityChartArea(), QStringLiteral("統計量を表示"));
    const QMap<QString, QStringList> rows = statisticsRows(window);
    // One cell per column shown: a histogram has one, a cumulative chart two. Counts still read 0
    // and 3, while the mean and the median of no values are empty, not 0.
    const QStringList none(histogram ? 1 : 2, QString());
    QCOMPARE(rows.value(QStringLiteral("件数")), QStringList(none.size(), QStringLiteral("0")));
    QCOMPARE(rows.value(QStringLiteral("除外")), QStringList(none.size(), QStringLiteral("3")));
    QCOMPARE(rows.value(QStringLiteral("平均")), none);
    QCOMPARE(rows.value(QStringLiteral("中央値")), none);
}

void tst_MissingValues::aColumnWithoutValuesLeavesTheOtherDrawn()
{
    QList<FallRecord> list;
    for (int i = 0; i < 3; ++i) {
        FallRecord record = blankFallRecord(i + 1, 1, i + 1);
        record.verticalVelocity = QVariant();
        // The values 1, 2 and 3, against NULL in the other column of the same records.
        record.resultantVelocity = 1.0 + i;
        list.append(record);
    }
    WindowFixture fixture;
    QCOMPARE(fixture.open(list), QString());
    Korvane &window = *fixture.window;
    const KorvaneAccess internals(window);
    internals.velocityStepEdit()->setText(QStringLiteral("1"));
    QVERIFY(internals.redraw());
    const Painter &velocity = *internals.velocityChart();
    // One column with values is enough for the chart to have data; the next checks show that only
    // the second curve has points.
    QVERIFY(velocity.data());
    QCOMPARE(velocity.valuesLeftOutNote().text, leftOutText(3));
    QVERIFY(velocity.geometry().firstX1.isEmpty());
    QVERIFY(!velocity.geometry().secondX1.isEmpty());

    // 1, 2 and 3 by 1: L = 0, U = 4, classes 0 to 6; the first column's fields are empty.
    const QString csv = home.filePath(QStringLiteral("one column.csv"));
    {
        ModalDriver driver({csv});
        window.calculateData1();
    }
    // The field of the empty column stays between its two commas, so the second column keeps its
    // place. Its shares are thirds: 33.333333 at 1, 66.666667 at 2.
    QCOMPARE(systemFileText(fileBytes(csv)).split(u'\n').mid(3),
             QStringList({"0.000000,,0.000000", "1.000000,,33.333333", "2.000000,,66.666667",
                          "3.000000,,100.000000", "4.000000,,100.000000", "5.000000,,100.000000",
                          "6.000000,,100.000000", ""}));
    chooseFromChartMenu(window, internals.velocityChartArea(), QStringLiteral("統計量を表示"));
    const QMap<QString, QStringList> rows = statisticsRows(window);
    QCOMPARE(rows.value(QStringLiteral("件数")), QStringList({"0", "3"}));
    QCOMPARE(rows.value(QStringLiteral("除外")), QStringList({"3", "0"}));
    QCOMPARE(rows.value(QStringLiteral("最小の階級")), QStringList({"", "1.000000"}));
    QCOMPARE(rows.value(QStringLiteral("最大の階級")), QStringList({"", "3.000000"}));
}

void tst_MissingValues::statisticsOpenWhenTheChartCannotDraw()
{
    // 17 records, one of them infinite: the chart warns and draws nothing, the statistics are of
    // the 16 others.
    QList<FallRecord> list;
    for (int i = 0; i < 17; ++i) {
        FallRecord record = blankFallRecord(i + 1, 1, i + 1);
        // Record 6 would hold -6 but gets the text "inf", which reads as a number and yet is not
        // finite. The others run from -1 down to -17.
        record.verticalVelocity = i == 5 ? QVariant(QStringLiteral("inf")) : QVariant(-1.0 - i);
        record.resultantVelocity = 1.0 + i;
        list.append(record);
    }
    WindowFixture fixture;
    // Created before the window opens its records, because the warning already appears during that
    // call.
    ModalDriver driver;
    QCOMPARE(fixture.open(list), QString());
    const KorvaneAccess internals(*fixture.window);
    QCOMPARE(driver.messages(), QStringList({QStringLiteral(
                                    "Warning!|速度の分布を計算できません。\n"
                                    "値に無限大・非数または大きすぎる数値が含まれています。")}));
    QVERIFY(!internals.velocityChart()->data());
    chooseFromChartMenu(*fixture.window, internals.velocityChartArea(),
                        QStringLiteral("統計量を表示"));
    // Still the one warning from opening: showing the statistics adds no message of its own.
    QCOMPARE(driver.messages().size(), 1);
    const QMap<QString, QStringList> rows = statisticsRows(*fixture.window);
    // The infinite value is counted as left out of its column only; the second column keeps all
    // 17, with the mean 153 / 17 = 9.
    QCOMPARE(rows.value(QStringLiteral("件数")), QStringList({"16", "17"}));
    QCOMPARE(rows.value(QStringLiteral("除外")), QStringList({"1", "0"}));
    // -1 to -17 without -6: the mean of the sixteen is (-153 + 6) / 16.
    QCOMPARE(rows.value(QStringLiteral("平均")), QStringList({"-9.187500", "9.000000"}));
    QCOMPARE(rows.value(QStringLiteral("最大")), QStringList({"-1.000000", "17.000000"}));
    // With no distribution drawn there are no classes to name, so both cells are empty, even that
    // of the column whose values are all finite.
    QCOMPARE(rows.value(QStringLiteral("最小の階級")), QStringList({"", ""}));
}

// Supplies main with the application object that the widgets need. The moc file is included below
// because the class with Q_OBJECT is declared in this source file and not in a header.
QTEST_MAIN(tst_MissingValues)
#include "tst_missingvalues.moc"
