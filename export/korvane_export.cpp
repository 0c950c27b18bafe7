// The main window's table and time-series exports.
#include "app/korvane.h"
#include "app/messages.h"
#include "export/exportprogress.h"
#include "export/tablecsv.h"
#include "export/textfilesaver.h"
#include "export/timeseriescsv.h"
#include "records/fallidentifier.h"

#include <QDir>
#include <QFileDialog>
#include <QProgressDialog>
#include <QSqlQuery>
#include <QTableWidget>

void Korvane::outputData()
{
    outputTable();
}

void Korvane::outputTable()
{
    const QString path = askCsvFileName(nullptr);
    if (path.isEmpty())
        return;
    progressDialog = makeExportProgressDialog(tableWidget->rowCount());
    const bool saved = saveTextFile(path, [this](LineWriter &out) {
        writeTableCsv(out, *tableWidget, [this](int rows) { progressDialog->setValue(rows); });
    });
    progressDialog.reset();
    if (!saved)
        warnFileNotSaved(this, csvNotCreatedMessage());
}

void Korvane::outputDatas()
{
    const int row = tableWidget->currentRow();
    if (row < 0) {
        informNoCurrentRow(this);
        return;
    }
    const FallIdentifier fall = fallIdentifierOfRow(*tableWidget, row);

    const QString folder = QFileDialog::getExistingDirectory(
        nullptr, tr("Choose a folder to save under"), QDir::homePath(), QFileDialog::ShowDirsOnly);
    if (folder.isEmpty())
        return;
    const std::vector<TimeSeriesFile> files = timeSeriesFiles();
    progressDialog = makeExportProgressDialog(int(files.size()));
    int step = 0;
    for (const TimeSeriesFile &file : files) {
        QSqlQuery query;
        query.setForwardOnly(true);
        query.exec(QStringLiteral("SELECT * FROM ") +
                   timeSeriesTableName(file.tablePattern, fall.subjectId, fall.fallNumber));
        // A missing table gives no records, so its file is empty.
        if (!saveTextFile(folder + u'/' + file.fileName,
                          [&query](LineWriter &out) { writeTimeSeriesCsv(out, query); })) {
            progressDialog.reset();
            warnFileNotSaved(this, file.failureMessage);
            return;
        }
        progressDialog->setValue(++step);
    }
    progressDialog.reset();
}
