/*
 * Resolves a path against the test program's folder and tidies its ".." parts, ending the program
 * through qFatal when no application object exists.
 */
#include "testtreepath.h"

#include <QCoreApplication>
#include <QDir>

QString testTreePath(const char *relativePath)
{
    if (!QCoreApplication::instance())
        qFatal("testTreePath(\"%s\"): the test has no QCoreApplication, whose folder it takes",
               relativePath);
    return QDir::cleanPath(
        QDir(QCoreApplication::applicationDirPath()).filePath(QString::fromUtf8(relativePath)));
}
