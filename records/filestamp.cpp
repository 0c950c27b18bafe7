#include "records/filestamp.h"

#include <QDateTime>
#include <QFileInfo>
#include <sqlite3.h>

namespace {

// The first column of the statement's first row.
std::optional<qint64> pragmaValue(sqlite3 *connection, const char *pragma)
{
    sqlite3_stmt *statement = nullptr;
    std::optional<qint64> value;
    if (sqlite3_prepare_v2(connection, pragma, -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW)
        value = sqlite3_column_int64(statement, 0);
    sqlite3_finalize(statement);
    return value;
}

} // namespace

std::optional<FileStamp> readFileStamp(sqlite3 *connection)
{
    // A locked file is not waited for here: whatever reads it next waits.
    const std::optional<qint64> timeout = pragmaValue(connection, "PRAGMA busy_timeout");
    if (!timeout)
        return std::nullopt;
    sqlite3_busy_timeout(connection, 0);
    const std::optional<qint64> version = pragmaValue(connection, "PRAGMA data_version");
    sqlite3_busy_timeout(connection, int(*timeout));
    if (!version)
        return std::nullopt;
    FileStamp stamp;
    stamp.dataVersion = *version;
    // A database in memory has no file.
    const char *path = sqlite3_db_filename(connection, "main");
    if (path && *path) {
        const QFileInfo file(QString::fromUtf8(path));
        stamp.size = file.size();
        stamp.modified = file.lastModified().toMSecsSinceEpoch();
    }
    return stamp;
}
