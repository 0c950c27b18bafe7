/*
 * Drives the real main window over a small temporary database and checks what its velocity,
 * acceleration and angle charts show after startup, clicks, redraws and searches. The database is
 * written once into a temporary directory that becomes the current one, and each test gets a new
 * window that opens it from there. Charts are compared through snapshots taken before and after an
 * action, or against the chart expected when no records are listed. Replaced global allocation
 * functions let one test make a single allocation fail. Warnings are collected by a ModalDriver,
 * which has to exist before the action that opens the message box.
 */
#include "app/korvane.h"
#include "charts/painter.h"
#include "distributions/percentile.h"
#include "fixturedatabase.h"
#include "korvaneaccess.h"
#include "modaldriver.h"
#include "popupmenu.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QTemporaryDir>
#include <QtTest>
#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>

namespace {

// An allocation of exactly this many bytes fails once, as when memory runs out; 0: none fails.
std::atomic<std::size_t> failingAllocation{0};

// What a chart shows, for comparing drawings.
struct ChartContent
{
    // 1 is the cumulative distribution, -1 the histogram.
    int mode;
    QString title;
    QString firstSeriesName;
    QString unit;
    QStringList xLabels;
    QStringList percentileLabels;
    QStringList yLabels;
    QList<double> firstY2;
    QList<QRect> bars;
    // Stands in the chart when there are no records to draw, so it also tells an empty chart from
    // a drawn one.
    QString note;

    // Numbers and bar rectangles are compared exactly. That suits snapshots of one chart that was
    // not redrawn or was redrawn from equal input, not charts computed in different ways.
    bool operator==(const ChartContent &o) const
    {
        return mode == o.mode && title == o.title && firstSeriesName == o.firstSeriesName &&
               unit == o.unit && xLabels == o.xLabels && percentileLabels == o.percentileLabels &&
               yLabels == o.yLabels && firstY2 == o.firstY2 && bars == o.bars && note == o.note;
    }
};

// The chart of no listed records: the quantity's own texts, nothing of any data, the note.
ChartContent emptyChart(int kind, int mode, int series)
{
    // The kinds are 1 velocity, 2 acceleration and 3 angle. The tests pass series 1 with mode 1,
    // and series 0, the first series, with mode -1.
    const PainterTexts texts = painterTexts({}, kind, mode, series);
    // The values fill ChartContent by position, so their order must follow its members. The five
    // empty lists stand for the x, percentile and y labels, the second y values and the bars.
    return {mode,
            texts.title,
            texts.firstSeriesName,
            texts.unit,
            {},
            {},
            {},
            {},
            {},
            QStringLiteral("表示するレコードがありません")};
}

} // namespace

// Every allocation of the test passes here, so that one of them can be made to fail.
void *operator new(std::size_t size)
{
    // A failed exchange overwrites its first argument with the stored value, so a copy is passed
    // and the size stays usable for malloc.
    std::size_t failing = size;
    // The match and the reset to 0 are one atomic step, so just one allocation fails even if
    // several threads ask for that size. Without the test for 0, a request of zero bytes would
    // match the idle value 0 and fail.
    if (size != 0 && failingAllocation.compare_exchange_strong(failing, 0))
        throw std::bad_alloc();
    // malloc(0) may return null, but operator new must return a valid pointer even for zero bytes,
    // so one byte is requested instead.
    if (void *memory = std::malloc(size == 0 ? 1 : size))
        return memory;
    throw std::bad_alloc();
}

// The library's own uses (std::stable_sort's buffer) take the same memory.
void *operator new(std::size_t size, const std::nothrow_t &) noexcept
{
    // The same one-time failure as above, reported by a null pointer because this form must not
    // throw. An armed size that is met here is used up without any exception, so the size must be
    // one that the code under test requests through the throwing form.
    std::size_t failing = size;
    if (size != 0 && failingAllocation.compare_exchange_strong(failing, 0))
        return nullptr;
    return std::malloc(size == 0 ? 1 : size);
}

void operator delete(void *memory) noexcept
{
    // The replaced operators new take their memory from malloc, so each form of delete has to
    // return it with free. Leaving one to the library could mix two allocators.
    std::free(memory);
}

void operator delete(void *memory, const std::nothrow_t &) noexcept
{
    // Called by the language when a constructor throws inside a nothrow new expression.
    std::free(memory);
}

void operator delete(void *memory, std::size_t) noexcept
{
    // Compilers may call this form when they know the object's size; free does not need it.
    std::free(memory);
}

