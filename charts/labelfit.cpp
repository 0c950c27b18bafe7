/*
 * Measures chart labels and judges the gaps between them: textBox gives the ink of a text,
 * standsClearOf and crowds compare such boxes, and roundStepFrom supplies the steps for thinning
 * labels out.
 */
#include "charts/labelfit.h"

#include <QFontMetrics>

QRect textBox(const QFontMetrics &metrics, QPoint position, const QString &text)
{
    qsizetype lead = 0;
    while (lead < text.size() && text[lead] == u' ')
        ++lead;
    const int indent = metrics.horizontalAdvance(text.left(lead));
    return metrics.tightBoundingRect(text.mid(lead)).translated(position + QPoint(indent, 0));
}

bool standsClearOf(const QRect &box, const QRect &previous, int gap)
{
    // With previous ending at column 20, a gap of 6 asks for a start at 26, which leaves columns
    // 21 to 25 free.
    return box.left() >= previous.right() + gap;
}

int spaceGap(const QFontMetrics &metrics)
{
    // The 1 is there since right() is the last covered column, not the first free one.
    return metrics.horizontalAdvance(u' ') + 1;
}

bool crowds(const QRect &box, const QRect &other, int gap)
{
    const bool sideBySide = box.top() <= other.bottom() && other.top() <= box.bottom();
    return sideBySide && !standsClearOf(box, other, gap) && !standsClearOf(other, box, gap);
}

qint64 roundStepFrom(qint64 least)
{
    // From 21 the search passes 1, 2, 5, 10 and 20 and returns 50.
    for (qint64 power = 1;; power *= 10)
        for (const qint64 factor : {1, 2, 5})
            if (factor * power >= least)
                return factor * power;
}

QFont chartFont(int points)
{
    QFont font;
    font.setPointSize(points);
    return font;
}
