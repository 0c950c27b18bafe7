#include "charts/painter.h"
#include "charts/paintergeometry.h"
#include "localeguard.h"

#include <QFontMetrics>
#include <QImage>
#include <QLocale>
#include <QPalette>
#include <QPixmap>
#include <QtTest>
#include <cmath>

namespace {

const QList<double> fiveClasses{1, 2, 3, 4, 5};
const QList<double> exampleValues{0, 0.2, 0.5, 1, 1};

QList<int> lineYs(const PainterGeometry &g)
{
    QList<int> ys;
    for (qsizetype i = 0; i < g.guideLineStarts.size(); ++i) {
        if (g.guideLineStarts[i].y() != g.guideLineEnds[i].y())
            return {};
        ys.append(g.guideLineStarts[i].y());
    }
    return ys;
}

// Lines are one pixel wide; allow the rasteriser one pixel either way.
bool hasColourNear(const QImage &image, QPoint centre, QColor colour)
{
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (image.pixelColor(centre + QPoint(dx, dy)) == colour)
                return true;
    return false;
}

QImage grabbed(Painter &painter)
{
    return painter.grab().toImage();
}

QFont pointFont(int points)
{
    QFont font;
    font.setPointSize(points);
    return font;
}

// The ink of a label as drawn, leading spaces taking room only.
QRect inkBox(const QFont &font, QPoint position, const QString &text)
{
    const QFontMetrics metrics(font);
    const QString shown = text.trimmed();
    const int indent = metrics.horizontalAdvance(text.left(text.indexOf(shown)));
    return metrics.tightBoundingRect(shown).translated(position + QPoint(indent, 0));
}

// Classes 0, 1, 2, ... with a count of one each.
QList<double> countingClasses(int classes)
{
    QList<double> values;
    for (int i = 0; i < classes; ++i)
        values.append(i);
    return values;
}

// The label boxes of every every-th class, as today's rule places them.
QList<QRect> classLabelBoxes(const QList<double> &classes, qsizetype every)
{
    QList<QRect> boxes;
    for (qsizetype i = 0; i < classes.size(); i += every)
        boxes.append(inkBox(pointFont(7), QPoint(int(20 + 300 * i / classes.size()), 315),
                            classLabel(classes[i])));
    return boxes;
}

// Neighbours at least gap pixels apart; -1 lets them share two pixel columns (they touch).
bool standApart(const QList<QRect> &boxes, int gap)
{
    for (qsizetype i = 1; i < boxes.size(); ++i)
        if (boxes[i].left() < boxes[i - 1].right() + gap)
            return false;
    return true;
}

// The shown mark labels, in the fonts the paint event draws them in.
struct ShownLabel
{
    QRect box;
    QString text;
    QPoint position;
};

QList<ShownLabel> shownMarkLabels(const PainterGeometry &g)
{
    QList<ShownLabel> shown;
    for (qsizetype i = 0; i < g.xLabels.size(); ++i)
        if (!g.xLabels[i].isEmpty())
            shown.append({inkBox(pointFont(9), g.xLabelPositions[i], g.xLabels[i]), g.xLabels[i],
                          g.xLabelPositions[i]});
    const QFont percentileFont = pointFont(g.xLabels.isEmpty() ? 11 : 9);
    for (qsizetype i = 0; i < g.percentileLabels.size(); ++i)
        if (!g.percentileLabels[i].isEmpty())
            shown.append({inkBox(percentileFont, g.guideLabelPositions[i], g.percentileLabels[i]),
                          g.percentileLabels[i], g.guideLabelPositions[i]});
    return shown;
}

// No two shown labels meet, unless they are the same text at the same place.
bool markLabelsStandApart(const PainterGeometry &g)
{
    const QList<ShownLabel> shown = shownMarkLabels(g);
    for (qsizetype i = 0; i < shown.size(); ++i)
        for (qsizetype j = i + 1; j < shown.size(); ++j)
            if (shown[i].box.intersects(shown[j].box) &&
                !(shown[i].text == shown[j].text && shown[i].position == shown[j].position))
                return false;
    return true;
}

} // namespace

