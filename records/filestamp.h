#pragma once

#include <QtGlobal>
#include <optional>

struct sqlite3;

// What tells whether the database file changed since: its size and modification time, and the
// connection's data version, which every commit of another connection changes.
struct FileStamp
{
    qint64 size = -1;
    qint64 modified = 0; // ms since the epoch
    qint64 dataVersion = 0;

    friend bool operator==(const FileStamp &a, const FileStamp &b)
    {
        return a.size == b.size && a.modified == b.modified && a.dataVersion == b.dataVersion;
    }
};

// The stamp of the connection's main database now; nothing when SQLite cannot tell its data
// version at once (the file locked, say).
std::optional<FileStamp> readFileStamp(sqlite3 *connection);
