#pragma once

#include <QString>
#include <QtGlobal>

#ifdef Q_OS_WIN
// Whether writing at path would reach the database file or one of the files SQLite keeps beside
// it (its rollback journal "-journal", write-ahead log "-wal", shared-memory index "-shm" and
// super-journals "-mj…"), existing or not: links are followed, dangling ones too, folders are
// compared by device and inode, and an existing file also by device and inode, so a second name
// of the database or of an existing side file is found. A path that cannot be looked at counts
// as the database.
bool namesDatabaseFile(const QString &path, const QString &databaseFile);
#else
#include <optional>
#include <sys/types.h>
#include <vector>

// Which file an entry is, whatever its name.
struct FileIdentity
{
    dev_t device = 0;
    ino_t inode = 0;

    bool operator==(const FileIdentity &other) const
    {
        return device == other.device && inode == other.inode;
    }
};

// The database file and the files SQLite keeps beside it (its rollback journal "-journal",
// write-ahead log "-wal", shared-memory index "-shm" and super-journals "-mj…") as they stand when
// it is made, recognised by the folder and name of an entry, existing or not, and by the identity
// of an existing file, so a second name of the database or of an existing side file is found.
class DatabaseFiles
{
public:
    // An empty name is no database.
    explicit DatabaseFiles(const QString &databaseFile);

    // Whether the entry name of the folder folder, which is the file file when it exists, is the
    // database or one of its side files.
    bool reachedBy(const FileIdentity &folder, const QString &name,
                   const std::optional<FileIdentity> &file) const;

private:
    // A folder the database is named in, and its name there.
    struct Place
    {
        FileIdentity folder;
        QString name;
    };
    std::vector<Place> places;
    std::vector<FileIdentity> files;
};
#endif
