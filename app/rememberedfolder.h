#pragma once

#include <QString>

class QSettings;

// A folder kept in the program's settings under key: that folder while it exists, else fallback.
QString rememberedFolder(const QSettings &settings, const QString &key, const QString &fallback);

// Keeps the folder that holds file (a file's path) under key.
void rememberFolderOf(QSettings &settings, const QString &key, const QString &file);
