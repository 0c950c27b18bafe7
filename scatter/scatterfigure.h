#pragma once

#include "figures/figuremodel.h"
#include "figures/figuresettings.h"
#include "scatter/densitygrid.h"

#include <QColor>
#include <QString>
#include <optional>
#include <vector>

// What the scatter window shows in its view, as numbers for a figure for print.
struct ScatterFigureData
{
    int xColumn = 11;
    int yColumn = 6;
    PlotRange view;
    // The current listing's points in view, by their groups: the listing's name (or the
    // category's text) with its number of points, their colour and coordinates.
    struct Points
    {
        QString name;
        std::size_t count = 0;
        QColor colour;
        std::vector<double> x;
        std::vector<double> y;
    };
    std::vector<Points> points;
    std::optional<Points> pinnedPoints;
    // The least-squares lines through their vertices, the current one with its band.
    struct Line
    {
        std::vector<double> x;
        std::vector<double> y;
        std::vector<double> lower;
        std::vector<double> upper;
    };
    std::optional<Line> line;
    std::optional<Line> pinnedLine;
    // The densities, where the window draws them, with their listings' names and counts.
    std::optional<DensityGrid> cells;
    std::optional<DensityGrid> pinnedCells;
    QString currentName;
    std::size_t currentCount = 0;
    QString pinnedName;
    std::size_t pinnedCount = 0;
};

// The figure of the scatter plot in the settings' language; the pinned listing only where the
// settings show it.
FigureModel scatterFigure(const ScatterFigureData &data, const FigureSettings &settings);

// An axis of the scatter plot in print: "月齢 [月]" / "Age [months]", a quantity with its unit.
QString scatterAxisTitle(int column, FigureLanguage language);