class tst_Painter : public QObject
{
    Q_OBJECT

private slots:
    void cumulativeExampleMarks();
    void placeholderChart();
    void largestClassNeedsExactlyOne_data();
    void largestClassNeedsExactlyOne();
    void longerSecondSeriesHasItsOwnSpacing();
    void shortCumulativeListsDrawWhatIsDefined();
    void countScale_data();
    void countScale();
    void sevenClassLabels();
    void nonPositiveMaxCountDrawsNoBars_data();
    void nonPositiveMaxCountDrawsNoBars();
    void labelsUseCFormat_data();
    void labelsUseCFormat();
    void texts_data();
    void texts();
    void widgetKeepsTextsAcrossCalls();
    void paintsCumulativeChart();
    void paintsHistogram();
    void classLabelsThin_data();
    void classLabelsThin();
    void classLabelsThinAtBothSides();
    void largeHistogram();
    void roundCountScale_data();
    void roundCountScale();
    void markLabelsGiveWay();
    void markLabelsByImportance_data();
    void markLabelsByImportance();
    void fractionalPercentile_data();
    void fractionalPercentile();
};

void tst_Painter::cumulativeExampleMarks()
{
    const PainterGeometry g = painterGeometry(fiveClasses, exampleValues, fiveClasses,
                                              exampleValues, 95, PainterMode::Cumulative, 0);
    const QString two = QStringLiteral("       2.0");
    const QString four = QStringLiteral("       4.0");
    QCOMPARE(g.xLabels, QStringList({two, two, four, four}));
    QCOMPARE(g.xLabelPositions, QList<QPoint>({{75, 315}, {75, 325}, {195, 315}, {195, 325}}));
    QCOMPARE(g.xGridBottoms, QList<QPoint>({{110, 300}, {110, 300}, {230, 300}, {230, 300}}));
    QCOMPARE(g.xGridTops, QList<QPoint>({{110, 50}, {110, 50}, {230, 50}, {230, 50}}));

    const QString three = QStringLiteral("       3.0");
    QCOMPARE(g.percentileLabels, QStringList({three, three}));
    QCOMPARE(g.guideLabelPositions, QList<QPoint>({{135, 315}, {135, 315}}));
    QCOMPARE(g.guideLineStarts, QList<QPoint>({{170, 300}, {170, 300}}));
    QCOMPARE(g.guideLineEnds, QList<QPoint>({{170, 50}, {170, 50}}));

    QCOMPARE(g.firstX1, QList<double>({50, 110, 170, 230}));
    QCOMPARE(g.firstX2, QList<double>({110, 170, 230, 290}));
    QCOMPARE(g.firstY1, QList<double>({300, 250, 175, 50}));
    QCOMPARE(g.firstY2, QList<double>({250, 175, 50, 50}));
    QCOMPARE(g.secondY2, g.firstY2);
    QVERIFY(g.bars.isEmpty());
    QVERIFY(g.yLabels.isEmpty());
}

void tst_Painter::placeholderChart()
{
    Painter painter;
    QCOMPARE(painter.size(), QSize(600, 400));
    QCOMPARE(painter.objectName(), QStringLiteral("PainterClass"));
    QCOMPARE(painter.windowTitle(), QStringLiteral("Painter"));
    QCOMPARE(painter.chartMode(), 1);
    QCOMPARE(painter.texts().title, QStringLiteral("速度の累積相対度数分布"));
    QCOMPARE(painter.texts().firstSeriesName, QStringLiteral("鉛直方向"));
    QCOMPARE(painter.texts().secondSeriesName, QStringLiteral("合成"));
    QCOMPARE(painter.texts().unit, QStringLiteral("[m/s]"));

    const PainterGeometry &g = painter.geometry();
    QCOMPARE(g.firstY1, QList<double>({50, 50, 50, 50}));
    QCOMPARE(g.secondY2, QList<double>({50, 50, 50, 50}));
    QCOMPARE(g.xLabels, QStringList({QStringLiteral("      10.0"), QStringLiteral("      10.0"),
                                     QStringLiteral("      20.0"), QStringLiteral("      20.0")}));
    QCOMPARE(g.xGridBottoms, QList<QPoint>({{50, 300}, {50, 300}, {110, 300}, {110, 300}}));
    QCOMPARE(g.percentileLabels, QStringList({QStringLiteral("0.0"), QStringLiteral("0.0")}));
    QCOMPARE(g.guideLabelPositions, QList<QPoint>({{-45, 315}, {-45, 315}}));
    QCOMPARE(g.guideLineStarts, QList<QPoint>({{-10, 300}, {-10, 300}}));
}