// Qt Test calls initTestCase once, then init and cleanup around each test, and around each row
// where a function ending in _data supplies rows. Tests may therefore click and type freely in the
// window, but the database in the shared directory has to be left as it was found.
class tst_GraphPanel : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void startupDrawsThreeCumulativeCharts();
    void startupWithoutRecordsShowsEmptyCharts();
    void kindAndAxisBoxesFollowTheirClicks_data();
    void kindAndAxisBoxesFollowTheirClicks();
    void redrawShowsTheHistogramOfTheChosenSeries();
    void listingNothingShowsEmptyCharts_data();
    void listingNothingShowsEmptyCharts();
    void percentileEditMovesItsOwnChart_data();
    void percentileEditMovesItsOwnChart();
    void unusablePercentileWarnsAndKeepsThatChart_data();
    void unusablePercentileWarnsAndKeepsThatChart();
    void percentileTexts_data();
    void percentileTexts();
    void unusableWidthWarnsAndKeepsThatChart();
    void unusableWidthAfterASearchShowsTheEmptyChart();
    void classLabelsRoundTiesAsC();
    void chartMenuOffersTheExport();
    void outOfMemoryAfterASearchWarnsAndKeepsTheWindow_data();
    void outOfMemoryAfterASearchWarnsAndKeepsTheWindow();

private:
    static ChartContent content(const Painter *chart);
    void click(const QString &box);

    // Declared before the window, so it is destroyed after it and the files outlive their user.
    QTemporaryDir dir;
    std::unique_ptr<Korvane> window;
};

ChartContent tst_GraphPanel::content(const Painter *chart)
{
    // The geometry is only borrowed here; the returned value holds copies, so a snapshot keeps its
    // content when the chart is redrawn later. As in emptyChart, the order of the values must
    // follow the members of ChartContent.
    const PainterGeometry &g = chart->geometry();
    return {chart->chartMode(),
            chart->texts().title,
            chart->texts().firstSeriesName,
            chart->texts().unit,
            g.xLabels,
            g.percentileLabels,
            g.yLabels,
            g.firstY2,
            g.bars,
            g.note};
}

void tst_GraphPanel::initTestCase()
{
    QVERIFY(dir.isValid());
    // The window finds its database by way of the current directory, so this must precede the
    // first window. Tests that need another database change the directory only while they create
    // theirs.
    QVERIFY(QDir::setCurrent(dir.path()));
    // The tests count on these values: -2.0 and 2.4 are the outermost velocities, and neighbouring
    // values within a series lie at least 0.2 apart.
    const double vertical[] = {-1.2, -0.5, -2.0, -0.8};
    const double resultant[] = {1.5, 0.9, 2.4, 1.1};
    QList<FallRecord> records(4);
    for (int i = 0; i < 4; ++i) {
        records[i].fallId = i + 1;
        // The ages are 10, 11, 12 and 13 months, so a lower bound of 12 lists two records and a
        // bound of 1000 lists none.
        records[i].ageInMonths = 10 + i;
        records[i].verticalVelocity = vertical[i];
        records[i].resultantVelocity = resultant[i];
        records[i].verticalAcceleration = -100.0 * (i + 1);
        records[i].resultantAcceleration = 120.0 * (i + 1);
        records[i].bodyAxisAngle = 20.0 * (i + 1);
        records[i].headAngle = 30.0 * (i + 1);
    }
    QVERIFY(writeFallDatabase("Korvane.db", records));
}

void tst_GraphPanel::init()
{
    // A new window for each test and each data row, so checked boxes and typed texts never carry
    // over.
    window = std::make_unique<Korvane>();
}

void tst_GraphPanel::cleanup()
{
    window.reset();
}

void tst_GraphPanel::click(const QString &box)
{
    const KorvaneAccess internals(*window);
    // A disabled box ignores click(), just as it ignores the mouse. For an unknown name QFAIL
    // records the failure but returns only from this helper, so the calling test runs on.
    if (box == "cumulative")
        internals.cumulativeCheck()->click();
    else if (box == "histogram")
        internals.histogramCheck()->click();
    else if (box == "vertical")
        internals.verticalOrBodyAxisCheck()->click();
    else if (box == "resultant")
        internals.resultantOrHeadCheck()->click();
    else
        QFAIL("unknown box");
}

