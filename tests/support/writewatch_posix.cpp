/*
 * Defines the C library's file-opening functions in this program, so that calls to them pass
 * through here, are noted if they may write, and go on to the real function. The list of paths is
 * shared by the whole process and guarded by a mutex, while an atomic flag says whether a
 * WriteWatch lives.
 */
#include "writewatch.h"

#include <QStandardPaths>
#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <mutex>

// The calls below stand in for the C library's; each passes on to the next definition.
namespace {

std::atomic<bool> watching{false};

// Built on first use, so it does not depend on the order in which static objects are initialised.
std::mutex &watchMutex()
{
    static std::mutex mutex;
    return mutex;
}

QStringList &watchedPaths()
{
    static QStringList paths;
    return paths;
}

void noteOpen(const char *path, bool forWriting)
{
    // Tested before locking, so opens outside a watch cost neither a lock nor a string.
    if (!forWriting || !watching || !path)
        return;
    const std::lock_guard<std::mutex> lock(watchMutex());
    watchedPaths().append(QString::fromLocal8Bit(path));
}

bool writes(int flags)
{
    // O_CREAT counts even without write access, because it can make a file.
    return (flags & (O_WRONLY | O_RDWR | O_CREAT | O_TRUNC | O_APPEND)) != 0;
}

bool writes(const char *mode)
{
    // Finds "r+" as well as "w" and "a"; "rb" is reading only.
    return mode && std::strpbrk(mode, "wa+") != nullptr;
}

bool takesMode(int flags)
{
    // O_TMPFILE spans several bits, one shared with O_DIRECTORY, so the whole mask is compared; a
    // plain folder open must not match.
    return (flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE;
}

template <typename Function> Function next(const char *name)
{
    // RTLD_NEXT skips the definitions here; a plain call by name would recurse without end.
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

using OpenCall = int (*)(const char *, int, ...);
using OpenAtCall = int (*)(int, const char *, int, ...);
using FopenCall = FILE *(*)(const char *, const char *);

// The mode argument that open() reads only with these flags.
mode_t modeArgument(int flags, va_list arguments)
{
    // Reading an argument that the caller did not pass is undefined, so the flags are asked first.
    return takesMode(flags) ? va_arg(arguments, mode_t) : 0;
}

} // namespace

extern "C" {

int open(const char *path, int flags, ...)
{
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = modeArgument(flags, arguments);
    va_end(arguments);
    noteOpen(path, writes(flags));
    return next<OpenCall>("open")(path, flags, mode);
}

int open64(const char *path, int flags, ...)
{
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = modeArgument(flags, arguments);
    va_end(arguments);
    noteOpen(path, writes(flags));
    return next<OpenCall>("open64")(path, flags, mode);
}

int openat(int folder, const char *path, int flags, ...)
{
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = modeArgument(flags, arguments);
    va_end(arguments);
    noteOpen(path, writes(flags));
    return next<OpenAtCall>("openat")(folder, path, flags, mode);
}

int openat64(int folder, const char *path, int flags, ...)
{
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = modeArgument(flags, arguments);
    va_end(arguments);
    noteOpen(path, writes(flags));
    return next<OpenAtCall>("openat64")(folder, path, flags, mode);
}

FILE *fopen(const char *path, const char *mode)
{
    noteOpen(path, writes(mode));
    return next<FopenCall>("fopen")(path, mode);
}

FILE *fopen64(const char *path, const char *mode)
{
    noteOpen(path, writes(mode));
    return next<FopenCall>("fopen64")(path, mode);
}

} // extern "C"

WriteWatch::WriteWatch()
{
    {
        const std::lock_guard<std::mutex> lock(watchMutex());
        watchedPaths().clear();
    }
    // Switched on after the list is emptied, so that no path of this watch is lost.
    watching = true;
}

WriteWatch::~WriteWatch()
{
    watching = false;
}

QStringList WriteWatch::paths() const
{
    // Looked up before the lock is taken: an open for writing by this thread while it holds the
    // mutex would lock it again in noteOpen.
    const QString settings =
        QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    QStringList paths;
    const std::lock_guard<std::mutex> lock(watchMutex());
    for (const QString &path : watchedPaths()) {
        // The added slash keeps a sibling such as ".config2" in the list when the folder is
        // ".config".
        if (path != settings && !path.startsWith(settings + u'/'))
            paths.append(path);
    }
    return paths;
}
