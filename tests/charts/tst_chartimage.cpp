#include "charts/chartcomparison.h"
#include "charts/chartimage.h"
#include "charts/painter.h"
#include "charts/painter2.h"
#include "distributions/comparison.h"
#include "distributions/distribution.h"
#include "records/quantity.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>
#include <memory>
#include <random>
#ifdef KORVANE_HAS_SVG
#include <QSvgRenderer>
#endif

Q_DECLARE_METATYPE(ChartImageFormat)

namespace {

std::vector<double> normalValues(std::mt19937 &random, double mean, double spread, int count)
{
    std::normal_distribution<double> value(mean, spread);
    std::vector<double> values;
    for (int i = 0; i < count; ++i)
        values.push_back(value(random));
    return values;
}

QList<double> toList(const std::vector<double> &values)
{
    return QList<double>(values.begin(), values.end());
}

// A velocity chart of the listing, cumulative or a histogram of the second series.
void drawListing(Painter &chart, const std::vector<double> &first,
                 const std::vector<double> &second, bool histogram)
{
    if (histogram) {
        const Histogram h = *histogramDistribution(second, 0.1f);
        chart.setData(1, toList(h.edges), toList(h.frequencies), {}, {}, 0, PainterMode::Histogram,
                      h.maxCount, 1);
    } else {
        const CumulativeSeries s = *cumulativeDistribution(first, second, 0.1f);
        chart.setData(1, toList(s.firstClasses), toList(s.firstValues), toList(s.secondClasses),
                      toList(s.secondValues), 95, PainterMode::Cumulative, 0, 1);
    }
}

std::shared_ptr<const PinnedListing> pinnedOf(const std::vector<double> &first,
                                              const std::vector<double> &second)
{
    std::array<std::vector<double>, 6> columns;
    columns[0] = first;
    columns[1] = second;
    return std::make_shared<const PinnedListing>(
        pinListing(QStringLiteral("月齢 6～12, 着地部位 頭部"), first.size(), columns));
}

// The texts pdftotext finds in a PDF file, or what went wrong.
QString pdfText(const QByteArray &pdf)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("chart.pdf"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(pdf) != pdf.size())
        return QStringLiteral("<not written>");
    file.close();
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return QStringLiteral("<pdftotext failed: %1>").arg(process.errorString());
    // The fonts map some glyphs to compatibility characters (U+2F45 for 方).
    return QString::fromUtf8(process.readAllStandardOutput())
        .normalized(QString::NormalizationForm_KC);
}

} // namespace

class tst_ChartImage : public QObject
{
    Q_OBJECT

private slots:
    void pngIsTwiceTheChartWithItsPixels_data();
    void pngIsTwiceTheChartWithItsPixels();
    void vectorFilesHoldTheChartsTexts_data();
    void vectorFilesHoldTheChartsTexts();
    void targetFollowsTheSuffixOrTheFilter_data();
    void targetFollowsTheSuffixOrTheFilter();
    void pinnedDrawingLeavesTheChartsOwnPixels_data();
    void pinnedDrawingLeavesTheChartsOwnPixels();
    void pinSurvivesNewDataAndLeavesTheEmptyChart();
};

void tst_ChartImage::pngIsTwiceTheChartWithItsPixels_data()
{
    QTest::addColumn<bool>("situation");
    QTest::addColumn<bool>("pinned");
    QTest::newRow("distribution") << false << false;
    QTest::newRow("distribution with a pin") << false << true;
    QTest::newRow("situation") << true << false;
}

void tst_ChartImage::pngIsTwiceTheChartWithItsPixels()
{
    QFETCH(bool, situation);
    QFETCH(bool, pinned);
    std::mt19937 random(1);
    Painter distribution;
    Painter2 situationChart;
    drawListing(distribution, normalValues(random, 2.3, 0.5, 300),
                normalValues(random, 2.6, 0.5, 300), false);
    if (pinned)
        distribution.setComparison(
            pinnedOf(normalValues(random, 2, 0.5, 200), normalValues(random, 2.2, 0.5, 200)));
    situationChart.setData(SituationCategory::Cause,
                           {QStringLiteral("つまずき"), QStringLiteral("滑り")}, {7, 3}, 7);
    QWidget &chart = situation ? static_cast<QWidget &>(situationChart) : distribution;
    const ChartPicture picture = situation ? situationChart.picture() : distribution.picture();
    QCOMPARE(picture.size, chart.size());

    QImage png;
    QVERIFY(png.loadFromData(chartImageBytes(picture, ChartImageFormat::Png), "PNG"));
    QCOMPARE(png.size(), chart.size() * 2);
    // Each chart pixel is a block of 2 x 2 in the image: lines, bars and fills land where the chart
    // has them; only the edges of the letters, drawn finer, differ.
    const QImage screen = chart.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage halved = png.scaled(chart.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation)
                              .convertToFormat(QImage::Format_RGB32);
    int same = 0;
    for (int y = 0; y < screen.height(); ++y)
        for (int x = 0; x < screen.width(); ++x)
            same += screen.pixel(x, y) == halved.pixel(x, y);
    QVERIFY2(same >= 0.97 * screen.width() * screen.height(),
             qPrintable(QStringLiteral("%1 of %2 pixels agree")
                            .arg(same)
                            .arg(screen.width() * screen.height())));
}

