/*
 * Exports a fall's time-series tables to text files, one line of comma-terminated fields per
 * record. saveFallTimeSeries derives the table names, counts the rows, then streams each table
 * through writeTimeSeriesLines into a staged file and replaces the targets in a last pass.
 * FieldsLine builds a line and drops its trailing empty fields, for SQLite cells and ready texts
 * alike. Files, table names and staged saves run in parallel, so one index means the same item in
 * each, and failedFile hands that index to the caller.
 */
#include "export/timeseriescsv.h"

#include "export/savefolder.h"
#include "export/textfilesaver.h"
#include "records/csvfield.h"
#include "records/realtext.h"
#include "records/sqlidentifier.h"
#include "records/sqlitestatement.h"
#include "records/tableread.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QStringDecoder>
#include <algorithm>
#include <charconv>

// The order here is the order of saving, and failedFile in FallTimeSeriesSave is an index into it.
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
    // The pattern is itself the format string, so it must hold exactly two %d; nothing checks the
    // arguments against it.
    return QString::asprintf(pattern, subjectId, fallNumber);
}

namespace {

// Appends one record's fields to a line: each followed by a comma, up to the last non-empty one
// (the first always).
class FieldsLine
{
public:
    explicit FieldsLine(QString &text) : line(text), fieldStart(text.size()) {}

    void appendField(QStringView field)
    {
        appendCsvField(line, field);
        endField();
    }
    // A number's text, which never needs quotes.
    void appendNumber(const char *text, std::size_t length)
    {
        line.append(QLatin1StringView(text, qsizetype(length)));
        endField();
    }
    void appendEmpty() { endField(); }
    // Drops the empty fields after the last kept one.
    void end() { line.truncate(kept); }

private:
    // Closes the field that began at fieldStart and remembers in kept the length up to and
    // including its comma, if it has text or is the first. For a, empty, b, empty: kept becomes 2,
    // stays 2, becomes 5 and stays 5 while the line grows to "a,,b,,", which end() cuts back to
    // "a,,b,".
    void endField()
    {
        if (kept < 0 || line.size() > fieldStart)
            kept = line.size() + 1;
        line.append(u',');
        fieldStart = line.size();
    }

    QString &line;
    qsizetype fieldStart;
    // -1 until the first field is closed. end() needs a real length, so callers close an empty
    // field when a record has none.
    qsizetype kept = -1;
};

// Appends a cell of the current row as the field Qt's driver reads it as.
void appendCell(FieldsLine &record, const StatementRows &rows, int column)
{
    sqlite3_stmt *const statement = rows.statement();
    char number[realTextCapacity];
    // The type is asked before the value is fetched, because SQLite leaves it undefined once a
    // column access has converted the value.
    switch (sqlite3_column_type(statement, column)) {
    case SQLITE_NULL:
        record.appendEmpty();
        break;
    case SQLITE_FLOAT:
        record.appendNumber(number, realText(sqlite3_column_double(statement, column), number));
        break;
    case SQLITE_INTEGER: {
        const char *end =
            std::to_chars(number, number + sizeof number, sqlite3_column_int64(statement, column))
                .ptr;
        // to_chars writes no terminating NUL, so the length comes from the end pointer.
        record.appendNumber(number, std::size_t(end - number));
        break;
    }
    case SQLITE_BLOB: {
        // The pointer is fetched before the size, the order SQLite advises. A zero-length BLOB
        // gives a null pointer with size 0, which makes an empty QByteArray.
        const auto *bytes = static_cast<const char *>(sqlite3_column_blob(statement, column));
        record.appendField(
            timeSeriesBlobText(QByteArray(bytes, sqlite3_column_bytes(statement, column))));
        break;
    }
    default:
        record.appendField(rows.text(column));
        break;
    }
}

} // namespace

void appendTimeSeriesFields(QString &line, const QStringList &texts)
{
    FieldsLine record(line);
    for (const QString &text : texts)
        record.appendField(text);
    if (texts.isEmpty())
        record.appendEmpty();
    record.end();
}

QString timeSeriesBlobText(const QByteArray &bytes)
{
    QStringDecoder decoder(QStringConverter::System);
    const QString text = decoder.decode(bytes);
    // Decoding has already run, as text is a QString, so hasError() is meaningful here. Encoding
    // the text again catches bytes the decoder held back without an error, such as a sequence cut
    // off at the end. A NUL decodes without an error and needs its own test: the bytes 00 41
    // become X'0041'.
    if (!decoder.hasError() && !bytes.contains('\0') && systemTextEncoder().encode(text) == bytes)
        return text;
    return QStringLiteral("X'") + QString::fromLatin1(bytes.toHex().toUpper()) + u'\'';
}

QSqlError writeTimeSeriesLines(LineWriter &out, QSqlQuery &query,
                               const std::function<bool()> &rowWritten)
{
    StatementRows rows(query);
    QString line;
    while (rows.next()) {
        line.clear();
        // A new FieldsLine for each record, since its positions count from the start of the
        // cleared line.
        FieldsLine record(line);
        for (int column = 0; column < rows.columns(); ++column)
            appendCell(record, rows, column);
        if (rows.columns() == 0)
            record.appendEmpty();
        record.end();
        out.writeLine(line);
        if (rowWritten && !rowWritten())
            break;
    }
    return rows.error();
}

