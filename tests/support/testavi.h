#pragma once

#include <QByteArray>
#include <QColor>
#include <QList>

// A tiny uncompressed AVI file (24-bit DIB frames), one solid-coloured frame per colour.
QByteArray uncompressedAvi(int width, int height, const QList<QColor> &frames, int framesPerSecond);

// Writes it to the path, creating the folders on the way; false when it could not.
bool writeUncompressedAvi(const QString &path, const QList<QColor> &frames);
