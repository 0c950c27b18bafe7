#include "charts/painter2.h"
#include "charts/painter2geometry.h"

#include <QImage>
#include <QtTest>

class tst_Painter2 : public QObject
{
    Q_OBJECT

private slots:
    void barsAndNames_data();
    void barsAndNames();
    void barWidthsAndTicks();
    void tickLabels_data();
    void tickLabels();
    void titles_data();
    void titles();
    void otherCategoryKeepsTitle();
    void noAxisNoBarsNoTicks_data();
    void noAxisNoBarsNoTicks();
    void unequalListsPairTheShorter_data();
    void unequalListsPairTheShorter();
    void placeholderChart();
    void pixels();
    void sharedColumnsKeepThePicture_data();
    void sharedColumnsKeepThePicture();
};

using Tops = QList<int>;

void tst_Painter2::barsAndNames_data()
{
    QTest::addColumn<int>("categories");
    QTest::addColumn<int>("barHeight");
    QTest::addColumn<Tops>("barTops");

    QTest::newRow("five") << 5 << 60 << Tops{50, 110, 170, 230, 290};
    QTest::newRow("three") << 3 << 100 << Tops{50, 150, 250};
    // 300 / 7 leaves one-pixel gaps between some bars.
    QTest::newRow("seven") << 7 << 42 << Tops{50, 92, 135, 178, 221, 264, 307};
}

void tst_Painter2::barsAndNames()
{
    QFETCH(int, categories);
    QFETCH(int, barHeight);
    QFETCH(Tops, barTops);

    QStringList names;
    for (int i = 0; i < categories; ++i)
        names.append(QStringLiteral("部位%1").arg(i));
    const SituationChartGeometry g = situationChartGeometry(1, names, QList<int>(categories, 4), 4);

    QCOMPARE(g.bars.size(), categories);
    QCOMPARE(g.categoryNames, names);
    QCOMPARE(g.nameLabelPositions.size(), categories);
    for (int i = 0; i < categories; ++i) {
        QCOMPARE(g.bars[i], QRect(50, barTops[i], 400, barHeight));
        QCOMPARE(g.nameLabelPositions[i], QPoint(20, barTops[i] + 25));
    }
}

void tst_Painter2::barWidthsAndTicks()
{
    const SituationChartGeometry g = situationChartGeometry(
        1, {QStringLiteral("B"), QStringLiteral("A"), QStringLiteral("C"), QStringLiteral("D")},
        {5, 3, 3, 1}, 5);

    QList<int> widths;
    for (const QRect &bar : g.bars)
        widths.append(bar.width());
    QCOMPARE(widths, (QList<int>{400, 240, 240, 80}));
    QCOMPARE(g.bars[3], QRect(50, 275, 80, 75));

    QCOMPARE(g.tickLabels, (QStringList{"0", "1", "2", "3", "4", "5"}));
    QCOMPARE(g.tickLineStarts.size(), 6);
    QCOMPARE(g.tickLineEnds.size(), 6);
    QCOMPARE(g.tickLabelPositions.size(), 6);
    for (int t = 0; t <= 5; ++t) {
        QCOMPARE(g.tickLineStarts[t], QPoint(50 + 80 * t, 350));
        QCOMPARE(g.tickLineEnds[t], QPoint(50 + 80 * t, 50));
        QCOMPARE(g.tickLabelPositions[t], QPoint(48 + 80 * t, 365));
    }
}

void tst_Painter2::tickLabels_data()
{
    QTest::addColumn<int>("axisMax");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("5") << 5 << QStringList{"0", "1", "2", "3", "4", "5"};
    QTest::newRow("12") << 12 << QStringList{"0", " ", " ", " ",  " ", "5", " ",
                                             " ", " ", " ", "10", " ", " "};
    QStringList hundredFifty;
    for (int t = 0; t <= 150; ++t)
        hundredFifty.append(t % 10 == 0 ? QString::number(t) : QString());
    QTest::newRow("150") << 150 << hundredFifty;
}

void tst_Painter2::tickLabels()
{
    QFETCH(int, axisMax);
    QFETCH(QStringList, expected);

    const SituationChartGeometry g = situationChartGeometry(1, {"A"}, {1}, axisMax);
    QCOMPARE(g.tickLabels, expected);
    QCOMPARE(g.tickLineStarts.size(), axisMax + 1);
    QCOMPARE(g.tickLineStarts.first(), QPoint(50, 350));
    QCOMPARE(g.tickLineStarts.last(), QPoint(450, 350));
    QCOMPARE(g.tickLineEnds.last(), QPoint(450, 50));
    QCOMPARE(g.tickLabelPositions.last(), QPoint(448, 365));
}

