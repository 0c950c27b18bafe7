#pragma once

#include <QString>

// Whether writing at path would reach the database file or one of the files SQLite keeps beside
// it (its rollback journal "-journal", write-ahead log "-wal", shared-memory index "-shm" and
// super-journals "-mj…"), existing or not: links are followed, dangling ones too, folders are
// compared by device and inode, and an existing file also by device and inode, so a second name
// of the database or of an existing side file is found. A path that cannot be looked at counts
// as the database.
bool namesDatabaseFile(const QString &path, const QString &databaseFile);
