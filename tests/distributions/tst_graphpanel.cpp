#include "app/korvane.h"
#include "charts/painter.h"
#include "fixturedatabase.h"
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
#include <memory>

namespace {

// What a chart shows, for comparing drawings.
struct ChartContent
{
    int mode;
    QString title;
    QString firstSeriesName;
    QStringList xLabels;
    QStringList percentileLabels;
    QStringList yLabels;
    QList<double> firstY2;
    QList<QRect> bars;

    bool operator==(const ChartContent &o) const
    {
        return mode == o.mode && title == o.title && firstSeriesName == o.firstSeriesName &&
               xLabels == o.xLabels && percentileLabels == o.percentileLabels &&
               yLabels == o.yLabels && firstY2 == o.firstY2 && bars == o.bars;
    }
};

} // namespace

class tst_GraphPanel : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void startupDrawsThreeCumulativeCharts();
    void startupWithoutRecordsKeepsThePlaceholders();
    void kindAndAxisBoxesFollowTheirClicks_data();
    void kindAndAxisBoxesFollowTheirClicks();
    void redrawShowsTheHistogramOfTheChosenSeries();
    void searchWithoutMatchesKeepsTheCharts();
    void unusableWidthWarnsAndKeepsThatChart();
    void classLabelsRoundTiesAsC();
    void chartMenuOffersTheExport();

private:
    static ChartContent content(const Painter *chart);
    void click(const QString &box);

    QTemporaryDir dir;
    std::unique_ptr<Korvane> window;
};

ChartContent tst_GraphPanel::content(const Painter *chart)
{
    const PainterGeometry &g = chart->chartGeometry;
    return {
        chart->mode, chart->title, chart->firstSeriesName, g.xLabels, g.percentileLabels, g.yLabels,
        g.firstY2,   g.bars};
}

void tst_GraphPanel::initTestCase()
{
    QVERIFY(dir.isValid());
    QVERIFY(QDir::setCurrent(dir.path()));
    const double vertical[] = {-1.2, -0.5, -2.0, -0.8};
    const double resultant[] = {1.5, 0.9, 2.4, 1.1};
    QList<FallRecord> records(4);
    for (int i = 0; i < 4; ++i) {
        records[i].fallId = i + 1;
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
    window = std::make_unique<Korvane>();
}

void tst_GraphPanel::cleanup()
{
    window.reset();
}

void tst_GraphPanel::click(const QString &box)
{
    if (box == "cumulative")
        window->cumulativeCheck->click();
    else if (box == "histogram")
        window->histogramCheck->click();
    else if (box == "vertical")
        window->verticalOrBodyAxisCheck->click();
    else if (box == "resultant")
        window->resultantOrHeadCheck->click();
    else
        QFAIL("unknown box");
}

void tst_GraphPanel::startupDrawsThreeCumulativeCharts()
{
    QCOMPARE(window->graphSplitter->count(), 3);
    const QList<QScrollArea *> areas{window->velocityChartArea, window->accelerationChartArea,
                                     window->angleChartArea};
    const QList<Painter *> charts{window->velocityChart, window->accelerationChart,
                                  window->angleChart};
    const QStringList titles{"速度の累積相対度数分布", "加速度の累積相対度数分布",
                             "角度の累積相対度数分布"};
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(window->graphSplitter->widget(i), areas[i]);
        QCOMPARE(areas[i]->widget(), charts[i]);
        QCOMPARE(areas[i]->contextMenuPolicy(), Qt::CustomContextMenu);
        QCOMPARE(charts[i]->minimumHeight(), 345);
        QCOMPARE(charts[i]->size(), QSize(600, 400));
        QCOMPARE(charts[i]->mode, 1);
        QCOMPARE(charts[i]->title, titles[i]);
        // Smallest and largest class marks of both series, and two percentile marks.
        QCOMPARE(charts[i]->chartGeometry.xLabels.size(), 4);
        QCOMPARE(charts[i]->chartGeometry.percentileLabels.size(), 2);
    }
    QCOMPARE(window->velocityChartArea->maximumHeight(), 365);
    // Velocity: smallest vertical value -2.0 lies in class -2.0, largest resultant 2.4 in 2.4.
    const QStringList velocityMarks = window->velocityChart->chartGeometry.xLabels;
    QCOMPARE(velocityMarks.first(), QStringLiteral("      -2.0"));
    QVERIFY(velocityMarks.contains(QStringLiteral("       2.4")));
}

