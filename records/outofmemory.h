#pragma once

#include <new>
#include <utility>

// Runs action and tells whether it ran to its end: false when it ran out of memory
// (std::bad_alloc), which ends it, what it took being freed as it unwinds.
template <typename Action> bool ranWithinMemory(Action &&action)
{
    try {
        std::forward<Action>(action)();
        return true;
    } catch (const std::bad_alloc &) {
        return false;
    }
}
