/*
 * Finds the sample nearest to a time and moves the cursor in steps that stop at both ends.
 */
#include "recordings/samplecursor.h"

#include <algorithm>
#include <cmath>

std::size_t nearestSample(const std::vector<double> &time, double t)
{
    std::size_t best = 0;
    double distance = INFINITY;
    for (std::size_t i = 0; i < time.size(); ++i) {
        const double d = std::abs(time[i] - t);
        // The strict comparison keeps the first of equally near samples and passes over NaN times.
        if (d < distance) {
            distance = d;
            best = i;
        }
    }
    return best;
}

std::size_t steppedSample(std::size_t current, std::size_t count, CursorStep step)
{
    if (count == 0)
        return 0;
    const std::size_t last = count - 1;
    // A cursor past the end is first brought to the last sample, so PageBack from 50 among 20
    // samples goes to 9.
    current = std::min(current, last);
    switch (step) {
    case CursorStep::Back:
        return current > 0 ? current - 1 : 0;
    case CursorStep::Forward:
        return std::min(current + 1, last);
    case CursorStep::PageBack:
        return current > 10 ? current - 10 : 0;
    case CursorStep::PageForward:
        return std::min(current + 10, last);
    case CursorStep::First:
        return 0;
    case CursorStep::Last:
        return last;
    }
    return current;
}