void tst_GraphPanel::startupDrawsThreeCumulativeCharts()
{
    const KorvaneAccess internals(*window);
    QCOMPARE(internals.graphSplitter()->count(), 3);
    const QList<QScrollArea *> areas{internals.velocityChartArea(),
                                     internals.accelerationChartArea(), internals.angleChartArea()};
    const QList<Painter *> charts{internals.velocityChart(), internals.accelerationChart(),
                                  internals.angleChart()};
    const QStringList titles{"速度の累積相対度数分布", "加速度の累積相対度数分布",
                             "角度の累積相対度数分布"};
    // The lists above are in the order of the splitter, which is also the order of the kinds 1 to
    // 3.
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(internals.graphSplitter()->widget(i), areas[i]);
        QCOMPARE(areas[i]->widget(), charts[i]);
        // This policy makes the area emit customContextMenuRequested, the signal by which the
        // export menu is opened.
        QCOMPARE(areas[i]->contextMenuPolicy(), Qt::CustomContextMenu);
        QCOMPARE(charts[i]->minimumHeight(), 345);
        QCOMPARE(charts[i]->size(), QSize(600, 400));
        QCOMPARE(charts[i]->chartMode(), 1);
        QCOMPARE(charts[i]->texts().title, titles[i]);
        // Smallest and largest class marks of both series, and two percentile marks.
        QCOMPARE(charts[i]->geometry().xLabels.size(), 4);
        QCOMPARE(charts[i]->geometry().percentileLabels.size(), 2);
    }
    QCOMPARE(internals.velocityChartArea()->maximumHeight(), 365);
    // Velocity: smallest vertical value -2.0 lies in class -2.0, largest resultant 2.4 in 2.4.
    const QStringList velocityMarks = internals.velocityChart()->geometry().xLabels;
    // Labels have one decimal and are padded on the left to ten characters, so the spaces are part
    // of the expected text.
    QCOMPARE(velocityMarks.first(), QStringLiteral("      -2.0"));
    QVERIFY(velocityMarks.contains(QStringLiteral("       2.4")));
}

void tst_GraphPanel::startupWithoutRecordsShowsEmptyCharts()
{
    // The old window is destroyed before the new one opens its database, since only one at a time
    // may hold the connection.
    window.reset();
    QTemporaryDir emptyDir;
    QVERIFY(QDir::setCurrent(emptyDir.path()));
    QVERIFY(writeFallDatabase("Korvane.db", {}));
    window = std::make_unique<Korvane>();
    // Later windows must find the database with the four records again, so the directory is set
    // back as soon as this window exists.
    QVERIFY(QDir::setCurrent(dir.path()));

    const KorvaneAccess internals(*window);
    const QList<const Painter *> charts{internals.velocityChart(), internals.accelerationChart(),
                                        internals.angleChart()};
    const QStringList titles{"速度の累積相対度数分布", "加速度の累積相対度数分布",
                             "角度の累積相対度数分布"};
    const QStringList units{"[m/s]", "[m/s^2]", "[deg]"};
    // Kinds count from 1 and the lists from 0, hence the index kind - 1.
    for (int kind = 1; kind <= 3; ++kind) {
        QVERIFY(content(charts[kind - 1]) == emptyChart(kind, 1, 1));
        QCOMPARE(charts[kind - 1]->texts().title, titles[kind - 1]);
        QCOMPARE(charts[kind - 1]->texts().unit, units[kind - 1]);
    }
    QVERIFY(internals.redraw());
    QVERIFY(content(internals.accelerationChart()) == emptyChart(2, 1, 1));
    // The redraw of an empty table follows the kind boxes: histograms of the first series.
    internals.histogramCheck()->click();
    QVERIFY(internals.redraw());
    for (int kind = 1; kind <= 3; ++kind)
        QVERIFY(content(charts[kind - 1]) == emptyChart(kind, -1, 0));
    QCOMPARE(charts[2]->texts().title, QStringLiteral("角度のヒストグラム"));
    QCOMPARE(charts[2]->texts().firstSeriesName, QStringLiteral("体軸"));
    // Neither kind checked: each chart stays of its kind.
    internals.histogramCheck()->click();
    // With both boxes off the mode has to come from the chart itself, so it stays -1 although the
    // cumulative chart was the one at startup.
    QVERIFY(internals.redraw());
    QVERIFY(content(charts[0]) == emptyChart(1, -1, 0));
}

