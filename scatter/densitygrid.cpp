/*
 * Counts points in a grid of equal cells over a plot range and tells when a plot is dense enough
 * to need it. densityGrid() sends each point through cellAt(), so looking up a cell later follows
 * the same rules as the counting did. The coordinate lists are parallel: y needs at least as many
 * values as x.
 */
#include "scatter/densitygrid.h"

#include <algorithm>
#include <cmath>

namespace {

// The cell of a coordinate from lower to upper in cells equal cells, none outside.
std::optional<int> cellOf(double value, double lower, double upper, int cells)
{
    // The negated test also turns away NaN coordinates.
    if (!(value >= lower && value <= upper))
        return std::nullopt;
    // A range of no width has all its points in the first cell, which avoids dividing by zero.
    if (!(upper > lower))
        return 0;
    const double at = std::floor((value - lower) / (upper - lower) * cells);
    // With four cells from 0 to 1, 0.25 falls in cell 1, while the upper bound 1 gives 4 and is
    // brought back to cell 3.
    return std::clamp(int(at), 0, cells - 1);
}

} // namespace

bool drawsDensity(std::size_t pointsInView, double plotPixels)
{
    return double(pointsInView) * pixelsPerPoint > plotPixels;
}

std::size_t pointsWithin(const std::vector<double> &x, const std::vector<double> &y,
                         const PlotRange &range)
{
    std::size_t within = 0;
    for (std::size_t p = 0; p < x.size(); ++p)
        within += range.contains(x[p], y[p]) ? 1 : 0;
    return within;
}

int DensityGrid::largest() const
{
    return counts.empty() ? 0 : *std::max_element(counts.begin(), counts.end());
}

std::optional<std::pair<int, int>> DensityGrid::cellAt(double x, double y) const
{
    const std::optional<int> column = cellOf(x, range.xLower, range.xUpper, columns);
    const std::optional<int> row = cellOf(y, range.yLower, range.yUpper, rows);
    if (!column || !row)
        return std::nullopt;
    return std::pair(*column, *row);
}

PlotRange DensityGrid::cellRange(int column, int row) const
{
    const double width = (range.xUpper - range.xLower) / columns;
    const double height = (range.yUpper - range.yLower) / rows;
    return {range.xLower + column * width, range.xLower + (column + 1) * width,
            range.yLower + row * height, range.yLower + (row + 1) * height};
}

DensityGrid densityGrid(const std::vector<double> &x, const std::vector<double> &y,
                        const PlotRange &range, int columns, int rows)
{
    DensityGrid grid;
    grid.range = range;
    // At least one cell each way, as the clamp in cellOf() needs.
    grid.columns = std::max(1, columns);
    grid.rows = std::max(1, rows);
    grid.counts.assign(std::size_t(grid.columns) * std::size_t(grid.rows), 0);
    for (std::size_t p = 0; p < x.size(); ++p)
        if (const auto cell = grid.cellAt(x[p], y[p]))
            ++grid.counts[std::size_t(cell->second) * std::size_t(grid.columns) +
                          std::size_t(cell->first)];
    return grid;
}
