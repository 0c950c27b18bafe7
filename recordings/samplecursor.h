#pragma once

#include <cstddef>
#include <vector>

// The sample whose time is nearest to t (the first of equals); the recording's times in stored
// order, increasing or not, gaps skipped. 0 for a recording without times.
std::size_t nearestSample(const std::vector<double> &time, double t);

// How a key moves the cursor.
enum class CursorStep
{
    Back,
    Forward,
    PageBack,
    PageForward,
    First,
    Last
};

// The sample the step leads to from current in a recording of count samples, clamped to it.
std::size_t steppedSample(std::size_t current, std::size_t count, CursorStep step);
