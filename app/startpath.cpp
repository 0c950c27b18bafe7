#include "app/startpath.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#ifdef Q_OS_WIN
#include <direct.h>
#include <io.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace {

#ifdef Q_OS_WIN
// Windows has no FIFOs to block on and hands no descriptor to child programs unasked.
constexpr int readFlags = O_RDONLY | O_BINARY;

// The UTF-16 name that the C library's wide calls take.
std::wstring wideName(const QByteArray &path)
{
    return decodePath(path).toStdWString();
}

// Frees what CommandLineToArgvW allocated.
struct LocalMemory
{
    void operator()(LPWSTR *memory) const { LocalFree(memory); }
};
#else
constexpr int readFlags = O_RDONLY | O_NONBLOCK | O_CLOEXEC;
#endif

// Closes a file descriptor when it goes.
struct Descriptor
{
    int fd;
    ~Descriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

} // namespace

QString decodePath(const QByteArray &path)
{
#ifdef Q_OS_WIN
    return QString::fromUtf8(path);
#else
    return QFile::decodeName(path);
#endif
}

QByteArray encodePath(const QString &path)
{
#ifdef Q_OS_WIN
    return path.toUtf8();
#else
    return QFile::encodeName(path);
#endif
}

QByteArrayList programArguments(int argc, char *argv[])
{
#ifdef Q_OS_WIN
    // argv holds the ANSI code page's form, which loses the names outside it.
    int count = 0;
    const std::unique_ptr<LPWSTR[], LocalMemory> wide(
        CommandLineToArgvW(GetCommandLineW(), &count));
    QByteArrayList arguments;
    for (int i = 0; i < count; ++i)
        arguments.append(encodePath(QString::fromWCharArray(wide[i])));
    if (wide)
        return arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(encodePath(QString::fromLocal8Bit(argv[i])));
    return arguments;
#else
    return QByteArrayList(argv, argv + argc);
#endif
}

QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

StartPath inspectStartPath(const QByteArray &path)
{
#ifdef Q_OS_WIN
    // The C library finds no folder whose name ends in a separator, unless it is a drive's root.
    QByteArray name = path;
    while (name.size() > 1 && (name.endsWith('/') || name.endsWith('\\')) &&
           !name.chopped(1).endsWith(':'))
        name.chop(1);
    struct _stat64 status
    {
    };
    const int result = ::_wstat64(wideName(name).c_str(), &status);
#else
    struct stat status
    {
    };
    const int result = ::stat(path.constData(), &status);
#endif
    if (result != 0) {
        const int error = errno;
        if (error == ENOENT || error == ENOTDIR)
            return {StartPath::Kind::Missing, {}};
        return {StartPath::Kind::Unreachable, systemReason(error)};
    }
    if ((status.st_mode & S_IFMT) == S_IFDIR)
        return {StartPath::Kind::Folder, {}};
    if ((status.st_mode & S_IFMT) == S_IFREG)
        return {StartPath::Kind::File, {}};
    return {StartPath::Kind::Other, {}};
}

QByteArray absoluteStartPath(const QByteArray &path)
{
    QByteArray absolute = path;
    // Latin-1 carries every byte through unchanged; a drive letter makes a Windows path absolute.
    if (!QDir::isAbsolutePath(QString::fromLatin1(path))) {
#ifdef Q_OS_WIN
        const std::unique_ptr<wchar_t, decltype(&std::free)> here(::_wgetcwd(nullptr, 0),
                                                                  &std::free);
        if (here)
            absolute = encodePath(QString::fromWCharArray(here.get())) + '/' + path;
#else
        QByteArray here(PATH_MAX, '\0');
        if (::getcwd(here.data(), std::size_t(here.size())))
            absolute = QByteArray(here.constData()) + '/' + path;
#endif
    }
    // The slashes and dots are ASCII; on Windows, backslashes become slashes.
    return QDir::cleanPath(QString::fromLatin1(absolute)).toLatin1();
}

QByteArray folderOf(const QByteArray &absolutePath)
{
    const qsizetype slash = absolutePath.lastIndexOf('/');
    if (slash <= 0)
        return QByteArray("/");
    const QByteArray folder = absolutePath.left(slash);
    // "C:" alone would name the drive's current folder, not its root.
    return folder.endsWith(':') ? folder + '/' : folder;
}

QByteArray lastPartOf(const QByteArray &path)
{
    return path.mid(path.lastIndexOf('/') + 1);
}

bool enterFolder(const QByteArray &folder)
{
#ifdef Q_OS_WIN
    return ::_wchdir(wideName(folder).c_str()) == 0;
#else
    return ::chdir(folder.constData()) == 0;
#endif
}

bool hasSqliteHeader(const QByteArray &path, QString *reason)
{
    static constexpr char header[] = "SQLite format 3"; // with its closing zero: 16 bytes
#ifdef Q_OS_WIN
    const Descriptor file{::_wopen(wideName(path).c_str(), readFlags)};
#else
    const Descriptor file{::open(path.constData(), readFlags)};
#endif
    if (file.fd < 0) {
        if (reason)
            *reason = systemReason(errno);
        return false;
    }
    char start[sizeof header] = {};
    const long long read = ::read(file.fd, start, sizeof start);
    if (read < 0 && reason)
        *reason = systemReason(errno);
    return read == static_cast<long long>(sizeof start) &&
           std::memcmp(start, header, sizeof header) == 0;
}
