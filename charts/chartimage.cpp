/*
 * Renders a chart through its draw function into PNG, PDF or SVG bytes, or into an image for the
 * clipboard, and maps the save dialog's answer to a path and format. The PNG and the clipboard
 * share the bitmap from chartImage, while PDF and SVG go through drawOnto, which asks for vector
 * shapes. The bytes are built in memory, so a failure yields an empty array and not a partial
 * file. One table of formats serves both the dialog's filters and the reading of its answer.
 */
#include "charts/chartimage.h"

#include "charts/drawntext.h"
#include "charts/pdftounicode.h"
#include "charts/picturemetadata.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#ifdef KORVANE_HAS_SVG
#include <QSvgGenerator>
#endif
#include <array>

namespace {

struct FormatName
{
    ChartImageFormat format;
    const char *suffix;
    const char *filter;
};

// The order here is the order of the dialog's filters. chartImageTarget compares the chosen filter
// with these same strings, so a filter's text is changed only here.
constexpr std::array<FormatName, 3> formats{{
    {ChartImageFormat::Png, "png", "PNG画像 (*.png)"},
    {ChartImageFormat::Pdf, "pdf", "PDF (*.pdf)"},
    {ChartImageFormat::Svg, "svg", "SVG画像 (*.svg)"},
}};

bool isAvailable(ChartImageFormat format)
{
#ifdef KORVANE_HAS_SVG
    Q_UNUSED(format);
    return true;
#else
    return format != ChartImageFormat::Svg;
#endif
}

// Paints the chart onto a vector device; false when the device refused.
bool drawOnto(QPaintDevice &device, const ChartPicture &picture)
{
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    picture.draw(painter, ChartSurface::Vector);
    // Ending explicitly finishes the output before the caller reads its buffer, and reports
    // whether that worked.
    return painter.end();
}

QByteArray pngBytes(const ChartPicture &picture, const PictureSource &source)
{
    QImage image = chartImage(picture);
    // Set before saving, as save writes only what the image holds by then.
    setImageSource(image, picture.title, source);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG"))
        return {};
    return bytes;
}

QByteArray pdfBytes(const ChartPicture &picture, const PictureSource &source)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly))
        return {};
    {
        // The block ends the writer's life before bytes is read and rewritten below.
        QPdfWriter writer(&buffer);
        writer.setTitle(picture.title);
        writer.setCreator(QStringLiteral("Meridel"));
        writer.setResolution(picture.dpi);
        // One chart pixel is one unit of the page at the chart's resolution.
        const QSizeF points = QSizeF(picture.size) * 72.0 / picture.dpi;
        // Without margins the painter's origin is the page's corner. At 96 dpi a chart 480 pixels
        // wide gets a page of 480 * 72 / 96 = 360 points.
        writer.setPageLayout(QPageLayout(QPageSize(points, QPageSize::Point), QPageLayout::Portrait,
                                         QMarginsF(), QPageLayout::Point));
        if (!drawOnto(writer, picture))
            return {};
    }
    // The writer names, for a glyph that its font shares between characters, the lowest of them
    // (the Kangxi radical ⽅ for 方): name the one drawn.
    const DrawnCharacters drawn(
        drawnTexts([&picture](QPainter &painter) { picture.draw(painter, ChartSurface::Vector); },
                   picture.size, picture.dpi));
    // The character map is corrected in the writer's own output first; the source is then added to
    // the corrected bytes.
    return withPdfSource(
        withCorrectedToUnicode(bytes, [&drawn](QChar named) { return drawn.drawnFor(named); }),
        picture.title, source);
}

#ifdef KORVANE_HAS_SVG
QByteArray svgBytes(const ChartPicture &picture, const PictureSource &source)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly))
        return {};
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    generator.setSize(picture.size);
    // With the view box equal to the size, one user unit is one chart pixel.
    generator.setViewBox(QRect(QPoint(0, 0), picture.size));
    generator.setResolution(picture.dpi);
    setSvgSource(generator, picture.title, source);
    if (!drawOnto(generator, picture))
        return {};
    return bytes;
}
#endif

} // namespace

QImage chartImage(const ChartPicture &picture)
{
    QImage image(picture.size * chartImageScale, QImage::Format_ARGB32_Premultiplied);
    // The draw function keeps using chart coordinates: a 480 x 340 chart fills 960 x 680 image
    // pixels.
    image.setDevicePixelRatio(chartImageScale);
    // Fonts in points come out as on the chart: at its dots per inch.
    const int dotsPerMeter = qRound(picture.dpi / 0.0254);
    // At 96 dpi this is 96 / 0.0254 = 3779.5, rounded to 3780.
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    // A new QImage has undefined pixels, so it is filled before anything is drawn.
    image.fill(Qt::white);
    QPainter painter(&image);
    picture.draw(painter, ChartSurface::Pixels);
    return image;
}

void copyChartImage(const ChartPicture &picture)
{
    QGuiApplication::clipboard()->setImage(chartImage(picture));
}

QByteArray chartImageBytes(const ChartPicture &picture, ChartImageFormat format,
                           const PictureSource &source)
{
    switch (format) {
    case ChartImageFormat::Png:
        return pngBytes(picture, source);
    case ChartImageFormat::Pdf:
        return pdfBytes(picture, source);
    case ChartImageFormat::Svg:
#ifdef KORVANE_HAS_SVG
        return svgBytes(picture, source);
#else
        // Without Qt SVG this counts as a failed rendering; the filters do not offer the format
        // then.
        return {};
#endif
    }
    return {};
}

QStringList chartImageFilters()
{
    QStringList filters;
    for (const FormatName &name : formats)
        if (isAvailable(name.format))
            filters.append(QString::fromUtf8(name.filter));
    return filters;
}

ChartImageTarget chartImageTarget(const QString &name, const QString &chosenFilter)
{
    // A known suffix wins over the filter: "a.PDF" with the PNG filter stays "a.PDF" and becomes a
    // PDF.
    for (const FormatName &format : formats)
        if (isAvailable(format.format) &&
            name.endsWith(u'.' + QLatin1String(format.suffix), Qt::CaseInsensitive))
            return {name, format.format};
    // An unknown suffix is kept and extended: "a.jpg" with the SVG filter becomes "a.jpg.svg".
    for (const FormatName &format : formats)
        if (isAvailable(format.format) && chosenFilter == QString::fromUtf8(format.filter))
            return {name + u'.' + QLatin1String(format.suffix), format.format};
    // Reached when the filter is empty or matches no available format.
    return {name + QStringLiteral(".png"), ChartImageFormat::Png};
}
