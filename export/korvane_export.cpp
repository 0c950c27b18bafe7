// The main window's table and time-series exports.
#include "app/korvane.h"
#include "app/messages.h"
#include "export/csvfiledialog.h"
#include "export/exportprogress.h"
#include "export/tablecsv.h"
#include "export/textfilesaver.h"
#include "export/timeseriescsv.h"
#include "records/fallidentifier.h"
#include "records/recordcolumns.h"
#include "records/recordtablemodel.h"

#include <QDir>
#include <QFileDialog>
#include <QProgressDialog>
#include <QTableView>

void Korvane::outputData()
{
    outputTable();
}

void Korvane::saveCsvFile(QWidget *dialogParent, int steps, const CsvLinesWriter &writeLines)
{
    const QString path = askCsvFileName(dialogParent);
    if (path.isEmpty())
        return;
    progressDialog = makeExportProgressDialog(steps);
    const auto stepDone = [this](int done) { progressDialog->setValue(done); };
    EncodingLoss lost;
    const bool saved = saveTextFile(
        path, db.databaseName(), [&](LineWriter &out) { writeLines(out, stepDone); }, &lost);
    progressDialog.reset();
    if (!saved)
        warnFileNotSaved(this, csvNotCreatedMessage());
    else if (lost.characters > 0)
        warnCharactersNotWritten(this, lost);
}

void Korvane::outputTable()
{
    saveCsvFile(nullptr, recordModel->rowCount(),
                [this](LineWriter &out, const std::function<void(int)> &rowWritten) {
                    writeTableCsv(out, *recordModel, rowWritten);
                });
}

void Korvane::outputDatas()
{
    if (recordModel->rowCount() == 0) {
        informNoListedRecords(this);
        return;
    }
    const int row = tableWidget->currentIndex().row();
    if (row < 0) {
        informNoCurrentRow(this);
        return;
    }
    const std::optional<FallIdentifier> fall = fallIdentifierOfRow(*recordModel, row);
    if (!fall) {
        informFallNotIdentified(this, recordModel->text(row, RecordColumn::SubjectId),
                                recordModel->text(row, RecordColumn::FallNumber));
        return;
    }

    const QString folder = QFileDialog::getExistingDirectory(
        nullptr, tr("Choose a folder to save under"), QDir::homePath(), QFileDialog::ShowDirsOnly);
    if (folder.isEmpty())
        return;
    const std::vector<TimeSeriesFile> files = timeSeriesFiles();
    progressDialog = makeExportProgressDialog(int(files.size()));
    // Every table is read before any file is replaced, so a failure leaves the folder as it was.
    const FallTimeSeries series = readFallTimeSeries(files, fall->subjectId, fall->fallNumber);
    if (series.failedFile >= 0) {
        progressDialog.reset();
        warnFileNotSaved(
            this, timeSeriesNotReadMessage(files[series.failedFile].fileName, series.failure));
        return;
    }
    EncodingLoss lost;
    for (std::size_t step = 0; step < files.size(); ++step) {
        const QStringList &lines = series.lines[step];
        EncodingLoss fileLost;
        if (!saveTextFile(
                folder + u'/' + files[step].fileName, db.databaseName(),
                [&lines](LineWriter &out) { writeLines(out, lines); }, &fileLost)) {
            progressDialog.reset();
            warnFileNotSaved(this, files[step].failureMessage);
            return;
        }
        addEncodingLoss(lost, fileLost);
        progressDialog->setValue(int(step) + 1);
    }
    progressDialog.reset();
    if (lost.characters > 0)
        warnCharactersNotWritten(this, lost);
}
