/*
 * Checks that a chart exported as PNG, PDF or SVG carries the details of its source, and that PNG
 * pixels stay the same with or without them. A fixed picture and a fixed source go through
 * chartImageBytes(), and the resulting bytes are read back with QImage, the Poppler programs or an
 * XML reader. The expected texts are written out by hand from those fixed values, so a change to
 * either helper has to be matched in the comparisons.
 */
#include "charts/chartimage.h"
#include "charts/pdfinformation.h"
#include "exportfixture.h"
#include "programrun.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

// Lets the enum travel through the test table as a QVariant, which addColumn and QFETCH rely on.
Q_DECLARE_METATYPE(ChartImageFormat)

namespace {

ChartPicture picture()
{
    ChartPicture chart;
    chart.title = QStringLiteral("速度の累積相対度数分布");
    chart.size = QSize(120, 80);
    chart.draw = [](QPainter &painter, ChartSurface) {
        painter.fillRect(QRect(10, 10, 50, 30), Qt::blue);
        // Drawn as text so that pdftotext can find this word in the finished PDF.
        painter.drawText(QPoint(20, 70), QStringLiteral("速度"));
    };
    return chart;
}

PictureSource source(const QString &conditions, const std::optional<QString> &pinned)
{
    PictureSource source;
    source.program = QStringLiteral("korvane (Meridel) 1.0.0");
    source.database = QStringLiteral("Korvane.db");
    source.databaseSize = 123456;
    source.databaseSha256 =
        QByteArray::fromHex("9acca8e8c22201155389f65abbf6bc9723edc7384ead80503839f49dcc56d767");
    source.conditions = conditions;
    source.pinnedConditions = pinned;
    // The fixed UTC time makes the creation date predictable: 2027-01-01T01:24:32Z in PNG and SVG,
    // Fri Jan 1 01:24:32 2027 UTC from pdfinfo.
    source.created = QDateTime(QDate(2027, 1, 1), QTime(1, 24, 32), Qt::UTC);
    return source;
}

// Repeats the name, size and hash set in source(), so the two must change together.
const QString databaseLine =
    QStringLiteral("Korvane.db, 123456 バイト, SHA-256 "
                   "9acca8e8c22201155389f65abbf6bc9723edc7384ead80503839f49dcc56d767");

// What the Poppler program prints for the PDF, or what went wrong.
QString popplerOutput(const QString &program, const QByteArray &pdf)
{
    // The folder is deleted when the function returns, which is fine because the result comes from
    // standard output and not from a file in it.
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("chart.pdf"));
    if (!writeFile(path, pdf))
        return QStringLiteral("<not written>");
    QStringList arguments{QStringLiteral("-enc"), QStringLiteral("UTF-8"), path};
    // A dash as output name sends the text to standard output; otherwise pdftotext would write a
    // file beside the PDF.
    if (program == u"pdftotext")
        arguments.append(QStringLiteral("-"));
    const ProgramRun run = runProgram(program, arguments);
    // Anything on standard error counts as failure even with exit code 0, so a PDF that Poppler
    // reads with complaints does not pass. The bracketed message holds none of the expected lines,
    // so the caller's check fails, and the pdfinfo checks print it.
    if (!run.finished || run.exitCode != 0 || !run.standardError.isEmpty())
        return QStringLiteral("<%1 failed: %2>").arg(program, run.standardError);
    return run.standardOutput;
}

// The texts of the SVG's first <title> and <desc>.
std::pair<QString, QString> svgTitleAndDescription(const QByteArray &svg)
{
    QXmlStreamReader reader(svg);
    QString title;
    QString description;
    // readNextStartElement() also returns false at an end tag, so atEnd() is what decides whether
    // the walk is over.
    while (reader.readNextStartElement() || !reader.atEnd()) {
        if (reader.isStartElement() && reader.name() == u"title" && title.isEmpty())
            title = reader.readElementText();
        else if (reader.isStartElement() && reader.name() == u"desc" && description.isEmpty())
            description = reader.readElementText();
        else if (!reader.isStartElement())
            reader.readNext();
    }
    return {title, description};
}

} // namespace

