/*
 * Converts recording seconds to video milliseconds, rounded to the nearest and clamped, and
 * milliseconds back to seconds.
 */
#include "recordings/videotime.h"

#include <algorithm>
#include <cmath>

qint64 videoPosition(double time, qint64 duration)
{
    const double limit = duration > 0 ? double(duration) : 1e15;
    // Negated so that NaN gives 0 as well.
    if (!(time > 0))
        return 0;
    return qint64(std::llround(std::min(time * 1000, limit)));
}

double recordingTime(qint64 position)
{
    return double(position) / 1000;
}
