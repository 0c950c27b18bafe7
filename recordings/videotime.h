#pragma once

#include <QtGlobal>

// A fall's video runs on its recordings' clock: recording time 0 is video time 0.

// The video's position in milliseconds at a recording time (seconds), kept within the video:
// from 0 to its duration where that is known (above 0).
qint64 videoPosition(double time, qint64 duration);

// The recording time (seconds) at a video position.
double recordingTime(qint64 position);
