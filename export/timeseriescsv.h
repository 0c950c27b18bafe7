#pragma once

#include <QString>
#include <QStringList>
#include <vector>

class LineWriter;
class QSqlQuery;

// One of the seven time-series tables of a fall and the file it is exported to.
struct TimeSeriesFile
{
    const char *tablePattern; // two %d: the subject ID, then the fall number
    QString fileName;
    QString failureMessage; // shown when the file cannot be written
};

// The seven kinds in export order.
std::vector<TimeSeriesFile> timeSeriesFiles();

// The name of a fall's table of the given pattern; integers only, so it is safe in SQL.
QString timeSeriesTableName(const char *pattern, int subjectId, int fallNumber);

// Appends the fields of one record's line: its texts up to the last non-empty one (the first
// always), each as a CSV field followed by a comma.
void appendTimeSeriesFields(QString &line, const QStringList &texts);

// Writes one line per record that the executed query returns.
void writeTimeSeriesCsv(LineWriter &out, QSqlQuery &query);
