#include "charts/painter.h"
#include "charts/paintergeometry.h"
#include "localeguard.h"
#include "textink.h"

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

// Classes 0, 1, 2, ... with a count of one each.
QList<double> countingClasses(int classes)
{
    QList<double> values;
    for (int i = 0; i < classes; ++i)
        values.append(i);
    return values;
}

// Where the label of edge i of a histogram of bars bars stands: 30 pixels left of that edge's
// bar boundary, 50 + (300 i) / bars.
QPoint edgeLabelPosition(qsizetype i, qsizetype bars)
{
    return QPoint(int(50 + 300 * i / bars - 30), 315);
}

// The label boxes of every every-th class of a histogram of one bar fewer.
QList<QRect> classLabelBoxes(const QList<double> &classes, qsizetype every)
{
    QList<QRect> boxes;
    for (qsizetype i = 0; i < classes.size(); i += every)
        boxes.append(
            inkBox(pointFont(7), edgeLabelPosition(i, classes.size() - 1), classLabel(classes[i])));
    return boxes;
}

// The free pixel columns that a space leaves between two labels in that font.
int spaceOf(int points)
{
    return QFontMetrics(pointFont(points)).horizontalAdvance(u' ');
}

// Neighbours at least gap pixels apart: gap - 1 free pixel columns between them.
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

// Two boxes that share a pixel row with fewer than space free columns between them.
bool crowd(const QRect &a, const QRect &b, int space)
{
    const bool sameRows = a.top() <= b.bottom() && b.top() <= a.bottom();
    return sameRows && b.left() - a.right() - 1 < space && a.left() - b.right() - 1 < space;
}

// No two shown labels stand closer than a space, unless they are the same text at the same place.
bool markLabelsStandApart(const PainterGeometry &g)
{
    const QList<ShownLabel> shown = shownMarkLabels(g);
    for (qsizetype i = 0; i < shown.size(); ++i)
        for (qsizetype j = i + 1; j < shown.size(); ++j)
            if (crowd(shown[i].box, shown[j].box, spaceOf(9)) &&
                !(shown[i].text == shown[j].text && shown[i].position == shown[j].position))
                return false;
    return true;
}

// Shown labels that share a pixel row stand in the order of the classes they name: a label's class
// is the value it prints, the percentile label "0.0" of a mark left of the y axis the lowest.
bool markLabelsInOrder(const PainterGeometry &g)
{
    QList<ShownLabel> shown = shownMarkLabels(g);
    QList<double> classes;
    for (qsizetype i = 0; i < g.xLabels.size(); ++i)
        if (!g.xLabels[i].isEmpty())
            classes.append(g.xLabels[i].toDouble());
    for (qsizetype i = 0; i < g.percentileLabels.size(); ++i)
        if (!g.percentileLabels[i].isEmpty())
            classes.append(g.guideLineStarts[i].x() < 50 ? -qInf()
                                                         : g.percentileLabels[i].toDouble());
    for (qsizetype i = 0; i < shown.size(); ++i)
        for (qsizetype j = 0; j < shown.size(); ++j) {
            const QRect &a = shown[i].box;
            const QRect &b = shown[j].box;
            const bool sameRow = a.top() <= b.bottom() && b.top() <= a.bottom();
            if (sameRow && classes[i] < classes[j] && !(a.right() < b.left()))
                return false;
        }
    return true;
}

// A cumulative chart's lists as the computation gives them: first series classes -5.0, -4.9, ...,
// one for each of classes, the second series one class more, starting one class lower; the
// values of each series lie on the class values of the given indexes (of the first series).
struct CumulativeLists
{
    QList<double> firstClasses;
    QList<double> firstValues;
    QList<double> secondClasses;
    QList<double> secondValues;
};

