/*
 * Checks the files a chart is saved as, and the pinned comparison drawn beneath a chart. The
 * helpers make random listings, feed them to a chart and read the result back: PNG as pixels, PDF
 * through the program pdftotext, SVG as a list of shapes. Most tests fill a chart, take its
 * picture, turn that into bytes of one format and compare them with the widget's own drawing or
 * geometry. The SVG parts are built only where Qt SVG is present, and the PDF texts are not read
 * on Windows.
 */
#include "charts/chartcomparison.h"
#include "charts/chartimage.h"
#include "charts/labelfit.h"
#include "charts/painter.h"
#include "charts/painter2.h"
#include "charts/pdftounicode.h"
#include "charts/vectorshapes.h"
#include "distributions/comparison.h"
#include "distributions/distribution.h"
#include "records/quantity.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>
#include <cmath>
#include <memory>
#include <random>
#ifdef KORVANE_HAS_SVG
#include <QSvgRenderer>
#endif

// Lets the format stand in a column of test data and be fetched from it.
Q_DECLARE_METATYPE(ChartImageFormat)

namespace {

// The generator is taken by reference, so successive calls continue one sequence instead of
// repeating the same values.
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
        // The result is dereferenced unchecked, so the values must be ones that give a
        // distribution. A histogram uses the second series alone and passes its largest count
        // where the cumulative chart passes 0.
        const Histogram h = *histogramDistribution(second, binWidthFromText(u"0.1"));
        chart.setData(1, toList(h.edges), toList(h.frequencies), {}, {}, 0, PainterMode::Histogram,
                      h.maxCount, 1);
    } else {
        const CumulativeSeries s = *cumulativeDistribution(first, second, binWidthFromText(u"0.1"));
        chart.setData(1, toList(s.firstClasses), toList(s.firstValues), toList(s.secondClasses),
                      toList(s.secondValues), 95, PainterMode::Cumulative, 0, 1);
    }
}

std::shared_ptr<const PinnedListing> pinnedOf(const std::vector<double> &first,
                                              const std::vector<double> &second)
{
    // Only the first two of the six columns get values, the same two series a chart is drawn from.
    std::array<ColumnNumbers, 6> columns;
    columns[0].values = first;
    columns[1].values = second;
    return std::make_shared<const PinnedListing>(
        pinListing(QStringLiteral("月齢 6～12, 着地部位 頭部"), columns));
}

// The texts pdftotext finds in a PDF file, or what went wrong (also what it complains of).
QString pdfText(const QByteArray &pdf)
{
    // The folder and the file in it are removed when this object goes out of scope, on the early
    // returns too.
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("chart.pdf"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(pdf) != pdf.size())
        return QStringLiteral("<not written>");
    // Closing writes out what is still buffered before another process reads the file.
    file.close();
    QProcess process;
    // The dash sends the text to standard output instead of a file beside the PDF.
    process.start(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
    // A program that cannot be started also ends up here, so the failing check shows the reason
    // instead of an empty text.
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return QStringLiteral("<pdftotext failed: %1>").arg(process.errorString());
    // Error output is appended so that a test can search it for complaints about a damaged file.
    return QString::fromUtf8(process.readAllStandardOutput() + process.readAllStandardError());
}

#ifdef KORVANE_HAS_SVG // the SVG checks
// One element of an SVG drawing with the stroke and fill its groups give it.
struct SvgShape
{
    QString element;
    QString stroke;
    QString fill;
    QString d;
};

QList<SvgShape> svgShapes(const QByteArray &svg)
{
    QList<SvgShape> shapes;
    QXmlStreamReader xml(svg);
    // Both lists are stacks with one entry for each open element. The null string at the bottom
    // gives the root element something to inherit.
    QStringList strokes{QString()};
    QStringList fills{QString()};
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            const QXmlStreamAttributes a = xml.attributes();
            // An element without the attribute repeats its parent's value: a path inside a group
            // with stroke "#ff0000" is listed with that stroke.
            strokes.append(a.hasAttribute(QStringLiteral("stroke"))
                               ? a.value(QStringLiteral("stroke")).toString()
                               : strokes.back());
            fills.append(a.hasAttribute(QStringLiteral("fill"))
                             ? a.value(QStringLiteral("fill")).toString()
                             : fills.back());
            shapes.append({xml.name().toString(), strokes.back(), fills.back(),
                           a.value(QStringLiteral("d")).toString()});
        } else if (xml.isEndElement()) {
            // Leaving an element drops its values, so that its next sibling inherits from the
            // parent again.
            strokes.removeLast();
            fills.removeLast();
        }
    }
    // Malformed XML gives an empty list, which the caller's check for shapes then reports, rather
    // than the shapes read up to the error.
    return xml.hasError() ? QList<SvgShape>{} : shapes;
}

