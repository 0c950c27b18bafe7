#include "charts/painter2.h"
#include "charts/painter2geometry.h"
#include "textink.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QtTest>
#include <limits>
#include <optional>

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
    void tickThresholds_data();
    void tickThresholds();
    void roundSteps_data();
    void roundSteps();
    void longAxisKeepsTheBarsVisible();
    void thousandCategories();
    void namesStandApart_data();
    void namesStandApart();
    void namesKeepARowFromTheTickLabels_data();
    void namesKeepARowFromTheTickLabels();
    void manyCategoriesPixels();
    void paintsOnlyWhatIsExposed();
};

using Tops = QList<int>;

namespace {

// Why the default font differs from the one the rows' pixel figures were measured in (DejaVu Sans
// at 96 dpi, as on the test machines); empty when it is that font.
QString unlikeMeasuredFont()
{
    const QString family = QFontInfo(situationTickFont()).family();
    const qreal dpi = QGuiApplication::primaryScreen()->logicalDotsPerInchY();
    if (family == QLatin1String("DejaVu Sans") && qFuzzyCompare(dpi, 96.0))
        return {};
    return QStringLiteral(
               "measured in DejaVu Sans at 96 dpi; the default font here is %1 at %2 dpi")
        .arg(family)
        .arg(dpi);
}

} // namespace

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
    const SituationChartGeometry g = situationChartGeometry(names, QList<int>(categories, 4), 4);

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
        {QStringLiteral("B"), QStringLiteral("A"), QStringLiteral("C"), QStringLiteral("D")},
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
    QTest::addColumn<bool>("measuredFont"); // holds in the font the figures were measured in

    QTest::newRow("5") << 5 << QStringList{"0", "1", "2", "3", "4", "5"} << false;
    QTest::newRow("12") << 12 << QStringList{"0", " ", " ", " ",  " ", "5", " ",
                                             " ", " ", " ", "10", " ", " "}
                        << false;
    // Labels every tenth count stand a space apart in the default font.
    QStringList hundred;
    for (int t = 0; t <= 100; ++t)
        hundred.append(t % 10 == 0 ? QString::number(t) : QString());
    QTest::newRow("100") << 100 << hundred << true;
}

void tst_Painter2::tickLabels()
{
    QFETCH(int, axisMax);
    QFETCH(QStringList, expected);
    QFETCH(bool, measuredFont);
    if (measuredFont && !unlikeMeasuredFont().isEmpty())
        QSKIP(qPrintable(unlikeMeasuredFont()));

    const SituationChartGeometry g = situationChartGeometry({"A"}, {1}, axisMax);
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

    QCOMPARE(situationChartTitle(SituationCategory(category)), std::optional<QString>(title));
    Painter2 chart;
    chart.setData(SituationCategory(category), {"A"}, {1}, 1);
    QCOMPARE(chart.chartTitle(), title);
}

void tst_Painter2::otherCategoryKeepsTitle()
{
    for (int category : {0, 4, -1})
        QVERIFY(!situationChartTitle(SituationCategory(category)));

    Painter2 chart;
    chart.setData(SituationCategory::PrecedingAction, {"A"}, {1}, 1);
    chart.setData(SituationCategory(4), {"X", "Y"}, {2, 1}, 2);
    QCOMPARE(chart.chartTitle(), QStringLiteral("直前行動の確率分布"));
    QCOMPARE(chart.geometry().categoryNames, (QStringList{"X", "Y"}));
    QCOMPARE(chart.geometry().bars.size(), 2);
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

    const SituationChartGeometry g = situationChartGeometry({"A", "B"}, {1, 2}, axisMax);
    QVERIFY(g.bars.isEmpty());
    QVERIFY(g.tickLabels.isEmpty());
    QVERIFY(g.tickLineStarts.isEmpty());
    QVERIFY(g.tickLineEnds.isEmpty());
    QVERIFY(g.tickLabelPositions.isEmpty());
    QCOMPARE(g.categoryNames, (QStringList{"A", "B"}));

    Painter2 chart;
    chart.setData(SituationCategory::LandingPart, {"A", "B"}, {1, 2}, axisMax);
    QVERIFY(chart.geometry().bars.isEmpty());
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
    const SituationChartGeometry g = situationChartGeometry(names, counts, 5);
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
    QCOMPARE(chart.chartTitle(), QStringLiteral("着地部位の確率分布"));
    QCOMPARE(chart.plotSize().width(), 400);
    QCOMPARE(chart.plotSize().height(), 300);
    QCOMPARE(chart.geometry().categoryNames, QStringList(5, QStringLiteral("aa")));
    QCOMPARE(chart.geometry().bars.first(), QRect(50, 50, 8, 60));
    QCOMPARE(chart.geometry().tickLabels.size(), 51);
}

