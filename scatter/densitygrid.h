#pragma once

#include <cstddef>
#include <optional>
#include <vector>

// Counting points in cells of a plot, for listings too dense to draw point by point.

// A rectangle of the plane, its bounds included.
struct PlotRange
{
    double xLower = 0.0;
    double xUpper = 1.0;
    double yLower = 0.0;
    double yUpper = 1.0;

    bool contains(double x, double y) const
    {
        return x >= xLower && x <= xUpper && y >= yLower && y <= yUpper;
    }
};

// The points of a plot are drawn as a density once more of them lie in view than one per this
// many pixels of the plot: at one per 5 x 5 pixels, the square of a point's disc, they cover the
// plot on average and hide each other.
inline constexpr double pixelsPerPoint = 25.0;
// The side of a density cell in pixels.
inline constexpr int densityCellPixels = 4;

// Whether that many points in view over a plot of that many pixels are drawn as a density.
bool drawsDensity(std::size_t pointsInView, double plotPixels);

// How many of the points lie in the range.
std::size_t pointsWithin(const std::vector<double> &x, const std::vector<double> &y,
                         const PlotRange &range);

// The counts of points in columns x rows equal cells over a range: cell (c, r) holds the points
// with xLower + c w <= x < xLower + (c + 1) w and the like for y, the last column and row taking
// their upper bound too; points outside the range are not counted.
struct DensityGrid
{
    PlotRange range;
    int columns = 0;
    int rows = 0;
    // Row by row from yLower, each from xLower.
    std::vector<int> counts;

    int count(int column, int row) const
    {
        return counts[std::size_t(row) * std::size_t(columns) + std::size_t(column)];
    }
    int largest() const;
    // The cell at a point of the range; none outside it.
    std::optional<std::pair<int, int>> cellAt(double x, double y) const;
    // The bounds of a cell.
    PlotRange cellRange(int column, int row) const;
};
DensityGrid densityGrid(const std::vector<double> &x, const std::vector<double> &y,
                        const PlotRange &range, int columns, int rows);
