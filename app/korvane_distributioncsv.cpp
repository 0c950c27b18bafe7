// The main window's distribution CSV export.
#include "app/korvane.h"
#include "app/messages.h"
#include "distributions/distributioncsv.h"
#include "export/textfilesaver.h"
#include "records/quantity.h"

#include <QCheckBox>

namespace {

// False when no graph kind is checked, or when no records are listed (after saying so).
bool mayExportDistribution(QWidget *window, bool cumulative, bool histogram, int rows)
{
    // The check boxes come before the row count, so with no graph kind checked nothing is said,
    // even when the listing is empty too.
    if (!cumulative && !histogram)
        return false;
    if (rows == 0) {
        informNoListedRecords(window);
        return false;
    }
    return true;
}

} // namespace

// Computes and writes each checked graph kind in turn. Both calculations fill the same member
// series, so a file has to be written before the next calculation replaces them.
bool Korvane::exportDistribution(int kind, const QString &target)
{
    if (!mayExportDistribution(this, cumulativeCheck->isChecked(), histogramCheck->isChecked(),
                               rowCount))
        return false;
    const QuantityRule &rule = quantityRule(kind);
    // A calculation also returns false for an unusable width or for lack of memory, and has then
    // already warned. valuesAllMissing is true only where the columns hold no value, so the user
    // gets one message, not two.
    const auto noValues = [&] {
        if (valuesAllMissing)
            informNoValuesToCount(this, rule.name.toString());
    };
    bool saved = false;
    if (cumulativeCheck->isChecked()) {
        if (calculateCumulative(rule.firstColumn, rule.secondColumn))
            saved = outputCumulativeCsv(kind, target);
        else
            noValues();
    }
    if (histogramCheck->isChecked()) {
        if (calculateHistogram(rule.firstColumn, rule.secondColumn))
            saved = outputHistogramCsv(kind, target);
        else
            noValues();
    }
    return saved;
}

// The velocity chart's menu reaches this through QuantityWidgets::exportSlot, as it does the next
// two for their charts. A slot passes no target, so the declared default applies, and it drops the
// result.
void Korvane::calculateData1()
{
    exportDistribution(Quantity::Velocity);
}

void Korvane::calculateData2()
{
    exportDistribution(Quantity::Acceleration);
}

void Korvane::calculateData3()
{
    exportDistribution(Quantity::Angle);
}

// Writes what calculateCumulative left in the members, so that must have returned true just
// before.
bool Korvane::outputCumulativeCsv(int kind, const QString &target)
{
    const int classes = int(firstClasses.size());
    return saveCsvFile(
        this, classes,
        [&](LineWriter &out, const std::function<bool(int)> &lineWritten) {
            for (const QString &line : cumulativeCsvHeader(kind))
                out.writeLine(line);
            for (int i = 0; i < classes; ++i) {
                // Both series stand on the first series' classes, one line for each. value() gives
                // NaN past the end of a list: with 10 classes and no first values, all 10 lines
                // carry NaN in the first series' place.
                out.writeLine(cumulativeCsvLine(firstClasses[i], firstValues.value(i, qQNaN()),
                                                secondValuesAtFirstClasses.value(i, qQNaN())));
                // The count passed is that of lines finished, so the last call reports exactly the
                // number of steps announced. A false answer ends the writing early.
                if (!lineWritten(i + 1))
                    return;
            }
        },
        target);
}

bool Korvane::outputHistogramCsv(int kind, const QString &target)
{
    // Read again from the check boxes that fillHistogram used, so that the header names the series
    // that was counted.
    const bool firstSeries = Quantity::histogramSeries(verticalOrBodyAxisCheck->isChecked(),
                                                       resultantOrHeadCheck->isChecked()) == 0;
    const int edges = int(firstClasses.size());
    return saveCsvFile(
        this, edges,
        [&](LineWriter &out, const std::function<bool(int)> &lineWritten) {
            for (const QString &line : histogramCsvHeader(kind, firstSeries))
                out.writeLine(line);
            for (int i = 0; i < edges; ++i) {
                // The edges outnumber the frequencies, since the last edge only closes the last
                // bar. With 5 frequencies and 6 edges, i = 0 to 4 write edge and frequency, and i
                // = 5 writes the edge alone.
                out.writeLine(i < firstValues.size()
                                  ? histogramCsvLine(firstClasses[i], firstValues[i])
                                  : histogramCsvLastLine(firstClasses[i]));
                if (!lineWritten(i + 1))
                    return;
            }
        },
        target);
}
