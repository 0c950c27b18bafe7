#pragma once

#include <QColor>
#include <QPen>
#include <cstddef>

// The colours and line styles that tell groups apart in a plot, in order, repeating after eight
// colours; the line style changes with every colour round and within it every other group.
QColor groupColour(std::size_t group);
QPen groupPen(std::size_t group);