class tst_PictureMetadata : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test pairs this with the next slot by the _data suffix and runs that slot once per row.
    void eachFormatCarriesTheSource_data();
    void eachFormatCarriesTheSource();
    void sourceLeavesThePixelsAsTheyWere();
    void unreadableDatabaseIsNamedSo();
    void pdfWithoutATrailerIsNotAmended();
};

void tst_PictureMetadata::eachFormatCarriesTheSource_data()
{
    // The order of the columns must match the order of the values streamed into each row below.
    QTest::addColumn<ChartImageFormat>("format");
    QTest::addColumn<QString>("conditions");
    QTest::addColumn<std::optional<QString>>("pinned");
    QTest::addColumn<QString>("description");
    struct Listing
    {
        const char *name;
        QString conditions;
        std::optional<QString> pinned;
        QString description;
    };
    const QList<Listing> listings{
        {"conditions", QStringLiteral("月齢 6～12, 着地部位 頭部"), std::nullopt,
         QStringLiteral("検索条件: 月齢 6～12, 着地部位 頭部")},
        {"all", QStringLiteral("全件"), std::nullopt, QStringLiteral("検索条件: 全件")},
        {"pinned", QStringLiteral("全件"), QStringLiteral("月齢 6～12"),
         QStringLiteral("検索条件: 全件\n固定した比較用の検索条件: 月齢 6～12")},
    };
    QList<std::pair<const char *, ChartImageFormat>> formats{{"png", ChartImageFormat::Png},
                                                             {"pdf", ChartImageFormat::Pdf}};
#ifdef KORVANE_HAS_SVG
    formats.append({"svg", ChartImageFormat::Svg});
#endif
    // Crosses formats with listings: 2 × 3 gives 6 rows, or 9 when SVG is built in, with names
    // such as "png, pinned".
    for (const auto &[formatName, format] : formats)
        for (const Listing &listing : listings)
            QTest::addRow("%s, %s", formatName, listing.name)
                << format << listing.conditions << listing.pinned << listing.description;
}

void tst_PictureMetadata::eachFormatCarriesTheSource()
{
    QFETCH(ChartImageFormat, format);
    QFETCH(QString, conditions);
    QFETCH(std::optional<QString>, pinned);
    QFETCH(QString, description);
    const QByteArray bytes = chartImageBytes(picture(), format, source(conditions, pinned));
    QVERIFY(!bytes.isEmpty());
    const QString program = QStringLiteral("korvane (Meridel) 1.0.0");
    switch (format) {
    case ChartImageFormat::Png: {
        QImage image;
        QVERIFY(image.loadFromData(bytes, "PNG"));
        QCOMPARE(image.text(QStringLiteral("Software")), program);
        QCOMPARE(image.text(QStringLiteral("Source")), databaseLine);
        QCOMPARE(image.text(QStringLiteral("Description")), description);
        QCOMPARE(image.text(QStringLiteral("Creation Time")),
                 QStringLiteral("2027-01-01T01:24:32Z"));
        QCOMPARE(image.text(QStringLiteral("Title")), QStringLiteral("速度の累積相対度数分布"));
        break;
    }
    case ChartImageFormat::Pdf: {
#ifdef Q_OS_WIN
        QSKIP("pdfinfo, a Linux program, reads the PDF in the Linux tests");
#endif
        const QString info = popplerOutput(QStringLiteral("pdfinfo"), bytes);
        // The spaces reproduce pdfinfo's column layout, with values starting after 17 characters,
        // and the closing newline rejects a title with anything added to it.
        QVERIFY2(info.contains(QStringLiteral("Title:           速度の累積相対度数分布\n")),
                 qPrintable(info));
        QVERIFY2(info.contains(QStringLiteral("Subject:         ") + databaseLine + u'\n' +
                               description + u'\n'),
                 qPrintable(info));
        QVERIFY2(info.contains(QStringLiteral("Creator:         ") + program + u'\n'),
                 qPrintable(info));
        QVERIFY2(info.contains(QStringLiteral("Producer:        %1 (Qt %2)\n")
                                   .arg(program, QString::fromLatin1(qVersion()))),
                 qPrintable(info));
        // Expects English day and month names and UTC, so the environment in which pdfinfo runs
        // matters here.
        QVERIFY2(info.contains(QStringLiteral("CreationDate:    Fri Jan  1 01:24:32 2027 UTC")),
                 qPrintable(info));
        // The amended file still reads as the chart.
        QVERIFY(popplerOutput(QStringLiteral("pdftotext"), bytes).contains(QStringLiteral("速度")));
        break;
    }
    case ChartImageFormat::Svg: {
        const auto [title, desc] = svgTitleAndDescription(bytes);
        QCOMPARE(title, QStringLiteral("速度の累積相対度数分布"));
        // SVG holds everything but the title in one <desc>: program, database, conditions and
        // time, which makes four lines, or five with a pinned condition.
        QCOMPARE(desc, program + u'\n' + databaseLine + u'\n' + description +
                           QStringLiteral("\n2027-01-01T01:24:32Z"));
        break;
    }
    }
}