void tst_ChartImage::vectorFilesHoldTheChartsTexts_data()
{
    QTest::addColumn<ChartImageFormat>("format");
    QTest::newRow("PDF") << ChartImageFormat::Pdf;
#ifdef KORVANE_HAS_SVG
    QTest::newRow("SVG") << ChartImageFormat::Svg;
#endif
}

void tst_ChartImage::vectorFilesHoldTheChartsTexts()
{
    QFETCH(ChartImageFormat, format);
    std::mt19937 random(2);
    Painter chart;
    drawListing(chart, normalValues(random, 2.3, 0.5, 100), normalValues(random, 2.6, 0.5, 100),
                false);
    const QByteArray bytes = chartImageBytes(chart.picture(), format);
    const QString title = QStringLiteral("速度の累積相対度数分布");
    if (format == ChartImageFormat::Pdf) {
        QVERIFY(bytes.startsWith("%PDF-"));
        // The document's title, in UTF-16 (none of its bytes needs escaping).
        QByteArray utf16{"\xfe\xff"};
        for (const QChar c : title)
            utf16.append(char(c.unicode() >> 8)).append(char(c.unicode() & 0xff));
        QVERIFY(bytes.contains("/Title (" + utf16 + ')'));
        // Drawn, not a picture of the chart.
        QVERIFY(!bytes.contains("/Subtype /Image"));
#ifdef Q_OS_WIN
        QSKIP(
            "The page's texts are read by pdftotext, a Linux program: checked in the Linux tests.");
#endif
        const QString text = pdfText(bytes);
        QVERIFY2(text.contains(title), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("鉛直方向")), qPrintable(text));
        return;
    }
#ifdef KORVANE_HAS_SVG
    const QString svg = QString::fromUtf8(bytes);
    QVERIFY(svg.contains(QStringLiteral("<title>") + title + QStringLiteral("</title>")));
    QVERIFY(svg.contains(u'>' + title + u'<'));
    QVERIFY(!svg.contains(QStringLiteral("<image")));
    QSvgRenderer renderer(bytes);
    QVERIFY(renderer.isValid());
    QCOMPARE(renderer.viewBox(), chart.rect());
#endif
}

void tst_ChartImage::targetFollowsTheSuffixOrTheFilter_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("path");
    QTest::addColumn<ChartImageFormat>("format");
    const QString png = QStringLiteral("PNG画像 (*.png)");
    const QString pdf = QStringLiteral("PDF (*.pdf)");
    QTest::newRow("suffix wins") << "/t/a.pdf" << png << "/t/a.pdf" << ChartImageFormat::Pdf;
    QTest::newRow("any case") << "/t/a.PNG" << pdf << "/t/a.PNG" << ChartImageFormat::Png;
    QTest::newRow("no suffix: the filter's")
        << "/t/a" << pdf << "/t/a.pdf" << ChartImageFormat::Pdf;
    QTest::newRow("another suffix")
        << "/t/a.jpeg" << png << "/t/a.jpeg.png" << ChartImageFormat::Png;
#ifdef KORVANE_HAS_SVG
    QTest::newRow("svg") << "/t/a" << QStringLiteral("SVG画像 (*.svg)") << "/t/a.svg"
                         << ChartImageFormat::Svg;
#else
    QTest::newRow("no svg here") << "/t/a.svg" << pdf << "/t/a.svg.pdf" << ChartImageFormat::Pdf;
#endif
}

void tst_ChartImage::targetFollowsTheSuffixOrTheFilter()
{
    QFETCH(QString, name);
    QFETCH(QString, filter);
    QFETCH(QString, path);
    QFETCH(ChartImageFormat, format);
    const ChartImageTarget target = chartImageTarget(name, filter);
    QCOMPARE(target.path, path);
    QCOMPARE(target.format, format);
#ifdef KORVANE_HAS_SVG
    QCOMPARE(chartImageFilters(),
             (QStringList{QStringLiteral("PNG画像 (*.png)"), QStringLiteral("PDF (*.pdf)"),
                          QStringLiteral("SVG画像 (*.svg)")}));
#else
    QCOMPARE(chartImageFilters(),
             (QStringList{QStringLiteral("PNG画像 (*.png)"), QStringLiteral("PDF (*.pdf)")}));
#endif
}