// The points of a path's "M x,y L x,y ..." data.
QList<QPointF> pathPoints(const QString &d)
{
    QList<QPointF> points;
    // Each step is a copy because its leading letter is cut off: "M50,300 L60,290" gives (50, 300)
    // and (60, 290). A step without exactly one comma adds no point.
    for (QString step : d.split(u' ', Qt::SkipEmptyParts)) {
        step.remove(0, 1);
        const QStringList xy = step.split(u',');
        if (xy.size() == 2)
            points.append(QPointF(xy[0].toDouble(), xy[1].toDouble()));
    }
    return points;
}

// A chart of a quantity over thousands of classes: 100,000 values of each column, cumulative or
// a histogram of the second column, at 0.1 (velocities at 0.002).
void drawLargeListing(Painter &chart, int kind, bool histogram)
{
    // Seeding with the kind repeats the same data for a kind on each run and gives the kinds
    // different data.
    std::mt19937 random(kind);
    const double mean = kind == 1 ? 2.0 : kind == 2 ? -90 : 90;
    const double spread = kind == 1 ? 0.6 : kind == 2 ? 30 : 25;
    // The two columns have opposite means, -2.0 and 2.0 for kind 1, and the second spreads 1.3
    // times as wide, so the two curves differ in place and slope.
    const std::vector<double> first = normalValues(random, -mean, spread, 100000);
    const std::vector<double> second = normalValues(random, mean, spread * 1.3, 100000);
    // The width is small against the spread: 0.6 / 0.002 and 30 / 0.1 both make 300 classes to one
    // standard deviation, which is how the class count gets into the thousands.
    const BinWidth width = binWidthFromText(kind == 1 ? u"0.002" : u"0.1");
    if (histogram) {
        const Histogram h = *histogramDistribution(second, width);
        chart.setData(kind, toList(h.edges), toList(h.frequencies), {}, {}, 0,
                      PainterMode::Histogram, h.maxCount, 1);
    } else {
        const CumulativeSeries s = *cumulativeDistribution(first, second, width);
        chart.setData(kind, toList(s.firstClasses), toList(s.firstValues), toList(s.secondClasses),
                      toList(s.secondValues), 95, PainterMode::Cumulative, 0, 1);
    }
}

#endif

} // namespace

// Qt Test runs each private slot as a test, once for each row its "_data" slot adds. The tests
// share no state: each makes its own charts and seeds its own generator where it needs one.
class tst_ChartImage : public QObject
{
    Q_OBJECT

private slots:
    void pngIsTwiceTheChartWithItsPixels_data();
    void pngIsTwiceTheChartWithItsPixels();
    void vectorFilesHoldTheChartsTexts_data();
    void vectorFilesHoldTheChartsTexts();
    void svgDrawsCurvesAndBarsAsShapes_data();
    void svgDrawsCurvesAndBarsAsShapes();
    void barsOutlineCoversThePixelsOfTheBars_data();
    void barsOutlineCoversThePixelsOfTheBars();
    void pdfTextNamesTheCharactersDrawn_data();
    void pdfTextNamesTheCharactersDrawn();
    void toUnicodeMapsOfEveryFormAreRewritten();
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
    // Both charts are filled whatever the row says; the row only picks which of them is compared.
    situationChart.setData(SituationCategory::Cause,
                           {QStringLiteral("つまずき"), QStringLiteral("滑り")}, {7, 3}, 7);
    // The conditional operator needs one common type, so one side is cast to the base class and
    // the other converts to it.
    QWidget &chart = situation ? static_cast<QWidget &>(situationChart) : distribution;
    const ChartPicture picture = situation ? situationChart.picture() : distribution.picture();
    // The pixel comparison below relies on the picture and the widget having the same size.
    QCOMPARE(picture.size, chart.size());