namespace {

// The rows of each table (0 for a missing one), stopping at the first that cannot be counted.
std::vector<qint64> countRows(const QStringList &tables, FallTimeSeriesSave &save)
{
    std::vector<qint64> rows;
    for (const QString &table : tables) {
        QSqlQuery query;
        query.setForwardOnly(true);
        query.exec(QStringLiteral("SELECT count(*) FROM ") + sqlIdentifier(table));
        // The row is fetched before the failure is asked for, so that an error while counting is
        // seen as well as one in preparing the statement.
        rows.push_back(query.next() ? query.value(0).toLongLong() : 0);
        const QString failure = tableReadFailure(query, table);
        if (!failure.isEmpty()) {
            // The count just pushed belongs to the table that failed, so its index is the size
            // less one.
            save.failedFile = int(rows.size()) - 1;
            save.failure = failure;
            break;
        }
    }
    return rows;
}

// A file written beside its target and what its encoding lost.
struct StagedFile
{
    std::unique_ptr<StagedSave> save;
    EncodingLoss lost;
};

// Replaces the files staged, in order, up to the first whose move fails, which is named in save.
void replaceStaged(std::vector<StagedFile> &staged, const std::vector<TimeSeriesFile> &files,
                   FallTimeSeriesSave &save)
{
    // The index into staged is also the index into files, because staging stops at the first file
    // that fails and leaves no gaps. Encoding losses are added after a successful move, so the sum
    // covers just the files that were replaced.
    for (std::size_t i = 0; i < staged.size(); ++i) {
        if (!staged[i].save->replace()) {
            save.failedFile = int(i);
            save.failure = files[i].failureMessage;
            return;
        }
        addEncodingLoss(save.lost, staged[i].lost);
    }
}

} // namespace

FallTimeSeriesSave saveFallTimeSeries(const SaveFolder &folder,
                                      const std::vector<TimeSeriesFile> &files, int subjectId,
                                      int fallNumber, const QString &keptFile,
                                      const std::function<bool(qint64, qint64)> &rowsWritten)
{
    FallTimeSeriesSave save;
    QStringList tables;
    for (const TimeSeriesFile &file : files)
        tables.append(timeSeriesTableName(file.tablePattern, subjectId, fallNumber));
    const std::vector<qint64> counts = countRows(tables, save);
    if (save.failedFile >= 0) {
        save.failure =
            timeSeriesNotReadMessage(files[std::size_t(save.failedFile)].fileName, save.failure);
        return save;
    }
    qint64 total = 0;
    for (const qint64 count : counts)
        total += count;
    // Runs on across all the files, as total does, so progress does not start again with each
    // table.
    qint64 written = 0;
    const auto rowWritten = [&] {
        // Without a callback nothing is counted and cancelled stays false. The flag outlives the
        // writing, so the code after the staging can tell a cancel from a failure.
        save.cancelled = rowsWritten && !rowsWritten(++written, std::max(written, total));
        return !save.cancelled;
    };
    std::vector<StagedFile> staged;
    for (std::size_t i = 0; i < files.size(); ++i) {
        QSqlQuery query;
        query.setForwardOnly(true);
        query.exec(QStringLiteral("SELECT * FROM ") + sqlIdentifier(tables[qsizetype(i)]));
        QString readFailure;
        StagedFile file;
        file.save = stageTextFileIn(
            folder, files[i].fileName, keptFile,
            [&](LineWriter &out) {
                // A missing table has no records, so its file is empty.
                readFailure = tableReadFailure(writeTimeSeriesLines(out, query, rowWritten),
                                               tables[qsizetype(i)]);
                // A partly written file must not be staged as if it were complete.
                if (save.cancelled || !readFailure.isEmpty())
                    out.discard();
            },
            &file.lost);
        // Returning before replaceStaged leaves the targets of the files already staged untouched
        // too.
        if (save.cancelled)
            return save;
        // Set ahead for both failure returns below, and reset once the file is staged.
        save.failedFile = int(i);
        // Tested before file.save, so that an unreadable table is reported as such and not as a
        // file that could not be created.
        if (!readFailure.isEmpty()) {
            save.failure = timeSeriesNotReadMessage(files[i].fileName, readFailure);
            return save;
        }
        if (!file.save) {
            // As a file that cannot be created: the files before it are saved.
            save.failure = files[i].failureMessage;
            // If moving an earlier file fails here, that file and its message take the place of
            // this one in save.
            replaceStaged(staged, files, save);
            return save;
        }
        save.failedFile = -1;
        staged.push_back(std::move(file));
    }
    replaceStaged(staged, files, save);
    return save;
}

QString timeSeriesNotReadMessage(const QString &fileName, const QString &failure)
{
    // The two-argument arg() fills both places in one pass, so a %1 or %2 inside the file name or
    // the failure text is left as it is.
    return QStringLiteral("%1のデータをデータベースから読み込めません。\n%2")
        .arg(fileName, failure);
}