void tst_Painter2::titles_data()
{
    QTest::addColumn<int>("category");
    QTest::addColumn<QString>("title");

    QTest::newRow("landing part") << 1 << QStringLiteral("着地部位の確率分布");
    QTest::newRow("preceding action") << 2 << QStringLiteral("直前行動の確率分布");
    QTest::newRow("cause") << 3 << QStringLiteral("転倒原因の確率分布");
}

void tst_Painter2::titles()
{
    QFETCH(int, category);
    QFETCH(QString, title);

    QCOMPARE(situationChartGeometry(category, {"A"}, {1}, 1).title, std::optional<QString>(title));
    Painter2 chart;
    chart.setData(category, {"A"}, {1}, 1);
    QCOMPARE(chart.title, title);
}

void tst_Painter2::otherCategoryKeepsTitle()
{
    for (int category : {0, 4, -1})
        QVERIFY(!situationChartGeometry(category, {"A"}, {1}, 1).title);

    Painter2 chart;
    chart.setData(2, {"A"}, {1}, 1);
    chart.setData(4, {"X", "Y"}, {2, 1}, 2);
    QCOMPARE(chart.title, QStringLiteral("直前行動の確率分布"));
    QCOMPARE(chart.categoryNames, (QStringList{"X", "Y"}));
    QCOMPARE(chart.bars.size(), 2);
}

void tst_Painter2::noAxisNoBarsNoTicks_data()
{
    QTest::addColumn<int>("axisMax");
    QTest::newRow("0") << 0;
    QTest::newRow("negative") << -3;
}

void tst_Painter2::noAxisNoBarsNoTicks()
{
    QFETCH(int, axisMax);

    const SituationChartGeometry g = situationChartGeometry(1, {"A", "B"}, {1, 2}, axisMax);
    QVERIFY(g.bars.isEmpty());
    QVERIFY(g.tickLabels.isEmpty());
    QVERIFY(g.tickLineStarts.isEmpty());
    QVERIFY(g.tickLineEnds.isEmpty());
    QVERIFY(g.tickLabelPositions.isEmpty());
    QCOMPARE(g.categoryNames, (QStringList{"A", "B"}));

    Painter2 chart;
    chart.setData(1, {"A", "B"}, {1, 2}, axisMax);
    QVERIFY(chart.bars.isEmpty());
    // The axes and the white ground, but no bar and no tick line anywhere.
    const QImage image = chart.grab().toImage();
    QCOMPARE(image.size(), QSize(600, 400));
    QCOMPARE(image.pixelColor(50, 200), QColor(Qt::black));  // vertical axis
    QCOMPARE(image.pixelColor(250, 350), QColor(Qt::black)); // horizontal axis
    QCOMPARE(image.pixelColor(300, 200), QColor(Qt::white));
    int cyan = 0;
    int gray = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor color = image.pixelColor(x, y);
            cyan += color == QColor(Qt::cyan);
            gray += color == QColor(Qt::gray);
        }
    }
    QCOMPARE(cyan, 0);
    QCOMPARE(gray, 0);
}

void tst_Painter2::unequalListsPairTheShorter_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QList<int>>("counts");
    QTest::addColumn<int>("barHeight");

    QTest::newRow("fewer names") << QStringList{"A", "B", "C"} << QList<int>{5, 4, 3, 2, 1} << 100;
    QTest::newRow("fewer counts") << QStringList{"A", "B", "C", "D", "E"} << QList<int>{5, 4}
                                  << 150;
    QTest::newRow("no counts") << QStringList{"A"} << QList<int>{} << 0;
}

void tst_Painter2::unequalListsPairTheShorter()
{
    QFETCH(QStringList, names);
    QFETCH(QList<int>, counts);
    QFETCH(int, barHeight);

    const qsizetype pairs = std::min(names.size(), counts.size());
    const SituationChartGeometry g = situationChartGeometry(1, names, counts, 5);
    QCOMPARE(g.bars.size(), pairs);
    QCOMPARE(g.categoryNames, names.first(pairs));
    QCOMPARE(g.nameLabelPositions.size(), pairs);
    for (qsizetype i = 0; i < pairs; ++i) {
        QCOMPARE(g.bars[i].height(), barHeight);
        QCOMPARE(g.nameLabelPositions[i].y(), g.bars[i].top() + 25);
        QCOMPARE(g.bars[i].width(), counts[i] * 80);
    }
}