    QImage png;
    QVERIFY(png.loadFromData(chartImageBytes(picture, ChartImageFormat::Png, {}), "PNG"));
    QCOMPARE(png.size(), chart.size() * 2);
    // Each chart pixel is a block of 2 x 2 in the image: lines, bars and fills land where the chart
    // has them; only the edges of the letters, drawn finer, differ.
    const QImage screen = chart.grab().toImage().convertToFormat(QImage::Format_RGB32);
    // The fast transformation takes one pixel out of each block of 2 x 2 without blending, so a
    // block of one colour comes back as exactly that colour.
    const QImage halved = png.scaled(chart.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation)
                              .convertToFormat(QImage::Format_RGB32);
    int same = 0;
    for (int y = 0; y < screen.height(); ++y)
        for (int x = 0; x < screen.width(); ++x)
            same += screen.pixel(x, y) == halved.pixel(x, y);
    // On a chart of 600 x 400 this lets 7,200 of the 240,000 pixels differ, the room left for the
    // edges of letters.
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
    const QByteArray bytes = chartImageBytes(chart.picture(), format, {});
    const QString title = QStringLiteral("速度の累積相対度数分布");
    if (format == ChartImageFormat::Pdf) {
        QVERIFY(bytes.startsWith("%PDF-"));
        // The document's title, in UTF-16 (none of its bytes needs escaping).
        QByteArray utf16{"\xfe\xff"};
        // Each character follows the byte order mark with its high byte first: 速, U+901F, becomes
        // the bytes 90 1F.
        for (const QChar c : title)
            utf16.append(char(c.unicode() >> 8)).append(char(c.unicode() & 0xff));
        QVERIFY(bytes.contains("/Title (" + utf16 + ')'));
        // Drawn, not a picture of the chart.
        QVERIFY(!bytes.contains("/Subtype /Image"));
#ifdef Q_OS_WIN
        // Skipping ends the test here, so the checks of the raw bytes above still run on Windows.
        QSKIP(
            "The page's texts are read by pdftotext, a Linux program: checked in the Linux tests.");
#endif
        const QString text = pdfText(bytes);
        QVERIFY2(text.contains(title), qPrintable(text));
        // The characters drawn, not the Kangxi radical ⽅ (U+2F45) that shares 方's glyph.
        QVERIFY2(text.contains(QStringLiteral("鉛直方向")), qPrintable(text));
        QVERIFY2(!text.contains(QChar(0x2f45)), qPrintable(text));
        return;
    }
#ifdef KORVANE_HAS_SVG
    const QString svg = QString::fromUtf8(bytes);
    QVERIFY(svg.contains(QStringLiteral("<title>") + title + QStringLiteral("</title>")));
    QVERIFY(svg.contains(u'>' + title + u'<'));
    QVERIFY(!svg.contains(QStringLiteral("<image")));
    // Rendering support must accept the file, and its view box must equal the chart's rectangle,
    // so that one unit of the drawing is one chart pixel.
    QSvgRenderer renderer(bytes);
    QVERIFY(renderer.isValid());
    QCOMPARE(renderer.viewBox(), chart.rect());
#endif
}

void tst_ChartImage::svgDrawsCurvesAndBarsAsShapes_data()
{
#ifndef KORVANE_HAS_SVG
    // A skip in the data function skips the test for all its rows.
    QSKIP("Qt SVG is not built in here (the Windows build)");
#endif
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("histogram");
    // Three kinds by two modes make six rows, named like "kind 2 histogram".
    for (const int kind : {1, 2, 3})
        for (const bool histogram : {false, true})
            QTest::addRow("kind %d %s", kind, histogram ? "histogram" : "cumulative")
                << kind << histogram;
}

