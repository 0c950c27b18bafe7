#include "export/databasefiles.h"
#include "export/savefolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cstdint>
#include <fcntl.h>
#include <io.h>
#include <optional>
#include <string>
#include <utility>
#include <windows.h>

namespace {

QString folderPath(const QString &path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

bool sameName(const QString &first, const QString &second)
{
    return first.compare(second, Qt::CaseInsensitive) == 0;
}

// As many links as the system itself follows in one path.
constexpr int maxLinks = 40;

// The path as the system's wide calls take it, of any length.
std::wstring systemName(const QString &path)
{
    const QString native =
        QDir::toNativeSeparators(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
    if (native.startsWith(QStringLiteral("\\\\?\\")))
        return native.toStdWString();
    if (native.startsWith(QStringLiteral("\\\\")))
        return (QStringLiteral("\\\\?\\UNC\\") + native.mid(2)).toStdWString();
    return (QStringLiteral("\\\\?\\") + native).toStdWString();
}

// A handle closed when it goes.
class Handle
{
public:
    explicit Handle(HANDLE handle = INVALID_HANDLE_VALUE) : value(handle) {}
    ~Handle()
    {
        if (value != INVALID_HANDLE_VALUE)
            CloseHandle(value);
    }
    Handle(const Handle &) = delete;
    Handle &operator=(const Handle &) = delete;

    HANDLE get() const { return value; }
    HANDLE release() { return std::exchange(value, INVALID_HANDLE_VALUE); }
    void reset(HANDLE handle)
    {
        if (value != INVALID_HANDLE_VALUE)
            CloseHandle(value);
        value = handle;
    }

private:
    HANDLE value;
};

// A folder itself, never a link or junction. A held folder is opened for listing, so that its
// sharing counts, and not shared for deleting: it cannot be renamed while it is held.
HANDLE openFolder(const QString &folder, bool hold)
{
    const DWORD access = FILE_READ_ATTRIBUTES | (hold ? FILE_LIST_DIRECTORY : 0);
    const DWORD share = FILE_SHARE_READ | FILE_SHARE_WRITE | (hold ? 0 : FILE_SHARE_DELETE);
    Handle handle(CreateFileW(systemName(folder).c_str(), access, share, nullptr, OPEN_EXISTING,
                              FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    BY_HANDLE_FILE_INFORMATION information{};
    if (handle.get() == INVALID_HANDLE_VALUE ||
        !GetFileInformationByHandle(handle.get(), &information) ||
        !(information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ||
        (information.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT))
        return INVALID_HANDLE_VALUE;
    return handle.release();
}

bool sameFolder(HANDLE first, HANDLE second)
{
    BY_HANDLE_FILE_INFORMATION one{};
    BY_HANDLE_FILE_INFORMATION other{};
    return GetFileInformationByHandle(first, &one) && GetFileInformationByHandle(second, &other) &&
           one.dwVolumeSerialNumber == other.dwVolumeSerialNumber &&
           one.nFileIndexHigh == other.nFileIndexHigh && one.nFileIndexLow == other.nFileIndexLow;
}

// Where a chain of links starting at path ends; empty when it does not end.
QString linkChainEnd(const QString &path)
{
    QFileInfo file(path);
    for (int link = 0; link <= maxLinks; ++link) {
        if (!file.isSymLink())
            return file.absoluteFilePath();
        file.setFile(file.symLinkTarget());
    }
    return {};
}

// Where the entry name of folder leads, its links followed; empty for a name that is no entry's or
// a chain that does not end.
QString entryEnd(const QString &folder, const QString &name)
{
    if (name.isEmpty() || name.contains(u'/') || name.contains(u'\\'))
        return {};
    return linkChainEnd(folder + u'/' + name);
}

bool mayReplacePath(const QString &path, const QString &keptFile)
{
    if (!keptFile.isEmpty() && namesDatabaseFile(path, keptFile))
        return false;
    const QFileInfo target(path);
    return !target.exists() || (target.isFile() && target.isWritable());
}

// A new file in a folder, removed when it goes unless moved into place.
class TemporaryFile
{
public:
    explicit TemporaryFile(const QString &folder)
    {
        for (int attempt = 0; attempt < 100 && file.get() == INVALID_HANDLE_VALUE; ++attempt) {
            path = folder + QStringLiteral("/.korvane-") +
                   QString::number(QRandomGenerator::global()->generate64(), 36) +
                   QStringLiteral(".tmp");
            file.reset(CreateFileW(systemName(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                   FILE_ATTRIBUTE_NORMAL, nullptr));
            if (file.get() == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS)
                break;
        }
        created = isOpen();
    }
    ~TemporaryFile()
    {
        if (isOpen())
            CloseHandle(file.release());
        if (created && !moved)
            DeleteFileW(systemName(path).c_str());
    }
    TemporaryFile(const TemporaryFile &) = delete;
    TemporaryFile &operator=(const TemporaryFile &) = delete;

    bool isOpen() const { return file.get() != INVALID_HANDLE_VALUE; }

    // Writes the contents and puts them on disk, then closes the file; once only.
    bool write(const std::function<bool(QIODevice &)> &writeContents)
    {
        const int descriptor =
            _open_osfhandle(reinterpret_cast<intptr_t>(file.get()), _O_WRONLY | _O_BINARY);
        if (descriptor < 0)
            return false;
        QFile device;
        bool written = false;
        // Unbuffered, so that each block reaches the file at once and its failure is seen here.
        if (device.open(descriptor, QIODevice::WriteOnly | QIODevice::Unbuffered,
                        QFileDevice::DontCloseHandle)) {
            written = writeContents(device) && device.error() == QFileDevice::NoError;
            device.close();
        }
        written = written && FlushFileBuffers(file.get());
        // Closing the descriptor closes the handle.
        file.release();
        closed = _close(descriptor) == 0;
        return written && closed;
    }

    // Moves the file into place as target.
    bool moveTo(const QString &target)
    {
        moved = closed && MoveFileExW(systemName(path).c_str(), systemName(target).c_str(),
                                      MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
        return moved;
    }

private:
    QString path;
    Handle file;
    bool created = false;
    bool closed = false;
    bool moved = false;
};

} // namespace

SaveFolder::SaveFolder(const QString &folder)
    : path(folderPath(folder)), handle(openFolder(folder, true))
{
}

SaveFolder::~SaveFolder()
{
    if (handle != INVALID_HANDLE_VALUE)
        CloseHandle(handle);
}

bool SaveFolder::isOpen() const
{
    return handle != INVALID_HANDLE_VALUE;
}

bool SaveFolder::mayReplace(const QString &name, const QString &keptFile) const
{
    const QString end = isOpen() ? entryEnd(path, name) : QString();
    if (end.isEmpty())
        return false;
    const QFileInfo target(end);
    if (!sameName(folderPath(target.absolutePath()), path))
        return SaveFolder(target.absolutePath()).mayReplace(target.fileName(), keptFile);
    return mayReplacePath(end, keptFile);
}

struct StagedSave::State
{
    std::unique_ptr<SaveFolder> linkedFolder; // the folder a link led to, held while staged
    QString path;
    HANDLE folder = INVALID_HANDLE_VALUE;
    QString end;
    QString keptFile;
    std::optional<TemporaryFile> file;
};

StagedSave::StagedSave(std::unique_ptr<State> staged) : state(std::move(staged))
{
}

StagedSave::~StagedSave() = default;

bool StagedSave::replace()
{
    runSaveReplaceHook();
    const Handle now(openFolder(state->path, false));
    if (now.get() == INVALID_HANDLE_VALUE || !sameFolder(now.get(), state->folder) ||
        !mayReplacePath(state->end, state->keptFile))
        return false;
    return state->file->moveTo(state->end);
}

std::unique_ptr<StagedSave> SaveFolder::stage(const QString &name, const QString &keptFile,
                                              const std::function<bool(QIODevice &)> &write) const
{
    // A link is replaced at its end, in the folder held there.
    const QString end = isOpen() ? entryEnd(path, name) : QString();
    if (end.isEmpty())
        return nullptr;
    const QFileInfo target(end);
    if (!sameName(folderPath(target.absolutePath()), path)) {
        auto linked = std::make_unique<SaveFolder>(target.absolutePath());
        std::unique_ptr<StagedSave> staged = linked->stage(target.fileName(), keptFile, write);
        if (staged)
            staged->state->linkedFolder = std::move(linked);
        return staged;
    }
    // The folder is held unshared for deleting, so it cannot be renamed or swapped while the
    // file is written; its path is checked against the held handle once more before the move.
    if (!mayReplacePath(end, keptFile))
        return nullptr;
    auto state = std::make_unique<StagedSave::State>();
    state->path = path;
    state->folder = handle;
    state->end = end;
    state->keptFile = keptFile;
    state->file.emplace(path);
    if (!state->file->isOpen() || !state->file->write(write))
        return nullptr;
    return std::make_unique<StagedSave>(std::move(state));
}
