/*
 * Decides whether an entry is the database or one of the files SQLite keeps beside it. Both
 * platform branches match in two ways: by folder and name, which also finds side files that do not
 * exist yet, and by file identity, which finds other names of existing files. On Windows
 * namesDatabaseFile follows links and looks at the disk on each call; elsewhere the DatabaseFiles
 * constructor records places and identities once, and reachedBy compares with that record.
 */
#include "export/databasefiles.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <filesystem>
#include <optional>
#include <system_error>
#include <vector>
#ifndef Q_OS_WIN
#include <sys/stat.h>
#endif

namespace fs = std::filesystem;

namespace {

#ifdef Q_OS_WIN
constexpr Qt::CaseSensitivity nameCase = Qt::CaseInsensitive;

// As many links as the system itself follows in one path.
constexpr int maxLinks = 40;

// The name a chain of links starting at path ends in, a dangling link's target too; empty when a
// link cannot be read or the chain does not end.
std::optional<fs::path> linkChainEnd(const QString &path)
{
    std::error_code error;
    fs::path name = fs::absolute(QFileInfo(path).filesystemFilePath(), error);
    if (error)
        return std::nullopt;
    // One pass more than maxLinks, so that a chain of exactly 40 links still has its end looked
    // at.
    for (int link = 0; link <= maxLinks; ++link) {
        const fs::file_status status = fs::symlink_status(name, error);
        // Tested before error, which may also be set for a missing name; a missing name is the
        // valid end of a dangling link.
        if (status.type() == fs::file_type::not_found)
            return name;
        if (error)
            return std::nullopt;
        if (status.type() != fs::file_type::symlink)
            return name;
        const fs::path target = fs::read_symlink(name, error);
        if (error)
            return std::nullopt;
        // A relative target counts from the link's own folder: a link in C:/a to b.db leads to
        // C:/a/b.db.
        name = target.is_absolute() ? target : name.parent_path() / target;
    }
    return std::nullopt;
}

bool sameFile(const fs::path &first, const fs::path &second)
{
    std::error_code error;
    const bool same = fs::equivalent(first, second, error);
    return same && !error;
}

#else
constexpr Qt::CaseSensitivity nameCase = Qt::CaseSensitive;
#endif

QString fileNameOf(const fs::path &path)
{
    return QFileInfo(path).fileName();
}

// Whether name is the database's name or that of one of its side files.
bool isDatabaseName(const QString &name, const QString &databaseName)
{
    // For "a.db" the names "a.db", "a.db-wal" and "a.db-mj01" match, while "a.db2" and "a.db-wal2"
    // do not, since only "-mj" may be followed by more.
    if (!name.startsWith(databaseName, nameCase))
        return false;
    const QStringView suffix = QStringView(name).mid(databaseName.size());
    return suffix.isEmpty() || suffix.compare(u"-journal", nameCase) == 0 ||
           suffix.compare(u"-wal", nameCase) == 0 || suffix.compare(u"-shm", nameCase) == 0 ||
           suffix.startsWith(u"-mj", nameCase);
}

// The database as named and with every link resolved: SQLite keeps its side files beside the
// resolved name, an older writer beside the name it was given.
std::vector<fs::path> databaseNames(const QString &databaseFile)
{
    std::error_code error;
    const fs::path given = fs::absolute(QFileInfo(databaseFile).filesystemFilePath(), error);
    std::vector<fs::path> names{given};
    // This fails when the database does not exist; the name as given is then the only one.
    const fs::path resolved = fs::canonical(given, error);
    if (!error && resolved != given)
        names.push_back(resolved);
    return names;
}

// The side files of the database that exist now.
std::vector<fs::path> existingDatabaseFiles(const fs::path &database)
{
    std::vector<fs::path> files;
    const QString databaseName = fileNameOf(database);
    // Hidden and system entries are asked for too, as the listing would otherwise pass over side
    // files with such attributes.
    const QStringList entries = QDir(QFileInfo(database.parent_path()).absoluteFilePath())
                                    .entryList(QDir::Files | QDir::System | QDir::Hidden);
    for (const QString &entry : entries) {
        if (isDatabaseName(entry, databaseName))
            files.push_back(database.parent_path() / QFileInfo(entry).filesystemFilePath());
    }
    return files;
}

} // namespace

#ifdef Q_OS_WIN
bool namesDatabaseFile(const QString &path, const QString &databaseFile)
{
    const std::optional<fs::path> end = linkChainEnd(path);
    if (!end)
        return true;
    const QString endName = fileNameOf(*end);
    std::error_code error;
    const bool exists = fs::exists(*end, error);
    for (const fs::path &database : databaseNames(databaseFile)) {
        // Only the folders have to exist for this test, so a journal that is yet to be created is
        // recognised.
        if (sameFile(end->parent_path(), database.parent_path()) &&
            isDatabaseName(endName, fileNameOf(database)))
            return true;
        if (!exists)
            continue;
        for (const fs::path &file : existingDatabaseFiles(database)) {
            if (sameFile(*end, file))
                return true;
        }
    }
    return false;
}
#else
namespace {

std::optional<FileIdentity> identityOf(const fs::path &path)
{
    struct stat status
    {
    };
    // stat follows links, so a link yields the identity of its target and a dangling one yields
    // none.
    if (::stat(path.c_str(), &status) != 0)
        return std::nullopt;
    return FileIdentity{status.st_dev, status.st_ino};
}

} // namespace

// A side file created after this is known by its place only, not by its identity. For an empty
// name both lists stay empty and reachedBy is false for every entry.
DatabaseFiles::DatabaseFiles(const QString &databaseFile)
{
    if (databaseFile.isEmpty())
        return;
    for (const fs::path &database : databaseNames(databaseFile)) {
        if (const std::optional<FileIdentity> folder = identityOf(database.parent_path()))
            places.push_back({*folder, fileNameOf(database)});
        for (const fs::path &file : existingDatabaseFiles(database)) {
            if (const std::optional<FileIdentity> identity = identityOf(file))
                files.push_back(*identity);
        }
    }
}

bool DatabaseFiles::reachedBy(const FileIdentity &folder, const QString &name,
                              const std::optional<FileIdentity> &file) const
{
    for (const Place &place : places) {
        if (place.folder == folder && isDatabaseName(name, place.name))
            return true;
    }
    // Reached when the name does not match: a hard link elsewhere still has the device and inode
    // of a recorded file.
    return file && std::find(files.begin(), files.end(), *file) != files.end();
}
#endif
