/*
 * Gives the font and the tight bounds of a drawn text for checks on painted output.
 */
#include "textink.h"

#include <QFontMetrics>

QFont pointFont(int points)
{
    QFont font;
    font.setPointSize(points);
    return font;
}

QRect inkBox(const QFont &font, QPoint position, const QString &text)
{
    const QFontMetrics metrics(font);
    const QString shown = text.trimmed();
    if (shown.isEmpty())
        return {};
    // Width of the leading spaces alone: in "  ab" the ink starts two space advances right of
    // position.
    const int indent = metrics.horizontalAdvance(text.left(text.indexOf(shown)));
    return metrics.tightBoundingRect(shown).translated(position + QPoint(indent, 0));
}
