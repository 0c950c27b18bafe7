#pragma once

#include <QChar>
#include <QFont>
#include <QList>
#include <QRawFont>
#include <QSize>
#include <QString>
#include <functional>

class QPainter;

// A text that a drawing paints, with the font it asks for.
struct DrawnText
{
    QString text;
    QFont font;
};

// The texts that draw paints on a device of that size and resolution, in the order painted.
QList<DrawnText> drawnTexts(const std::function<void(QPainter &)> &draw, QSize size, int dpi);

// The characters of drawn texts by the glyphs they are shown with: a font may show two
// characters with one glyph (方 and the Kangxi radical ⽅ in CJK fonts), and a map from glyphs
// back to characters, such as a PDF's, may then name either.
class DrawnCharacters
{
public:
    explicit DrawnCharacters(const QList<DrawnText> &texts);

    // The drawn character that a glyph named by named stands for: named itself when it was
    // drawn or shares no glyph with exactly one drawn character of a font the texts are shown in.
    QChar drawnFor(QChar named) const;

private:
    struct FontCharacter
    {
        qsizetype font;
        quint32 glyph;
        QChar character;
    };
    QList<QRawFont> fonts;
    QList<FontCharacter> characters;
    QString drawn;
};
