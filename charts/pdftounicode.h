#pragma once

#include <QByteArray>
#include <QChar>
#include <functional>

// The PDF with the characters that its fonts' ToUnicode maps name for their glyphs replaced by
// correct(named) wherever that differs, so that a reader extracts the characters drawn. A changed
// map is written anew, and the objects after it and the cross-reference table follow it. The PDF
// comes back as it was when no map changes or it is not laid out as Qt's writer lays it out (maps
// in plain streams of a direct length, one cross-reference table).
QByteArray withCorrectedToUnicode(const QByteArray &pdf,
                                  const std::function<QChar(QChar named)> &correct);
