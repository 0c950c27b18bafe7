#pragma once

#include <QFont>
#include <QPoint>
#include <QRect>
#include <QString>

class QFontMetrics;

// The pixels that a text drawn with its baseline starting at position covers (its ink, as
// QFontMetrics::tightBoundingRect gives it); leading spaces take room but cover nothing.
QRect textBox(const QFontMetrics &metrics, QPoint position, const QString &text);

// Gaps for standsClearOf: labels as every count or class gets them may touch; labels that a
// chart thins out stand clear by a few pixels.
constexpr int touchingGap = -1;
constexpr int clearGap = 6;

// Whether box starts at least gap pixels right of the last pixel column of previous. Boxes are
// rounded outward to whole pixels, so the boxes of two texts whose letters just touch share up
// to two columns: a gap of -1.
bool standsClearOf(const QRect &box, const QRect &previous, int gap);

// The round steps 1, 2, 5, 10, 20, 50, ...: the first that is at least least (which is at
// least 1).
qint64 roundStepFrom(qint64 least);

// The application's font in that point size, as the charts draw with it.
QFont chartFont(int points);