void tst_Painter::largestClassNeedsExactlyOne_data()
{
    QTest::addColumn<double>("last");
    QTest::addColumn<QStringList>("labels");
    const QString two = QStringLiteral("       2.0");
    const QString three = QStringLiteral("       3.0");
    QTest::newRow("1.0") << 1.0 << QStringList({two, two, three, three});
    QTest::newRow("0.9999999") << 0.9999999 << QStringList({two, two});
}

void tst_Painter::largestClassNeedsExactlyOne()
{
    QFETCH(double, last);
    QFETCH(QStringList, labels);
    const QList<double> classes{1, 2, 3};
    const QList<double> values{0, 0.5, last};
    const PainterGeometry g =
        painterGeometry(classes, values, classes, values, 95, PainterMode::Cumulative, 0);
    QCOMPARE(g.xLabels, labels);
}

void tst_Painter::longerSecondSeriesHasItsOwnSpacing()
{
    const QList<double> secondClasses{0, 1, 2, 3, 4, 5};
    const QList<double> secondValues{0, 0, 0.2, 0.5, 1, 1};
    const PainterGeometry g = painterGeometry(fiveClasses, exampleValues, secondClasses,
                                              secondValues, 95, PainterMode::Cumulative, 0);
    QCOMPARE(g.secondX1.size(), g.firstX1.size());
    QCOMPARE(g.firstX2.last(), 290.0);
    QCOMPARE(g.secondX2.last(), 250.0);
    QCOMPARE(g.secondY2.last(), 50.0); // value 1 of the sixth class, not the last one drawn
}

void tst_Painter::shortCumulativeListsDrawWhatIsDefined()
{
    // No second series at all: the first one is drawn alone.
    PainterGeometry g =
        painterGeometry(fiveClasses, exampleValues, {}, {}, 95, PainterMode::Cumulative, 0);
    QCOMPARE(g.firstX1.size(), 4);
    QVERIFY(g.secondX1.isEmpty());
    QCOMPARE(g.xLabels.size(), 2);
    QCOMPARE(g.percentileLabels.size(), 1);

    // Three first classes for five values: the first series stops after two segments.
    g = painterGeometry({1, 2, 3}, exampleValues, fiveClasses, exampleValues, 95,
                        PainterMode::Cumulative, 0);
    QCOMPARE(g.firstX1, QList<double>({50, 150}));
    QCOMPARE(g.secondX1.size(), 4);

    // No first classes: nothing is spaced by them, the second polyline stays.
    g = painterGeometry({}, exampleValues, fiveClasses, {0, 1}, 95, PainterMode::Cumulative, 0);
    QVERIFY(g.firstX1.isEmpty());
    QCOMPARE(g.secondX1.size(), 1);
    QVERIFY(g.xLabels.isEmpty());
    QVERIFY(g.percentileLabels.isEmpty());

    g = painterGeometry(fiveClasses, {1}, fiveClasses, {1}, 95, PainterMode::Cumulative, 0);
    QVERIFY(g.firstX1.isEmpty());
    QVERIFY(g.xLabels.isEmpty());
}

void tst_Painter::countScale_data()
{
    QTest::addColumn<int>("maxCount");
    QTest::addColumn<QStringList>("labels");
    QTest::addColumn<QList<int>>("ys");
    QTest::newRow("10") << 10 << QStringList({"10", "9", "8", "7", "6", "5", "4", "3", "2", "1"})
                        << QList<int>({50, 75, 100, 125, 150, 175, 200, 225, 250, 275});
    QTest::newRow("12") << 12 << QStringList({"10", "5"}) << QList<int>({91, 195});
    QTest::newRow("50") << 50
                        << QStringList({"50", "45", "40", "35", "30", "25", "20", "15", "10", "5"})
                        << QList<int>({50, 75, 100, 125, 150, 175, 200, 225, 250, 275});
    // Above 50 the step is round and at most ten labels are drawn.
    QTest::newRow("51") << 51
                        << QStringList({"50", "45", "40", "35", "30", "25", "20", "15", "10", "5"})
                        << QList<int>({54, 79, 103, 128, 152, 177, 201, 226, 250, 275});
    QTest::newRow("7") << 7 << QStringList({"7", "6", "5", "4", "3", "2", "1"})
                       << QList<int>({50, 85, 121, 157, 192, 228, 264});
}

