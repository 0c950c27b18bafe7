#include "app/startup.h"

#include "app/korvane.h"

#include <QCoreApplication>

void restrictPluginPathToExecutableFolder(QCoreApplication &app)
{
    app.setLibraryPaths({QCoreApplication::applicationDirPath()});
}

bool showMainWindow(Korvane &window)
{
    if (!window.isDatabaseOpen())
        return false;
    window.setWindowTitle(QStringLiteral("Meridel"));
    window.setWindowState(Qt::WindowMaximized);
    window.show();
    return true;
}