void tst_GraphPanel::kindAndAxisBoxesFollowTheirClicks_data()
{
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<QString>("kinds"); // cumulative, histogram checked: "10", "01", "00"
    QTest::addColumn<QString>("axes");  // vertical, resultant checked
    QTest::addColumn<bool>("axesEnabled");
    QTest::addColumn<bool>("percentilesEnabled");
    QTest::addColumn<QStringList>("steps"); // velocity, acceleration, angle

    // The default widths for velocity, acceleration and angle that a click on a kind box fills in.
    // The third list holds the typed 0.7, which survives only where no kind box reacted to a
    // click.
    const QStringList cumulativeSteps{"0.1", "0.1", "0.1"};
    const QStringList histogramSteps{"0.1", "1", "1"};
    const QStringList typedSteps{"0.7", "0.1", "0.1"};
    QTest::newRow("start") << QStringList{} << "10"
                           << "00" << false << true << typedSteps;
    QTest::newRow("histogram") << QStringList{"histogram"} << "01"
                               << "10" << true << false << histogramSteps;
    // The two axis boxes exclude each other on a click: checking the resultant clears the vertical
    // one that the histogram box had set.
    QTest::newRow("histogram, resultant") << QStringList{"histogram", "resultant"} << "01"
                                          << "01" << true << false << histogramSteps;
    QTest::newRow("histogram, vertical off") << QStringList{"histogram", "vertical"} << "01"
                                             << "00" << true << false << histogramSteps;
    QTest::newRow("histogram, resultant, vertical")
        << QStringList{"histogram", "resultant", "vertical"} << "01"
        << "10" << true << false << histogramSteps;
    // Unchecking the histogram box leaves the axis boxes checked and enabled and the percentiles
    // disabled; only the cumulative box brings the other state back.
    QTest::newRow("histogram off") << QStringList{"histogram", "histogram"} << "00"
                                   << "10" << true << false << histogramSteps;
    // The one way to have both axis boxes checked: the second click leaves 01, the third turns the
    // histogram off and keeps 01, and the fourth turns it on again, which checks the vertical box
    // without clearing the resultant one.
    QTest::newRow("resultant kept into both")
        << QStringList{"histogram", "resultant", "histogram", "histogram"} << "01"
        << "11" << true << false << histogramSteps;
    QTest::newRow("back to cumulative")
        << QStringList{"histogram", "resultant", "cumulative"} << "10"
        << "00" << false << true << cumulativeSteps;
    // Turning the cumulative box off also resets the typed width, since the reset follows the
    // click and not the new state.
    QTest::newRow("cumulative off") << QStringList{"cumulative"} << "00"
                                    << "00" << false << true << cumulativeSteps;
    QTest::newRow("disabled axis box ignores clicks") << QStringList{"vertical"} << "10"
                                                      << "00" << false << true << typedSteps;
}

void tst_GraphPanel::kindAndAxisBoxesFollowTheirClicks()
{
    QFETCH(QStringList, clicks);
    QFETCH(QString, kinds);
    QFETCH(QString, axes);
    QFETCH(bool, axesEnabled);
    QFETCH(bool, percentilesEnabled);
    QFETCH(QStringList, steps);

    const KorvaneAccess internals(*window);
    internals.velocityStepEdit()->setText("0.7"); // a typed width is replaced by the kind's default
    for (const QString &box : clicks)
        click(box);
    const auto flag = [](bool checked) { return checked ? QChar('1') : QChar('0'); };
    // Two characters show the state of both boxes at once, for example 10 for cumulative on and
    // histogram off.
    QCOMPARE(QString() + flag(internals.cumulativeCheck()->isChecked()) +
                 flag(internals.histogramCheck()->isChecked()),
             kinds);
    QCOMPARE(QString() + flag(internals.verticalOrBodyAxisCheck()->isChecked()) +
                 flag(internals.resultantOrHeadCheck()->isChecked()),
             axes);
    QCOMPARE(internals.verticalOrBodyAxisCheck()->isEnabled(), axesEnabled);
    QCOMPARE(internals.resultantOrHeadCheck()->isEnabled(), axesEnabled);
    for (const QLineEdit *edit :
         {internals.velocityPercentileEdit(), internals.accelerationPercentileEdit(),
          internals.anglePercentileEdit()})
        QCOMPARE(edit->isEnabled(), percentilesEnabled);
    QCOMPARE(
        QStringList({internals.velocityStepEdit()->text(), internals.accelerationStepEdit()->text(),
                     internals.angleStepEdit()->text()}),
        steps);
}