CumulativeLists cumulativeLists(int classes, const QList<int> &first, const QList<int> &second)
{
    const auto share = [](const QList<int> &values, int atOrBelow) {
        const auto count = std::count_if(values.begin(), values.end(),
                                         [atOrBelow](int value) { return value <= atOrBelow; });
        return double(count) / double(values.size());
    };
    CumulativeLists lists;
    for (int i = 0; i < classes; ++i) {
        lists.firstClasses.append(-5.0 + 0.1 * i);
        lists.firstValues.append(share(first, i));
    }
    for (int k = 0; k <= classes; ++k) {
        lists.secondClasses.append(-5.0 + 0.1 * (k - 1));
        lists.secondValues.append(share(second, k - 1));
    }
    return lists;
}

// The x of a polyline's vertex of class c, whose segments start at class start; -1 for none.
double vertexX(const QList<double> &x1, const QList<double> &x2, qsizetype start, qsizetype c)
{
    const qsizetype segment = c - start;
    if (segment >= 0 && segment < x1.size())
        return x1[segment];
    if (segment == x1.size() && segment > 0)
        return x2.back();
    return -1;
}

// Counts the pixels of that colour within area.
int pixelsOf(const QImage &image, const QRect &area, QColor colour)
{
    int found = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            found += image.pixelColor(x, y) == colour;
    return found;
}

} // namespace

class tst_Painter : public QObject
{
    Q_OBJECT

private slots:
    void cumulativeExampleMarks();
    void emptyChart_data();
    void emptyChart();
    void largestClassNeedsExactlyOne_data();
    void largestClassNeedsExactlyOne();
    void longerSecondSeriesSharesTheAxis();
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
    void closePercentilesKeepBothNumbers();
    void markLabelWithoutRoomIsLeftOut();
    void fractionalPercentile_data();
    void fractionalPercentile();
    void histogramLabelsStandOnTheirEdges_data();
    void histogramLabelsStandOnTheirEdges();
    void cumulativeSeriesShareTheAxis_data();
    void cumulativeSeriesShareTheAxis();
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

void tst_Painter::emptyChart_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("unit");

    QTest::newRow("velocity cumulative") << 1 << 1 << "速度の累積相対度数分布"
                                         << "[m/s]";
    QTest::newRow("acceleration cumulative") << 2 << 1 << "加速度の累積相対度数分布"
                                             << "[m/s^2]";
    QTest::newRow("angle cumulative") << 3 << 1 << "角度の累積相対度数分布"
                                      << "[deg]";
    QTest::newRow("velocity histogram") << 1 << -1 << "速度のヒストグラム"
                                        << "[m/s]";
    QTest::newRow("acceleration histogram") << 2 << -1 << "加速度のヒストグラム"
                                            << "[m/s^2]";
    QTest::newRow("angle histogram") << 3 << -1 << "角度のヒストグラム"
                                     << "[deg]";
}

