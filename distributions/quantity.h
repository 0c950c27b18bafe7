#pragma once

// The three fall-dynamics quantities, each a pair of result table columns.
namespace Quantity {
enum : int
{
    Velocity = 1,
    Acceleration = 2,
    Angle = 3
};

inline int firstColumn(int kind)
{
    return 2 * kind + 3;
}
inline int secondColumn(int kind)
{
    return 2 * kind + 4;
}

// Which series a histogram counts: 0 the first column, 1 the second.
inline int histogramSeries(bool verticalOrBodyAxis, bool resultantOrHead)
{
    return verticalOrBodyAxis && !resultantOrHead ? 0 : 1;
}
} // namespace Quantity
