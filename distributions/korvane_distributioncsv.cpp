// The main window's distribution CSV export.
#include "app/korvane.h"
#include "app/messages.h"
#include "distributions/distributioncsv.h"
#include "export/csvfiledialog.h"
#include "export/exportprogress.h"
#include "export/textfilesaver.h"
#include "records/quantity.h"

#include <QCheckBox>
#include <QProgressDialog>

namespace {

// False when no graph kind is checked, or when no records are listed (after saying so).
bool mayExportDistribution(QWidget *window, bool cumulative, bool histogram, int rows)
{
    // Tested before the row count, so with no graph kind checked the user gets no message, even
    // when nothing is listed.
    if (!cumulative && !histogram)
        return false;
    if (rows == 0) {
        informNoListedRecords(window);
        return false;
    }
    return true;
}

} // namespace

// Each checked kind is computed and then written to a file of its own. The output must directly
// follow its calculation, because both calculations refill the same firstClasses and firstValues
// that the output functions read.
void Korvane::exportDistribution(int kind)
{
    if (!mayExportDistribution(this, cumulativeCheck->isChecked(), histogramCheck->isChecked(),
                               rowCount))
        return;
    const QuantityRule &rule = quantityRule(kind);
    if (cumulativeCheck->isChecked() && calculateCumulative(rule.firstColumn, rule.secondColumn))
        outputCumulativeCsv(kind);
    if (histogramCheck->isChecked() && calculateHistogram(rule.firstColumn, rule.secondColumn))
        outputHistogramCsv(kind);
}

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

// The rows are the first series' classes alone. The second series is read from
// secondValuesAtFirstClasses, so both columns share one class column and the three lists are
// walked with one index.
void Korvane::outputCumulativeCsv(int kind)
{
    const QString path = askCsvFileName(this);
    if (path.isEmpty())
        return;
    const int classes = int(firstClasses.size());
    progressDialog = makeExportProgressDialog(classes);
    const bool saved = saveTextFile(path, [&](LineWriter &out) {
        for (const QString &line : cumulativeCsvHeader(kind))
            out.writeLine(line);
        for (int i = 0; i < classes; ++i) {
            out.writeLine(
                cumulativeCsvLine(firstClasses[i], firstValues[i], secondValuesAtFirstClasses[i]));
            progressDialog->setValue(i + 1);
        }
    });
    // Takes the progress dialog away before the warning below can open.
    progressDialog.reset();
    if (!saved)
        warnFileNotSaved(this, csvNotCreatedMessage());
}

void Korvane::outputHistogramCsv(int kind)
{
    const QString path = askCsvFileName(this);
    if (path.isEmpty())
        return;
    // Picks the same column as calculateHistogram did: the first only when its box alone is
    // checked, so the header names the series that was counted.
    const bool firstSeries = Quantity::histogramSeries(verticalOrBodyAxisCheck->isChecked(),
                                                       resultantOrHeadCheck->isChecked()) == 0;
    const int edges = int(firstClasses.size());
    progressDialog = makeExportProgressDialog(edges);
    const bool saved = saveTextFile(path, [&](LineWriter &out) {
        for (const QString &line : histogramCsvHeader(kind, firstSeries))
            out.writeLine(line);
        for (int i = 0; i < edges; ++i) {
            // An edge with no frequency at its index is written alone: with 5 edges and 4
            // frequencies, i = 0 to 3 write pairs and i = 4 writes the closing edge.
            out.writeLine(i < firstValues.size() ? histogramCsvLine(firstClasses[i], firstValues[i])
                                                 : histogramCsvLastLine(firstClasses[i]));
            progressDialog->setValue(i + 1);
        }
    });
    progressDialog.reset();
    if (!saved)
        warnFileNotSaved(this, csvNotCreatedMessage());
}