void tst_ChartImage::svgDrawsCurvesAndBarsAsShapes()
{
#ifdef KORVANE_HAS_SVG
    QFETCH(int, kind);
    QFETCH(bool, histogram);
    Painter chart;
    drawLargeListing(chart, kind, histogram);
    const PainterGeometry &g = chart.geometry();
    // Thousands of classes: once one shape per pixel, megabytes.
    QVERIFY(histogram ? g.bars.size() > 1000 : g.firstX1.size() > 500);
    const QByteArray svg = chartImageBytes(chart.picture(), ChartImageFormat::Svg, {});
    // With so many classes the file stays this small only if neighbouring bars or segments are
    // merged into common paths.
    QVERIFY2(svg.size() < 60000, qPrintable(QString::number(svg.size())));
    const QList<SvgShape> shapes = svgShapes(svg);
    QVERIFY(!shapes.isEmpty());
    int rects = 0;
    QList<SvgShape> paths;
    for (const SvgShape &shape : shapes) {
        rects += shape.element == u"rect";
        if (shape.element == u"path")
            paths.append(shape);
    }
    // A histogram that wrote its bars as separate rectangles would be caught here.
    QCOMPARE(rects, 1); // the background
    const QString blue = QStringLiteral("#0000ff");
    const QString red = QStringLiteral("#ff0000");
    if (histogram) {
        // The bars: one blue outline, filled, of the pixels the bars cover above the x axis.
        QCOMPARE(paths.size(), 1);
        QCOMPARE(paths[0].fill, blue);
        // (A pixel p is the unit square around p.)
        for (const QPointF &point : pathPoints(paths[0].d))
            QVERIFY(point.x() >= 49.5 && point.x() <= 351.5 && point.y() >= 49.5 &&
                    point.y() <= 299.5);
        return;
    }
    // The two curves, each one path through points of the chart's own segments, without the
    // parts that lie under the x axis and the 100 % line.
    QCOMPARE(paths.size(), 2);
    for (const SvgShape &path : paths) {
        const bool first = path.stroke == blue;
        QVERIFY(first || path.stroke == red);
        QCOMPARE(path.fill, QStringLiteral("none"));
        const QList<QLine> segments =
            first ? truncatedSegments(g.firstX1, g.firstY1, g.firstX2, g.firstY2)
                  : truncatedSegments(g.secondX1, g.secondY1, g.secondX2, g.secondY2);
        // The path may leave out points of the curve but not invent any, so each of its points
        // must be an end of one of the chart's segments.
        QSet<QPoint> ends;
        for (const QLine &segment : segments)
            ends << segment.p1() << segment.p2();
        const QList<QPointF> points = pathPoints(path.d);
        // Enough points to be a curve, yet fewer than one for each of the thousands of classes.
        QVERIFY(points.size() >= 20);
        QVERIFY(points.size() < 1000);
        for (qsizetype i = 0; i < points.size(); ++i) {
            QVERIFY(ends.contains(points[i].toPoint()));
            // The x axis lies at y = 300 and the 100 % line at y = 50. A curve may touch either,
            // but two successive points on one would be a stretch hidden under that line.
            if (i > 0 && points[i].y() == points[i - 1].y())
                QVERIFY2(points[i].y() != 300 && points[i].y() != 50,
                         qPrintable(QStringLiteral("flat at %1").arg(points[i].y())));
        }
    }
#endif
}

void tst_ChartImage::barsOutlineCoversThePixelsOfTheBars_data()
{
    QTest::addColumn<int>("bars");
    // The axis drawn in the test is 300 pixels long, from 50 to 350: the counts run from a single
    // wide bar past that number, at 300 and 301, to 2000 bars that have to share pixels.
    for (const int bars : {1, 7, 64, 300, 301, 2000})
        QTest::addRow("%d", bars) << bars;
}

void tst_ChartImage::barsOutlineCoversThePixelsOfTheBars()
{
    QFETCH(int, bars);
    QList<double> edges;
    QList<double> counts;
    // There is one more edge than there are bars, hence the loop to and including the last number.
    for (int i = 0; i <= bars; ++i) {
        edges.append(i);
        // Bars 3, 8, 13 and so on are empty, which puts gaps into the outline. The others lie
        // between 20 and 120, as the sine's argument stays below 3, and 120 is the maximum handed
        // over below.
        if (i < bars)
            counts.append(i % 5 == 3 ? 0 : 100 * std::sin(3.0 * i / bars) + 20);
    }
    const PainterGeometry g =
        painterGeometry(edges, counts, {}, {}, 0, PainterMode::Histogram, 120);
    // The screen: each bar filled and outlined, then the x axis over them.
    QImage screen(600, 400, QImage::Format_RGB32);
    screen.fill(Qt::white);
    // Copied while still blank, so both images start from the same white; painting on one does not
    // touch the other.
    QImage vector = screen;
    const QLine axis(50, 300, 350, 300);
    {
        QPainter painter(&screen);
        painter.setPen(Qt::blue);
        // Pen and brush both matter: the outline covers one more column and row of pixels than the
        // fill alone.
        painter.setBrush(Qt::blue);
        for (const QRect &bar : g.bars)
            painter.drawRect(bar);
        painter.setPen(Qt::black);
        painter.drawLine(axis);
    }
    // The outline, in the picture's coordinates, laid on the pixels.
    {
        QPainter painter(&vector);
        // In the picture a pixel p is centred on p, while on the image it spans p to p + 1; the
        // shift by half a pixel brings the two together. The axis is passed along because the part
        // of the bars it covers is left out of the path.
        painter.fillPath(barsPath(g.bars, {axis}).translated(0.5, 0.5), Qt::blue);
        painter.setPen(Qt::black);
        painter.drawLine(axis);
    }
    // Compared exactly, so a single pixel too many or too few fails.
    QCOMPARE(vector, screen);
}