void tst_Painter::emptyChart()
{
    QFETCH(int, kind);
    QFETCH(int, mode);
    QFETCH(QString, title);
    QFETCH(QString, unit);

    Painter painter;
    painter.setData(2, fiveClasses, exampleValues, fiveClasses, exampleValues, 95,
                    PainterMode::Cumulative, 0, 1);
    painter.setEmpty(kind, mode, 1);
    QCOMPARE(painter.chartMode(), mode);
    QCOMPARE(painter.texts().title, title);
    QCOMPARE(painter.texts().unit, unit);
    const PainterGeometry &g = painter.geometry();
    QVERIFY(g.xLabels.isEmpty() && g.percentileLabels.isEmpty() && g.yLabels.isEmpty());
    QVERIFY(g.xGridBottoms.isEmpty() && g.guideLineStarts.isEmpty() && g.bars.isEmpty());
    QVERIFY(g.firstX1.isEmpty() && g.secondX1.isEmpty());
    QCOMPARE(g.note, QStringLiteral("表示するレコードがありません"));
    // The note stands in the plot, between the grid lines of 50 and 60 %.
    const QRect note = inkBox(pointFont(11), g.notePosition, g.note);
    QVERIFY2(note.left() > 50 && note.right() < 350 && note.top() > 150 && note.bottom() < 175,
             qPrintable(QStringLiteral("%1,%2 %3x%4")
                            .arg(note.x())
                            .arg(note.y())
                            .arg(note.width())
                            .arg(note.height())));
    QVERIFY(std::abs(note.center().x() - 200) <= 1);

    const QImage image = grabbed(painter);
    QVERIFY(pixelsOf(image, note, Qt::black) > 50);
    // No curve, percentile, bar or mark line: in the plot only the gray grid rows (cumulative).
    for (const QColor colour : {QColor(Qt::blue), QColor(Qt::red), QColor(Qt::magenta)})
        QCOMPARE(pixelsOf(image, QRect(0, 45, 600, 355), colour), 0);
    int marks = 0;
    for (int y = 51; y < 300; ++y)
        if (mode == -1 || y % 25 != 0)
            marks += pixelsOf(image, QRect(51, y, 299, 1), Qt::gray);
    QCOMPARE(marks, 0);
    // No class or mark label under the axis.
    QCOMPARE(pixelsOf(image, QRect(1, 303, 598, 22), Qt::black), 0);
    QCOMPARE(image.pixelColor(50, 190), QColor(Qt::black)); // the axes stay
    QCOMPARE(image.pixelColor(200, 300), QColor(Qt::black));

    // The widget starts as the empty velocity chart: no placeholder values.
    const Painter fresh;
    QCOMPARE(fresh.size(), QSize(600, 400));
    QCOMPARE(fresh.objectName(), QStringLiteral("PainterClass"));
    QCOMPARE(fresh.windowTitle(), QStringLiteral("Painter"));
    QCOMPARE(fresh.chartMode(), 1);
    QCOMPARE(fresh.texts().title, QStringLiteral("速度の累積相対度数分布"));
    QCOMPARE(fresh.texts().firstSeriesName, QStringLiteral("鉛直方向"));
    QCOMPARE(fresh.texts().secondSeriesName, QStringLiteral("合成"));
    QCOMPARE(fresh.texts().unit, QStringLiteral("[m/s]"));
    QVERIFY(fresh.geometry().xLabels.isEmpty() && fresh.geometry().firstY1.isEmpty());
    QCOMPARE(fresh.geometry().note, g.note);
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

void tst_Painter::longerSecondSeriesSharesTheAxis()
{
    // The second series starts one class lower, as the computation gives it: its class k is the
    // first series' class k - 1, at the same x. Its class 0, left of the y axis, is not drawn.
    const QList<double> secondClasses{0, 1, 2, 3, 4, 5};
    const QList<double> secondValues{0, 0, 0.2, 0.5, 1, 1};
    const PainterGeometry g = painterGeometry(fiveClasses, exampleValues, secondClasses,
                                              secondValues, 95, PainterMode::Cumulative, 0);
    QCOMPARE(g.secondFirstClass, 1);
    QCOMPARE(g.secondX1, g.firstX1);
    QCOMPARE(g.secondX2, g.firstX2);
    QCOMPARE(g.secondY1, g.firstY1);
    QCOMPARE(g.secondY2, g.firstY2); // through the last class, value 1 of class 5
    // The second series' marks stand where the first series' marks of the same classes do.
    const QString two = QStringLiteral("       2.0");
    const QString four = QStringLiteral("       4.0");
    QCOMPARE(g.xLabels, QStringList({two, two, four, four}));
    QCOMPARE(g.xGridBottoms, QList<QPoint>({{110, 300}, {110, 300}, {230, 300}, {230, 300}}));
    QCOMPARE(g.guideLineStarts, QList<QPoint>({{170, 300}, {170, 300}}));
    QCOMPARE(g.percentileLabels, QStringList(2, QStringLiteral("       3.0")));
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

    // Three first classes for five values: the first series stops after two segments, and so
    // does the second, whose later classes lie beyond the axis.
    g = painterGeometry({1, 2, 3}, exampleValues, fiveClasses, exampleValues, 95,
                        PainterMode::Cumulative, 0);
    QCOMPARE(g.firstX1, QList<double>({50, 150}));
    QCOMPARE(g.secondX1, QList<double>({50, 150}));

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
    // Each 30 pixels left of its edge's bar boundary: 50, 150, 250 and the plot's right end.
    QCOMPARE(g.xLabelPositions, QList<QPoint>({{20, 315}, {120, 315}, {220, 315}, {320, 315}}));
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
    // A value that rounds to zero has no sign.
    QTest::newRow("negative zero") << -0.0 << "       0.0";
    QTest::newRow("rounded to negative zero") << -0.04 << "       0.0";
    QTest::newRow("rounded to -0.1") << -0.05 << "      -0.1";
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
    if (standApart(everySecond, spaceOf(7) + 1)) {
        // As always: the label of every second class.
        QStringList labels;
        QList<QPoint> positions;
        for (int i = 0; i < classes; i += 2) {
            labels.append(classLabel(values[i]));
            positions.append(edgeLabelPosition(i, classes - 1));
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
        QCOMPARE(g.xLabelPositions[k], edgeLabelPosition(k * every, classes - 1));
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
        QCOMPARE(everySecond, standApart(classLabelBoxes(values, 2), spaceOf(7) + 1));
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
        // At 20 while it leaves more than a space free before the axis (the charts' gap between
        // labels: a space's width and a pixel); a wider one is moved left to leave just that,
        // or as far as the widget's edge.
        const int x = g.guideLabelPositions[i].x();
        const int lastColumn = 50 - (spaceOf(11) + 1) - 1;
        const QRect atTwenty = inkBox(font, QPoint(20, y + 5), g.yLabels[i]);
        if (atTwenty.right() <= lastColumn)
            QCOMPARE(x, 20);
        else if (atTwenty.right() - 20 <= lastColumn)
            QCOMPARE(box.right(), lastColumn);
        else
            QCOMPARE(x, 0);
        widerMoved = widerMoved || (x > 0 && x < 20);
        if (i > 0) {
            QVERIFY(box.top() - above.bottom() - 1 >= spaceOf(11));
            QVERIFY(g.guideLineStarts[i].y() - g.guideLineStarts[i - 1].y() >= 4);
        }
        above = box;
    }
    QCOMPARE(g.bars.first(), QRect(50, 50, 150, 250));
    QCOMPARE(widerMoved, moved);
}

void tst_Painter::markLabelsGiveWay()
{
    // 300 classes, one pixel apart: the largest class's mark moves from far to right beside the
    // smallest one's; a label that would crowd the more important one moves along its row to
    // the nearest place where it stands a space apart.
    bool kept = false;
    bool moved = false;
    for (int largest = 250; largest >= 100; --largest) {
        QList<double> classes;
        QList<double> values;
        for (int i = 0; i < 300; ++i) {
            classes.append(1000 + i);
            values.append(i < 100 ? 0.0 : i < largest ? 0.5 : 1.0);
        }
        const PainterGeometry g =
            painterGeometry(classes, values, {}, {}, 100, PainterMode::Cumulative, 0);
        const QString smallest = classLabel(classes[100]);
        const QString largestText = classLabel(classes[largest]);
        QCOMPARE(g.xLabels, QStringList({smallest, largestText}));
        QCOMPARE(g.xLabelPositions[1], QPoint(largest + 15, 315));
        QCOMPARE(g.xGridBottoms, QList<QPoint>({{150, 300}, {largest + 50, 300}}));
        QVERIFY(markLabelsStandApart(g));

        const QRect important = inkBox(pointFont(9), g.xLabelPositions[1], largestText);
        const auto crowdsAt = [&](int x) {
            return crowd(inkBox(pointFont(9), QPoint(x, 315), smallest), important, spaceOf(9));
        };
        // At class 100 both marks are one: the same text at the same place.
        const bool crowded = largest > 100 && crowdsAt(115);
        const QPoint place = g.xLabelPositions[0];
        QCOMPARE(place.y(), 315);
        if (!crowded) {
            QCOMPARE(place.x(), 115);
        } else {
            QVERIFY(!crowdsAt(place.x()));
            for (int x = 115 - std::abs(place.x() - 115) + 1; x < 115 + std::abs(place.x() - 115);
                 ++x)
                QVERIFY(crowdsAt(x));
        }
        kept = kept || !crowded;
        moved = moved || crowded;
    }
    QVERIFY(kept && moved);
}

void tst_Painter::markLabelsByImportance_data()
{
    QTest::addColumn<double>("percentile");
    QTest::addColumn<QStringList>("xLabels");
    QTest::addColumn<QStringList>("percentileLabels");
    // Classes one pixel apart: the first series rises from class 100 to 103, the second from
    // 101 to 103. x labels: first smallest, second smallest, first largest, second largest.
    // Row 315 holds the first series' labels and both percentiles, row 325 the second series'.
    // The percentiles keep their places, the largest classes move right of them; the smallest
    // classes, which would have to stand between, find no room there and are left out (their
    // values are in the statistics window), rather than stand left of the percentiles.
    QTest::newRow("percentiles first") << 10.0 << QStringList{"", "", "    1103.0", "    1103.0"}
                                       << QStringList{"    1099.0", "    1100.0"};
    QTest::newRow("largest before smallest")
        << 100.0 << QStringList{"    1100.0", "    1101.0", "    1103.0", "    1103.0"}
        << QStringList{};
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
    // Each label shown on its own series' row, a space apart from the others and in the order of
    // its class.
    QCOMPARE(g.xLabels, xLabels);
    QCOMPARE(g.percentileLabels, percentileLabels);
    QCOMPARE(g.xGridBottoms.size(), 4);
    QVERIFY(markLabelsStandApart(g));
    QVERIFY(markLabelsInOrder(g));
    const QList<int> rows{315, 325, 315, 325};
    for (qsizetype i = 0; i < g.xLabelPositions.size(); ++i)
        QCOMPARE(g.xLabelPositions[i].y(), rows[i]);
    if (!percentileLabels.isEmpty()) {
        // The most important label keeps its place; the second percentile takes its series' row.
        QCOMPARE(g.guideLabelPositions, QList<QPoint>({{114, 315}, {115, 325}}));
        QCOMPARE(g.guideLineStarts, QList<QPoint>({{149, 300}, {150, 300}}));
    } else {
        // The largest marks coincide and read as one; the smallest move aside.
        QCOMPARE(g.xLabelPositions[2], QPoint(118, 315));
        QCOMPARE(g.xLabelPositions[3], QPoint(118, 325));
    }
}

void tst_Painter::closePercentilesKeepBothNumbers()
{
    // As on the demo's angle chart: the body axis and head angles pass 95 % three classes, 9
    // pixels, apart, and both percentile lines are magenta.
    QList<double> classes;
    QList<double> bodyAxis;
    QList<double> head;
    for (int i = 0; i < 100; ++i) {
        classes.append(0.5 * i);
        bodyAxis.append(std::min(1.0, i / 80.0));
        head.append(std::min(1.0, i / 84.0));
    }
    Painter painter;
    painter.setData(3, classes, bodyAxis, classes, head, 95, PainterMode::Cumulative, 0, 1);
    const PainterGeometry &g = painter.geometry();
    QCOMPARE(g.percentileLabels, QStringList({classLabel(38.0), classLabel(39.5)}));
    QCOMPARE(g.guideLineStarts, QList<QPoint>({{278, 300}, {287, 300}}));
    const QRect body = inkBox(pointFont(9), QPoint(243, 315), g.percentileLabels[0]);
    QVERIFY(crowd(body, inkBox(pointFont(9), QPoint(252, 315), g.percentileLabels[1]), 1));
    QCOMPARE(g.guideLabelPositions[0], QPoint(243, 315));
    QCOMPARE(g.guideLabelPositions[1], QPoint(252, 325)); // the head's row
    QVERIFY(markLabelsStandApart(g));

    // Both numbers are drawn in magenta (smoothed at their edges), each in its own place.
    const QImage image = grabbed(painter);
    for (qsizetype i = 0; i < 2; ++i) {
        const QRect box = inkBox(pointFont(9), g.guideLabelPositions[i], g.percentileLabels[i]);
        int ink = 0;
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = box.left(); x <= box.right(); ++x) {
                const QColor colour = image.pixelColor(x, y);
                ink += colour.hsvHue() == 300 && colour.hsvSaturation() > 128;
            }
        QVERIFY2(ink > 10, qPrintable(QString::number(ink)));
    }
}

void tst_Painter::markLabelWithoutRoomIsLeftOut()
{
    // Class values of 23 digits give labels about 190 pixels wide: the first series' row holds
    // two of its three, the third finds no place a space apart within the chart.
    QList<double> classes;
    QList<double> values;
    for (int i = 0; i < 10; ++i) {
        classes.append(1e22 * (i + 1));
        values.append(i < 3 ? 0.0 : i < 6 ? 0.5 : 1.0);
    }
    const PainterGeometry g =
        painterGeometry(classes, values, {}, {}, 60, PainterMode::Cumulative, 0);
    QCOMPARE(g.percentileLabels.size(), 1);
    QVERIFY(!g.percentileLabels.first().isEmpty()); // the most important keeps its number
    QCOMPARE(g.xLabels.size(), 2);
    QCOMPARE(g.xLabels.first(), QString()); // the smallest class's, the least important
    QVERIFY(!g.xLabels.last().isEmpty());
    QCOMPARE(g.xGridBottoms.size(), 2); // both mark lines stay
    QVERIFY(markLabelsStandApart(g));
    for (const ShownLabel &label : shownMarkLabels(g))
        QVERIFY(label.box.left() >= 0 && label.box.right() < 600);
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

void tst_Painter::histogramLabelsStandOnTheirEdges_data()
{
    QTest::addColumn<int>("bars");
    for (const int bars : {1, 2, 3, 6, 7, 10, 33, 64, 99, 100, 149, 150, 299, 300, 301, 450, 500})
        QTest::addRow("%d", bars) << bars;
}

void tst_Painter::histogramLabelsStandOnTheirEdges()
{
    QFETCH(int, bars);
    // Edges 0, 1, ..., bars: a label's text names its edge.
    QList<double> edges;
    for (int i = 0; i <= bars; ++i)
        edges.append(i);
    const PainterGeometry g =
        painterGeometry(edges, QList<double>(bars, 1), {}, {}, 0, PainterMode::Histogram, 1);
    QCOMPARE(g.bars.size(), bars);
    QVERIFY(!g.xLabels.isEmpty());
    for (qsizetype k = 0; k < g.xLabels.size(); ++k) {
        const int edge = int(std::lround(g.xLabels[k].toDouble()));
        QCOMPARE(g.xLabels[k], classLabel(edge));
        // 30 pixels left of the boundary where the bar of that edge starts, or where the last
        // bar's class ends (the plot's right end).
        const int boundary = edge < bars ? g.bars[edge].left() : 350;
        QCOMPARE(g.xLabelPositions[k], QPoint(boundary - 30, 315));
    }
}

void tst_Painter::cumulativeSeriesShareTheAxis_data()
{
    QTest::addColumn<int>("classes");
    QTest::addColumn<QList<int>>("first"); // the values, as class indexes of the first series
    QTest::addColumn<QList<int>>("second");
    QTest::addColumn<double>("percentile");
    for (const int classes : {1, 2, 3, 5, 10, 50, 100, 150, 299, 300, 301, 400, 500}) {
        // Apart: the second series well right of the first; close: rising a class after it.
        const auto at = [classes](double share) {
            return std::clamp(int(share * classes), 1, std::max(1, classes - 2));
        };
        QList<int> low, high, near, crowded, crowdedNext;
        for (int v = 0; v < 40; ++v) {
            low.append(at(0.1 + 0.3 * v / 39));
            high.append(at(0.55 + 0.35 * v / 39));
            near.append(at(0.1 + 0.3 * v / 39) + (v % 3 == 0 ? 1 : 0));
            // All six marks within a few classes, their labels crowding each other.
            crowded.append(std::min(at(0.5) + v % 3, std::max(1, classes - 2)));
            crowdedNext.append(std::min(at(0.5) + 1 + v % 3, std::max(1, classes - 2)));
        }
        QTest::addRow("%d classes, apart", classes) << classes << low << high << 95.0;
        QTest::addRow("%d classes, close", classes) << classes << low << near << 50.0;
        QTest::addRow("%d classes, crossing", classes) << classes << high << low << 5.0;
        QTest::addRow("%d classes, crowded", classes) << classes << crowded << crowdedNext << 10.0;
    }
}

void tst_Painter::cumulativeSeriesShareTheAxis()
{
    QFETCH(int, classes);
    QFETCH(QList<int>, first);
    QFETCH(QList<int>, second);
    QFETCH(double, percentile);
    const CumulativeLists l = cumulativeLists(classes, first, second);
    const PainterGeometry g =
        painterGeometry(l.firstClasses, l.firstValues, l.secondClasses, l.secondValues, percentile,
                        PainterMode::Cumulative, 0);
    const qsizetype a = classes;
    const auto firstX = [&](qsizetype i) { return vertexX(g.firstX1, g.firstX2, 0, i); };
    const auto secondX = [&](qsizetype k) {
        return vertexX(g.secondX1, g.secondX2, g.secondFirstClass, k);
    };
    // The first series keeps its places: class i at 50 + (300 i) / A.
    for (qsizetype i = 0; i < (a >= 2 ? a : 0); ++i)
        QCOMPARE(firstX(i), double(50 + 300 * i / a));
    // Both series put a class value at one x, the second through its last class; none of it is
    // left of the y axis.
    if (a >= 2) {
        QCOMPARE(g.secondFirstClass, 1);
        QCOMPARE(g.secondX1.size(), a - 1);
        for (qsizetype k = 1; k <= a; ++k)
            QCOMPARE(secondX(k), firstX(k - 1));
        QCOMPARE(g.secondY2.back(), 300 - 250 * l.secondValues.back());
    }
    for (const double x : g.secondX1)
        QVERIFY(x >= 50);

    // Every mark stands at its own series' class, on its curve: the line at the x of the class
    // whose value its label names.
    struct Expected
    {
        bool percentile;
        double x;
        QString text;
    };
    QList<Expected> expected;
    const double p = percentile / 100;
    const auto marksOf = [&](const QList<double> &classList, const QList<double> &values,
                             const std::function<double(qsizetype)> &x) {
        const qsizetype last = std::min(values.size(), a) == a ? values.size() - 1 : a - 1;
        for (qsizetype c = 0; c < last; ++c)
            if (values[c] > 0) {
                expected.append({false, x(c), classLabel(classList[c])});
                break;
            }
        for (qsizetype c = 0; c < last; ++c)
            if (values[c + 1] == 1.0) {
                expected.append({false, x(c + 1), classLabel(classList[c + 1])});
                break;
            }
        for (qsizetype c = 0; c < last; ++c)
            if (p < values[c]) {
                if (c > 0)
                    expected.append({true, x(c - 1), classLabel(classList[c - 1])});
                break;
            }
    };
    if (a >= 2) {
        marksOf(l.firstClasses, l.firstValues, firstX);
        marksOf(l.secondClasses, l.secondValues, secondX);
    }
    QVERIFY(a < 10 || expected.size() >= 5);
    for (const Expected &mark : expected) {
        bool found = false;
        const QList<QPoint> &bottoms = mark.percentile ? g.guideLineStarts : g.xGridBottoms;
        const QStringList &texts = mark.percentile ? g.percentileLabels : g.xLabels;
        for (qsizetype j = 0; j < bottoms.size(); ++j)
            found = found || (bottoms[j].x() == int(mark.x) &&
                              (texts[j] == mark.text || texts[j].isEmpty()));
        QVERIFY2(found,
                 qPrintable(QStringLiteral("no mark of %1 at x %2").arg(mark.text).arg(mark.x)));
    }
    // Labels stand a space apart and in the order of their classes on each row.
    QVERIFY(markLabelsStandApart(g));
    QVERIFY(markLabelsInOrder(g));
}

QTEST_MAIN(tst_Painter)
#include "tst_painter.moc"
