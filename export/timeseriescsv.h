#pragma once

#include "export/encodingloss.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class LineWriter;
class QSqlError;
class SaveFolder;
class QSqlQuery;
class QByteArray;

// One of the seven time-series tables of a fall and the file it is exported to.
struct TimeSeriesFile
{
    const char *tablePattern; // two %d: the subject ID, then the fall number
    QString fileName;
    QString failureMessage; // shown when the file cannot be written
};

// The seven kinds in export order.
std::vector<TimeSeriesFile> timeSeriesFiles();

// The name of a fall's table of the given pattern (accel_-1_1 for subject -1); statements take
// it quoted by sqlIdentifier.
QString timeSeriesTableName(const char *pattern, int subjectId, int fallNumber);

// Appends the fields of one record's line: its texts up to the last non-empty one (the first
// always), each as a CSV field followed by a comma.
void appendTimeSeriesFields(QString &line, const QStringList &texts);

// The text of a stored BLOB: its bytes read in the files' encoding, or the SQL literal X'…' of
// its bytes in hexadecimal where they are no valid text there (a NUL among them, a sequence the
// encoding does not have).
QString timeSeriesBlobText(const QByteArray &bytes);

// Writes one line per record that the executed query returns, each as it is read; rowWritten is
// called after each, and the writing stops when it returns false. Returns why the reading stopped
// early (no error when every record was read).
QSqlError writeTimeSeriesLines(LineWriter &out, QSqlQuery &query,
                               const std::function<bool()> &rowWritten = {});

// How the export of a fall's files ended.
struct FallTimeSeriesSave
{
    bool cancelled = false; // stopped by rowsWritten: no file replaced
    int failedFile = -1;    // the file that could not be read or saved, or -1
    QString failure;        // the message for it
    EncodingLoss lost;      // what the encoding could not carry in the files saved
};

// Saves the fall's tables as the files into folder, each table written as it is read, and
// replaces the existing files only once every new one is complete. A table that cannot be read
// or a cancel leaves every file as it was; a file that cannot be written ends the export with its
// failure message, the files before it saved. The rows all the tables hold are counted first, on
// the default connection, so that a locked database is waited for once; rowsWritten gets the rows
// written so far and that count, and the export stops when it returns false.
FallTimeSeriesSave saveFallTimeSeries(const SaveFolder &folder,
                                      const std::vector<TimeSeriesFile> &files, int subjectId,
                                      int fallNumber, const QString &keptFile,
                                      const std::function<bool(qint64, qint64)> &rowsWritten = {});

// The message of a file whose table could not be read.
QString timeSeriesNotReadMessage(const QString &fileName, const QString &failure);
