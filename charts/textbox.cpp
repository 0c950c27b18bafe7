/*
 * Turns font metrics into ink boxes and tests the gap between two.
 */
#include "charts/textbox.h"

#include <QFontMetrics>

QRect textBox(const QFontMetrics &metrics, QPoint position, const QString &text)
{
    qsizetype lead = 0;
    while (lead < text.size() && text[lead] == u' ')
        ++lead;
    const int indent = metrics.horizontalAdvance(text.left(lead));
    return metrics.boundingRect(text.mid(lead)).translated(position + QPoint(indent, 0));
}

bool standsClearOf(const QRect &box, const QRect &previous, int gap)
{
    // With a gap of 1, a box starting in the very next column passes.
    return box.left() >= previous.right() + gap;
}