void tst_PictureMetadata::sourceLeavesThePixelsAsTheyWere()
{
    QImage bare;
    QImage named;
    QVERIFY(bare.loadFromData(chartImageBytes(picture(), ChartImageFormat::Png, {}), "PNG"));
    QVERIFY(named.loadFromData(
        chartImageBytes(picture(), ChartImageFormat::Png, source(QStringLiteral("全件"), {})),
        "PNG"));
    // Shows that the picture made with an empty source really lacks the text, so the comparison
    // below sets a file without it against one with it.
    QVERIFY(bare.text(QStringLiteral("Source")).isEmpty());
    // Both images are brought to one format first, and QImage's equality ignores the text keys, so
    // only the picture itself is compared.
    QCOMPARE(named.convertToFormat(QImage::Format_ARGB32),
             bare.convertToFormat(QImage::Format_ARGB32));
}

void tst_PictureMetadata::unreadableDatabaseIsNamedSo()
{
    PictureSource unread = source(QStringLiteral("全件"), {});
    // Only the hash is missing; the name and size must still appear, with the notice in place of
    // the digits.
    unread.databaseSha256.reset();
    QImage image;
    QVERIFY(image.loadFromData(chartImageBytes(picture(), ChartImageFormat::Png, unread), "PNG"));
    QCOMPARE(image.text(QStringLiteral("Source")),
             QStringLiteral("Korvane.db, 123456 バイト, SHA-256 不明 (ファイルを読めません)"));
}

void tst_PictureMetadata::pdfWithoutATrailerIsNotAmended()
{
    // Both inputs must give an empty result and not the unchanged PDF. The first has no trailer at
    // all; the second has one with /Size but no /Root, and its startxref of 9 points at the word
    // trailer, since the header line takes 9 bytes.
    PdfInformation information;
    information.title = QStringLiteral("t");
    QCOMPARE(withDocumentInformation("%PDF-1.4\n1 0 obj\n<<>>\nendobj\n", information),
             QByteArray());
    QCOMPARE(withDocumentInformation("%PDF-1.4\ntrailer\n<<\n/Size 3\n>>\nstartxref\n9\n%%EOF\n",
                                     information),
             QByteArray());
}

// Drawing text in picture() needs a GUI application object for its fonts, which QTEST_MAIN creates
// when the target links Qt GUI.
QTEST_MAIN(tst_PictureMetadata)
#include "tst_picturemetadata.moc"
