/*
 * Answers minimum and maximum queries over long columns quickly, and uses them to reduce a column
 * to one value range per pixel. The constructor stacks levels of blocks, each built from the level
 * below; range() covers a query with the largest blocks that fit and single samples at the ragged
 * ends. pixelColumns() turns times into sample indexes by binary search, so its times must be
 * increasing and free of gaps.
 */
#include "recordings/minmaxpyramid.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr std::size_t fanOut = 8;
constexpr double gap = std::numeric_limits<double>::quiet_NaN();

void widen(ValueRange &range, double min, double max)
{
    // A block's min and max are gaps together, so testing one is enough.
    if (std::isnan(min))
        return;
    if (std::isnan(range.min) || min < range.min)
        range.min = min;
    if (std::isnan(range.max) || max > range.max)
        range.max = max;
}

} // namespace

MinMaxPyramid::MinMaxPyramid(const std::vector<double> &samples) : values(&samples)
{
    const std::vector<double> *min = &samples;
    const std::vector<double> *max = &samples;
    std::size_t block = 1;
    while (min->size() >= fanOut) {
        Level level{block * fanOut, {}, {}};
        // Samples left over after the last full block get no entry here; range() reads them from a
        // finer level or singly.
        const std::size_t count = min->size() / fanOut;
        level.min.reserve(count);
        level.max.reserve(count);
        for (std::size_t i = 0; i < count; ++i) {
            ValueRange r{gap, gap};
            for (std::size_t j = i * fanOut; j < (i + 1) * fanOut; ++j)
                widen(r, (*min)[j], (*max)[j]);
            level.min.push_back(r.min);
            level.max.push_back(r.max);
        }
        levels.push_back(std::move(level));
        // Set again after each push, since growing the vector may move the levels the pointers
        // look into.
        min = &levels.back().min;
        max = &levels.back().max;
        block *= fanOut;
    }
}

ValueRange MinMaxPyramid::range(std::size_t first, std::size_t last) const
{
    ValueRange result{gap, gap};
    last = std::min(last, values->size());
    std::size_t i = first;
    while (i < last) {
        // The coarsest block that starts at i and ends within the range.
        const Level *best = nullptr;
        // Each block size is a multiple of the one before, so once a level does not fit no coarser
        // one can. range(6, 20) takes samples 6 and 7, the block 8 to 15, then 16 to 19 singly.
        for (const Level &level : levels) {
            if (i % level.block != 0 || i + level.block > last)
                break;
            best = &level;
        }
        if (best) {
            const std::size_t index = i / best->block;
            widen(result, best->min[index], best->max[index]);
            i += best->block;
        } else {
            const double v = (*values)[i];
            widen(result, v, v);
            ++i;
        }
    }
    return result;
}

std::size_t firstSampleFrom(const std::vector<double> &time, double t)
{
    return std::size_t(std::lower_bound(time.begin(), time.end(), t) - time.begin());
}

std::vector<PixelColumn> pixelColumns(const std::vector<double> &time, const MinMaxPyramid &values,
                                      double from, double to, int width)
{
    std::vector<PixelColumn> columns;
    // Written as a negation so that a not-a-number bound is rejected too.
    if (width <= 0 || !(to > from))
        return columns;
    columns.reserve(std::size_t(width));
    const double step = (to - from) / width;
    std::size_t first = firstSampleFrom(time, from);
    for (int x = 0; x < width; ++x) {
        // The last column takes its right edge in.
        const double end = x + 1 == width ? std::nextafter(to, INFINITY) : from + step * (x + 1);
        const std::size_t last = firstSampleFrom(time, end);
        columns.push_back({from + step * (x + 0.5), values.range(first, last)});
        // Sharing the edge index puts each sample in exactly one column.
        first = last;
    }
    return columns;
}