void tst_GraphPanel::redrawShowsTheHistogramOfTheChosenSeries()
{
    const KorvaneAccess internals(*window);
    const ChartContent cumulative = content(internals.velocityChart());
    internals.histogramCheck()->click();
    QVERIFY(content(internals.velocityChart()) == cumulative); // no redraw yet
    QVERIFY(internals.redraw());

    const Painter *velocity = internals.velocityChart();
    QCOMPARE(velocity->chartMode(), -1);
    QCOMPARE(velocity->texts().title, QStringLiteral("速度のヒストグラム"));
    QCOMPARE(velocity->texts().firstSeriesName, QStringLiteral("z方向"));
    // Vertical velocities -2.0 ... -0.5 with width 0.1: classes from -2.1 on.
    QCOMPARE(velocity->geometry().xLabels.first(), QStringLiteral("      -2.1"));
    QCOMPARE(internals.angleChart()->texts().firstSeriesName, QStringLiteral("体軸"));
    // Velocities of one series differ by more than the width 0.1, accelerations by at least 100
    // and angles by at least 20 against a width of 1, so no class holds two records.
    QCOMPARE(internals.histogramMaxCount(), 1);

    // This click also clears the vertical box, so the redraw shows the resultant series alone.
    internals.resultantOrHeadCheck()->click();
    QVERIFY(internals.redraw());
    QCOMPARE(velocity->texts().firstSeriesName, QStringLiteral("合成"));
    // Resultant velocities 0.9 ... 2.4: classes from 0.8 on.
    QCOMPARE(velocity->geometry().xLabels.first(), QStringLiteral("       0.8"));
    QCOMPARE(internals.angleChart()->texts().firstSeriesName, QStringLiteral("頭部"));

    internals.histogramCheck()->click(); // neither kind: a redraw changes nothing
    const ChartContent histogram = content(velocity);
    QVERIFY(internals.redraw());
    QVERIFY(content(velocity) == histogram);
}

void tst_GraphPanel::listingNothingShowsEmptyCharts_data()
{
    // The third column lists the expected messages as title and text joined by a bar, the form in
    // which ModalDriver returns them.
    QTest::addColumn<QString>("ageMin");
    QTest::addColumn<bool>("columnGone");
    QTest::addColumn<QStringList>("messages");

    QTest::newRow("no match") << "1000" << false << QStringList{};
    QTest::newRow("bound not a number")
        << "abc" << false << QStringList{"Warning!|月齢には数値を入力して下さい。"};
    // The age bound names a column that is gone.
    QTest::newRow("search fails") << "1" << true
                                  << QStringList{"Warning!|データベースを検索できません。\n"
                                                 "no such column: 月齢"};
}

void tst_GraphPanel::listingNothingShowsEmptyCharts()
{
    QFETCH(QString, ageMin);
    QFETCH(bool, columnGone);
    QFETCH(QStringList, messages);

    const KorvaneAccess internals(*window);
    internals.histogramCheck()->click();
    QVERIFY(internals.redraw());
    const ChartContent histogram = content(internals.accelerationChart());
    // Makes sure the chart shows records now, so that the empty chart found later is the work of
    // the search.
    QVERIFY(!(histogram == emptyChart(2, -1, 0)));

    const QString database = dir.filePath(QStringLiteral("Korvane.db"));
    if (columnGone)
        QVERIFY(runOnDatabase(database, {"ALTER TABLE Korvane RENAME COLUMN 月齢 TO age"}));
    internals.ageMinEdit()->setText(ageMin);
    QStringList shown;
    {
        ModalDriver driver;
        // The search returns true even when the bound is unusable or the query fails; the user
        // learns of it from the message alone.
        QVERIFY(internals.search());
        shown = driver.messages();
    }
    // The column gets its name back before the results are compared, so a failed comparison does
    // not spoil the database for the tests that follow.
    if (columnGone)
        QVERIFY(runOnDatabase(database, {"ALTER TABLE Korvane RENAME COLUMN age TO 月齢"}));
    QCOMPARE(shown, messages);
    QCOMPARE(internals.rowCount(), 0);
    const QList<const Painter *> charts{internals.velocityChart(), internals.accelerationChart(),
                                        internals.angleChart()};
    // Histograms of the checked first series, each of its own quantity.
    for (int kind = 1; kind <= 3; ++kind)
        QVERIFY(content(charts[kind - 1]) == emptyChart(kind, -1, 0));
    // A redraw works on the last listing, which is now empty, and must not bring the former
    // records back.
    QVERIFY(internals.redraw());
    QVERIFY(content(internals.accelerationChart()) == emptyChart(2, -1, 0));

    internals.ageMinEdit()->setText("12");
    QVERIFY(internals.search()); // the search runs before the redraw
    // Ages 12 and 13 match, so the lower bound itself is included.
    QCOMPARE(internals.rowCount(), 2);
    QVERIFY(!(content(internals.accelerationChart()) == emptyChart(2, -1, 0)));
    QCOMPARE(internals.accelerationChart()->chartMode(), -1);
}