void tst_GraphPanel::startupWithoutRecordsKeepsThePlaceholders()
{
    window.reset();
    QTemporaryDir emptyDir;
    QVERIFY(QDir::setCurrent(emptyDir.path()));
    QVERIFY(writeFallDatabase("Korvane.db", {}));
    window = std::make_unique<Korvane>();
    QVERIFY(QDir::setCurrent(dir.path()));

    const Painter placeholder;
    for (const Painter *chart :
         {window->velocityChart, window->accelerationChart, window->angleChart})
        QVERIFY(content(chart) == content(&placeholder));
    window->redrawButton->click();
    QVERIFY(content(window->velocityChart) == content(&placeholder));
}

void tst_GraphPanel::kindAndAxisBoxesFollowTheirClicks_data()
{
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<QString>("kinds"); // cumulative, histogram checked: "10", "01", "00"
    QTest::addColumn<QString>("axes");  // vertical, resultant checked
    QTest::addColumn<bool>("axesEnabled");
    QTest::addColumn<bool>("percentilesEnabled");
    QTest::addColumn<QStringList>("steps"); // velocity, acceleration, angle

    const QStringList cumulativeSteps{"0.1", "0.1", "0.1"};
    const QStringList histogramSteps{"0.1", "1", "1"};
    const QStringList typedSteps{"0.7", "0.1", "0.1"};
    QTest::newRow("start") << QStringList{} << "10"
                           << "00" << false << true << typedSteps;
    QTest::newRow("histogram") << QStringList{"histogram"} << "01"
                               << "10" << true << false << histogramSteps;
    QTest::newRow("histogram, resultant") << QStringList{"histogram", "resultant"} << "01"
                                          << "01" << true << false << histogramSteps;
    QTest::newRow("histogram, vertical off") << QStringList{"histogram", "vertical"} << "01"
                                             << "00" << true << false << histogramSteps;
    QTest::newRow("histogram, resultant, vertical")
        << QStringList{"histogram", "resultant", "vertical"} << "01"
        << "10" << true << false << histogramSteps;
    QTest::newRow("histogram off") << QStringList{"histogram", "histogram"} << "00"
                                   << "10" << true << false << histogramSteps;
    QTest::newRow("resultant kept into both")
        << QStringList{"histogram", "resultant", "histogram", "histogram"} << "01"
        << "11" << true << false << histogramSteps;
    QTest::newRow("back to cumulative")
        << QStringList{"histogram", "resultant", "cumulative"} << "10"
        << "00" << false << true << cumulativeSteps;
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

    window->velocityStepEdit->setText("0.7"); // a typed width is replaced by the kind's default
    for (const QString &box : clicks)
        click(box);
    const auto flag = [](bool checked) { return checked ? QChar('1') : QChar('0'); };
    QCOMPARE(QString() + flag(window->cumulativeCheck->isChecked()) +
                 flag(window->histogramCheck->isChecked()),
             kinds);
    QCOMPARE(QString() + flag(window->verticalOrBodyAxisCheck->isChecked()) +
                 flag(window->resultantOrHeadCheck->isChecked()),
             axes);
    QCOMPARE(window->verticalOrBodyAxisCheck->isEnabled(), axesEnabled);
    QCOMPARE(window->resultantOrHeadCheck->isEnabled(), axesEnabled);
    for (const QLineEdit *edit : {window->velocityPercentileEdit,
                                  window->accelerationPercentileEdit, window->anglePercentileEdit})
        QCOMPARE(edit->isEnabled(), percentilesEnabled);
    QCOMPARE(QStringList({window->velocityStepEdit->text(), window->accelerationStepEdit->text(),
                          window->angleStepEdit->text()}),
             steps);
}