void tst_Painter2::pixels()
{
    Painter2 chart;
    chart.setData(SituationCategory::LandingPart, {"B", "A", "C", "D"}, {5, 3, 3, 1}, 5);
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

namespace {

// The ticks as every count gets them: a line at each integer, labels every fifth or tenth.
struct EveryCountTicks
{
    QList<QPoint> labelPositions;
    QStringList labels;
    QList<QPoint> lineStarts;
};

EveryCountTicks everyCountTicks(int axisMax)
{
    EveryCountTicks ticks;
    for (int t = 0; t <= axisMax; ++t) {
        const double x = 400.0 / axisMax * t;
        ticks.labelPositions.append(QPoint(int(x + 48), 365));
        ticks.lineStarts.append(QPoint(int(x + 50), 350));
        if (axisMax < 10)
            ticks.labels.append(QString::number(t));
        else if (axisMax < 100)
            ticks.labels.append(t % 5 == 0 ? QString::number(t) : QStringLiteral(" "));
        else
            ticks.labels.append(t % 10 == 0 ? QString::number(t) : QString());
    }
    return ticks;
}

QFont fontOfPixels(int pixels)
{
    QFont font;
    font.setPixelSize(pixels);
    return font;
}

// The boxes of the labels that show text, left to right.
QList<QRect> labelBoxes(const SituationChartGeometry &g, const QFont &font)
{
    const QFontMetrics metrics(font);
    QList<QRect> boxes;
    for (qsizetype i = 0; i < g.tickLabels.size(); ++i)
        if (!g.tickLabels[i].trimmed().isEmpty())
            boxes.append(metrics.boundingRect(g.tickLabels[i]).translated(g.tickLabelPositions[i]));
    return boxes;
}

// The free pixel columns of a space in that font.
int spaceOf(const QFont &font)
{
    return QFontMetrics(font).horizontalAdvance(u' ');
}

// The smallest round number (1, 2 or 5 times a power of ten) at or above value.
qint64 roundStepAtLeast(qint64 value)
{
    for (qint64 power = 1;; power *= 10)
        for (const qint64 round : {power, 2 * power, 5 * power})
            if (round >= value)
                return round;
}

// Checks the ticks of a long axis: at a round step with lines at least 10 pixels apart (the
// next smaller round step would not be), labels at the smallest round multiple of the step whose
// labels stand more than 6 pixels clear of each other.
void verifyRoundTicks(const SituationChartGeometry &g, int axisMax, const QFont &font)
{
    const int axisY = 50 + g.plotHeight;
    QVERIFY(g.tickLabels.size() >= 2);
    QCOMPARE(g.tickLineStarts.size(), g.tickLabels.size());
    QCOMPARE(g.tickLineEnds.size(), g.tickLabels.size());
    QCOMPARE(g.tickLabelPositions.size(), g.tickLabels.size());
    // The step is the round one whose second line stands where that count's does.
    qint64 step = 1;
    for (qint64 power = 1; int(400.0 / axisMax * double(step) + 50) < g.tickLineStarts[1].x();)
        step = step == power ? 2 * power : step == 2 * power ? 5 * power : (power *= 10);
    QCOMPARE(int(400.0 / axisMax * double(step) + 50), g.tickLineStarts[1].x());
    QVERIFY(400.0 / axisMax * double(step) >= 10);
    const qint64 smaller = step % 5 == 0 ? step / 5 * 2 : step / 2;
    QVERIFY(step == 1 || 400.0 / axisMax * double(smaller) < 10);
    QCOMPARE(g.tickLabels.size(), axisMax / step + 1);
    for (qsizetype i = 0; i < g.tickLabels.size(); ++i) {
        const double x = 400.0 / axisMax * double(i * step);
        QCOMPARE(g.tickLineStarts[i], QPoint(int(x + 50), axisY));
        QCOMPARE(g.tickLineEnds[i], QPoint(int(x + 50), 50));
        QCOMPARE(g.tickLabelPositions[i], QPoint(int(x + 48), axisY + 15));
        if (i > 0)
            QVERIFY(g.tickLineStarts[i].x() - g.tickLineStarts[i - 1].x() >= 10);
        QVERIFY(g.tickLabels[i].isEmpty() || g.tickLabels[i] == QString::number(i * step));
    }
    QCOMPARE(g.tickLabels.first(), QStringLiteral("0"));
    const QList<QRect> boxes = labelBoxes(g, font);
    QVERIFY(boxes.size() >= 2);
    for (qsizetype i = 1; i < boxes.size(); ++i) {
        QVERIFY2(boxes[i].left() - boxes[i - 1].right() > 6, qPrintable(g.tickLabels.join(u',')));
        QVERIFY(boxes[i].left() - boxes[i - 1].right() - 1 >= spaceOf(font));
    }
    // The labels stand at every multiple of one round step, and at the next smaller round
    // multiple of the line step some two would stand 6 pixels or less apart.
    qsizetype second = 1;
    while (g.tickLabels[second].isEmpty())
        ++second;
    const qint64 labelStep = second * step;
    for (qsizetype i = 0; i < g.tickLabels.size(); ++i)
        QCOMPARE(g.tickLabels[i].isEmpty(), i % second != 0);
    qint64 smallerLabelStep = 0;
    for (qint64 power = 1; power < labelStep; power *= 10)
        for (const qint64 round : {power, 2 * power, 5 * power})
            if (round < labelStep && round % step == 0)
                smallerLabelStep = round;
    QVERIFY(labelStep == roundStepAtLeast(labelStep));
    if (smallerLabelStep == 0)
        return;
    const QFontMetrics metrics(font);
    bool crowded = false;
    QRect previous;
    for (qint64 tick = 0; tick <= axisMax; tick += smallerLabelStep) {
        const QPoint position(int(400.0 / axisMax * double(tick) + 48), 365);
        const QRect box = metrics.boundingRect(QString::number(tick)).translated(position);
        crowded = crowded || (tick > 0 && box.left() - previous.right() <= 6);
        previous = box;
    }
    QVERIFY2(crowded,
             qPrintable(QStringLiteral("labels every %1 would stand clear, not only every %2")
                            .arg(smallerLabelStep)
                            .arg(labelStep)));
}

} // namespace

void tst_Painter2::tickThresholds_data()
{
    QTest::addColumn<int>("axisMax");
    QTest::addColumn<int>("fontPixels"); // 0: the chart's own font
    QTest::addColumn<bool>("everyCount");
    QTest::addColumn<bool>("measuredFont"); // holds in the font the figures were measured in

    // Every count keeps its tick while the lines stand 4 pixels apart (up to 100) and the
    // labels a space (5 pixels in the default font): from 85 to 99 some of the labels of every
    // fifth count stand closer.
    QTest::newRow("9 labels every count") << 9 << 0 << true << false;
    QTest::newRow("84 labels a space apart") << 84 << 0 << true << true;
    QTest::newRow("85 labels closer") << 85 << 0 << false << true;
    QTest::newRow("99 labels closer") << 99 << 0 << false << true;
    QTest::newRow("100 labels every tenth") << 100 << 0 << true << true;
    QTest::newRow("101 lines closer than 4") << 101 << 0 << false << false;
    // Larger labels reach the space before the lines do.
    QTest::newRow("64 labels a space apart, 20 px") << 64 << 20 << true << true;
    QTest::newRow("65 labels closer, 20 px") << 65 << 20 << false << true;
    // Small labels: the lines decide.
    QTest::newRow("100 lines 4 apart, 8 px") << 100 << 8 << true << true;
    QTest::newRow("101 lines closer, 8 px") << 101 << 8 << false << false;
    // Where three-digit labels touched, or lines stood 2.5 pixels apart.
    QTest::newRow("150") << 150 << 0 << false << true;
    QTest::newRow("154") << 154 << 0 << false << true;
    QTest::newRow("160 lines 2.5 apart, 8 px") << 160 << 8 << false << true;
    QTest::newRow("demo 390") << 390 << 0 << false << false;
    QTest::newRow("401 on 400 pixels") << 401 << 0 << false << false;
    QTest::newRow("1000") << 1000 << 0 << false << false;
    QTest::newRow("12345") << 12345 << 0 << false << false;
    QTest::newRow("100000") << 100000 << 0 << false << false;
    QTest::newRow("largest int") << std::numeric_limits<int>::max() << 0 << false << false;
}

void tst_Painter2::tickThresholds()
{
    QFETCH(int, axisMax);
    QFETCH(int, fontPixels);
    QFETCH(bool, everyCount);
    QFETCH(bool, measuredFont);
    if (measuredFont && !unlikeMeasuredFont().isEmpty())
        QSKIP(qPrintable(unlikeMeasuredFont()));
    const QFont font = fontPixels > 0 ? fontOfPixels(fontPixels) : situationTickFont();
    const QList<int> counts{axisMax, axisMax / 2, 1};
    const SituationChartGeometry g = situationChartGeometry({"A", "B", "C"}, counts, axisMax, font);

    // The bars keep their widths whatever the ticks.
    QCOMPARE(g.bars.size(), 3);
    for (int i = 0; i < 3; ++i)
        QCOMPARE(g.bars[i].width(), int(qint64(counts[i]) * 400 / axisMax));

    if (everyCount) {
        const EveryCountTicks today = everyCountTicks(axisMax);
        QCOMPARE(g.tickLabels, today.labels);
        QCOMPARE(g.tickLabelPositions, today.labelPositions);
        QCOMPARE(g.tickLineStarts, today.lineStarts);
        // Neighbouring labels stand a space apart, neighbouring lines 4 pixels.
        const QList<QRect> boxes = labelBoxes(g, font);
        for (qsizetype i = 1; i < boxes.size(); ++i)
            QVERIFY(boxes[i].left() - boxes[i - 1].right() - 1 >= spaceOf(font));
        for (qsizetype i = 1; i < g.tickLineStarts.size(); ++i)
            QVERIFY(g.tickLineStarts[i].x() - g.tickLineStarts[i - 1].x() >= 4);
    } else {
        verifyRoundTicks(g, axisMax, font);
    }
}

void tst_Painter2::roundSteps_data()
{
    QTest::addColumn<int>("axisMax");
    QTest::addColumn<int>("lineStep");
    QTest::addColumn<int>("labelStep");

    // At 390 three-digit labels every 20 (20.5 pixels apart) overlap; every 50 they stand clear.
    QTest::newRow("demo 390") << 390 << 10 << 50;
    QTest::newRow("100000") << 100000 << 5000 << 20000;
}

void tst_Painter2::roundSteps()
{
    QFETCH(int, axisMax);
    QFETCH(int, lineStep);
    QFETCH(int, labelStep);
    if (!unlikeMeasuredFont().isEmpty())
        QSKIP(qPrintable(unlikeMeasuredFont()));

    const SituationChartGeometry g = situationChartGeometry({"A"}, {axisMax}, axisMax);
    QCOMPARE(g.tickLineStarts.size(), axisMax / lineStep + 1);
    QCOMPARE(g.tickLineStarts[1].x(), int(400.0 / axisMax * lineStep + 50));
    for (qsizetype i = 0; i < g.tickLabels.size(); ++i)
        QCOMPARE(g.tickLabels[i],
                 i * lineStep % labelStep == 0 ? QString::number(i * lineStep) : QString());
}

void tst_Painter2::longAxisKeepsTheBarsVisible()
{
    // The demo database's landing parts: about 390 falls on the back of the head.
    Painter2 chart;
    chart.setData(SituationCategory::LandingPart, {"後頭部", "顔", "背中"}, {390, 200, 7}, 390);
    const QImage image = chart.grab().toImage();
    int gray = 0;
    int cyan = 0;
    for (int x = 51; x < 449; ++x) {
        const QColor colour = image.pixelColor(x, 100); // across the longest bar
        gray += colour == QColor(Qt::gray);
        cyan += colour == QColor(Qt::cyan);
    }
    QVERIFY2(gray <= 40 && cyan >= 350, qPrintable(QStringLiteral("%1 %2").arg(gray).arg(cyan)));
    QCOMPARE(image.pixelColor(50 + 400 * 50 / 390, 200), QColor(Qt::gray)); // the line of 50
}

void tst_Painter2::thousandCategories()
{
    QStringList names;
    QList<int> counts;
    for (int i = 0; i < 1000; ++i) {
        names.append(QStringLiteral("原因%1").arg(i));
        counts.append(100000 - 100 * i);
    }
    Painter2 chart;
    chart.setData(SituationCategory::Cause, names, counts, 100000);
    const SituationChartGeometry &g = chart.geometry();
    QCOMPARE(g.bars.size(), 1000);
    QCOMPARE(g.categoryNames.size(), 1000);
    // At most a line per ten pixels, whatever the counts.
    QVERIFY(g.tickLabels.size() <= 41);
    verifyRoundTicks(g, 100000, situationTickFont());
    QVERIFY(!chart.grab().isNull());
}

namespace {

enum class NameLayout
{
    BelowTops, // 25 pixels below the bar's top, as always
    OnBars,    // centred on the bar
    Grown      // a text line per bar, the plot taller
};

QStringList categoryNames(int count, const QString &pattern)
{
    QStringList names;
    for (int i = 0; i < count; ++i)
        names.append(pattern.arg(i));
    return names;
}

// The height of a text line of names: the font's height with a pixel above and below, taller where
// the ink of a name reaches further.
int nameLineHeight(const QStringList &names)
{
    const QFontMetrics metrics(pointFont(9));
    int top = -metrics.ascent() - 1;
    int bottom = top + metrics.height() + 1;
    for (const QString &name : names) {
        const QRect ink = inkBox(pointFont(9), QPoint(), name);
        if (ink.isEmpty())
            continue;
        top = std::min(top, ink.top());
        bottom = std::max(bottom, ink.bottom());
    }
    return bottom - top + 1;
}

// Every name stands on its own, clear of the others and of the tick labels.
void verifyNamesApart(const SituationChartGeometry &g)
{
    QList<QRect> ticks;
    for (qsizetype i = 0; i < g.tickLabels.size(); ++i)
        if (!g.tickLabels[i].trimmed().isEmpty())
            ticks.append(inkBox(pointFont(11), g.tickLabelPositions[i], g.tickLabels[i]));
    QRect previous;
    for (qsizetype i = 0; i < g.categoryNames.size(); ++i) {
        const QRect box = inkBox(pointFont(9), g.nameLabelPositions[i], g.categoryNames[i]);
        QVERIFY2(i == 0 || box.top() > previous.bottom(), qPrintable(g.categoryNames[i]));
        // The tick labels are few, and stand below the axis: the last names are the nearest.
        if (i + 30 > g.categoryNames.size())
            for (const QRect &tick : ticks)
                QVERIFY2(!tick.intersects(box), qPrintable(g.categoryNames[i]));
        previous = box;
    }
}

} // namespace

Q_DECLARE_METATYPE(NameLayout)

void tst_Painter2::namesStandApart_data()
{
    QTest::addColumn<int>("categories");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<NameLayout>("layout");

    const QString part = QStringLiteral("部位%1");
    // The last name of 13 ends above the tick label "0"; that of 14 would meet it.
    QTest::newRow("5") << 5 << part << NameLayout::BelowTops;
    QTest::newRow("13") << 13 << part << NameLayout::BelowTops;
    QTest::newRow("14") << 14 << part << NameLayout::OnBars;
    // Short names stay left of the tick labels.
    QTest::newRow("14 short") << 14 << QStringLiteral("%1") << NameLayout::BelowTops;
    // As many text lines as fit the 300 pixels of the plot (18 of 16 pixels in DejaVu Sans and
    // Noto Sans CJK at 96 dpi), and one more.
    const int linesThatFit = 300 / nameLineHeight(categoryNames(100, part));
    QTest::newRow("lines that fit") << linesThatFit << part << NameLayout::OnBars;
    QTest::newRow("one line more") << linesThatFit + 1 << part << NameLayout::Grown;
    QTest::newRow("60") << 60 << QStringLiteral("着地部位 %1 (左側)") << NameLayout::Grown;
    QTest::newRow("10000") << 10000 << part << NameLayout::Grown;
}

void tst_Painter2::namesStandApart()
{
    QFETCH(int, categories);
    QFETCH(QString, pattern);
    QFETCH(NameLayout, layout);

    const QStringList names = categoryNames(categories, pattern);
    QList<int> counts;
    for (int i = 0; i < categories; ++i)
        counts.append(categories - i);
    Painter2 chart;
    chart.setData(SituationCategory::LandingPart, names, counts, categories);
    const SituationChartGeometry &g = chart.geometry();
    QCOMPARE(g.categoryNames, names);
    QCOMPARE(g.bars.size(), categories);

    const int line = nameLineHeight(names);
    const int plotHeight = layout == NameLayout::Grown ? categories * line : 300;
    QCOMPARE(g.plotHeight, plotHeight);
    QCOMPARE(chart.plotSize(), QSize(400, plotHeight));
    QCOMPARE(chart.size(), QSize(600, plotHeight + 100));
    // The count axis stays at the bottom of the plot, its labels below it.
    QCOMPARE(g.tickLineStarts.first(), QPoint(50, 50 + plotHeight));
    QCOMPARE(g.tickLabelPositions.first(), QPoint(48, 65 + plotHeight));
    for (qsizetype i = 0; i < categories; ++i) {
        const int top = 50 + int(qint64(plotHeight) * i / categories);
        QCOMPARE(g.bars[i], QRect(50, top, int(qint64(counts[i]) * 400 / categories),
                                  plotHeight / categories));
        if (layout == NameLayout::BelowTops) {
            QCOMPARE(g.nameLabelPositions[i], QPoint(20, top + 25));
        } else {
            // Each name on its own bar, which is at least a text line high.
            QVERIFY(g.bars[i].height() >= line);
            const QRect box = inkBox(pointFont(9), g.nameLabelPositions[i], names[i]);
            QCOMPARE(g.nameLabelPositions[i].x(), 20);
            QVERIFY2(box.top() >= top && box.bottom() < top + g.bars[i].height(),
                     qPrintable(names[i]));
        }
    }
    verifyNamesApart(g);
}

void tst_Painter2::namesKeepARowFromTheTickLabels_data()
{
    QTest::addColumn<int>("freeRows"); // between the last name's ink and the tick label "0"
    QTest::addColumn<bool>("belowTops");

    QTest::newRow("bordering") << 0 << false;
    QTest::newRow("a row free") << 1 << true;
}

void tst_Painter2::namesKeepARowFromTheTickLabels()
{
    QFETCH(int, freeRows);
    QFETCH(bool, belowTops);

    // A last name, 25 pixels below its bar's top, and a tick font whose label "0" starts freeRows
    // below that name's ink, under it: found among names whose letters end lower or higher and
    // among the font's pixel sizes.
    QStringList names = categoryNames(14, QStringLiteral("部位%1"));
    const QPoint lastPosition(20, 50 + 300 * 13 / 14 + 25);
    std::optional<QFont> tickFont;
    for (const QString &last : {QStringLiteral("部位13"), QStringLiteral("部位gg"),
                                QStringLiteral("部位__"), QStringLiteral("部位()")}) {
        const QRect name = inkBox(pointFont(9), lastPosition, last);
        for (int pixels = 6; pixels <= 40 && !tickFont; ++pixels) {
            const QRect zero = inkBox(fontOfPixels(pixels), QPoint(48, 365), QStringLiteral("0"));
            if (zero.top() == name.bottom() + 1 + freeRows && zero.left() <= name.right() &&
                name.left() <= zero.right())
                tickFont = fontOfPixels(pixels);
        }
        if (tickFont) {
            names.last() = last;
            break;
        }
    }
    if (!tickFont)
        QFAIL(qPrintable(QStringLiteral("no name and pixel size of %1 put the tick label 0 %2 "
                                        "rows below the last name")
                             .arg(QFontInfo(fontOfPixels(12)).family())
                             .arg(freeRows)));
    QList<int> counts;
    for (int i = 0; i < 14; ++i)
        counts.append(14 - i);
    const SituationChartGeometry g = situationChartGeometry(names, counts, 14, *tickFont);
    QCOMPARE(g.nameLabelPositions.first() == QPoint(20, 75), belowTops);
}

void tst_Painter2::manyCategoriesPixels()
{
    // 60 landing parts: the chart grows to 60 lines of 16 pixels.
    const QStringList names = categoryNames(60, QStringLiteral("部位%1"));
    Painter2 chart;
    chart.setData(SituationCategory::LandingPart, names, QList<int>(60, 3), 3);
    const int axisY = 50 + chart.plotSize().height();
    QVERIFY(axisY > 350);
    const QImage image = chart.grab().toImage();
    QCOMPARE(image.size(), chart.size());
    QCOMPARE(image.pixelColor(250, axisY), QColor(Qt::black)); // the axis, at the bottom
    QCOMPARE(image.pixelColor(50, 45), QColor(Qt::black));
    QCOMPARE(image.pixelColor(300, axisY - 5), QColor(Qt::cyan)); // the last bar
    QCOMPARE(image.pixelColor(250, axisY + 30), QColor(Qt::white));
    // The tick labels below the axis and the last name above it are drawn.
    const SituationChartGeometry &g = chart.geometry();
    int ink = 0;
    const QRect last = inkBox(pointFont(11), g.tickLabelPositions.last(), g.tickLabels.last());
    for (int x = last.left(); x <= last.right(); ++x)
        for (int y = last.top(); y <= last.bottom(); ++y)
            ink += image.pixelColor(x, y).lightness() < 128;
    QVERIFY(ink > 5);
    const QRect name = inkBox(pointFont(9), g.nameLabelPositions.last(), names.last());
    ink = 0;
    for (int x = name.left(); x < 50; ++x) // left of the axis, over the white
        for (int y = name.top(); y <= name.bottom(); ++y)
            ink += image.pixelColor(x, y).lightness() < 128;
    QVERIFY(ink > 5);
}

void tst_Painter2::paintsOnlyWhatIsExposed()
{
    // Five categories: everything lies in a 600 x 400 rectangle.
    SituationChartGeometry g = situationChartGeometry(categoryNames(5, "A%1"), {5, 4, 3, 2, 1}, 5);
    CategorySpan span = exposedCategories(g, QRect(0, 0, 600, 400));
    QCOMPARE(span.first, 0);
    QCOMPARE(span.last, 5);
    span = exposedCategories(g, QRect(0, 390, 600, 10));
    QCOMPARE(span.last - span.first, 0);

    // 10,000: a screenful touches a few dozen, and those around it are drawn in full.
    const QStringList names = categoryNames(10000, QStringLiteral("原因%1"));
    QList<int> counts;
    for (int i = 0; i < 10000; ++i)
        counts.append(10000 - i);
    Painter2 chart;
    chart.setData(SituationCategory::Cause, names, counts, 10000);
    g = chart.geometry();
    const int line = nameLineHeight(names);
    const QRect screen(0, 50 + 5000 * line + 3, 600, 700);
    span = exposedCategories(g, screen);
    QVERIFY(span.first <= 5000 && span.last >= 5000 + 700 / line + 1);
    QVERIFY(span.last - span.first <= 700 / line + 4);
    for (const qsizetype i : {span.first - 1, span.last}) {
        QVERIFY(!g.bars[i].intersects(screen));
        QVERIFY(!inkBox(pointFont(9), g.nameLabelPositions[i], names[i]).intersects(screen));
    }
    // What a scroll area shows of the middle: bars and names of those categories.
    const QImage image = chart.grab(screen).toImage();
    QCOMPARE(image.size(), screen.size());
    const int row = g.bars[5010].top() + line / 2 - screen.top();
    QCOMPARE(image.pixelColor(200, row), QColor(Qt::cyan));
    QCOMPARE(image.pixelColor(460, row), QColor(Qt::white));
    int ink = 0;
    for (int x = 21; x < 50; ++x)
        ink += image.pixelColor(x, row).lightness() < 128;
    QVERIFY(ink > 0);
}

QTEST_MAIN(tst_Painter2)
#include "tst_painter2.moc"
