#include "export/timeseriescsv.h"

#include "export/textfilesaver.h"
#include "records/csvfield.h"
#include "records/tableread.h"

#include <QSqlQuery>
#include <QSqlRecord>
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

QStringList timeSeriesLines(QSqlQuery &query)
{
    const int columns = query.record().count();
    QStringList lines;
    QStringList texts;
    QString line;
    while (query.next()) {
        texts.clear();
        for (int column = 0; column < columns; ++column)
            texts.append(query.value(column).toString());
        line.clear();
        appendTimeSeriesFields(line, texts);
        lines.append(line);
    }
    return lines;
}

FallTimeSeries readFallTimeSeries(const std::vector<TimeSeriesFile> &files, int subjectId,
                                  int fallNumber)
{
    FallTimeSeries series;
    for (const TimeSeriesFile &file : files) {
        const QString table = timeSeriesTableName(file.tablePattern, subjectId, fallNumber);
        QSqlQuery query;
        query.setForwardOnly(true);
        query.exec(QStringLiteral("SELECT * FROM ") + table);
        series.lines.push_back(timeSeriesLines(query));
        // A missing table has no records, so its file is empty.
        series.failure = tableReadFailure(query, table);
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

void writeLines(LineWriter &out, const QStringList &lines)
{
    for (const QString &line : lines)
        out.writeLine(line);
}
