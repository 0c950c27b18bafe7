#include "app/rememberedfolder.h"

#include <QFileInfo>
#include <QSettings>

QString rememberedFolder(const QSettings &settings, const QString &key, const QString &fallback)
{
    const QString folder = settings.value(key).toString();
    return !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : fallback;
}

void rememberFolderOf(QSettings &settings, const QString &key, const QString &file)
{
    settings.setValue(key, QFileInfo(file).absolutePath());
}
