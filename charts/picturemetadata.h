#pragma once

#include "charts/picturesource.h"

#include <QByteArray>
#include <QString>

class QImage;
class QSvgGenerator;

// A saved picture's source in its format's own metadata, titled with the picture's title. An
// empty source leaves the picture as it is.

// PNG text chunks: Title, Software (the program), Source (the database), Description (the
// conditions) and Creation Time.
void setImageSource(QImage &image, const QString &title, const PictureSource &source);

// The PDF's document information: Title, Creator (the program), Subject (the database and the
// conditions), Producer (the program and Qt) and CreationDate, appended as an update of the
// file. Empty when the PDF could not be amended.
QByteArray withPdfSource(const QByteArray &pdf, const QString &title, const PictureSource &source);

#ifdef KORVANE_HAS_SVG
// The SVG's <title> and, in its <desc>, the program, the database and the conditions.
void setSvgSource(QSvgGenerator &generator, const QString &title, const PictureSource &source);
#endif
