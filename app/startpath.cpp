#include "app/startpath.h"

#include <QDir>
#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

#ifdef Q_OS_WIN
// Windows has no FIFOs to block on and hands no descriptor to child programs unasked.
constexpr int readFlags = O_RDONLY | O_BINARY;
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

QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

StartPath inspectStartPath(const QByteArray &path)
{
    struct stat status
    {
    };
    if (::stat(path.constData(), &status) != 0) {
        const int error = errno;
        if (error == ENOENT || error == ENOTDIR)
            return {StartPath::Kind::Missing, {}};
        return {StartPath::Kind::Unreachable, systemReason(error)};
    }
    if (S_ISDIR(status.st_mode))
        return {StartPath::Kind::Folder, {}};
    if (S_ISREG(status.st_mode))
        return {StartPath::Kind::File, {}};
    return {StartPath::Kind::Other, {}};
}

QByteArray absoluteStartPath(const QByteArray &path)
{
    QByteArray absolute = path;
    // Latin-1 carries every byte through unchanged; a drive letter makes a Windows path absolute.
    if (!QDir::isAbsolutePath(QString::fromLatin1(path))) {
        QByteArray here(PATH_MAX, '\0');
        if (::getcwd(here.data(), std::size_t(here.size())))
            absolute = QByteArray(here.constData()) + '/' + path;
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

bool hasSqliteHeader(const QByteArray &path, QString *reason)
{
    static constexpr char header[] = "SQLite format 3"; // with its closing zero: 16 bytes
    const Descriptor file{::open(path.constData(), readFlags)};
    if (file.fd < 0) {
        if (reason)
            *reason = systemReason(errno);
        return false;
    }
    char start[sizeof header] = {};
    const ssize_t read = ::read(file.fd, start, sizeof start);
    if (read < 0 && reason)
        *reason = systemReason(errno);
    return read == ssize_t(sizeof start) && std::memcmp(start, header, sizeof header) == 0;
}
