/*
 * Describes the six strips of a fall's window and loads the fall's seven recordings, which the
 * strips refer to by index. Loading goes through the tables in the order of timeSeriesFiles(), so
 * the array's positions carry meaning: impactTime() relies on the acceleration being at index 0.
 */
#include "recordings/fallrecordings.h"

#include "export/timeseriescsv.h"
#include "recordings/extreme.h"
#include "records/recordcolumns.h"

#include <cmath>

std::array<StripKind, 6> stripKinds()
{
    const QString resultant = QStringLiteral("resultant");
    // The title order is the display order. The first number picks the recording and the last text
    // the column in it that is searched; a misspelt name would leave the strip without an extreme.
    return {{
        {0, QStringLiteral("加速度"), QStringLiteral("m/s^2"), RecordColumn::ResultantAcceleration,
         ExtremeKind::Largest, resultant},
        {1, QStringLiteral("鉛直方向加速度"), QStringLiteral("m/s^2"),
         RecordColumn::VerticalAcceleration, ExtremeKind::Smallest, QStringLiteral("z")},
        {2, QStringLiteral("速度"), QStringLiteral("m/s"), RecordColumn::ResultantVelocity,
         ExtremeKind::Largest, resultant},
        {3, QStringLiteral("鉛直方向速度"), QStringLiteral("m/s"), RecordColumn::VerticalVelocity,
         ExtremeKind::Smallest, QStringLiteral("z")},
        {4, QStringLiteral("体軸角度"), QStringLiteral("deg"), RecordColumn::BodyAxisAngle,
         ExtremeKind::Largest, QStringLiteral("angle")},
        {5, QStringLiteral("頭部角度"), QStringLiteral("deg"), RecordColumn::HeadAngle,
         ExtremeKind::Largest, QStringLiteral("angle")},
    }};
}

// A table that exists but has no rows counts too.
bool FallRecordings::any() const
{
    for (const Recording &recording : recordings)
        if (recording.exists)
            return true;
    return false;
}

QString FallRecordings::failure() const
{
    for (const Recording &recording : recordings)
        if (!recording.failure.isEmpty())
            return recording.failure;
    return {};
}

FallRecordings readFallRecordings(int subjectId, int fallNumber)
{
    FallRecordings fall;
    const std::vector<TimeSeriesFile> files = timeSeriesFiles();
    // The loop is bounded by the array, so timeSeriesFiles() must supply at least seven entries.
    // After a failure the later slots stay as constructed: not existing and without a failure
    // text.
    for (std::size_t i = 0; i < fall.recordings.size(); ++i) {
        fall.recordings[i] =
            readRecording(timeSeriesTableName(files[i].tablePattern, subjectId, fallNumber));
        // A damaged or locked database fails the others alike, each after its own wait.
        if (!fall.recordings[i].failure.isEmpty())
            break;
    }
    return fall;
}

QString seriesLabel(const QString &column)
{
    return column == QLatin1String("resultant") ? QStringLiteral("合成") : column;
}

std::optional<double> impactTime(const FallRecordings &fall)
{
    const Recording &acceleration = fall.recordings[0];
    const int resultant = acceleration.column(QStringLiteral("resultant"));
    if (resultant < 0)
        return std::nullopt;
    const std::optional<Extreme> impact = findExtreme(
        acceleration.time, acceleration.columns[std::size_t(resultant)], ExtremeKind::Largest);
    // findExtreme() skips gaps among the values but not among the times, so the largest value may
    // sit at a time that is not-a-number.
    if (!impact || !std::isfinite(impact->time))
        return std::nullopt;
    return impact->time;
}
