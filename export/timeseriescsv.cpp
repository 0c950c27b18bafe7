#include "export/timeseriescsv.h"

#include "export/textfilesaver.h"
#include "records/csvfield.h"
#include "records/sqlitestatement.h"
#include "records/tableread.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QStringDecoder>
#include <algorithm>

std::vector<TimeSeriesFile> timeSeriesFiles()
{
    const QString csvMessage = csvNotCreatedMessage() + QStringLiteral("\n @");
    return {
        {"accel_%d_%d", QStringLiteral("accel.csv"), csvMessage + QStringLiteral("頭部合成加速度")},
        {"accel_z_%d_%d", QStringLiteral("accel_z.csv"),
         csvMessage + QStringLiteral("頭部鉛直方向加速度")},
        {"vel_%d_%d", QStringLiteral("vel.csv"), csvMessage + QStringLiteral("頭部合成速度")},
        {"vel_z_%d_%d", QStringLiteral("vel_z.csv"),
         csvMessage + QStringLiteral("頭部鉛直方向速度")},
        {"angle_body_%d_%d", QStringLiteral("angle_body.csv"),
         csvMessage + QStringLiteral("体軸角度")},
        {"angle_head_%d_%d", QStringLiteral("angle_head.csv"),
         csvMessage + QStringLiteral("頭部角度")},
        {"motion_%d_%d", QStringLiteral("motion.3d"), QStringLiteral("ファイルを作成できません")},
    };
}

QString timeSeriesTableName(const char *pattern, int subjectId, int fallNumber)
{
    return QString::asprintf(pattern, subjectId, fallNumber);
}

void appendTimeSeriesFields(QString &line, const QStringList &texts)
{
    qsizetype count = texts.size();
    while (count > 1 && texts[count - 1].isEmpty())
        --count;
    count = std::max<qsizetype>(count, 1); // column 0 is always written
    for (qsizetype i = 0; i < count; ++i) {
        appendCsvField(line, texts.value(i));
        line.append(u',');
    }
}

QString timeSeriesBlobText(const QByteArray &bytes)
{
    QStringDecoder decoder(QStringConverter::System);
    const QString text = decoder.decode(bytes);
    if (!decoder.hasError() && !bytes.contains('\0') && systemTextEncoder().encode(text) == bytes)
        return text;
    return QStringLiteral("X'") + QString::fromLatin1(bytes.toHex().toUpper()) + u'\'';
}

QStringList timeSeriesLines(QSqlQuery &query, QSqlError &error,
                            const std::function<bool()> &rowRead)
{
    StatementRows rows(query);
    QStringList lines;
    QStringList texts;
    QString line;
    while (rows.next()) {
        texts.clear();
        for (int column = 0; column < rows.columns(); ++column) {
            if (sqlite3_column_type(rows.statement(), column) == SQLITE_BLOB) {
                const auto *bytes =
                    static_cast<const char *>(sqlite3_column_blob(rows.statement(), column));
                texts.append(timeSeriesBlobText(
                    QByteArray(bytes, sqlite3_column_bytes(rows.statement(), column))));
            } else {
                texts.append(rows.text(column));
            }
        }
        line.clear();
        appendTimeSeriesFields(line, texts);
        lines.append(line);
        if (rowRead && !rowRead())
            break;
    }
    error = rows.error();
    return lines;
}

namespace {

// The rows of each table (0 for a missing one), stopping at the first that cannot be counted.
std::vector<qint64> countRows(const QStringList &tables, FallTimeSeries &series)
{
    std::vector<qint64> rows;
    for (const QString &table : tables) {
        QSqlQuery query;
        query.setForwardOnly(true);
        query.exec(QStringLiteral("SELECT count(*) FROM ") + table);
        rows.push_back(query.next() ? query.value(0).toLongLong() : 0);
        series.failure = tableReadFailure(query, table);
        if (!series.failure.isEmpty()) {
            series.failedFile = int(rows.size()) - 1;
            break;
        }
    }
    return rows;
}

} // namespace

FallTimeSeries readFallTimeSeries(const std::vector<TimeSeriesFile> &files, int subjectId,
                                  int fallNumber,
                                  const std::function<bool(qint64, qint64)> &rowsRead)
{
    FallTimeSeries series;
    QStringList tables;
    for (const TimeSeriesFile &file : files)
        tables.append(timeSeriesTableName(file.tablePattern, subjectId, fallNumber));
    const std::vector<qint64> counts = countRows(tables, series);
    if (series.failedFile >= 0)
        return series;
    qint64 total = 0;
    for (const qint64 count : counts)
        total += count;
    qint64 read = 0;
    const auto rowRead = [&] {
        series.cancelled = rowsRead && !rowsRead(++read, std::max(read, total));
        return !series.cancelled;
    };
    for (const QString &table : tables) {
        QSqlQuery query;
        query.setForwardOnly(true);
        query.exec(QStringLiteral("SELECT * FROM ") + table);
        QSqlError error;
        series.lines.push_back(timeSeriesLines(query, error, rowRead));
        if (series.cancelled)
            break;
        // A missing table has no records, so its file is empty.
        series.failure = tableReadFailure(error, table);
        if (!series.failure.isEmpty()) {
            series.failedFile = int(series.lines.size()) - 1;
            break;
        }
    }
    return series;
}

QString timeSeriesNotReadMessage(const QString &fileName, const QString &failure)
{
    return QStringLiteral("%1のデータをデータベースから読み込めません。\n%2")
        .arg(fileName, failure);
}

void writeLines(LineWriter &out, const QStringList &lines, const std::function<bool()> &lineWritten)
{
    for (const QString &line : lines) {
        out.writeLine(line);
        if (lineWritten && !lineWritten())
            return;
    }
}
