/*
 * Checks how a chart is shrunk to the room its scroll area gives. The arithmetic is tested alone
 * first, from plain sizes to a scale and a widget size, then the measuring of ink on an image. The
 * later tests put a chart into a shown scroll area, draw data and compare the fit it reports with
 * the pixels that are visible. Their yardstick is the full-size drawing or its ink, which does not
 * depend on the widget's present size.
 */
#include "charts/chartareafit.h"
#include "charts/chartfit.h"
#include "charts/chartimage.h"
#include "charts/painter.h"
#include "charts/painterclass.h"
#include "records/quantity.h"

#include <QImage>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QtTest>

namespace {

// The full-size drawing of a chart, as its picture paints it.
QImage fullDrawing(const Painter &chart)
{
    QImage image(PainterClass::size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    // A painter on an image starts with the application's font, not the widget's, and another font
    // would change the extent of the texts.
    painter.setFont(chart.font());
    chart.draw(painter);
    return image;
}

// A cumulative velocity chart of classes 0.0, 0.1, ..., the last reaching 100 %: the more
// classes, the farther right its largest class's mark and label stand.
void drawCumulative(Painter &chart, int classCount = 5)
{
    QList<double> classes;
    QList<double> values;
    for (int i = 0; i < classCount; ++i) {
        classes.append(0.1 * i);
        // Five classes give 0.2, 0.4, 0.6, 0.8 and 1.0; the cast keeps this from being an integer
        // division.
        values.append(double(i + 1) / classCount);
    }
    chart.setData(Quantity::Velocity, classes, values, classes, values, 95, PainterMode::Cumulative,
                  0, 1);
}

} // namespace

// A chart whose scroll area would cut off what it draws is drawn smaller; elsewhere it stays.
class tst_ChartFit : public QObject
{
    Q_OBJECT

private slots:
    void fitKeepsOrScales_data();
    void fitKeepsOrScales();
    void inkLeavesTheFrameOut();
    void chartInItsAreaShowsAllItsInk_data();
    void chartInItsAreaShowsAllItsInk();
    void fitFollowsTheContent();
};

void tst_ChartFit::fitKeepsOrScales_data()
{
    QTest::addColumn<QSize>("room");
    QTest::addColumn<double>("scale");
    QTest::addColumn<QSize>("widget");
    // A 600 x 400 chart whose ink reaches to 420 x 346, scroll bars 16 pixels.
    QTest::newRow("room for the whole chart") << QSize(1000, 800) << 1.0 << QSize(600, 400);
    // With both scroll bars the ink needs 436 x 362, which this room has, so the widget may stay
    // larger than the area.
    QTest::newRow("ink visible beside the scroll bars")
        << QSize(455, 370) << 1.0 << QSize(600, 400);
    // Now 362 exceeds 360, but the bare ink fits: the widget takes the size of the room, so that
    // no scroll bar is needed.
    QTest::newRow("ink visible only without the scroll bars")
        << QSize(455, 360) << 1.0 << QSize(455, 360);
    QTest::newRow("ink a little too high") << QSize(455, 340) << 340.0 / 346 << QSize(455, 340);
    // The smaller ratio decides: 300 / 420 is 0.714, 250 / 346 is 0.723.
    QTest::newRow("ink too wide and too high") << QSize(300, 250) << 300.0 / 420 << QSize(300, 250);
    // At 0.5 the whole chart is 300 x 200; its width is cut to the room's 210, its height stays
    // 200.
    QTest::newRow("ink too wide") << QSize(210, 900) << 0.5 << QSize(210, 200);
    QTest::newRow("no room yet") << QSize(0, 0) << 1.0 << QSize(600, 400);
}

void tst_ChartFit::fitKeepsOrScales()
{
    QFETCH(QSize, room);
    QFETCH(double, scale);
    QFETCH(QSize, widget);
    const ChartFit fit = chartFit(QSize(600, 400), QSize(420, 346), room, QSize(16, 16));
    QCOMPARE(fit.scale, scale);
    QCOMPARE(fit.widgetSize, widget);
    // The tolerance absorbs rounding, as 420 * (300.0 / 420) need not be exactly 300.
    QVERIFY(420 * fit.scale <= fit.widgetSize.width() + 1e-9);
    QVERIFY(346 * fit.scale <= fit.widgetSize.height() + 1e-9);
}

void tst_ChartFit::inkLeavesTheFrameOut()
{
    QImage image(600, 400, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    // An outline reaches one pixel beyond its rectangle, so this one leaves only the top and left
    // edges on the image; the next adds the right and bottom ones.
    painter.drawRect(image.rect());
    painter.drawRect(QRect(0, 0, 599, 399));
    painter.drawPoint(123, 45);
    painter.drawPoint(40, 300);
    painter.end();
    // Ink is measured from the top left corner: the rightmost point, x = 123, gives 124 and the
    // lowest, y = 300, gives 301.
    QCOMPARE(inkSize(image, qRgb(255, 255, 255)), QSize(124, 301));
    image.fill(Qt::white);
    QCOMPARE(inkSize(image, qRgb(255, 255, 255)), QSize(0, 0));
}

void tst_ChartFit::chartInItsAreaShowsAllItsInk_data()
{
    QTest::addColumn<QSize>("areaSize");
    QTest::addColumn<bool>("scaled");
    QTest::newRow("wide and high") << QSize(700, 500) << false;
    QTest::newRow("a third of 1366 x 768") << QSize(455, 372) << false;
    QTest::newRow("a third of 1366 x 768 at 125 %") << QSize(364, 290) << true;
    QTest::newRow("a third of 1366 x 768 at 150 %") << QSize(303, 240) << true;
}

void tst_ChartFit::chartInItsAreaShowsAllItsInk()
{
    QFETCH(QSize, areaSize);
    QFETCH(bool, scaled);
    QScrollArea area;
    auto *chart = new Painter;
    chart->setMinimumHeight(345);
    area.setWidget(chart);
    new ChartAreaFit(&area, chart, 345);
    area.resize(areaSize);
    area.show();
    // The visible region read below is empty until the area is shown.
    QVERIFY(QTest::qWaitForWindowExposed(&area));
    drawCumulative(*chart);

    const QImage full = fullDrawing(*chart);
    const QSize ink = inkSize(full, qRgb(255, 255, 255));
    // A nearly blank chart would fit anywhere and prove nothing.
    QVERIFY(ink.width() > 300 && ink.height() > 300);
    QCOMPARE(chart->inkSize(), ink);
    const QRect visible = chart->visibleRegion().boundingRect();
    const double scale = chart->fit().scale;
    // Rounded up to whole pixels; the small subtraction keeps a product just above a whole number
    // from gaining a pixel.
    const QRect shownInk(0, 0, int(std::ceil(ink.width() * scale - 1e-9)),
                         int(std::ceil(ink.height() * scale - 1e-9)));
    QVERIFY2(visible.contains(shownInk),
             qPrintable(QStringLiteral("ink %1 x %2 at scale %3, visible %4 x %5")
                            .arg(ink.width())
                            .arg(ink.height())
                            .arg(scale)
                            .arg(visible.width())
                            .arg(visible.height())));
    // The picture keeps the full size whatever the widget shows.
    QCOMPARE(chart->picture().size, QSize(600, 400));
    if (!scaled) {
        QCOMPARE(scale, 1.0);
        QCOMPARE(chart->size(), QSize(600, 400));
        QCOMPARE(chart->minimumHeight(), 345);
        QCOMPARE(chart->grab().toImage().convertToFormat(QImage::Format_RGB32), full);
        return;
    }
    QVERIFY(scale < 1.0);
    QVERIFY(!area.horizontalScrollBar()->isVisible());
    QVERIFY(!area.verticalScrollBar()->isVisible());
    // What the widget shows is the full drawing, smaller.
    const QSize shownInkSize =
        inkSize(chart->grab().toImage().convertToFormat(QImage::Format_RGB32), qRgb(255, 255, 255));
    // Smoothing and rounding in the smaller drawing may move its edge by one pixel.
    QVERIFY(std::abs(shownInkSize.width() - shownInk.width()) <= 1);
    QVERIFY(std::abs(shownInkSize.height() - shownInk.height()) <= 1);
    // Room again gives the full-size chart back.
    area.resize(900, 600);
    // The new size may arrive through events, so the comparison is retried while they are
    // processed.
    QTRY_COMPARE(chart->size(), QSize(600, 400));
    QCOMPARE(chart->fit().scale, 1.0);
    QCOMPARE(chart->minimumHeight(), 345);
}

void tst_ChartFit::fitFollowsTheContent()
{
    QScrollArea area;
    auto *chart = new Painter;
    area.setWidget(chart);
    new ChartAreaFit(&area, chart, 345);
    drawCumulative(*chart, 5);
    const int shortInk = chart->inkSize().width();
    drawCumulative(*chart, 100);
    const int longInk = chart->inkSize().width();
    // The two inks must lie clearly apart for an area between them to tell them apart.
    QVERIFY2(shortInk + 10 < longInk,
             qPrintable(QStringLiteral("%1, %2").arg(shortInk).arg(longInk)));
    drawCumulative(*chart, 5);
    // The viewport gets a width halfway between the inks, so the short chart fits and the long one
    // does not; the frame takes its width on both sides.
    area.resize((shortInk + longInk) / 2 + 2 * area.frameWidth(), 500);
    area.show();
    QVERIFY(QTest::qWaitForWindowExposed(&area));
    QCOMPARE(chart->fit().scale, 1.0);
    drawCumulative(*chart, 100);
    QVERIFY(chart->fit().scale < 1.0);
    QVERIFY(chart->visibleRegion().boundingRect().width() >= longInk * chart->fit().scale - 1e-9);
    // Shorter content must bring back the full size without any resizing of the area.
    drawCumulative(*chart, 5);
    QCOMPARE(chart->fit().scale, 1.0);
    QCOMPARE(chart->size(), QSize(600, 400));
}

QTEST_MAIN(tst_ChartFit)
#include "tst_chartfit.moc"
