#include "app/korvane.h"
#include "app/startup.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const StartRequest request = enterRequestedFolder(parseCommandLine(app.arguments()));
    if (request.outcome != StartRequest::Outcome::Open) {
        printRequestText(request);
        return exitStatus(request.outcome);
    }
    restrictPluginPathToExecutableFolder(app);

    Korvane window;
    if (!showMainWindow(window))
        return 0;
    QObject::connect(&app, &QGuiApplication::lastWindowClosed, &app, &QCoreApplication::quit);
    return app.exec();
}
