#include "app/korvane.h"
#include "app/startup.h"

#include <QApplication>
#include <QTranslator>

int main(int argc, char *argv[])
{
    // The command line is answered before the window system is reached, so that help, version
    // and usage errors need no display.
    StartRequest request;
    {
        const QCoreApplication commandLine(argc, argv);
        request = enterRequestedFolder(parseCommandLine(commandLine.arguments()));
    }
    if (request.outcome != StartRequest::Outcome::Open) {
        printRequestText(request);
        return exitStatus(request.outcome);
    }
    QApplication app(argc, argv);
    restrictPluginPathToExecutableFolder(app);
    QTranslator qtTranslator;
    installQtTranslations(app, qtTranslator);
    setProgramIcon();

    Korvane window;
    if (!showMainWindow(window))
        return 0;
    QObject::connect(&app, &QGuiApplication::lastWindowClosed, &app, &QCoreApplication::quit);
    return app.exec();
}
