#pragma once

#include "figures/figurenames.h"

#include <QSizeF>
#include <QString>
#include <QStringList>

class QSettings;

enum class FigureFormat
{
    Pdf,
    Svg,
    Png300,
    Png600,
    Tiff600
};

// How a figure is made: its printed size, font, language, what it shows and its file format.
struct FigureSettings
{
    // Width and height in centimetres.
    QSizeF sizeCm{8.5, 6.5};
    double fontPoints = 8.0;
    FigureLanguage language = FigureLanguage::Japanese;
    bool firstSeries = true;
    bool secondSeries = true;
    bool pinnedListing = true;
    bool grid = false;
    bool greyscale = false;
    FigureFormat format = FigureFormat::Pdf;

    friend bool operator==(const FigureSettings &a, const FigureSettings &b);
};

// The sizes journals ask for: one column and two columns.
struct FigureSizePreset
{
    const char *name;
    QSizeF sizeCm;
};
inline constexpr FigureSizePreset oneColumnFigure{"1段 (8.5 x 6.5 cm)", {8.5, 6.5}};
inline constexpr FigureSizePreset twoColumnFigure{"2段 (17.5 x 8 cm)", {17.5, 8.0}};

// The sizes and font sizes a figure may take; settings outside are brought within.
inline constexpr double figureMinimumCm = 3.0;
inline constexpr double figureMaximumCm = 50.0;
inline constexpr double figureMinimumPoints = 5.0;
inline constexpr double figureMaximumPoints = 24.0;
FigureSettings boundedFigureSettings(FigureSettings settings);

// The formats this Qt can write, in menu order (TIFF only where an image plug-in writes it).
QList<FigureFormat> availableFigureFormats();
// "PDF (*.pdf)", "PNG画像 300 dpi (*.png)" and so on.
QString figureFormatName(FigureFormat format);
QString figureFormatSuffix(FigureFormat format);
// Dots per inch of a raster format; 0 for a vector one.
int figureFormatDpi(FigureFormat format);
// The name with the format's suffix (in any case) kept, or added.
QString figureFilePath(const QString &name, FigureFormat format);

// The settings the last figure was made with, kept under "figures/".
FigureSettings readFigureSettings(const QSettings &settings);
void writeFigureSettings(QSettings &settings, const FigureSettings &figure);
