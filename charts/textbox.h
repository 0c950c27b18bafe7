#pragma once

#include <QPoint>
#include <QRect>
#include <QString>

class QFontMetrics;

// The pixels that a text drawn with its baseline starting at position covers; leading spaces
// take room but cover nothing.
QRect textBox(const QFontMetrics &metrics, QPoint position, const QString &text);

// Whether box starts at least gap pixels right of the last pixel column of previous. Boxes are
// rounded outward to whole pixels, so the boxes of two texts whose letters just touch share up
// to two columns: a gap of -1.
bool standsClearOf(const QRect &box, const QRect &previous, int gap);
