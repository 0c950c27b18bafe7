#pragma once

#include "records/mappedvector.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// Small indexes, one a row: 8 bits each while every index fits, then 16, then 32.
class PackedIndexes
{
public:
    void push_back(std::uint32_t index)
    {
        if (width == 1 && index <= 0xFFu) {
            bytes.push_back(std::uint8_t(index));
            ++count;
        } else {
            pushWider(index);
        }
    }
    std::uint32_t operator[](std::size_t row) const
    {
        switch (width) {
        case 1:
            return bytes[row];
        case 2:
            return halves[row];
        default:
            return words[row];
        }
    }
    std::size_t size() const { return count; }
    // How many times each index below limit occurs.
    std::vector<int> counts(std::size_t limit) const;
    // Drops the indexes from the row on.
    void truncate(std::size_t rows);

private:
    void pushWider(std::uint32_t index);
    void widen();

    int width = 1;
    std::size_t count = 0;
    MappedVector<std::uint8_t> bytes;
    MappedVector<std::uint16_t> halves;
    MappedVector<std::uint32_t> words;
};