void tst_Painter::countScale()
{
    QFETCH(int, maxCount);
    QFETCH(QStringList, labels);
    QFETCH(QList<int>, ys);
    const PainterGeometry g = painterGeometry({0, 1, 2}, {double(maxCount), 1}, {}, {}, 95,
                                              PainterMode::Histogram, maxCount);
    QCOMPARE(g.yLabels, labels);
    QCOMPARE(lineYs(g), ys);
    for (qsizetype i = 0; i < ys.size(); ++i) {
        QCOMPARE(g.guideLineStarts[i].x(), 50);
        QCOMPARE(g.guideLineEnds[i].x(), 350);
        QCOMPARE(g.guideLabelPositions[i], QPoint(20, ys[i] + 5));
        // A count line lies where a bar of that count ends.
        QCOMPARE(ys[i], int(300 - 250.0 * labels[i].toInt() / maxCount));
    }
    QCOMPARE(g.bars.first(), QRect(50, 50, 150, 250));
}

void tst_Painter::sevenClassLabels()
{
    const QList<double> classes{0, 1, 2, 3, 4, 5, 6};
    const QList<double> counts{1, 2, 4, 2, 1, 0};
    const PainterGeometry g =
        painterGeometry(classes, counts, {}, {}, 0, PainterMode::Histogram, 4);
    QCOMPARE(g.xLabels, QStringList({QStringLiteral("       0.0"), QStringLiteral("       2.0"),
                                     QStringLiteral("       4.0"), QStringLiteral("       6.0")}));
    QCOMPARE(g.xLabelPositions, QList<QPoint>({{20, 315}, {105, 315}, {191, 315}, {277, 315}}));
    QCOMPARE(g.bars.size(), 6);
    QCOMPARE(g.bars[0], QRect(50, 237, 50, 62));
    QCOMPARE(g.bars[2], QRect(150, 50, 50, 250));
    QCOMPARE(g.bars[5], QRect(300, 300, 50, 0));
    QVERIFY(g.xGridBottoms.isEmpty());
}

void tst_Painter::nonPositiveMaxCountDrawsNoBars_data()
{
    QTest::addColumn<int>("maxCount");
    QTest::newRow("0") << 0;
    QTest::newRow("-3") << -3;
}

void tst_Painter::nonPositiveMaxCountDrawsNoBars()
{
    QFETCH(int, maxCount);
    Painter painter;
    painter.setData(1, {1.1, 1.2}, {0}, {}, {}, 95, PainterMode::Histogram, maxCount, 1);
    const PainterGeometry &g = painter.geometry();
    QVERIFY(g.bars.isEmpty());
    QVERIFY(g.yLabels.isEmpty());
    QVERIFY(g.guideLineStarts.isEmpty());
    QCOMPARE(g.xLabels, QStringList({QStringLiteral("       1.1")}));
    const QImage image = grabbed(painter);
    QCOMPARE(image.pixelColor(100, 299), QColor(Qt::white));
}

void tst_Painter::labelsUseCFormat_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("label");
    QTest::newRow("rounded") << -0.26 << "      -0.3";
    QTest::newRow("wide") << 12345678.96 << "12345679.0";
    // Exact binary ties round to even, as in C.
    QTest::newRow("tie down") << 0.25 << "       0.2";
    QTest::newRow("tie up") << 0.75 << "       0.8";
    QTest::newRow("negative tie") << -0.25 << "      -0.2";
    QTest::newRow("negative zero") << -0.0 << "      -0.0";
    QTest::newRow("rounded to negative zero") << -0.04 << "      -0.0";
    QTest::newRow("infinite") << qInf() << "       inf";
    QTest::newRow("longer than the width") << 1e30 << "1000000000000000019884624838656.0";
}

