#pragma once

#include "records/mappedvector.h"

#include <QtGlobal>
#include <algorithm>
#include <cstdint>
#include <limits>

// 32-bit integers, kept in 16 bits each while every one fits. The smallest 32-bit integer, which
// marks a cell kept elsewhere, is kept as the smallest 16-bit one.
class NarrowNumbers
{
public:
    static constexpr std::int32_t marker = std::numeric_limits<std::int32_t>::min();

    Q_ALWAYS_INLINE void push_back(std::int32_t value)
    {
        if (!wide && fitsHalf(value))
            halves.push_back(half(value));
        else
            pushWord(value);
    }
    std::int32_t operator[](std::size_t row) const
    {
        return wide ? words[row] : whole(halves[row]);
    }
    std::size_t size() const { return wide ? words.size() : halves.size(); }
    // count copies of the marker.
    void assignMarkers(std::size_t count) { halves.assign(count, half(marker)); }
    // Drops the numbers from the row on.
    void truncate(std::size_t rows)
    {
        halves.resize(std::min(halves.size(), rows));
        words.resize(std::min(words.size(), rows));
    }
    // Multiplies every number but the markers; largest is the greatest magnitude afterwards.
    void multiply(std::int32_t factor, std::int32_t largest)
    {
        if (!wide && largest > std::numeric_limits<std::int16_t>::max())
            widen();
        for (std::int32_t &value : words)
            if (value != marker)
                value *= factor;
        for (std::int16_t &value : halves)
            if (value != half(marker))
                value = std::int16_t(value * factor);
    }
    // Writes f of every number, in order, from out on.
    template <typename Out, typename F> void transform(Out out, F f) const
    {
        if (wide)
            std::transform(words.begin(), words.end(), out, f);
        else
            std::transform(halves.begin(), halves.end(), out,
                           [&f](std::int16_t value) { return f(whole(value)); });
    }

    // The same with the markers passed on as they are kept, for a caller that overwrites the
    // marked cells afterwards.
    template <typename Out, typename F> void transformUnmarked(Out out, F f) const
    {
        if (wide)
            std::transform(words.begin(), words.end(), out, f);
        else
            std::transform(halves.begin(), halves.end(), out, f);
    }

private:
    static bool fitsHalf(std::int32_t value)
    {
        return value == marker || (value > std::numeric_limits<std::int16_t>::min() &&
                                   value <= std::numeric_limits<std::int16_t>::max());
    }
    static std::int16_t half(std::int32_t value)
    {
        return value == marker ? std::numeric_limits<std::int16_t>::min() : std::int16_t(value);
    }
    static std::int32_t whole(std::int16_t value)
    {
        return value == std::numeric_limits<std::int16_t>::min() ? marker : value;
    }
    void pushWord(std::int32_t value)
    {
        if (!wide)
            widen();
        words.push_back(value);
    }
    void widen()
    {
        words.resize(halves.size());
        std::transform(halves.begin(), halves.end(), words.begin(), whole);
        MappedVector<std::int16_t>().swap(halves);
        wide = true;
    }

    bool wide = false;
    MappedVector<std::int16_t> halves;
    MappedVector<std::int32_t> words;
};
