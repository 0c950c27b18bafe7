#include "charts/painter.h"
#include "charts/paintergeometry.h"
#include "textink.h"

#include <QImage>
#include <QPainter>
#include <QtTest>

// The line that says how many values a chart left out stands where every chart shows it at the
// window's default size, clear of every text of the layout, and is drawn in the chart's pictures.

namespace {

namespace L = DistributionChartLayout;

// The part of each chart that the main window shows without scrolling, maximized on a
// 1366 x 768 screen (docs/main-window.png).
const QRect shownAtDefaultSize(0, 0, 440, 345);

QImage drawn(const Painter &chart)
{
    QImage image(chart.size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    chart.draw(painter);
    return image;
}

} // namespace

class tst_LeftOutNote : public QObject
{
    Q_OBJECT

private slots:
    void noteStandsClearOfTheLayout_data();
    void noteStandsClearOfTheLayout();
    void noneLeftOutNoNote();
    void drawnInThePictureOnly();
};

void tst_LeftOutNote::noteStandsClearOfTheLayout_data()
{
    QTest::addColumn<qint64>("count");
    for (const qint64 count : {1LL, 3LL, 99LL, 12345LL, 1000000LL, 2147483648LL})
        QTest::addRow("%lld", count) << count;
}

void tst_LeftOutNote::noteStandsClearOfTheLayout()
{
    QFETCH(qint64, count);
    const LeftOutNote note = leftOutNote(count);
    QCOMPARE(note.text, QString::number(count) + QStringLiteral("件を除外 (空欄・数値でない)"));
    const QRect box = inkBox(pointFont(note.fontSize), note.position, note.text);
    QVERIFY(shownAtDefaultSize.contains(box));
    // Texts of both modes and every quantity, at their fixed places.
    QList<QRect> texts;
    for (const char *title : {"加速度の累積相対度数分布", "加速度のヒストグラム"})
        texts.append(
            inkBox(pointFont(L::frameFontSize), L::titlePosition, QString::fromUtf8(title)));
    for (const QPoint caption : {L::firstCaptionPosition, L::secondCaptionPosition})
        texts.append(inkBox(pointFont(L::frameFontSize), caption, QStringLiteral("鉛直方向")));
    for (const L::PercentLabel &label : L::percentLabels)
        texts.append(
            inkBox(pointFont(L::frameFontSize), label.position, QString::fromLatin1(label.text)));
    // The highest count label of a histogram, and the y axis.
    texts.append(
        inkBox(pointFont(L::frameFontSize), QPoint(L::countLabelLeft, 55), QStringLiteral("50")));
    texts.append(QRect(L::plotLeft, L::axisTop, 1, L::plotBottom - L::axisTop));
    for (const QRect &text : texts)
        QVERIFY2(!box.intersects(text), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                       .arg(text.x())
                                                       .arg(text.y())
                                                       .arg(text.width())
                                                       .arg(text.height())));
    // Above the plot, left of the legend lines.
    QVERIFY(box.bottom() < L::plotTop);
    QVERIFY(box.right() < L::firstLegend.x1());
}

void tst_LeftOutNote::noneLeftOutNoNote()
{
    QVERIFY(leftOutNote(0).text.isEmpty());
    Painter chart;
    chart.setValuesLeftOut(3);
    QVERIFY(!chart.valuesLeftOutNote().text.isEmpty());
    // A new drawing starts without it.
    chart.setData(1, {1, 2, 3}, {0, 0.5, 1}, {0, 1, 2, 3}, {0, 0, 0.5, 1}, 95,
                  PainterMode::Cumulative, 0, 1);
    QVERIFY(chart.valuesLeftOutNote().text.isEmpty());
    chart.setValuesLeftOut(2);
    chart.setEmpty(1, PainterMode::Histogram, 1);
    QVERIFY(chart.valuesLeftOutNote().text.isEmpty());
}

void tst_LeftOutNote::drawnInThePictureOnly()
{
    for (const int mode : {PainterMode::Cumulative, PainterMode::Histogram}) {
        Painter chart;
        chart.setData(2, {-10, 0, 10, 20}, {0, 0.5, 1, 1}, {-20, -10, 0, 10, 20}, {0, 0, 0.5, 1, 1},
                      95, mode, 2, 1);
        const QImage without = drawn(chart);
        chart.setValuesLeftOut(3);
        const QImage with = drawn(chart);
        const LeftOutNote &note = chart.valuesLeftOutNote();
        const QRect box = inkBox(pointFont(note.fontSize), note.position, note.text);
        int changed = 0;
        for (int y = 0; y < with.height(); ++y)
            for (int x = 0; x < with.width(); ++x)
                if (with.pixel(x, y) != without.pixel(x, y)) {
                    QVERIFY2(box.adjusted(-1, -1, 1, 1).contains(x, y),
                             qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
                    ++changed;
                }
        QVERIFY(changed > 50);
    }
}

QTEST_MAIN(tst_LeftOutNote)
#include "tst_leftoutnote.moc"