void tst_Painter::labelsUseCFormat()
{
    QFETCH(double, value);
    QFETCH(QString, label);
    // Neither the toolkit's nor the C library's locale changes the decimal point.
    const LocaleGuard german(QLocale(QLocale::German, QLocale::Germany), germanNumericLocale);
    QVERIFY2(german.numericLocaleSet(),
             "the German C locale is missing: run scripts/install-deps.sh");
    QCOMPARE(classLabel(value), label);
}

void tst_Painter::texts_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("series");
    QTest::addColumn<QStringList>("expected"); // title, first, second, unit

    QTest::newRow("velocity cumulative")
        << 1 << 1 << 0 << QStringList({"速度の累積相対度数分布", "鉛直方向", "合成", "[m/s]"});
    QTest::newRow("acceleration histogram z")
        << 2 << -1 << 0 << QStringList({"加速度のヒストグラム", "z方向", "b", "[m/s^2]"});
    QTest::newRow("acceleration histogram resultant")
        << 2 << -1 << 1 << QStringList({"加速度のヒストグラム", "合成", "b", "[m/s^2]"});
    QTest::newRow("angle histogram body")
        << 3 << -1 << 0 << QStringList({"角度のヒストグラム", "体軸", "b", "[deg]"});
    QTest::newRow("angle histogram head")
        << 3 << -1 << 1 << QStringList({"角度のヒストグラム", "頭部", "b", "[deg]"});
    QTest::newRow("angle cumulative")
        << 3 << 1 << 5 << QStringList({"角度の累積相対度数分布", "体軸", "頭部", "[deg]"});
    QTest::newRow("histogram series 2")
        << 1 << -1 << 2 << QStringList({"速度のヒストグラム", "a", "b", "[m/s]"});
    QTest::newRow("mode 0") << 3 << 0 << 0 << QStringList({"t", "a", "b", "[deg]"});
    QTest::newRow("kind 4") << 4 << 1 << 0 << QStringList({"t", "a", "b", "u"});
    QTest::newRow("kind 0") << 0 << -1 << 1 << QStringList({"t", "a", "b", "u"});
}

void tst_Painter::texts()
{
    QFETCH(int, kind);
    QFETCH(int, mode);
    QFETCH(int, series);
    QFETCH(QStringList, expected);
    const PainterTexts result = painterTexts({"t", "a", "b", "u"}, kind, mode, series);
    QCOMPARE(
        QStringList({result.title, result.firstSeriesName, result.secondSeriesName, result.unit}),
        expected);
}

void tst_Painter::widgetKeepsTextsAcrossCalls()
{
    Painter painter;
    painter.setData(2, {0, 1}, {3}, {}, {}, 95, PainterMode::Histogram, 3, 0);
    painter.setData(4, fiveClasses, exampleValues, fiveClasses, exampleValues, 95,
                    PainterMode::Cumulative, 0, 1);
    QCOMPARE(painter.texts().title, QStringLiteral("加速度のヒストグラム"));
    QCOMPARE(painter.texts().firstSeriesName, QStringLiteral("z方向"));
    QCOMPARE(painter.texts().secondSeriesName, QStringLiteral("合成"));
    QCOMPARE(painter.texts().unit, QStringLiteral("[m/s^2]"));
    QCOMPARE(painter.geometry().xLabels.size(), 4); // the geometry is replaced all the same

    painter.setData(3, fiveClasses, exampleValues, fiveClasses, exampleValues, 95, 0, 0, 1);
    QCOMPARE(painter.texts().title, QStringLiteral("加速度のヒストグラム"));
    QCOMPARE(painter.texts().firstSeriesName, QStringLiteral("z方向"));
    QCOMPARE(painter.texts().unit, QStringLiteral("[deg]"));
    QVERIFY(painter.geometry().firstX1.isEmpty());
    QVERIFY(painter.geometry().xLabels.isEmpty());
    // Mode 0 paints nothing: the y axis position keeps the window background.
    const QImage image = grabbed(painter);
    QCOMPARE(image.pixelColor(50, 200), painter.palette().color(QPalette::Window));
}

