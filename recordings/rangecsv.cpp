/*
 * Writes the samples of several recordings within a time window as one CSV table, merged by
 * shifted time. The samples of all recordings are gathered and sorted first; lines are then built
 * up in lineSamples, one slot per recording, and written when the next sample no longer fits.
 * Times match only when exactly equal after shifting.
 */
#include "recordings/rangecsv.h"

#include "export/textfilesaver.h"
#include "records/csvfield.h"
#include "records/realtext.h"

#include <algorithm>
#include <cmath>

namespace {

struct Sample
{
    double time;
    std::size_t recording;
    std::size_t index;
};

// A value that is not finite appends nothing, which leaves its field empty.
void appendNumber(QString &line, double value)
{
    if (!std::isfinite(value))
        return;
    char text[realTextCapacity];
    line.append(QLatin1StringView(text, qsizetype(realText(value, text))));
}

} // namespace

QString recordingsRangeHeader(const std::vector<const Recording *> &recordings)
{
    QString line = QStringLiteral("時刻");
    for (const Recording *recording : recordings)
        for (const QString &name : recording->names) {
            line.append(u',');
            appendCsvField(line, recording->table + QLatin1Char('.') + name);
        }
    return line;
}

void writeRecordingsRange(LineWriter &out, const std::vector<const Recording *> &recordings,
                          const std::vector<double> &shifts, double lower, double upper)
{
    out.writeLine(recordingsRangeHeader(recordings));
    std::vector<Sample> samples;
    for (std::size_t r = 0; r < recordings.size(); ++r) {
        const std::vector<double> &time = recordings[r]->time;
        const double shift = r < shifts.size() ? shifts[r] : 0;
        // A time that is not-a-number fails both comparisons, so its sample is left out.
        for (std::size_t i = 0; i < time.size(); ++i)
            if (const double t = time[i] + shift; t >= lower && t <= upper)
                samples.push_back({t, r, i});
    }
    // Stability keeps samples of equal time in recording order and, within a recording, in row
    // order.
    std::stable_sort(samples.begin(), samples.end(),
                     [](const Sample &a, const Sample &b) { return a.time < b.time; });

    constexpr std::size_t none = std::size_t(-1);
    std::vector<std::size_t> lineSamples(recordings.size(), none);
    QString line;
    const auto writeLine = [&](double time) {
        line.clear();
        appendNumber(line, time);
        for (std::size_t r = 0; r < recordings.size(); ++r)
            for (const std::vector<double> &column : recordings[r]->columns) {
                line.append(u',');
                if (lineSamples[r] != none)
                    appendNumber(line, column[lineSamples[r]]);
            }
        out.writeLine(line);
        std::fill(lineSamples.begin(), lineSamples.end(), none);
    };
    for (std::size_t s = 0; s < samples.size(); ++s) {
        // A line ends when the time changes or the recording's slot is taken. If A has two samples
        // at time 1 and B has one, the order is A, A, B: the first line holds A's first sample
        // alone, the second A's second with B's.
        if (s > 0 &&
            (samples[s].time != samples[s - 1].time || lineSamples[samples[s].recording] != none))
            writeLine(samples[s - 1].time);
        lineSamples[samples[s].recording] = samples[s].index;
    }
    if (!samples.empty())
        writeLine(samples.back().time);
}
