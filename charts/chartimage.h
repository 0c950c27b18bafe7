#pragma once

#include "charts/picturesource.h"

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QPainter;

// What a chart is painted on: pixels (the screen, an image) or a vector picture, where its
// curves and bars are drawn as the shapes of its geometry rather than pixel by pixel.
enum class ChartSurface
{
    Pixels,
    Vector
};

// A chart as its own paint code draws it, to be rendered into an image or a vector file.
struct ChartPicture
{
    QString title;
    // The chart's size in its pixels, and the dots per inch its fonts are resolved at.
    QSize size;
    int dpi = 96;
    std::function<void(QPainter &, ChartSurface)> draw;
};

enum class ChartImageFormat
{
    Png,
    Pdf,
    Svg
};

// The PNG image is drawn at this many pixels per chart pixel.
constexpr int chartImageScale = 2;

// The chart drawn at chartImageScale times its size (device pixel ratio chartImageScale).
QImage chartImage(const ChartPicture &picture);

// Puts chartImage on the clipboard.
void copyChartImage(const ChartPicture &picture);

// The file's bytes: a PNG of chartImage, or a PDF page or an SVG drawing of the chart's size
// painted by its own code (vector, its texts as text), titled with the chart's title. Each
// carries the source, unless it is empty, in its format's metadata (see picturemetadata.h).
// Empty when rendering failed.
QByteArray chartImageBytes(const ChartPicture &picture, ChartImageFormat format,
                           const PictureSource &source);

// The save dialog's filters, in the order of the formats ("PNG画像 (*.png)", "PDF (*.pdf)" and,
// where Qt SVG is built in, "SVG画像 (*.svg)").
QStringList chartImageFilters();

// The file a chosen name and filter stand for: a name ending in .png, .pdf or .svg (in any case)
// keeps it and takes that format; any other name gets the chosen filter's suffix.
struct ChartImageTarget
{
    QString path;
    ChartImageFormat format;
};
ChartImageTarget chartImageTarget(const QString &name, const QString &chosenFilter);
