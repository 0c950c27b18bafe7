// The main window's table and time-series exports.
#include "app/korvane.h"
#include "app/messages.h"
#include "export/csvfiledialog.h"
#include "export/exportprogress.h"
#include "export/savefolder.h"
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

// Exports the listed records as one CSV table, and the time series of one chosen fall as a set of
// files in one folder. Both ways ask for the place first, show their progress in progressDialog
// while writing, and close it before any message appears. A cancelled export ends without a
// message; a failed one is reported, and so is a finished one that lost characters to the
// encoding.
void Korvane::outputData()
{
    outputTable();
}

void Korvane::saveCsvFile(QWidget *dialogParent, int steps, const CsvLinesWriter &writeLines)
{
    const QString path = askCsvFileName(dialogParent);
    if (path.isEmpty())
        return;
    progressDialog = std::make_unique<ExportProgressDialog>(steps);
    // Uses the member dialog, which therefore has to exist until saveTextFile has returned.
    const auto stepDone = [this](int done) { return progressDialog->advance(done); };
    EncodingLoss lost;
    const bool saved = saveTextFile(
        path, db.databaseName(),
        [&](LineWriter &out) {
            writeLines(out, stepDone);
            // After a cancel the lines written so far are discarded, so that a table cut short is
            // not saved as if it were whole.
            if (progressDialog->wasCanceled())
                out.discard();
        },
        &lost);
    // Read before reset() deletes the dialog. It tells a cancelled save, which needs no message,
    // from one that failed.
    const bool cancelled = progressDialog->wasCanceled();
    progressDialog.reset();
    if (!saved && !cancelled)
        warnFileNotSaved(this, csvNotCreatedMessage());
    else if (saved && lost.characters > 0)
        warnCharactersNotWritten(this, lost);
}

void Korvane::outputTable()
{
    saveCsvFile(nullptr, recordModel->rowCount(),
                [this](LineWriter &out, const std::function<bool(int)> &rowWritten) {
                    writeTableCsv(out, *recordModel, rowWritten);
                });
}

void Korvane::outputDatas()
{
    // The export reads the connection: a running search is stopped, the listing shown stays.
    stopSearch();
    const std::optional<int> chosen = chosenTableRow();
    if (!chosen)
        return;
    const int row = *chosen;
    const std::optional<FallIdentifier> fall = fallIdentifierOfRow(*recordModel, row);
    // Without an identifier the time series cannot be looked up, so the message shows the row's
    // own subject and fall number texts instead.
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
    // The progress counts the rows written; replacing the files is its last step.
    progressDialog = std::make_unique<ExportProgressDialog>(1);
    // The dialog counts in int. Capping at one below the largest int leaves room for the extra
    // step: a total of 3,000,000,000 rows becomes 2,147,483,646, and adding 1 still does not
    // overflow.
    const auto steps = [](qint64 rows) {
        return int(std::min<qint64>(rows, std::numeric_limits<int>::max() - 1));
    };
    // The folder is opened once, so all seven files go into the folder chosen.
    const SaveFolder target(folder);
    const FallTimeSeriesSave save =
        saveFallTimeSeries(target, files, fall->subjectId, fall->fallNumber, db.databaseName(),
                           [&](qint64 written, qint64 total) {
                               // With 1000 rows the maximum is 1001, so the dialog is still one
                               // step short when the last row is written and does not look
                               // finished while the files are being replaced.
                               progressDialog->setMaximum(steps(total) + 1);
                               return progressDialog->advance(steps(written));
                           });
    progressDialog.reset();
    if (save.cancelled)
        return;
    // failedFile is negative when no file failed, so 0 already means a failure.
    if (save.failedFile >= 0)
        warnFileNotSaved(this, save.failure);
    else if (save.lost.characters > 0)
        warnCharactersNotWritten(this, save.lost);
}