void tst_ChartImage::pdfTextNamesTheCharactersDrawn_data()
{
    QTest::addColumn<bool>("situation");
    QTest::newRow("distribution chart") << false;
    QTest::newRow("situation chart") << true;
}

void tst_ChartImage::pdfTextNamesTheCharactersDrawn()
{
#ifdef Q_OS_WIN
    QSKIP("pdftotext, a Linux program, reads the PDF's texts in the Linux tests");
#endif
    QFETCH(bool, situation);
    Painter distribution;
    // Small hand-made data is enough, since only the chart's texts are examined here.
    distribution.setData(2, {-1, 0, 1}, {0, 0.5, 1}, {-2, -1, 0, 1}, {0, 0, 0.5, 1}, 95,
                         PainterMode::Cumulative, 0, 1);
    Painter2 situationChart;
    situationChart.setData(SituationCategory::PrecedingAction,
                           {QStringLiteral("方向転換"), QStringLiteral("歩行")}, {3, 1}, 3);
    const ChartPicture picture = situation ? situationChart.picture() : distribution.picture();
    const QString text = pdfText(chartImageBytes(picture, ChartImageFormat::Pdf, {}));
    QVERIFY2(text.contains(situation ? QStringLiteral("方向転換") : QStringLiteral("鉛直方向")),
             qPrintable(text));
    QVERIFY2(text.contains(situation ? QStringLiteral("直前行動の確率分布")
                                     : QStringLiteral("加速度の累積相対度数分布")),
             qPrintable(text));
    // The Kangxi radical must not stand in for 方, which both charts draw.
    QVERIFY2(!text.contains(QChar(0x2f45)), qPrintable(text));
}

void tst_ChartImage::toUnicodeMapsOfEveryFormAreRewritten()
{
#ifdef Q_OS_WIN
    QSKIP("pdftotext, a Linux program, reads the PDF's texts in the Linux tests");
#endif
    // Digits and letters drawn in order make runs of consecutive characters (written as ranges),
    // the others single entries and lists.
    const QString drawn = QStringLiteral("0123456789ABCDEFGHIJKLMN xq 方向 zy");
    QByteArray pdf;
    {
        // The order of these declarations counts: at the closing brace the painter goes first,
        // then the writer, then the buffer, so the PDF is complete in the byte array afterwards.
        QBuffer buffer(&pdf);
        QVERIFY(buffer.open(QIODevice::WriteOnly));
        QPdfWriter writer(&buffer);
        QPainter painter(&writer);
        painter.setFont(chartFont(12));
        painter.drawText(QPoint(100, 100), drawn);
    }
    // A mapping that changes no character must give back the very same bytes.
    QCOMPARE(withCorrectedToUnicode(pdf, [](QChar c) { return c; }), pdf);
    // Letters named in place of others: within a range, in a list, alone.
    const auto swapped = [](QChar c) {
        switch (c.unicode()) {
        case u'C':
            return QChar(u'c');
        case u'q':
            return QChar(u'Q');
        case u'y':
            return QChar(u'Y');
        // The PDF may name the glyph of 方 as this radical, so it is mapped back for the text
        // expected below to be found.
        case 0x2f45:
            return QChar(u'方');
        }
        return c;
    };
    const QByteArray rewritten = withCorrectedToUnicode(pdf, swapped);
    QVERIFY(rewritten != pdf);
    // pdftotext reads the file without a complaint (its cross-references hold) and finds the
    // characters named.
    const QString text = pdfText(rewritten);
    // Only the named letters change: C becomes c in the middle of its run, q and y become
    // capitals, and their neighbours stay.
    QVERIFY2(text.contains(QStringLiteral("0123456789ABcDEFGHIJKLMN xQ 方向 zY")),
             qPrintable(text));
    QVERIFY2(!text.contains(QStringLiteral("Error")), qPrintable(text));
    // A file not laid out as expected comes back as it was.
    const QByteArray cut = pdf.left(pdf.lastIndexOf("startxref"));
    QCOMPARE(withCorrectedToUnicode(cut, swapped), cut);
}

