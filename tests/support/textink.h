#pragma once

#include <QFont>
#include <QPoint>
#include <QRect>
#include <QString>

// The default font at a point size, as the charts set theirs.
QFont pointFont(int points);

// The ink of a text drawn at position in font, leading spaces taking room only; empty for a text
// of spaces only.
QRect inkBox(const QFont &font, QPoint position, const QString &text);
