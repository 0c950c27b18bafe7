/*
 * Converts figure settings to stored values and back, holds their numbers within limits, and maps
 * each file format to its menu text, file suffix and resolution. Settings read from storage are
 * filled field by field, with defaults for absent keys, and then pass through
 * boundedFigureSettings, which also checks the format against availableFigureFormats. The menu
 * text doubles as the stored form of the format, so reading and writing both depend on
 * figureFormatName.
 */
#include "figures/figuresettings.h"

#include <QImageWriter>
#include <QSettings>
#include <algorithm>

namespace {

// readFigureSettings and writeFigureSettings share these keys. Changing one makes a value stored
// under the old key read as its default.
const QString widthKey = QStringLiteral("figures/widthCm");
const QString heightKey = QStringLiteral("figures/heightCm");
const QString fontKey = QStringLiteral("figures/fontPoints");
const QString languageKey = QStringLiteral("figures/language");
const QString firstKey = QStringLiteral("figures/firstSeries");
const QString secondKey = QStringLiteral("figures/secondSeries");
const QString pinnedKey = QStringLiteral("figures/pinnedListing");
const QString gridKey = QStringLiteral("figures/grid");
const QString greyKey = QStringLiteral("figures/greyscale");
const QString formatKey = QStringLiteral("figures/format");

// The answer depends on the image plug-ins found at run time, so a TIFF choice stored on one
// machine may not be available on another.
bool tiffWritable()
{
    return QImageWriter::supportedImageFormats().contains("tiff");
}

} // namespace

bool operator==(const FigureSettings &a, const FigureSettings &b)
{
    // QSizeF compares with a tolerance for tiny rounding differences, while the font size must
    // match exactly. A field added to the struct has to be added here too, or a change in it goes
    // unnoticed.
    return a.sizeCm == b.sizeCm && a.fontPoints == b.fontPoints && a.language == b.language &&
           a.firstSeries == b.firstSeries && a.secondSeries == b.secondSeries &&
           a.pinnedListing == b.pinnedListing && a.grid == b.grid && a.greyscale == b.greyscale &&
           a.format == b.format;
}

FigureSettings boundedFigureSettings(FigureSettings settings)
{
    const auto bound = [](double value, double low, double high, double fallback) {
        return value >= low && value <= high ? value : (value > high ? high : fallback);
    };
    const FigureSettings defaults;
    settings.sizeCm = QSizeF(
        bound(settings.sizeCm.width(), figureMinimumCm, figureMaximumCm, defaults.sizeCm.width()),
        bound(settings.sizeCm.height(), figureMinimumCm, figureMaximumCm,
              defaults.sizeCm.height()));
    settings.fontPoints =
        bound(settings.fontPoints, figureMinimumPoints, figureMaximumPoints, defaults.fontPoints);
    if (!availableFigureFormats().contains(settings.format))
        settings.format = defaults.format;
    return settings;
}

QList<FigureFormat> availableFigureFormats()
{
    QList<FigureFormat> formats{FigureFormat::Pdf};
#ifdef KORVANE_HAS_SVG
    formats.append(FigureFormat::Svg);
#endif
    formats.append({FigureFormat::Png300, FigureFormat::Png600});
    if (tiffWritable())
        formats.append(FigureFormat::Tiff600);
    return formats;
}

QString figureFormatName(FigureFormat format)
{
    switch (format) {
    case FigureFormat::Pdf:
        return QStringLiteral("PDF (*.pdf)");
    case FigureFormat::Svg:
        return QStringLiteral("SVG画像 (*.svg)");
    case FigureFormat::Png300:
        return QStringLiteral("PNG画像 300 dpi (*.png)");
    case FigureFormat::Png600:
        return QStringLiteral("PNG画像 600 dpi (*.png)");
    case FigureFormat::Tiff600:
        return QStringLiteral("TIFF画像 600 dpi (*.tif)");
    }
    return {};
}

QString figureFormatSuffix(FigureFormat format)
{
    switch (format) {
    case FigureFormat::Pdf:
        return QStringLiteral("pdf");
    case FigureFormat::Svg:
        return QStringLiteral("svg");
    case FigureFormat::Png300:
    case FigureFormat::Png600:
        return QStringLiteral("png");
    case FigureFormat::Tiff600:
        return QStringLiteral("tif");
    }
    return {};
}

int figureFormatDpi(FigureFormat format)
{
    switch (format) {
    case FigureFormat::Png300:
        return 300;
    case FigureFormat::Png600:
    case FigureFormat::Tiff600:
        return 600;
    default:
        return 0;
    }
}

QString figureFilePath(const QString &name, FigureFormat format)
{
    const QString suffix = u'.' + figureFormatSuffix(format);
    // Only the chosen format's own suffix counts: plot.PNG is kept for a PNG, while plot.pdf saved
    // as SVG becomes plot.pdf.svg.
    if (name.endsWith(suffix, Qt::CaseInsensitive))
        return name;
    // TIFF has a second common spelling, so plot.tiff is kept and does not become plot.tiff.tif.
    if (format == FigureFormat::Tiff600 &&
        name.endsWith(QStringLiteral(".tiff"), Qt::CaseInsensitive))
        return name;
    return name + suffix;
}

FigureSettings readFigureSettings(const QSettings &settings)
{
    const FigureSettings defaults;
    FigureSettings figure;
    figure.sizeCm = QSizeF(settings.value(widthKey, defaults.sizeCm.width()).toDouble(),
                           settings.value(heightKey, defaults.sizeCm.height()).toDouble());
    figure.fontPoints = settings.value(fontKey, defaults.fontPoints).toDouble();
    // A missing or unknown language reads as Japanese.
    figure.language = settings.value(languageKey).toString() == QStringLiteral("en")
                          ? FigureLanguage::English
                          : FigureLanguage::Japanese;
    figure.firstSeries = settings.value(firstKey, true).toBool();
    figure.secondSeries = settings.value(secondKey, true).toBool();
    figure.pinnedListing = settings.value(pinnedKey, true).toBool();
    figure.grid = settings.value(gridKey, false).toBool();
    figure.greyscale = settings.value(greyKey, false).toBool();
    const QString format = settings.value(formatKey).toString();
    // The format is found by its menu text. When nothing matches, as when TIFF cannot be written
    // here or a menu text has been reworded, the struct's PDF default stays.
    for (FigureFormat candidate : availableFigureFormats())
        if (format == figureFormatName(candidate))
            figure.format = candidate;
    return boundedFigureSettings(figure);
}

void writeFigureSettings(QSettings &settings, const FigureSettings &figure)
{
    settings.setValue(widthKey, figure.sizeCm.width());
    settings.setValue(heightKey, figure.sizeCm.height());
    settings.setValue(fontKey, figure.fontPoints);
    settings.setValue(languageKey, figure.language == FigureLanguage::English
                                       ? QStringLiteral("en")
                                       : QStringLiteral("ja"));
    settings.setValue(firstKey, figure.firstSeries);
    settings.setValue(secondKey, figure.secondSeries);
    settings.setValue(pinnedKey, figure.pinnedListing);
    settings.setValue(gridKey, figure.grid);
    settings.setValue(greyKey, figure.greyscale);
    settings.setValue(formatKey, figureFormatName(figure.format));
}
