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
#include <QTableView>
#include <algorithm>
#include <limits>

void Korvane::outputData()
{
    outputTable();
}

// Asks for a file name and runs writeLines under a progress window of the given number of steps.
// writeLines reports through stepDone, where false means stop. A cancel ends without a message; a
// failed save or lost characters give a warning.
void Korvane::saveCsvFile(QWidget *dialogParent, int steps, const CsvLinesWriter &writeLines)
{
    const QString path = askCsvFileName(dialogParent);
    if (path.isEmpty())
        return;
    progressDialog = std::make_unique<ExportProgressDialog>(steps);
    const auto stepDone = [this](int done) { return progressDialog->advance(done); };
    EncodingLoss lost;
    const bool saved = saveTextFile(
        path, db.databaseName(),
        [&](LineWriter &out) {
            writeLines(out, stepDone);
            // A cancel merely ends the writing early, so the lines already handed to out have to
            // be discarded here.
            if (progressDialog->wasCanceled())
                out.discard();
        },
        &lost);
    // Read before the reset, which destroys the dialog. Without it a cancelled save would be
    // reported as a failed one.
    const bool cancelled = progressDialog->wasCanceled();
    progressDialog.reset();
    if (!saved && !cancelled)
        warnFileNotSaved(this, csvNotCreatedMessage());
    else if (saved && lost.characters > 0)
        warnCharactersNotWritten(this, lost);
}

void Korvane::outputTable()
{
    // One step is one listed row.
    saveCsvFile(nullptr, recordModel->rowCount(),
                [this](LineWriter &out, const std::function<bool(int)> &rowWritten) {
                    writeTableCsv(out, *recordModel, rowWritten);
                });
}

// Exports the time series of the fall in the current row, one file per entry of timeSeriesFiles(),
// by reading all of them first and then writing file by file. Each check before the reading
// returns with nothing written.
void Korvane::outputDatas()
{
    // The export reads the connection: a running search is stopped, the listing shown stays.
    stopSearch();
    if (recordModel->rowCount() == 0) {
        informNoListedRecords(this);
        return;
    }
    const int row = tableWidget->currentIndex().row();
    // The row is -1 when the table has no current cell.
    if (row < 0) {
        informNoCurrentRow(this);
        return;
    }
    // The view's row serves directly as the model's row, which requires that both keep the same
    // order.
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
    // The progress counts the rows read, then the files written.
    const int fileCount = int(files.size());
    progressDialog = std::make_unique<ExportProgressDialog>(fileCount);
    const auto steps = [fileCount](qint64 rows) {
        // The dialog counts in int. Capping the rows at the largest int less fileCount keeps the
        // later addition of fileCount from overflowing.
        return int(std::min<qint64>(rows, std::numeric_limits<int>::max() - fileCount));
    };
    // Every table is read before any file is replaced, so a failure or a cancel leaves the folder
    // as it was.
    const FallTimeSeries series = readFallTimeSeries(
        files, fall->subjectId, fall->fallNumber, [&](qint64 read, qint64 total) {
            // The total becomes known only while reading: 1000 rows and 5 files make a maximum of
            // 1005.
            progressDialog->setMaximum(steps(total) + fileCount);
            return progressDialog->advance(steps(read));
        });
    if (series.cancelled) {
        progressDialog.reset();
        return;
    }
    if (series.failedFile >= 0) {
        progressDialog.reset();
        warnFileNotSaved(
            this, timeSeriesNotReadMessage(files[series.failedFile].fileName, series.failure));
        return;
    }
    // A cancel stops at the next file or line: the files replaced before it stay replaced.
    EncodingLoss lost;
    // The files take the last steps of the range: with a maximum of 1005 and 5 files they start at
    // 1000.
    const int filesStart = progressDialog->maximum() - fileCount;
    for (int step = 0; step < fileCount; ++step) {
        const TextLines &lines = series.lines[std::size_t(step)];
        // The value stays the same for all lines of a file; the call lets Cancel be noticed within
        // a long one.
        const auto lineWritten = [&] { return progressDialog->advance(filesStart + step); };
        EncodingLoss fileLost;
        // Asked first, so that a cancel between two files leaves the next one untouched.
        const bool saved = progressDialog->advance(filesStart + step) &&
                           saveTextFile(
                               folder + u'/' + files[step].fileName, db.databaseName(),
                               [&](LineWriter &out) {
                                   writeLines(out, lines, lineWritten);
                                   if (progressDialog->wasCanceled())
                                       out.discard();
                               },
                               &fileLost);
        // Tested before saved, because a cancelled file also counts as not saved and must not
        // bring up the failure warning.
        if (progressDialog->wasCanceled())
            break;
        if (!saved) {
            // The progress window is application-modal, so it goes before the message is shown.
            progressDialog.reset();
            warnFileNotSaved(this, files[step].failureMessage);
            return;
        }
        addEncodingLoss(lost, fileLost);
    }
    progressDialog->advance(progressDialog->maximum());
    progressDialog.reset();
    if (lost.characters > 0)
        warnCharactersNotWritten(this, lost);
}