void tst_GraphPanel::percentileEditMovesItsOwnChart_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("velocity") << 1;
    QTest::newRow("acceleration") << 2;
    QTest::newRow("angle") << 3;
}

void tst_GraphPanel::percentileEditMovesItsOwnChart()
{
    QFETCH(int, kind);
    const KorvaneAccess internals(*window);
    const QList<QLineEdit *> edits{internals.velocityPercentileEdit(),
                                   internals.accelerationPercentileEdit(),
                                   internals.anglePercentileEdit()};
    const QList<Painter *> charts{internals.velocityChart(), internals.accelerationChart(),
                                  internals.angleChart()};
    QList<ChartContent> before;
    QList<PainterGeometry> geometryBefore;
    for (const Painter *chart : charts) {
        before.append(content(chart));
        // Copied by value, because the redraw below replaces the chart's geometry.
        geometryBefore.append(chart->geometry());
    }

    // 10.5 % is passed within the first of the four records' steps of 25 %.
    edits[kind - 1]->setText("10.5");
    QVERIFY(internals.redraw());
    for (int i = 0; i < 3; ++i) {
        const bool own = i == kind - 1;
        // The two sides are truth values: the edited chart must differ from its snapshot and the
        // other two must equal theirs. With kind 2, only index 1 may change.
        QCOMPARE(content(charts[i]) == before[i], !own);
        QCOMPARE(charts[i]->geometry().percentileLabels == before[i].percentileLabels, !own);
        // The marks of the smallest and largest classes keep their lines.
        QCOMPARE(charts[i]->geometry().xGridBottoms, geometryBefore[i].xGridBottoms);
    }
}

void tst_GraphPanel::unusablePercentileWarnsAndKeepsThatChart_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("words") << "abc";
    QTest::newRow("empty") << "";
    QTest::newRow("above 100") << "100.01";
    QTest::newRow("below 0") << "-0.01";
    // Qt's text conversion accepts nan and inf as numbers, so testing for a failed conversion is
    // not enough. A comparison with nan is false, so a check for below 0 or above 100 would let it
    // pass.
    QTest::newRow("not a number") << "nan";
    QTest::newRow("infinite") << "inf";
}

void tst_GraphPanel::unusablePercentileWarnsAndKeepsThatChart()
{
    QFETCH(QString, text);
    const KorvaneAccess internals(*window);
    internals.accelerationPercentileEdit()->setText(text);
    // A usable change in another chart shows that the warning stops only the chart it concerns.
    internals.velocityPercentileEdit()->setText("10");
    const ChartContent accelerationBefore = content(internals.accelerationChart());
    const ChartContent velocityBefore = content(internals.velocityChart());
    {
        ModalDriver driver;
        QVERIFY(internals.redraw());
        QCOMPARE(driver.messages(),
                 QStringList{"Warning!|加速度のパーセンタイルではグラフを描けません。\n"
                             "0から100までの数値を入力して下さい。"});
    }
    QVERIFY(content(internals.accelerationChart()) == accelerationBefore);
    QVERIFY(!(content(internals.velocityChart()) == velocityBefore));

    // A histogram marks no percentile and asks for none.
    internals.histogramCheck()->click();
    // The unusable text is still in its box, so silence here means that the histogram did not read
    // it.
    ModalDriver driver;
    QVERIFY(internals.redraw());
    QVERIFY(driver.messages().isEmpty());
    QCOMPARE(internals.accelerationChart()->chartMode(), -1);
}

