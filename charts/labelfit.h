#pragma once

#include <QFont>
#include <QPoint>
#include <QRect>
#include <QString>

class QFontMetrics;

// The pixels that a text drawn with its baseline starting at position covers (its ink, as
// QFontMetrics::tightBoundingRect gives it); leading spaces take room but cover nothing.
QRect textBox(const QFontMetrics &metrics, QPoint position, const QString &text);

// Labels that a chart thins out stand clear by at least clearGap (see standsClearOf).
constexpr int clearGap = 6;

// Whether box starts at least gap pixels right of the last pixel column of previous. Boxes are
// rounded outward to whole pixels, so the boxes of two texts whose letters just touch share up
// to two columns: a gap of -1.
bool standsClearOf(const QRect &box, const QRect &previous, int gap);

// The gap for standsClearOf that leaves the width of a space of metrics' font free between two
// labels: neighbouring numbers closer than that read as one.
int spaceGap(const QFontMetrics &metrics);

// Whether two label boxes share a pixel row and stand less than gap apart side by side (in either
// order), so that they read as one text.
bool crowds(const QRect &box, const QRect &other, int gap);

// The round steps 1, 2, 5, 10, 20, 50, ...: the first that is at least least (which is at
// least 1).
qint64 roundStepFrom(qint64 least);

// The application's font in that point size, as the charts draw with it.
QFont chartFont(int points);