void tst_Painter::paintsCumulativeChart()
{
    Painter painter;
    painter.setData(1, fiveClasses, exampleValues, fiveClasses, {0, 0, 0.5, 1, 1}, 95,
                    PainterMode::Cumulative, 0, 1);
    const QImage image = grabbed(painter);
    QCOMPARE(image.size(), QSize(600, 400));
    QCOMPARE(image.pixelColor(400, 200), QColor(Qt::white));
    QCOMPARE(image.pixelColor(50, 190), QColor(Qt::black));    // y axis
    QCOMPARE(image.pixelColor(320, 300), QColor(Qt::black));   // x axis
    QCOMPARE(image.pixelColor(320, 150), QColor(Qt::gray));    // grid line
    QCOMPARE(image.pixelColor(110, 120), QColor(Qt::gray));    // smallest-class mark
    QCOMPARE(image.pixelColor(170, 120), QColor(Qt::magenta)); // percentile line over its mark
    QVERIFY(hasColourNear(image, {62, 290}, Qt::blue));        // first series, first segment
    QVERIFY(hasColourNear(image, {140, 237}, Qt::red));        // second series, second segment
    QCOMPARE(image.pixelColor(260, 15), QColor(Qt::blue));     // legend lines
    QCOMPARE(image.pixelColor(260, 35), QColor(Qt::red));
}

void tst_Painter::paintsHistogram()
{
    Painter painter;
    painter.setData(1, {0, 1, 2, 3}, {2, 5, 3}, {}, {}, 95, PainterMode::Histogram, 5, 1);
    const QImage image = grabbed(painter);
    QCOMPARE(image.pixelColor(200, 200), QColor(Qt::blue)); // tallest bar
    QCOMPARE(image.pixelColor(200, 51), QColor(Qt::blue));
    QCOMPARE(image.pixelColor(100, 170), QColor(Qt::white)); // above the first bar
    QCOMPARE(image.pixelColor(100, 150), QColor(Qt::gray));  // count line of 3
    QCOMPARE(image.pixelColor(50, 120), QColor(Qt::black));  // y axis
}

void tst_Painter::classLabelsThin_data()
{
    QTest::addColumn<int>("classes");
    for (int classes : {7, 20, 30, 35, 40, 45, 50, 60, 80, 120, 538, 2000})
        QTest::addRow("%d", classes) << classes;
}

void tst_Painter::classLabelsThin()
{
    QFETCH(int, classes);
    const QList<double> values = countingClasses(classes);
    const PainterGeometry g = painterGeometry(values, QList<double>(classes - 1, 1), {}, {}, 95,
                                              PainterMode::Histogram, 1);
    const QList<QRect> everySecond = classLabelBoxes(values, 2);
    if (standApart(everySecond, -1)) {
        // As always: the label of every second class.
        QStringList labels;
        QList<QPoint> positions;
        for (int i = 0; i < classes; i += 2) {
            labels.append(classLabel(values[i]));
            positions.append(QPoint(int(20 + 300 * i / classes), 315));
        }
        QCOMPARE(g.xLabels, labels);
        QCOMPARE(g.xLabelPositions, positions);
        return;
    }
    // Every k-th class: the smallest k above 2 whose labels stand 6 pixels apart.
    QVERIFY(g.xLabels.size() >= 2);
    const qsizetype every = qsizetype(g.xLabels[1].toDouble()); // class i is labelled i

    QVERIFY(every >= 3);
    QCOMPARE(g.xLabels.size(), (classes + every - 1) / every);
    for (qsizetype k = 0; k < g.xLabels.size(); ++k) {
        QCOMPARE(g.xLabels[k], classLabel(values[k * every]));
        QCOMPARE(g.xLabelPositions[k], QPoint(int(20 + 300 * k * every / classes), 315));
    }
    QVERIFY(standApart(classLabelBoxes(values, every), 6));
    QVERIFY(every == 3 || !standApart(classLabelBoxes(values, every - 1), 6));
    QCOMPARE(g.bars.size(), classes - 1);
}

