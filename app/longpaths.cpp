#include "app/longpaths.h"

#include <QtGlobal>

#ifndef Q_OS_WIN
#include <climits>
#include <cstring>
#include <sqlite3.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr char fileSystemName[] = "korvane-longpaths";

// The system's file system with the name-resolving call replaced; the other calls take it as the
// system's own, so its first member is that file system's description.
struct LongPathFileSystem
{
    sqlite3_vfs vfs;
    sqlite3_vfs *system;
};

// The full name as the system's file system resolves it (links followed), or where that is
// longer than SQLite takes, the same name relative to the working folder.
int fullPathname(sqlite3_vfs *vfs, const char *name, int size, char *fullName)
{
    sqlite3_vfs *system = reinterpret_cast<LongPathFileSystem *>(vfs)->system;
    std::vector<char> resolved(PATH_MAX + 1);
    const int result = system->xFullPathname(system, name, int(resolved.size()), resolved.data());
    if (result != SQLITE_OK && result != SQLITE_OK_SYMLINK)
        return result;
    const char *shortName = resolved.data();
    if (std::strlen(shortName) >= std::size_t(size)) {
        std::vector<char> folder(PATH_MAX + 1);
        if (!::getcwd(folder.data(), folder.size()))
            return SQLITE_CANTOPEN;
        const std::size_t folderLength = std::strlen(folder.data());
        if (std::strncmp(shortName, folder.data(), folderLength) != 0 ||
            shortName[folderLength] != '/')
            return SQLITE_CANTOPEN;
        shortName += folderLength + 1;
        if (std::strlen(shortName) >= std::size_t(size))
            return SQLITE_CANTOPEN;
    }
    std::strcpy(fullName, shortName);
    return result;
}

} // namespace

void openLongDatabasePaths()
{
    if (sqlite3_vfs_find(fileSystemName))
        return;
    sqlite3_vfs *system = sqlite3_vfs_find(nullptr);
    if (!system)
        return;
    // Lives as long as SQLite may use it, to the end of the process.
    static LongPathFileSystem fileSystem{*system, system};
    fileSystem.vfs.zName = fileSystemName;
    fileSystem.vfs.xFullPathname = fullPathname;
    sqlite3_vfs_register(&fileSystem.vfs, 1);
}
#else
void openLongDatabasePaths()
{
}
#endif
