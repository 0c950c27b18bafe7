#pragma once

#include "charts/picturesource.h"
#include "figures/figuremodel.h"
#include "figures/figuresettings.h"

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <memory>

class QCustomPlot;
class QCPPainter;

// A figure is laid out in units of a tenth of a point, so that fonts of whole and half points
// take whole pixel sizes and every position is placed to 1/720 inch.
inline constexpr int figureUnitsPerInch = 720;

// The figure's size in those units.
QSize figureUnits(const FigureSettings &settings);

// The plot that draws a figure, set up from its model: axes with titles and round ticks whose
// labels keep apart, the curves and bars, the percentile marks and the legend.
class FigurePlot
{
public:
    FigurePlot(const FigureModel &model, const FigureSettings &settings);
    ~FigurePlot();
    FigurePlot(const FigurePlot &) = delete;
    FigurePlot &operator=(const FigurePlot &) = delete;

    QCustomPlot &plot() const { return *customPlot; }
    QSize size() const { return units; }
    // Paints the figure at its size in units onto the painter.
    void draw(QCPPainter &painter) const;

private:
    std::unique_ptr<QCustomPlot> customPlot;
    QSize units;
};

// The figure as an image at dpi, whose size is its centimetres at that resolution.
QImage figureImage(const FigureModel &model, const FigureSettings &settings, int dpi);

// The file's bytes in the settings' format: a PDF page or an SVG drawing of the figure's size
// with its curves as paths and its texts as text, or a PNG or TIFF at the format's resolution.
// Each carries the source, unless it is empty, in its format's metadata (charts/picturemetadata.h;
// a TIFF is given the PNG's texts). Empty when rendering failed.
QByteArray figureBytes(const FigureModel &model, const FigureSettings &settings,
                       const PictureSource &source);