void tst_Painter::classLabelsThinAtBothSides()
{
    // Between these sizes every second class's labels stop fitting.
    bool kept = false;
    bool thinned = false;
    for (int classes = 10; classes <= 80; ++classes) {
        const QList<double> values = countingClasses(classes);
        const PainterGeometry g = painterGeometry(values, QList<double>(classes - 1, 1), {}, {}, 95,
                                                  PainterMode::Histogram, 1);
        const bool everySecond = g.xLabels.size() == (classes + 1) / 2;
        QCOMPARE(everySecond, standApart(classLabelBoxes(values, 2), -1));
        kept = kept || everySecond;
        thinned = thinned || !everySecond;
    }
    QVERIFY(kept && thinned);
}

void tst_Painter::largeHistogram()
{
    // 2,000 classes of velocities, counts up to 100,000.
    QList<double> classes;
    QList<double> counts;
    for (int i = 0; i <= 2000; ++i) {
        classes.append(-4.0 + 0.004 * i);
        if (i < 2000)
            counts.append(100000.0 * std::exp(-std::pow((i - 1000) / 300.0, 2)));
    }
    Painter painter;
    painter.setData(1, classes, counts, {}, {}, 95, PainterMode::Histogram, 100000, 0);
    const PainterGeometry &g = painter.geometry();
    QCOMPARE(g.bars.size(), 2000);
    QVERIFY(g.xLabels.size() <= 20);
    QVERIFY(g.xLabels.size() >= 5);
    QList<QRect> boxes;
    for (qsizetype i = 0; i < g.xLabels.size(); ++i)
        boxes.append(inkBox(pointFont(7), g.xLabelPositions[i], g.xLabels[i]));
    QVERIFY(standApart(boxes, 6));
    QCOMPARE(g.yLabels.size(), 10);
    QVERIFY(!grabbed(painter).isNull());
}

void tst_Painter::roundCountScale_data()
{
    QTest::addColumn<int>("maxCount");
    QTest::addColumn<int>("step");
    QTest::addColumn<bool>("moved"); // some label is too wide to stand at 20
    QTest::newRow("51") << 51 << 5 << false;
    QTest::newRow("54") << 54 << 5 << false;
    QTest::newRow("55") << 55 << 10 << false;
    QTest::newRow("109") << 109 << 10 << true;
    QTest::newRow("110") << 110 << 20 << true;
    QTest::newRow("999") << 999 << 100 << true;
    QTest::newRow("5432, four digits") << 5432 << 500 << true;
    QTest::newRow("54321, five digits") << 54321 << 5000 << true;
    QTest::newRow("123456") << 123456 << 20000 << false;
    QTest::newRow("1000000") << 1000000 << 100000 << false;
}

void tst_Painter::roundCountScale()
{
    QFETCH(int, maxCount);
    QFETCH(int, step);
    QFETCH(bool, moved);
    const PainterGeometry g = painterGeometry({0, 1, 2}, {double(maxCount), 1}, {}, {}, 95,
                                              PainterMode::Histogram, maxCount);
    QCOMPARE(g.yLabels.size(), maxCount / step);
    QVERIFY(g.yLabels.size() <= 10);
    const QFont font = pointFont(11);
    QRect above;
    bool widerMoved = false;
    for (qsizetype i = 0; i < g.yLabels.size(); ++i) {
        const int count = maxCount / step * step - int(i) * step;
        QCOMPARE(g.yLabels[i], QString::number(count));
        // The same rule as up to 50: the line lies where a bar of that count ends.
        const int y = int(300 - 250.0 * count / maxCount);
        QCOMPARE(g.guideLineStarts[i], QPoint(50, y));
        QCOMPARE(g.guideLineEnds[i], QPoint(350, y));
        QCOMPARE(g.guideLabelPositions[i].y(), y + 5);
        const QRect box = inkBox(font, g.guideLabelPositions[i], g.yLabels[i]);
        QVERIFY(box.left() >= 0);
        // At 20 while it ends 2 pixels before the axis or sooner; a wider one is moved left to
        // end there, or as far as the widget's edge.
        const int x = g.guideLabelPositions[i].x();
        const QRect atTwenty = inkBox(font, QPoint(20, y + 5), g.yLabels[i]);
        if (atTwenty.right() <= 47)
            QCOMPARE(x, 20);
        else if (atTwenty.right() - 20 <= 47)
            QCOMPARE(box.right(), 47);
        else
            QCOMPARE(x, 0);
        widerMoved = widerMoved || (x > 0 && x < 20);
        QVERIFY(i == 0 || !box.intersects(above));
        above = box;
    }
    QCOMPARE(g.bars.first(), QRect(50, 50, 150, 250));
    QCOMPARE(widerMoved, moved);
}

