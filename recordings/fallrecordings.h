#pragma once

#include "recordings/recording.h"

#include <QString>
#include <array>
#include <optional>

// Which end of its recording a main-table value is.
enum class ExtremeKind
{
    Smallest,
    Largest
};

// One strip of the fall's window: the recording it draws and the main-table value taken from it.
struct StripKind
{
    int recording; // index into timeSeriesFiles()
    QString title;
    QString unit;
    int tableColumn; // the main table's column of the value
    ExtremeKind extreme;
    QString seriesName; // the column the value is the extreme of
};

// The six strips, top to bottom.
std::array<StripKind, 6> stripKinds();

// The index of the motion recording in timeSeriesFiles().
constexpr int motionRecording = 6;

// The seven recordings of a fall, in export order.
struct FallRecordings
{
    std::array<Recording, 7> recordings;

    // Whether any table of the fall exists.
    bool any() const;
    // The first table's failure, or empty.
    QString failure() const;
};

// The time of the fall's largest resultant acceleration, its impact; nothing without one.
std::optional<double> impactTime(const FallRecordings &fall);

// Stops at the first table that cannot be read.
FallRecordings readFallRecordings(int subjectId, int fallNumber);

// The legend's name of a column ("resultant" is 合成).
QString seriesLabel(const QString &column);
