/*
 * Orders distinct texts by how often they occur, the most frequent first. The overload for a
 * column passes its texts and counts to the one for a listing, which sorts positions and copies
 * both lists in that order.
 */
#include "situation/situationtally.h"

#include "records/categorycolumn.h"
#include "records/listingview.h"

#include <algorithm>
#include <numeric>
#include <vector>

SituationTally tallySituations(const CategoryColumn &column)
{
    // The column numbers its texts in the order of their first appearance.
    return tallySituations(ListedTexts{column.texts(), column.textCounts()});
}

SituationTally tallySituations(const ListedTexts &listed)
{
    const QStringList &texts = listed.texts;
    const std::vector<int> &counts = listed.counts;

    std::vector<qsizetype> order(counts.size());
    std::iota(order.begin(), order.end(), qsizetype(0));
    // Stable, so equal counts keep their incoming order: counts 2, 5, 5 give positions 1, 2, 0.
    std::stable_sort(order.begin(), order.end(), [&counts](qsizetype a, qsizetype b) {
        return counts[std::size_t(a)] > counts[std::size_t(b)];
    });

    SituationTally tally;
    tally.names.reserve(texts.size());
    tally.counts.reserve(texts.size());
    for (const qsizetype i : order) {
        tally.names.append(texts[i]);
        tally.counts.append(counts[std::size_t(i)]);
    }
    // first() needs a non-empty list; without texts largest stays 0.
    if (!tally.counts.isEmpty())
        tally.largest = tally.counts.first();
    return tally;
}
