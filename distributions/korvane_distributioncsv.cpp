// The main window's distribution CSV export.
#include "app/korvane.h"
#include "app/messages.h"
#include "distributions/distributioncsv.h"
#include "distributions/quantity.h"
#include "export/exportprogress.h"
#include "export/textfilesaver.h"
#include "records/recordcolumns.h"

#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QProgressDialog>
#include <QTableWidget>
#include <algorithm>

namespace {

// The values of rows 0 to rows - 1 of a column; a cell that is not a number counts as 0.
std::vector<double> columnValues(const QTableWidget &table, int rows, int column)
{
    std::vector<double> values;
    values.reserve(static_cast<std::size_t>(std::max(rows, 0)));
    for (int row = 0; row < rows; ++row) {
        const QTableWidgetItem *item = table.item(row, column);
        values.push_back(item ? item->text().toDouble() : 0.0);
    }
    return values;
}

// False when no graph kind is checked, or when no records are listed (after saying so).
bool mayExportDistribution(QWidget *window, bool cumulative, bool histogram, int rows)
{
    if (!cumulative && !histogram)
        return false;
    if (rows == 0) {
        informNoListedRecords(window);
        return false;
    }
    return true;
}

// Asks for the name of a distribution file; empty when the user cancelled.
QString distributionFileName(QWidget *window)
{
    return QFileDialog::getSaveFileName(window, Korvane::tr("Choose a filename to save under"),
                                        QDir::homePath(),
                                        Korvane::tr("CSV Files (*.csv);;All Files (*)"));
}

} // namespace

void Korvane::calculateData1()
{
    if (!mayExportDistribution(this, cumulativeCheck->isChecked(), histogramCheck->isChecked(),
                               rowCount))
        return;
    const int first = RecordColumn::VerticalVelocity;
    const int second = RecordColumn::ResultantVelocity;
    if (cumulativeCheck->isChecked() && calculateCumulative(first, second))
        outputCumulativeCsv(Quantity::Velocity);
    if (histogramCheck->isChecked() && calculateHistogram(first, second))
        outputHistogramCsv(Quantity::Velocity);
}

void Korvane::calculateData2()
{
    if (!mayExportDistribution(this, cumulativeCheck->isChecked(), histogramCheck->isChecked(),
                               rowCount))
        return;
    const int first = RecordColumn::VerticalAcceleration;
    const int second = RecordColumn::ResultantAcceleration;
    if (cumulativeCheck->isChecked() && calculateCumulative(first, second))
        outputCumulativeCsv(Quantity::Acceleration);
    if (histogramCheck->isChecked() && calculateHistogram(first, second))
        outputHistogramCsv(Quantity::Acceleration);
}

void Korvane::calculateData3()
{
    if (!mayExportDistribution(this, cumulativeCheck->isChecked(), histogramCheck->isChecked(),
                               rowCount))
        return;
    const int first = RecordColumn::BodyAxisAngle;
    const int second = RecordColumn::HeadAngle;
    if (cumulativeCheck->isChecked() && calculateCumulative(first, second))
        outputCumulativeCsv(Quantity::Angle);
    if (histogramCheck->isChecked() && calculateHistogram(first, second))
        outputHistogramCsv(Quantity::Angle);
}

void Korvane::outputCumulativeCsv(int kind)
{
    const QString path = distributionFileName(this);
    if (path.isEmpty())
        return;
    // The second column counted at the first series' class values, so each line holds both
    // columns' frequencies at the class value it shows.
    const QList<double> secondAtClasses = cumulativeFractionsAt(
        columnValues(*tableWidget, rowCount, Quantity::secondColumn(kind)), rowCount, firstClasses);
    const int classes = int(firstClasses.size());
    progressDialog = makeExportProgressDialog(classes);
    const bool saved = saveTextFile(path, [&](LineWriter &out) {
        for (const QString &line : cumulativeCsvHeader(kind))
            out.writeLine(line);
        for (int i = 0; i < classes; ++i) {
            out.writeLine(cumulativeCsvLine(firstClasses[i], firstValues[i], secondAtClasses[i]));
            progressDialog->setValue(i + 1);
        }
    });
    progressDialog.reset();
    if (!saved)
        warnFileNotSaved(this, csvNotCreatedMessage());
}

void Korvane::outputHistogramCsv(int kind)
{
    const QString path = distributionFileName(this);
    if (path.isEmpty())
        return;
    const bool firstSeries = Quantity::histogramSeries(verticalOrBodyAxisCheck->isChecked(),
                                                       resultantOrHeadCheck->isChecked()) == 0;
    const int edges = int(firstClasses.size());
    progressDialog = makeExportProgressDialog(edges);
    const bool saved = saveTextFile(path, [&](LineWriter &out) {
        for (const QString &line : histogramCsvHeader(kind, firstSeries))
            out.writeLine(line);
        for (int i = 0; i < edges; ++i) {
            out.writeLine(i < firstValues.size() ? histogramCsvLine(firstClasses[i], firstValues[i])
                                                 : histogramCsvLastLine(firstClasses[i]));
            progressDialog->setValue(i + 1);
        }
    });
    progressDialog.reset();
    if (!saved)
        warnFileNotSaved(this, csvNotCreatedMessage());
}
