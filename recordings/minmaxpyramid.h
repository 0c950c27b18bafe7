#pragma once

#include <cstddef>
#include <vector>

// The smallest and largest value of a range of samples; not-a-number when all are gaps.
struct ValueRange
{
    double min;
    double max;
};

// Min/max of blocks of 8, 64, 512, … samples of a column, built once, so that the extremes of
// any range cost its logarithm, not its length. Gaps (not-a-number) are left out. Holds a
// reference to the values, which must outlive it unchanged.
class MinMaxPyramid
{
public:
    explicit MinMaxPyramid(const std::vector<double> &values);

    // The extremes of the samples [first, last).
    ValueRange range(std::size_t first, std::size_t last) const;

private:
    struct Level
    {
        std::size_t block;
        std::vector<double> min;
        std::vector<double> max;
    };
    const std::vector<double> *values;
    std::vector<Level> levels; // finest first
};

// One pixel column of a drawn strip: its samples' extremes, not-a-number when it has none.
struct PixelColumn
{
    double time;
    ValueRange values;
};

// The columns of a strip that draws the increasing times [from, to] in width pixel columns: each
// column's true smallest and largest value of the samples whose times fall in it.
std::vector<PixelColumn> pixelColumns(const std::vector<double> &time, const MinMaxPyramid &values,
                                      double from, double to, int width);

// The first sample whose (increasing) time is at least t.
std::size_t firstSampleFrom(const std::vector<double> &time, double t);
