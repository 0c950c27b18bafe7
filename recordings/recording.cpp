/*
 * Loads a table of the database into columns of doubles, the first field as the time and the rest
 * under their field names. Cells that hold no number become gaps instead of dropping the row, so
 * all columns keep the same length as the time.
 */
#include "recordings/recording.h"

#include "records/cellnumber.h"
#include "records/sqlidentifier.h"
#include "records/sqlitestatement.h"
#include "records/tableread.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <cmath>
#include <limits>

namespace {

double cellValue(const StatementRows &rows, int column)
{
    sqlite3_stmt *const statement = rows.statement();
    switch (sqlite3_column_type(statement, column)) {
    case SQLITE_INTEGER:
        return double(sqlite3_column_int64(statement, column));
    case SQLITE_FLOAT:
        return sqlite3_column_double(statement, column);
    // Numbers stored as text are accepted, but a text that parses to an infinite value becomes a
    // gap.
    case SQLITE_TEXT: {
        const std::optional<double> number = cellNumber(rows.text(column));
        return number && std::isfinite(*number) ? *number
                                                : std::numeric_limits<double>::quiet_NaN();
    }
    default:
        return std::numeric_limits<double>::quiet_NaN();
    }
}

} // namespace

int Recording::column(const QString &name) const
{
    return int(names.indexOf(name));
}

// Equal neighbours count as not increasing: 0, 0.1, 0.1 gives false. A gap is skipped, so true
// does not mean that the times are free of gaps.
bool timesIncrease(const std::vector<double> &time)
{
    double last = -std::numeric_limits<double>::infinity();
    for (double t : time) {
        if (std::isnan(t))
            continue;
        if (!(t > last))
            return false;
        last = t;
    }
    return true;
}

Recording readRecording(const QString &table)
{
    Recording recording;
    recording.table = table;
    QSqlQuery query;
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("SELECT * FROM ") + sqlIdentifier(table))) {
        recording.failure = tableReadFailure(query, table);
        return recording;
    }
    recording.exists = true;
    const QSqlRecord fields = query.record();
    for (int i = 1; i < fields.count(); ++i)
        recording.names.append(fields.fieldName(i));
    // Sized before reading, so that a table without rows still has one empty column per name.
    recording.columns.resize(std::size_t(recording.names.size()));
    StatementRows rows(query);
    while (rows.next()) {
        if (rows.columns() == 0)
            break;
        recording.time.push_back(cellValue(rows, 0));
        for (int i = 1; i < rows.columns(); ++i)
            recording.columns[std::size_t(i - 1)].push_back(cellValue(rows, i));
    }
    // An error partway keeps the rows already read, with exists still true; callers must look at
    // failure to know the recording is cut short.
    recording.failure = tableReadFailure(rows.error(), table);
    recording.timesIncrease = timesIncrease(recording.time);
    return recording;
}
