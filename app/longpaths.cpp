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

// The file system that was the default before this one: every call but the name-resolving one
// goes on to it, as its own (a file system may be registered over this one and copy its calls,
// so they do not look at the description they are called with).
sqlite3_vfs *&systemFileSystem()
{
    static sqlite3_vfs *system = nullptr;
    return system;
}

int open(sqlite3_vfs *, const char *name, sqlite3_file *file, int flags, int *outFlags)
{
    sqlite3_vfs *system = systemFileSystem();
    return system->xOpen(system, name, file, flags, outFlags);
}
int remove(sqlite3_vfs *, const char *name, int syncDirectory)
{
    sqlite3_vfs *system = systemFileSystem();
    return system->xDelete(system, name, syncDirectory);
}
int access(sqlite3_vfs *, const char *name, int flags, int *result)
{
    sqlite3_vfs *system = systemFileSystem();
    return system->xAccess(system, name, flags, result);
}
void *dlOpen(sqlite3_vfs *, const char *name)
{
    sqlite3_vfs *system = systemFileSystem();
    return system->xDlOpen(system, name);
}
void dlError(sqlite3_vfs *, int size, char *message)
{
    sqlite3_vfs *system = systemFileSystem();
    system->xDlError(system, size, message);
}
void (*dlSym(sqlite3_vfs *, void *library, const char *symbol))(void)
{
    sqlite3_vfs *system = systemFileSystem();
    return system->xDlSym(system, library, symbol);
}
void dlClose(sqlite3_vfs *, void *library)
{
    sqlite3_vfs *system = systemFileSystem();
    system->xDlClose(system, library);
}
int randomness(sqlite3_vfs *, int size, char *out)
{
    sqlite3_vfs *system = systemFileSystem();
    return system->xRandomness(system, size, out);
}
int sleep(sqlite3_vfs *, int microseconds)
{
    sqlite3_vfs *system = systemFileSystem();
    return system->xSleep(system, microseconds);
}
int currentTime(sqlite3_vfs *, double *now)
{
    sqlite3_vfs *system = systemFileSystem();
    return system->xCurrentTime(system, now);
}
int lastError(sqlite3_vfs *, int size, char *message)
{
    sqlite3_vfs *system = systemFileSystem();
    return system->xGetLastError(system, size, message);
}
int currentTimeInt64(sqlite3_vfs *, sqlite3_int64 *now)
{
    sqlite3_vfs *system = systemFileSystem();
    return system->xCurrentTimeInt64(system, now);
}
int setSystemCall(sqlite3_vfs *, const char *name, sqlite3_syscall_ptr call)
{
    sqlite3_vfs *system = systemFileSystem();
    return system->xSetSystemCall(system, name, call);
}
sqlite3_syscall_ptr getSystemCall(sqlite3_vfs *, const char *name)
{
    sqlite3_vfs *system = systemFileSystem();
    return system->xGetSystemCall(system, name);
}
const char *nextSystemCall(sqlite3_vfs *, const char *name)
{
    sqlite3_vfs *system = systemFileSystem();
    return system->xNextSystemCall(system, name);
}

// The full name as the system's file system resolves it (links followed), or where that is
// longer than SQLite takes, the same name relative to the working folder.
int fullPathname(sqlite3_vfs *, const char *name, int size, char *fullName)
{
    sqlite3_vfs *system = systemFileSystem();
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
    systemFileSystem() = system;
    // Lives as long as SQLite may use it, to the end of the process. Calls the system's file
    // system lacks stay missing (its version says which it has).
    static sqlite3_vfs fileSystem = *system;
    fileSystem.pNext = nullptr;
    fileSystem.zName = fileSystemName;
    fileSystem.xOpen = open;
    fileSystem.xDelete = remove;
    fileSystem.xAccess = access;
    fileSystem.xFullPathname = fullPathname;
    fileSystem.xDlOpen = system->xDlOpen ? dlOpen : nullptr;
    fileSystem.xDlError = system->xDlError ? dlError : nullptr;
    fileSystem.xDlSym = system->xDlSym ? dlSym : nullptr;
    fileSystem.xDlClose = system->xDlClose ? dlClose : nullptr;
    fileSystem.xRandomness = randomness;
    fileSystem.xSleep = sleep;
    fileSystem.xCurrentTime = currentTime;
    fileSystem.xGetLastError = system->xGetLastError ? lastError : nullptr;
    if (system->iVersion >= 2)
        fileSystem.xCurrentTimeInt64 = system->xCurrentTimeInt64 ? currentTimeInt64 : nullptr;
    if (system->iVersion >= 3) {
        fileSystem.xSetSystemCall = system->xSetSystemCall ? setSystemCall : nullptr;
        fileSystem.xGetSystemCall = system->xGetSystemCall ? getSystemCall : nullptr;
        fileSystem.xNextSystemCall = system->xNextSystemCall ? nextSystemCall : nullptr;
    }
    sqlite3_vfs_register(&fileSystem, 1);
}
#else
void openLongDatabasePaths()
{
}
#endif
