/*
 * Writes where a picture came from into the metadata its format offers. A QImage and an SVG
 * generator are changed in place, while finished PDF bytes are amended and returned. All three
 * take their wording from the same text functions, so the formats agree.
 */
#include "charts/picturemetadata.h"

#include "charts/pdfinformation.h"

#include <QImage>
#ifdef KORVANE_HAS_SVG
#include <QSvgGenerator>
#endif

void setImageSource(QImage &image, const QString &title, const PictureSource &source)
{
    if (source.isEmpty())
        return;
    image.setText(QStringLiteral("Title"), title);
    image.setText(QStringLiteral("Software"), source.program);
    image.setText(QStringLiteral("Source"), pictureDatabaseText(source));
    image.setText(QStringLiteral("Description"), pictureConditionsText(source));
    image.setText(QStringLiteral("Creation Time"), pictureCreationText(source));
}

QByteArray withPdfSource(const QByteArray &pdf, const QString &title, const PictureSource &source)
{
    // An empty PDF passes through, so a caller's test for an empty result catches it too.
    if (source.isEmpty() || pdf.isEmpty())
        return pdf;
    PdfInformation information;
    information.title = title;
    information.subject = pictureSourceText(source);
    information.creator = source.program;
    // The two-argument arg() fills both places in one pass, so a %2 within the program's name
    // stays literal.
    information.producer =
        QStringLiteral("%1 (Qt %2)").arg(source.program, QString::fromLatin1(qVersion()));
    information.created = source.created;
    return withDocumentInformation(pdf, information);
}

#ifdef KORVANE_HAS_SVG
void setSvgSource(QSvgGenerator &generator, const QString &title, const PictureSource &source)
{
    // The title is set whatever the source; only the description depends on it.
    generator.setTitle(title);
    if (!source.isEmpty())
        generator.setDescription(source.program + u'\n' + pictureSourceText(source) + u'\n' +
                                 pictureCreationText(source));
}
#endif
