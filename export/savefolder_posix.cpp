#include "export/databasefiles.h"
#include "export/savefolder.h"

#include <QFile>
#include <QRandomGenerator>
#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

// As many links as the system itself follows in one path.
constexpr int maxLinks = 40;

// A descriptor closed when it goes.
class Descriptor
{
public:
    explicit Descriptor(int descriptor = -1) : fd(descriptor) {}
    ~Descriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
    Descriptor(Descriptor &&other) noexcept : fd(std::exchange(other.fd, -1)) {}
    Descriptor &operator=(Descriptor &&other) noexcept
    {
        std::swap(fd, other.fd);
        return *this;
    }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;

    int get() const { return fd; }

private:
    int fd;
};

int openFolder(int at, const QByteArray &path)
{
    return ::openat(at, path.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

std::optional<FileIdentity> identityOf(int descriptor)
{
    struct stat status
    {
    };
    if (::fstat(descriptor, &status) != 0)
        return std::nullopt;
    return FileIdentity{status.st_dev, status.st_ino};
}

std::optional<QByteArray> readLinkAt(int folder, const QByteArray &name)
{
    QByteArray target(256, '\0');
    for (;;) {
        const ssize_t size =
            ::readlinkat(folder, name.constData(), target.data(), std::size_t(target.size()));
        if (size < 0)
            return std::nullopt;
        if (size < target.size()) {
            target.truncate(qsizetype(size));
            return target;
        }
        target.resize(target.size() * 2);
    }
}

// An entry of a folder that a name leads to, its links followed: the folder it is in, its name
// there and what it is (nothing when there is no such entry).
struct Entry
{
    Descriptor ownFolder; // the folder a link led to, if any
    int folder = -1;
    QByteArray name;
    std::optional<struct stat> status;
};

std::optional<Entry> followLinks(int folder, const QByteArray &name)
{
    Entry entry;
    entry.folder = folder;
    entry.name = name;
    for (int link = 0; link <= maxLinks; ++link) {
        if (entry.name.isEmpty() || entry.name.contains('/'))
            return std::nullopt;
        struct stat status
        {
        };
        if (::fstatat(entry.folder, entry.name.constData(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno != ENOENT)
                return std::nullopt;
            return entry;
        }
        if (!S_ISLNK(status.st_mode)) {
            entry.status = status;
            return entry;
        }
        const std::optional<QByteArray> target = readLinkAt(entry.folder, entry.name);
        if (!target)
            return std::nullopt;
        const qsizetype slash = target->lastIndexOf('/');
        if (slash < 0) {
            entry.name = *target;
            continue;
        }
        Descriptor next(
            openFolder(entry.folder, slash == 0 ? QByteArray("/") : target->left(slash)));
        if (next.get() < 0)
            return std::nullopt;
        entry.ownFolder = std::move(next);
        entry.folder = entry.ownFolder.get();
        entry.name = target->mid(slash + 1);
    }
    return std::nullopt;
}

// Whether a save may replace the entry: nothing, or a writable regular file, never the database.
bool mayReplaceEntry(const Entry &entry, const DatabaseFiles &database)
{
    if (entry.status && (!S_ISREG(entry.status->st_mode) ||
                         ::faccessat(entry.folder, entry.name.constData(), W_OK, 0) != 0))
        return false;
    const std::optional<FileIdentity> folder = identityOf(entry.folder);
    if (!folder)
        return false;
    std::optional<FileIdentity> file;
    if (entry.status)
        file = FileIdentity{entry.status->st_dev, entry.status->st_ino};
    return !database.reachedBy(*folder, QFile::decodeName(entry.name), file);
}

// A new file in a folder, removed when it goes unless moved into place.
class TemporaryFile
{
public:
    explicit TemporaryFile(int at) : folder(at)
    {
        for (int attempt = 0; attempt < 100 && file.get() < 0; ++attempt) {
            name = ".korvane-" + QByteArray::number(QRandomGenerator::global()->generate64(), 36) +
                   ".tmp";
            file = Descriptor(::openat(folder, name.constData(),
                                       O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
            if (file.get() < 0 && errno != EEXIST)
                break;
        }
    }
    ~TemporaryFile()
    {
        if (file.get() >= 0 && !moved)
            ::unlinkat(folder, name.constData(), 0);
    }
    TemporaryFile(const TemporaryFile &) = delete;
    TemporaryFile &operator=(const TemporaryFile &) = delete;

    bool isOpen() const { return file.get() >= 0; }

    // Writes the contents and puts them on disk; mode, when given, becomes the file's.
    bool write(const std::function<bool(QIODevice &)> &writeContents, std::optional<mode_t> mode)
    {
        if (mode && ::fchmod(file.get(), *mode) != 0)
            return false;
        QFile device;
        // Unbuffered, so that each block reaches the file at once and its failure is seen here.
        if (!device.open(file.get(), QIODevice::WriteOnly | QIODevice::Unbuffered,
                         QFileDevice::DontCloseHandle))
            return false;
        const bool written = writeContents(device) && device.error() == QFileDevice::NoError;
        device.close();
        return written && ::fsync(file.get()) == 0;
    }

    // Moves the file into place as target, in the same folder.
    bool moveTo(const QByteArray &target)
    {
        moved = ::renameat(folder, name.constData(), folder, target.constData()) == 0;
        return moved;
    }

private:
    int folder;
    QByteArray name;
    Descriptor file;
    bool moved = false;
};

bool sameEntry(const Entry &first, const Entry &second)
{
    const std::optional<FileIdentity> firstFolder = identityOf(first.folder);
    return firstFolder && firstFolder == identityOf(second.folder) && first.name == second.name;
}

} // namespace

SaveFolder::SaveFolder(const QString &folder)
    : path(folder), descriptor(openFolder(AT_FDCWD, QFile::encodeName(folder)))
{
}

SaveFolder::~SaveFolder()
{
    if (descriptor >= 0)
        ::close(descriptor);
}

bool SaveFolder::isOpen() const
{
    return descriptor >= 0;
}

bool SaveFolder::mayReplace(const QString &name, const QString &keptFile) const
{
    if (!isOpen())
        return false;
    const std::optional<Entry> target = followLinks(descriptor, QFile::encodeName(name));
    return target && mayReplaceEntry(*target, DatabaseFiles(keptFile));
}

struct StagedSave::State
{
    State(const QString &folder, QByteArray name, const QString &keptFile, Entry entry)
        : path(folder), entryName(std::move(name)), database(keptFile), target(std::move(entry))
    {
    }

    QString path;
    QByteArray entryName;
    DatabaseFiles database;
    Entry target;
    std::optional<TemporaryFile> file; // made once the target may be replaced
};

StagedSave::StagedSave(std::unique_ptr<State> staged) : state(std::move(staged))
{
}

StagedSave::~StagedSave() = default;

bool StagedSave::replace()
{
    runSaveReplaceHook();
    // The folder's path must still lead to the held folder, or the file would land where the
    // user no longer looks: a swapped folder fails the save.
    const SaveFolder now(state->path);
    const std::optional<Entry> current =
        now.isOpen() ? followLinks(now.descriptor, state->entryName) : std::nullopt;
    if (!current || !sameEntry(state->target, *current) ||
        !mayReplaceEntry(*current, state->database))
        return false;
    return state->file->moveTo(state->target.name);
}

std::unique_ptr<StagedSave> SaveFolder::stage(const QString &name, const QString &keptFile,
                                              const std::function<bool(QIODevice &)> &write) const
{
    if (!isOpen())
        return nullptr;
    QByteArray entryName = QFile::encodeName(name);
    std::optional<Entry> target = followLinks(descriptor, entryName);
    if (!target)
        return nullptr;
    auto state = std::make_unique<StagedSave::State>(path, std::move(entryName), keptFile,
                                                     std::move(*target));
    if (!mayReplaceEntry(state->target, state->database))
        return nullptr;
    state->file.emplace(state->target.folder);
    std::optional<mode_t> mode;
    if (state->target.status)
        mode = state->target.status->st_mode & 0777;
    if (!state->file->isOpen() || !state->file->write(write, mode))
        return nullptr;
    return std::make_unique<StagedSave>(std::move(state));
}
