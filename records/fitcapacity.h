#pragma once

// Frees the room that growing a vector left beyond its elements, when it is worth a copy.
template <typename Values> void fitCapacity(Values &values)
{
    if (values.capacity() - values.size() > values.size() / 8)
        values.shrink_to_fit();
}
