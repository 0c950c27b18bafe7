#include "situation/situationtally.h"

#include <QHash>
#include <algorithm>
#include <numeric>
#include <vector>

SituationTally tallySituations(const QStringList &cellTexts)
{
    // First-appearance order, one pass.
    QHash<QString, qsizetype> indexOf;
    QStringList texts;
    QList<int> counts;
    for (const QString &text : cellTexts) {
        const auto found = indexOf.constFind(text);
        if (found != indexOf.constEnd()) {
            ++counts[*found];
        } else {
            indexOf.insert(text, texts.size());
            texts.append(text);
            counts.append(1);
        }
    }

    std::vector<qsizetype> order(static_cast<std::size_t>(texts.size()));
    std::iota(order.begin(), order.end(), qsizetype(0));
    std::stable_sort(order.begin(), order.end(),
                     [&counts](qsizetype a, qsizetype b) { return counts[a] > counts[b]; });

    SituationTally tally;
    tally.names.reserve(texts.size());
    tally.counts.reserve(texts.size());
    for (const qsizetype i : order) {
        tally.names.append(texts[i]);
        tally.counts.append(counts[i]);
    }
    if (!tally.counts.isEmpty())
        tally.largest = tally.counts.first();
    return tally;
}
