#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class LineWriter;
class QSqlError;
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

// Lines held end to end in one text, each ending where ends says.
struct TextLines
{
    QString text;
    std::vector<qsizetype> ends;

    qsizetype size() const { return qsizetype(ends.size()); }
    QStringView line(qsizetype index) const
    {
        const qsizetype start = index > 0 ? ends[std::size_t(index) - 1] : 0;
        return QStringView(text).mid(start, ends[std::size_t(index)] - start);
    }
};

// The lines of one file: one per record that the executed query returns; error gets why the
// reading stopped early (no error when every record was read). rowRead is called after each row;
// the reading stops when it returns false.
TextLines timeSeriesLines(QSqlQuery &query, QSqlError &error,
                          const std::function<bool()> &rowRead = {});

// The seven files of one fall, read in full before any of them is written.
struct FallTimeSeries
{
    std::vector<TextLines> lines; // parallel to timeSeriesFiles(); empty for a missing table
    int failedFile = -1;          // the file whose table could not be read, or -1
    QString failure;              // the database's reason
    bool cancelled = false;       // the reading was stopped by rowsRead
};

// Reads the fall's tables on the default connection, stopping at the first that cannot be read,
// so that a locked database is waited for once. rowsRead gets the rows read so far and the rows
// all the tables hold, counted first; the reading stops when it returns false.
FallTimeSeries readFallTimeSeries(const std::vector<TimeSeriesFile> &files, int subjectId,
                                  int fallNumber,
                                  const std::function<bool(qint64, qint64)> &rowsRead = {});

// The message of a file whose table could not be read.
QString timeSeriesNotReadMessage(const QString &fileName, const QString &failure);

// Writes lines, each as it is; lineWritten is called after each, and the writing stops when it
// returns false.
void writeLines(LineWriter &out, const TextLines &lines,
                const std::function<bool()> &lineWritten = {});