void tst_ChartImage::targetFollowsTheSuffixOrTheFilter_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("path");
    QTest::addColumn<ChartImageFormat>("format");
    const QString png = QStringLiteral("PNG画像 (*.png)");
    const QString pdf = QStringLiteral("PDF (*.pdf)");
    // The filter says PNG, but the name already ends in a known suffix, which decides the format.
    QTest::newRow("suffix wins") << "/t/a.pdf" << png << "/t/a.pdf" << ChartImageFormat::Pdf;
    // The suffix is recognised in capitals too, and the path keeps its spelling.
    QTest::newRow("any case") << "/t/a.PNG" << pdf << "/t/a.PNG" << ChartImageFormat::Png;
    QTest::newRow("no suffix: the filter's")
        << "/t/a" << pdf << "/t/a.pdf" << ChartImageFormat::Pdf;
    // An unknown suffix counts as part of the name, so the filter's suffix is added after it
    // instead of replacing it.
    QTest::newRow("another suffix")
        << "/t/a.jpeg" << png << "/t/a.jpeg.png" << ChartImageFormat::Png;
#ifdef KORVANE_HAS_SVG
    QTest::newRow("svg") << "/t/a" << QStringLiteral("SVG画像 (*.svg)") << "/t/a.svg"
                         << ChartImageFormat::Svg;
#else
    // Without Qt SVG the suffix .svg is as unknown as any other, and the file becomes a PDF.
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
    // The filters offered must match the formats built in, in this order.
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
    // Grabbed before the pin is set, as the reference for the comparison with the pin.
    const QImage alone = chart.grab().toImage().convertToFormat(QImage::Format_RGB32);
    chart.setComparison(
        pinnedOf(normalValues(random, 2.0, 0.6, 250), normalValues(random, 2.2, 0.6, 250)));
    QVERIFY(!chart.comparisonGeometry().isEmpty());
    const QImage withPin = chart.grab().toImage().convertToFormat(QImage::Format_RGB32);

    // Where the pinned drawing puts no paint, the chart is what it was, pixel for pixel.
    QImage pinnedOnly(chart.size(), QImage::Format_ARGB32_Premultiplied);
    // On a transparent ground an alpha other than 0 marks the pixels the pinned drawing touches,
    // faint edges included.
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
                // A pixel may change only where the pinned drawing put paint; anything else would
                // mean that the pin altered the chart itself.
                QVERIFY2(painted,
                         qPrintable(QStringLiteral("pixel (%1, %2) changed").arg(x).arg(y)));
            }
        }
    }
    // The pinned drawing crosses the chart's own somewhere, or the test shows nothing.
    QVERIFY(ownOverPinned > 0);
    // The pinned drawing shows: its curves or outline and its legend.
    QVERIFY2(changed > 300, qPrintable(QString::number(changed)));
    // Each changed pixel is a painted one, and those under the chart's own lines are painted but
    // unchanged, so there must be more painted than changed pixels.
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
    // The pin is set before there is any data, so the chart has to keep it until a listing
    // arrives.
    chart.setComparison(
        pinnedOf(normalValues(random, 2, 0.5, 50), normalValues(random, 2, 0.5, 50)));
    QVERIFY(chart.comparisonGeometry().isEmpty()); // the empty chart lists nothing
    drawListing(chart, normalValues(random, 2, 0.5, 80), normalValues(random, 2, 0.5, 80), false);
    QVERIFY(!chart.comparisonGeometry().firstSegments.isEmpty());
    QCOMPARE(chart.comparisonGeometry().caption, QStringLiteral("固定: 月齢 6～12, 着地部位 頭部"));
    // In a histogram the pin is drawn as an outline, in a cumulative chart as segments; the change
    // of mode must rebuild it from the same pinned values.
    drawListing(chart, normalValues(random, 2, 0.5, 80), normalValues(random, 2, 0.5, 80), true);
    QVERIFY(!chart.comparisonGeometry().outline.isEmpty());
    // Emptying the chart hides the pinned drawing but keeps the pin: the next listing shows it
    // again without another setComparison().
    chart.setEmpty(Quantity::Velocity, PainterMode::Cumulative, 1);
    QVERIFY(chart.comparisonGeometry().isEmpty());
    drawListing(chart, normalValues(random, 2, 0.5, 80), normalValues(random, 2, 0.5, 80), false);
    QVERIFY(!chart.comparisonGeometry().isEmpty());
    // A null pointer is what removes the pin, and the drawing goes at once, with the data still in
    // place.
    chart.setComparison(nullptr);
    QVERIFY(chart.comparisonGeometry().isEmpty());
}

// Supplies this program's main(), so each test file is an executable of its own. The include after
// it brings in the meta-object code, needed here because the class is declared in a source file.
QTEST_MAIN(tst_ChartImage)
#include "tst_chartimage.moc"