void tst_Painter2::placeholderChart()
{
    const Painter2 chart;
    QCOMPARE(chart.size(), QSize(600, 400));
    QCOMPARE(chart.objectName(), QStringLiteral("PainterClass"));
    QCOMPARE(chart.title, QStringLiteral("着地部位の確率分布"));
    QCOMPARE(chart.plotWidth, 400);
    QCOMPARE(chart.plotHeight, 300);
    QCOMPARE(chart.categoryNames, QStringList(5, QStringLiteral("aa")));
    QCOMPARE(chart.bars.first(), QRect(50, 50, 8, 60));
    QCOMPARE(chart.tickLabels.size(), 51);
}

void tst_Painter2::pixels()
{
    Painter2 chart;
    chart.setData(1, {"B", "A", "C", "D"}, {5, 3, 3, 1}, 5);
    const QImage image = chart.grab().toImage();
    QCOMPARE(image.size(), QSize(600, 400));

    QCOMPARE(image.pixelColor(400, 100), QColor(Qt::cyan));  // inside the full-width bar
    QCOMPARE(image.pixelColor(300, 300), QColor(Qt::white)); // right of the shortest bar
    QCOMPARE(image.pixelColor(290, 300), QColor(Qt::gray));  // tick line of count 3
    QCOMPARE(image.pixelColor(290, 100), QColor(Qt::gray));  // tick lines cross the bars
    QCOMPARE(image.pixelColor(250, 350), QColor(Qt::black)); // horizontal axis, drawn last
    QCOMPARE(image.pixelColor(50, 45), QColor(Qt::black));   // vertical axis above the plot
    QCOMPARE(image.pixelColor(550, 200), QColor(Qt::white)); // background
}

void tst_Painter2::sharedColumnsKeepThePicture_data()
{
    QTest::addColumn<QList<int>>("counts");
    QTest::addColumn<int>("axisMax");

    QTest::newRow("one category of 100000") << QList<int>{100000} << 100000;
    QTest::newRow("401 ticks on 400 pixels") << QList<int>{401, 200, 7} << 401;
    QTest::newRow("1000") << QList<int>{1000, 999, 500, 1} << 1000;
    QTest::newRow("12345") << QList<int>{12345, 6000, 6000, 345} << 12345;
}

void tst_Painter2::sharedColumnsKeepThePicture()
{
    QFETCH(QList<int>, counts);
    QFETCH(int, axisMax);
    QStringList names;
    for (qsizetype i = 0; i < counts.size(); ++i)
        names.append(QStringLiteral("部位%1").arg(i));

    Painter2 chart;
    chart.setData(1, names, counts, axisMax);
    // As drawn before: a line for every tick, each just before its label.
    Painter2 everyLine;
    everyLine.setData(1, names, counts, axisMax);
    everyLine.tickLineStarts.clear();
    everyLine.tickLineEnds.clear();
    everyLine.tickLineTicks.clear();
    QList<int> columns;
    for (int tick = 0; tick <= axisMax; ++tick) {
        const int x = static_cast<int>(400.0 / axisMax * tick + 50);
        everyLine.tickLineStarts.append(QPoint(x, 350));
        everyLine.tickLineEnds.append(QPoint(x, 50));
        everyLine.tickLineTicks.append(tick);
        if (columns.isEmpty() || columns.last() != x)
            columns.append(x);
    }

    QCOMPARE(chart.tickLabels.size(), axisMax + 1);
    QCOMPARE(chart.tickLineStarts.size(), columns.size());
    QVERIFY(chart.tickLineStarts.size() <= 401);
    for (qsizetype line = 0; line < columns.size(); ++line) {
        QCOMPARE(chart.tickLineStarts[line], QPoint(columns[line], 350));
        QCOMPARE(chart.tickLineEnds[line], QPoint(columns[line], 50));
        // The last tick of the column keeps the line.
        const qsizetype tick = chart.tickLineTicks[line];
        QCOMPARE(everyLine.tickLineStarts[tick].x(), columns[line]);
        QVERIFY(tick == axisMax || everyLine.tickLineStarts[tick + 1].x() != columns[line]);
    }

    const QImage picture = chart.grab().toImage();
    QCOMPARE(picture, everyLine.grab().toImage());
    QCOMPARE(picture.pixelColor(250, 200), QColor(Qt::gray)); // a tick line over the bars
}

QTEST_MAIN(tst_Painter2)
#include "tst_painter2.moc"