void tst_Painter::markLabelsGiveWay()
{
    // 300 classes, one pixel apart: the largest class's mark moves from far to right beside the
    // smallest one's; a label that would meet the more important one loses its text.
    bool kept = false;
    bool cleared = false;
    for (int largest = 250; largest >= 100; --largest) {
        QList<double> classes;
        QList<double> values;
        for (int i = 0; i < 300; ++i) {
            classes.append(1000 + i);
            values.append(i < 100 ? 0.0 : i < largest ? 0.5 : 1.0);
        }
        const PainterGeometry g =
            painterGeometry(classes, values, {}, {}, 100, PainterMode::Cumulative, 0);
        QCOMPARE(g.xLabelPositions, QList<QPoint>({{115, 315}, {largest + 15, 315}}));
        const QString smallest = classLabel(classes[100]);
        // At class 100 both marks are one: the same text at the same place.
        const bool meet =
            largest > 100 && inkBox(pointFont(9), g.xLabelPositions[0], smallest)
                                 .intersects(inkBox(pointFont(9), g.xLabelPositions[1],
                                                    classLabel(classes[largest])));
        QCOMPARE(g.xLabels,
                 QStringList({meet ? QString() : smallest, classLabel(classes[largest])}));
        QCOMPARE(g.xGridBottoms.size(), 2); // both lines stay
        QVERIFY(markLabelsStandApart(g));
        kept = kept || !meet;
        cleared = cleared || meet;
    }
    QVERIFY(kept && cleared);
}

void tst_Painter::markLabelsByImportance_data()
{
    QTest::addColumn<double>("percentile");
    QTest::addColumn<QStringList>("xLabels");
    QTest::addColumn<QStringList>("percentileLabels");
    const QString none;
    // Classes one pixel apart: the first series rises from class 100 to 103, the second from
    // 101 to 103. x labels: first smallest, second smallest, first largest, second largest.
    // Row 315 holds the first series' labels and both percentiles, row 325 the second series'.
    QTest::newRow("percentiles first")
        << 10.0 << QStringList{none, none, none, "    1103.0"} << QStringList{"    1099.0", none};
    QTest::newRow("largest before smallest")
        << 100.0 << QStringList{none, none, "    1103.0", "    1103.0"} << QStringList{};
}

void tst_Painter::markLabelsByImportance()
{
    QFETCH(double, percentile);
    QFETCH(QStringList, xLabels);
    QFETCH(QStringList, percentileLabels);
    QList<double> classes;
    QList<double> first;
    QList<double> second;
    for (int i = 0; i < 300; ++i) {
        classes.append(1000 + i);
        first.append(i < 100 ? 0.0 : i < 103 ? 0.5 : 1.0);
        second.append(i < 101 ? 0.0 : i < 103 ? 0.5 : 1.0);
    }
    const PainterGeometry g =
        painterGeometry(classes, first, classes, second, percentile, PainterMode::Cumulative, 0);
    QCOMPARE(g.xLabels, xLabels);
    QCOMPARE(g.percentileLabels, percentileLabels);
    QCOMPARE(g.xGridBottoms.size(), 4);
    QVERIFY(markLabelsStandApart(g));
}

void tst_Painter::fractionalPercentile_data()
{
    QTest::addColumn<double>("percentile");
    QTest::addColumn<int>("lineX");
    QTest::newRow("99") << 99.0 << 110;
    QTest::newRow("99.2") << 99.2 << 110;
    QTest::newRow("99.5") << 99.5 << 170;
}

void tst_Painter::fractionalPercentile()
{
    QFETCH(double, percentile);
    QFETCH(int, lineX);
    const QList<double> values{0, 0.5, 0.993, 0.996, 1};
    const PainterGeometry g = painterGeometry(fiveClasses, values, fiveClasses, values, percentile,
                                              PainterMode::Cumulative, 0);
    QCOMPARE(g.guideLineStarts.first(), QPoint(lineX, 300));
}

QTEST_MAIN(tst_Painter)
#include "tst_painter.moc"
