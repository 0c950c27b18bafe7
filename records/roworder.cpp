#include "records/roworder.h"

#include <QCollator>
#include <QHash>
#include <QString>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <numeric>

namespace {

struct RowKey
{
    std::uint8_t place; // of the cell's group: numbers, texts or empty cells
    std::uint64_t value;
    int row;

    bool operator<(const RowKey &other) const
    {
        if (place != other.place)
            return place < other.place;
        if (value != other.value)
            return value < other.value;
        return row < other.row;
    }
};

// An unsigned integer that orders as the number does (no NaN).
std::uint64_t orderedBits(double number)
{
    number += 0.0; // -0 ties with 0
    std::uint64_t bits = 0;
    std::memcpy(&bits, &number, sizeof bits);
    constexpr std::uint64_t sign = std::uint64_t(1) << 63;
    return (bits & sign) ? ~bits : bits | sign;
}

// The place of each text in the default locale's collation, texts that collate alike by their
// code points. Compared directly rather than through sort keys: Windows' sort keys do not always
// order texts as its comparison does.
std::vector<std::uint64_t> collationRanks(const std::vector<QString> &texts)
{
    const QCollator collator;
    std::vector<std::size_t> sorted(texts.size());
    std::iota(sorted.begin(), sorted.end(), std::size_t(0));
    std::sort(sorted.begin(), sorted.end(), [&](std::size_t a, std::size_t b) {
        const int collated = collator.compare(texts[a], texts[b]);
        return collated != 0 ? collated < 0 : texts[a] < texts[b];
    });
    std::vector<std::uint64_t> ranks(texts.size());
    for (std::size_t place = 0; place < sorted.size(); ++place)
        ranks[sorted[place]] = place;
    return ranks;
}

} // namespace

std::vector<int> sortedRowOrder(const ListingView &listing, int column, Qt::SortOrder order)
{
    const bool descending = order == Qt::DescendingOrder;
    const std::uint8_t numberPlace = descending ? 1 : 0;
    const std::uint8_t textPlace = descending ? 0 : 1;
    const std::uint8_t emptyPlace = 2;

    const int rows = listing.size();
    const StoredColumn &cells = listing.column(column);
    std::vector<RowKey> keys(static_cast<std::size_t>(rows));
    QHash<QString, std::uint64_t> textKeys; // the number of each text met, found once
    std::vector<QString> texts;
    for (int row = 0; row < rows; ++row) {
        RowKey &key = keys[std::size_t(row)];
        key.row = row;
        key.place = numberPlace;
        const int tableRow = listing.tableRow(row);
        const std::optional<double> number =
            std::visit([tableRow](const auto &c) { return c.number(tableRow); }, cells);
        if (number && !std::isnan(*number)) {
            key.value = orderedBits(*number);
            continue;
        }
        const QString text =
            std::visit([tableRow](const auto &c) { return QString(c.text(tableRow)); }, cells);
        if (text.isEmpty()) {
            key.place = emptyPlace;
            continue;
        }
        auto found = textKeys.constFind(text);
        if (found == textKeys.constEnd()) {
            // Numbered by first appearance until the texts are collated.
            found = textKeys.insert(text, texts.size());
            texts.push_back(text);
        }
        key.place = textPlace;
        key.value = *found;
    }

    const std::vector<std::uint64_t> ranks = collationRanks(texts);
    for (RowKey &key : keys) {
        if (key.place == textPlace)
            key.value = ranks[key.value];
        if (descending && key.place != emptyPlace)
            key.value = ~key.value;
    }
    std::sort(keys.begin(), keys.end());

    std::vector<int> sorted(keys.size());
    std::transform(keys.begin(), keys.end(), sorted.begin(),
                   [](const RowKey &key) { return key.row; });
    return sorted;
}