void tst_GraphPanel::percentileTexts_data()
{
    QTest::addColumn<QString>("text");
    // -1 can mark a refused text because it lies outside the accepted range of 0 to 100.
    QTest::addColumn<double>("percentile"); // -1: none

    QTest::newRow("whole") << "95" << 95.0;
    QTest::newRow("real") << "99.5" << 99.5;
    // Both ends of the range are accepted; 0 must come back as a value and not be taken for none.
    QTest::newRow("0") << "0" << 0.0;
    QTest::newRow("100") << "100" << 100.0;
    QTest::newRow("spaces around") << " 90 " << 90.0;
    QTest::newRow("just below 0") << "-0.001" << -1.0;
    QTest::newRow("just above 100") << "100.001" << -1.0;
    QTest::newRow("comma") << "99,5" << -1.0;
    QTest::newRow("text after") << "95%" << -1.0;
}

void tst_GraphPanel::percentileTexts()
{
    QFETCH(QString, text);
    QFETCH(double, percentile);
    // An empty optional means the text is refused, so no number has to be reserved for that case.
    const std::optional<double> read = percentileFromText(text);
    if (percentile < 0)
        QVERIFY(!read);
    else
        QCOMPARE(read, std::optional<double>(percentile));
}

void tst_GraphPanel::unusableWidthWarnsAndKeepsThatChart()
{
    const KorvaneAccess internals(*window);
    const ChartContent velocityBefore = content(internals.velocityChart());
    const ChartContent angleBefore = content(internals.angleChart());
    // A class width of 0 cannot divide the values into classes. The width 5 for the angle is
    // usable, so that chart has to change in the same redraw.
    internals.velocityStepEdit()->setText("0");
    internals.angleStepEdit()->setText("5");
    ModalDriver driver;
    QVERIFY(internals.redraw());
    QCOMPARE(driver.seen().size(), 1);
    QCOMPARE(driver.seen().first().title, QStringLiteral("Warning!"));
    QVERIFY(driver.seen().first().text.startsWith(QStringLiteral("速度の刻み幅")));
    QVERIFY(content(internals.velocityChart()) == velocityBefore);
    QVERIFY(!(content(internals.angleChart()) == angleBefore));
}

// Unlike a plain redraw, a search changes the listed records. Keeping the old drawing would then
// show records that are no longer listed, so the chart is emptied when its width is unusable.
void tst_GraphPanel::unusableWidthAfterASearchShowsTheEmptyChart()
{
    const KorvaneAccess internals(*window);
    internals.velocityStepEdit()->setText("0");
    internals.ageMinEdit()->setText("12");
    ModalDriver driver;
    QVERIFY(internals.search());
    QCOMPARE(internals.rowCount(), 2);
    QCOMPARE(driver.seen().size(), 1);
    QVERIFY(driver.seen().first().text.startsWith(QStringLiteral("速度の刻み幅")));
    // The velocity chart would otherwise still show all four records.
    QVERIFY(content(internals.velocityChart()) == emptyChart(1, 1, 1));
    QVERIFY(!(content(internals.accelerationChart()) == emptyChart(2, 1, 1)));
}

void tst_GraphPanel::classLabelsRoundTiesAsC()
{
    // The smallest vertical velocity -0.6 and the width 1.25 give the classes -1, 0.25, 1.5, ...
    QTemporaryDir other;
    QVERIFY(other.isValid());
    const QString database = other.filePath(QStringLiteral("Korvane.db"));
    // The changes are made in a copy, so the shared database keeps its values for the other tests.
    QVERIFY(QFile::copy(dir.filePath(QStringLiteral("Korvane.db")), database));
    const QStringList vertical{"-0.6", "-0.5", "-0.3", "-0.4"};
    QStringList updates;
    // The fall ids start at 1, so row 0 updates id 1.
    for (int row = 0; row < vertical.size(); ++row)
        updates.append(
            QStringLiteral("UPDATE Korvane SET vertical_velocity = %1 WHERE fall_id = %2")
                .arg(vertical[row])
                .arg(row + 1));
    QVERIFY(runOnDatabase(database, updates));
    QVERIFY(QDir::setCurrent(other.path()));
    window = std::make_unique<Korvane>();
    QVERIFY(QDir::setCurrent(dir.path()));
    const KorvaneAccess internals(*window);
    QCOMPARE(internals.rowCount(), 4);
    internals.velocityStepEdit()->setText("1.25");
    QVERIFY(internals.redraw());
    const PainterGeometry &g = internals.velocityChart()->geometry();
    // 0.25 and 2.75 are exact ties, rounded to the even digit.
    QCOMPARE(g.xLabels, QStringList({"       0.2", "       0.2", "       1.5", "       2.8"}));
    QCOMPARE(g.percentileLabels, QStringList({"      -1.0", "       1.5"}));
}

