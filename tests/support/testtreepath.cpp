#include "testtreepath.h"

#include <QCoreApplication>
#include <QDir>

QString testTreePath(const char *relativePath)
{
    return QDir::cleanPath(
        QDir(QCoreApplication::applicationDirPath()).filePath(QString::fromUtf8(relativePath)));
}