void tst_ChartImage::pinnedDrawingLeavesTheChartsOwnPixels_data()
{
    QTest::addColumn<bool>("histogram");
    QTest::newRow("cumulative") << false;
    QTest::newRow("histogram") << true;
}

void tst_ChartImage::pinnedDrawingLeavesTheChartsOwnPixels()
{
    QFETCH(bool, histogram);
    std::mt19937 random(3);
    const std::vector<double> first = normalValues(random, 2.3, 0.5, 400);
    const std::vector<double> second = normalValues(random, 2.7, 0.4, 400);
    Painter chart;
    drawListing(chart, first, second, histogram);
    const QImage alone = chart.grab().toImage().convertToFormat(QImage::Format_RGB32);
    chart.setComparison(
        pinnedOf(normalValues(random, 2.0, 0.6, 250), normalValues(random, 2.2, 0.6, 250)));
    QVERIFY(!chart.comparisonGeometry().isEmpty());
    const QImage withPin = chart.grab().toImage().convertToFormat(QImage::Format_RGB32);

    // Where the pinned drawing puts no paint, the chart is what it was, pixel for pixel.
    QImage pinnedOnly(chart.size(), QImage::Format_ARGB32_Premultiplied);
    pinnedOnly.fill(Qt::transparent);
    {
        QPainter painter(&pinnedOnly);
        paintComparison(painter, chart.comparisonGeometry());
    }
    // And where the chart's own drawing lies in its pure colours (its lines, bars and the cores
    // of its letters), it lies on top.
    const QList<QRgb> ownColours{QColor(Qt::black).rgb(), QColor(Qt::gray).rgb(),
                                 QColor(Qt::blue).rgb(), QColor(Qt::red).rgb(),
                                 QColor(Qt::magenta).rgb()};
    int changed = 0;
    int pinnedPixels = 0;
    int ownOverPinned = 0;
    for (int y = 0; y < alone.height(); ++y) {
        for (int x = 0; x < alone.width(); ++x) {
            const QPoint at(x, y);
            const bool painted = qAlpha(pinnedOnly.pixel(at)) != 0;
            pinnedPixels += painted;
            if (ownColours.contains(alone.pixel(at))) {
                ownOverPinned += painted;
                QVERIFY2(withPin.pixel(at) == alone.pixel(at),
                         qPrintable(QStringLiteral("chart pixel (%1, %2) covered").arg(x).arg(y)));
            }
            if (alone.pixel(at) != withPin.pixel(at)) {
                ++changed;
                QVERIFY2(painted,
                         qPrintable(QStringLiteral("pixel (%1, %2) changed").arg(x).arg(y)));
            }
        }
    }
    // The pinned drawing crosses the chart's own somewhere, or the test shows nothing.
    QVERIFY(ownOverPinned > 0);
    // The pinned drawing shows: its curves or outline and its legend.
    QVERIFY2(changed > 300, qPrintable(QString::number(changed)));
    QVERIFY(pinnedPixels > changed);
    // The legend and its caption stand right of the plot, clear of the chart's own drawing.
    // (Inside the frame, whose outline the background draws.)
    for (int y = 1; y < DistributionChartLayout::plotBottom; ++y)
        for (int x = DistributionChartLayout::plotRight + 2; x < alone.width() - 1; ++x)
            QCOMPARE(alone.pixel(x, y), qRgb(255, 255, 255));
}

void tst_ChartImage::pinSurvivesNewDataAndLeavesTheEmptyChart()
{
    std::mt19937 random(4);
    Painter chart;
    chart.setComparison(
        pinnedOf(normalValues(random, 2, 0.5, 50), normalValues(random, 2, 0.5, 50)));
    QVERIFY(chart.comparisonGeometry().isEmpty()); // the empty chart lists nothing
    drawListing(chart, normalValues(random, 2, 0.5, 80), normalValues(random, 2, 0.5, 80), false);
    QVERIFY(!chart.comparisonGeometry().firstSegments.isEmpty());
    QCOMPARE(chart.comparisonGeometry().caption, QStringLiteral("固定: 月齢 6～12, 着地部位 頭部"));
    drawListing(chart, normalValues(random, 2, 0.5, 80), normalValues(random, 2, 0.5, 80), true);
    QVERIFY(!chart.comparisonGeometry().outline.isEmpty());
    chart.setEmpty(Quantity::Velocity, PainterMode::Cumulative, 1);
    QVERIFY(chart.comparisonGeometry().isEmpty());
    drawListing(chart, normalValues(random, 2, 0.5, 80), normalValues(random, 2, 0.5, 80), false);
    QVERIFY(!chart.comparisonGeometry().isEmpty());
    chart.setComparison(nullptr);
    QVERIFY(chart.comparisonGeometry().isEmpty());
}

QTEST_MAIN(tst_ChartImage)
#include "tst_chartimage.moc"
