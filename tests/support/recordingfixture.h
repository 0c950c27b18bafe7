#pragma once

#include <QStringList>

// The samples in each table that recordingTables() writes.
constexpr int fixtureSamples = 40;

// The statements that write a fall's seven tables: time i * 0.01, values that tell the sample and
// column apart (accel_z's shifted by accelZShift).
QStringList recordingTables(int subject, int fall, double accelZShift);
