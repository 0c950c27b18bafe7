/*
 * Stores indexes in 1, 2 or 4 bytes each, in one array at a time, and moves them all to a wider
 * array once an index does not fit.
 */
#include "records/packedindexes.h"

#include <algorithm>

void PackedIndexes::pushWider(std::uint32_t index)
{
    // A loop, because one step may not do: 70000 arriving at width 1 widens twice, to 4 bytes.
    while ((width == 1 && index > 0xFFu) || (width == 2 && index > 0xFFFFu))
        widen();
    if (width == 1)
        bytes.push_back(std::uint8_t(index));
    else if (width == 2)
        halves.push_back(std::uint16_t(index));
    else
        words.push_back(index);
    ++count;
}

void PackedIndexes::widen()
{
    if (width == 1) {
        // The copy is made before the narrow array is freed, so running out of memory here loses
        // nothing.
        halves.assign(bytes.begin(), bytes.end());
        MappedVector<std::uint8_t>().swap(bytes);
        width = 2;
    } else {
        words.assign(halves.begin(), halves.end());
        MappedVector<std::uint16_t>().swap(halves);
        width = 4;
    }
}

void PackedIndexes::truncate(std::size_t rows)
{
    count = std::min(count, rows);
    bytes.resize(std::min(bytes.size(), count));
    halves.resize(std::min(halves.size(), count));
    words.resize(std::min(words.size(), count));
    // Taken from the arrays, so that it matches what they really hold.
    count = std::max({bytes.size(), halves.size(), words.size()});
}

std::vector<int> PackedIndexes::counts(std::size_t limit) const
{
    std::vector<int> counted(limit);
    const auto tally = [&counted](const auto &indexes) {
        // Each index must be below limit; this is not checked.
        for (const auto index : indexes)
            ++counted[index];
    };
    tally(bytes);
    tally(halves);
    tally(words);
    return counted;
}
