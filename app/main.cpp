#include "app/korvane.h"
#include "app/startup.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    restrictPluginPathToExecutableFolder(app);

    Korvane window;
    if (!showMainWindow(window))
        return 0;
    QObject::connect(&app, &QGuiApplication::lastWindowClosed, &app, &QCoreApplication::quit);
    return app.exec();
}