void tst_GraphPanel::redrawShowsTheHistogramOfTheChosenSeries()
{
    const ChartContent cumulative = content(window->velocityChart);
    window->histogramCheck->click();
    QVERIFY(content(window->velocityChart) == cumulative); // no redraw yet
    window->redrawButton->click();

    const Painter *velocity = window->velocityChart;
    QCOMPARE(velocity->mode, -1);
    QCOMPARE(velocity->title, QStringLiteral("速度のヒストグラム"));
    QCOMPARE(velocity->firstSeriesName, QStringLiteral("z方向"));
    // Vertical velocities -2.0 ... -0.5 with width 0.1: classes from -2.1 on.
    QCOMPARE(velocity->chartGeometry.xLabels.first(), QStringLiteral("      -2.1"));
    QCOMPARE(window->angleChart->firstSeriesName, QStringLiteral("体軸"));
    QCOMPARE(window->histogramMaxCount, 1);

    window->resultantOrHeadCheck->click();
    window->redrawButton->click();
    QCOMPARE(velocity->firstSeriesName, QStringLiteral("合成"));
    // Resultant velocities 0.9 ... 2.4: classes from 0.8 on.
    QCOMPARE(velocity->chartGeometry.xLabels.first(), QStringLiteral("       0.8"));
    QCOMPARE(window->angleChart->firstSeriesName, QStringLiteral("頭部"));

    window->histogramCheck->click(); // neither kind: a redraw changes nothing
    const ChartContent histogram = content(velocity);
    window->redrawButton->click();
    QVERIFY(content(velocity) == histogram);
}

void tst_GraphPanel::searchWithoutMatchesKeepsTheCharts()
{
    window->histogramCheck->click();
    window->redrawButton->click();
    const ChartContent before = content(window->accelerationChart);
    window->ageMinEdit->setText("1000");
    window->searchButton->click();
    QCOMPARE(window->rowCount, 0);
    QVERIFY(content(window->accelerationChart) == before);

    window->ageMinEdit->setText("12");
    window->searchButton->click(); // the search runs before the redraw
    QCOMPARE(window->rowCount, 2);
    QVERIFY(!(content(window->accelerationChart) == before));
}

void tst_GraphPanel::unusableWidthWarnsAndKeepsThatChart()
{
    const ChartContent velocityBefore = content(window->velocityChart);
    const ChartContent angleBefore = content(window->angleChart);
    window->velocityStepEdit->setText("0");
    window->angleStepEdit->setText("5");
    ModalDriver driver;
    window->redrawButton->click();
    QCOMPARE(driver.seen().size(), 1);
    QCOMPARE(driver.seen().first().title, QStringLiteral("Warning!"));
    QVERIFY(driver.seen().first().text.startsWith(QStringLiteral("速度の刻み幅")));
    QVERIFY(content(window->velocityChart) == velocityBefore);
    QVERIFY(!(content(window->angleChart) == angleBefore));
}

void tst_GraphPanel::classLabelsRoundTiesAsC()
{
    // The smallest vertical velocity -0.6 and the width 1.25 give the classes -1, 0.25, 1.5, ...
    QTemporaryDir other;
    QVERIFY(other.isValid());
    const QString database = other.filePath(QStringLiteral("Korvane.db"));
    QVERIFY(QFile::copy(dir.filePath(QStringLiteral("Korvane.db")), database));
    const QStringList vertical{"-0.6", "-0.5", "-0.3", "-0.4"};
    QStringList updates;
    for (int row = 0; row < vertical.size(); ++row)
        updates.append(
            QStringLiteral("UPDATE Korvane SET vertical_velocity = %1 WHERE fall_id = %2")
                .arg(vertical[row])
                .arg(row + 1));
    QVERIFY(runOnDatabase(database, updates));
    QVERIFY(QDir::setCurrent(other.path()));
    window = std::make_unique<Korvane>();
    QVERIFY(QDir::setCurrent(dir.path()));
    QCOMPARE(window->rowCount, 4);
    window->velocityStepEdit->setText("1.25");
    window->redrawButton->click();
    const PainterGeometry &g = window->velocityChart->chartGeometry;
    // 0.25 and 2.75 are exact ties, rounded to the even digit.
    QCOMPARE(g.xLabels, QStringList({"       0.2", "       0.2", "       1.5", "       2.8"}));
    QCOMPARE(g.percentileLabels, QStringList({"      -1.0", "       1.5"}));
}

void tst_GraphPanel::chartMenuOffersTheExport()
{
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    for (QScrollArea *area :
         {window->velocityChartArea, window->accelerationChartArea, window->angleChartArea}) {
        QStringList entries;
        actOnNextPopupMenu(*window, [&entries](QMenu &menu) {
            for (const QAction *action : menu.actions())
                entries.append(action->text());
        });
        emit area->customContextMenuRequested(QPoint(20, 20));
        QCOMPARE(entries, QStringList({"確率分布をCSVファイルとして出力"}));
    }
}

QTEST_MAIN(tst_GraphPanel)
#include "tst_graphpanel.moc"
