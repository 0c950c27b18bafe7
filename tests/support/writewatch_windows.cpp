#include "writewatch.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QStandardPaths>
#include <QStorageInfo>

// Windows opens files through CreateFileW, which a test cannot wrap as the C library's calls
// are wrapped elsewhere: here the folders that a path gone astray lands in are compared before
// and after (the home, current and temporary folders and the drive's root).
namespace {

using Snapshot = QHash<QString, QPair<QDateTime, qint64>>;

QStringList watchedFolders()
{
    return {QDir::homePath(),
            QString::fromLocal8Bit(qgetenv("HOME")),
            QDir::currentPath(),
            QDir::tempPath(),
            QStorageInfo(QDir::currentPath()).rootPath(),
            QStorageInfo(QDir::homePath()).rootPath()};
}

Snapshot takeSnapshot()
{
    Snapshot files;
    for (const QString &folder : watchedFolders()) {
        if (folder.isEmpty())
            continue;
        const QFileInfoList entries = QDir(folder).entryInfoList(QDir::Files | QDir::Hidden);
        for (const QFileInfo &entry : entries)
            files.insert(entry.absoluteFilePath(), {entry.lastModified(), entry.size()});
    }
    return files;
}

Snapshot &before()
{
    static Snapshot files;
    return files;
}

} // namespace

WriteWatch::WriteWatch()
{
    before() = takeSnapshot();
}

WriteWatch::~WriteWatch() = default;

QStringList WriteWatch::paths() const
{
    QStringList paths;
    const Snapshot now = takeSnapshot();
    for (auto file = now.cbegin(); file != now.cend(); ++file) {
        if (before().value(file.key()) != file.value())
            paths.append(file.key());
    }
    paths.sort();
    return paths;
}