void tst_GraphPanel::chartMenuOffersTheExport()
{
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    const KorvaneAccess internals(*window);
    for (QScrollArea *area : {internals.velocityChartArea(), internals.accelerationChartArea(),
                              internals.angleChartArea()}) {
        QStringList entries;
        // Arranged before the signal is emitted, because the signal opens the menu. The action
        // fills the list by reference, which lives until the comparison below.
        actOnNextPopupMenu(*window, [&entries](QMenu &menu) {
            for (const QAction *action : menu.actions())
                entries.append(action->text());
        });
        emit area->customContextMenuRequested(QPoint(20, 20));
        // The export comes first, alone above a separator; the entries added later follow it.
        QCOMPARE(entries.mid(0, 2), QStringList({"確率分布をCSVファイルとして出力", ""}));
    }
}

void tst_GraphPanel::outOfMemoryAfterASearchWarnsAndKeepsTheWindow_data()
{
    QTest::addColumn<bool>("histogram");
    QTest::newRow("cumulative") << false;
    QTest::newRow("histogram") << true;
}

void tst_GraphPanel::outOfMemoryAfterASearchWarnsAndKeepsTheWindow()
{
    QFETCH(bool, histogram);
    // So many rows that the reading of one column is the only allocation of its size: the
    // listing's storage grows in powers of two.
    constexpr int rows = 3001;
    QList<FallRecord> records(rows);
    for (int i = 0; i < rows; ++i) {
        records[i].fallId = i + 1;
        records[i].verticalVelocity = -0.001 * i;
        records[i].resultantVelocity = 0.002 * i;
    }
    // The file may be left from the previous data row; both rows use the same name in the same
    // directory.
    QFile::remove("memory.db");
    QVERIFY(writeFallDatabase("memory.db", records));
    window.reset(); // one window at a time holds the connection
    window = std::make_unique<Korvane>(nullptr, Qt::WindowFlags(), QStringLiteral("memory.db"));
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    const KorvaneAccess internals(*window);
    if (histogram)
        internals.histogramCheck()->click();
    QVERIFY(internals.redraw());
    const ChartContent velocityBefore = content(internals.velocityChart());
    // The search below lists the same records again, so the angle chart can differ from this
    // snapshot only through its new width of 5.
    const ChartContent angleBefore = content(internals.angleChart());

    // The velocities of the search's listing cannot be read.
    internals.angleStepEdit()->setText("5");
    ModalDriver driver;
    // 3001 doubles take 24008 bytes. 3001 is not a power of two, so storage that grows by doubling
    // does not hit this size. The failure is armed right before the search, so that nothing
    // earlier uses it up.
    failingAllocation = rows * sizeof(double);
    QVERIFY(internals.search());
    // 0 proves that the armed allocation was really requested and failed; otherwise the checks
    // below would prove nothing.
    QCOMPARE(failingAllocation.load(), std::size_t(0));
    // The listing itself is complete; only the calculation of one chart ran out of memory.
    QCOMPARE(internals.rowCount(), rows);
    QCOMPARE(driver.messages(),
             QStringList{QStringLiteral("Warning!|速度の分布を計算できません。\nout of memory")});
    QVERIFY(window->isVisible());
    // That chart shows no records rather than the former listing's.
    const ChartContent empty = histogram ? emptyChart(1, -1, 0) : emptyChart(1, 1, 1);
    QVERIFY(content(internals.velocityChart()) == empty);
    // The other charts are drawn as usual.
    QVERIFY(!(content(internals.angleChart()) == angleBefore));

    // With memory back, the redraw draws the velocities again.
    internals.velocityStepEdit()->setText(histogram ? "0.05" : "0.01");
    // The new width also makes the drawing differ from the one before the search, which the last
    // check needs because the records are the same.
    QVERIFY(internals.redraw());
    // The driver keeps its messages, so a count still at 1 means that this redraw gave no further
    // warning.
    QCOMPARE(driver.messages().size(), 1);
    QVERIFY(!(content(internals.velocityChart()) == empty));
    QVERIFY(!(content(internals.velocityChart()) == velocityBefore));
}

// Creates the QApplication that widgets need before any window is built. The moc file is included
// below because the class with Q_OBJECT is defined in this source and not in a header.
QTEST_MAIN(tst_GraphPanel)
#include "tst_graphpanel.moc"
