#include "app/korvane.h"
#include "app/messages.h"
#include "app/startup.h"

#include <QApplication>
#include <QTranslator>

int main(int argc, char *argv[])
{
    // The command line is answered before the window system is reached, so that help, version
    // and usage errors need no display. It is read in the arguments' own bytes, so that a
    // folder name in another encoding than the locale's is found; Qt's options among them are
    // left to the application object. Without a terminal a refusal is shown in a box as well.
    const QByteArrayList arguments(argv, argv + argc);
    StartRequest request;
    {
        // The usage names the program through the application object.
        const QCoreApplication commandLine(argc, argv);
        request = enterRequestedFolder(parseCommandLine(arguments));
    }
    if (request.outcome != StartRequest::Outcome::Open) {
        printRequestText(request);
        if (request.outcome == StartRequest::Outcome::Fail && !startedFromTerminal() &&
            windowSystemReachable(arguments)) {
            const QApplication app(argc, argv);
            warnStartRefused(request.text);
        }
        return exitStatus(request.outcome);
    }
    QApplication app(argc, argv);
    restrictPluginPathToExecutableFolder(app);
    QTranslator qtTranslator;
    installQtTranslations(app, qtTranslator);
    setProgramIcon();

    Korvane window(nullptr, {}, request.database);
    if (!showMainWindow(window))
        return 0;
    QObject::connect(&app, &QGuiApplication::lastWindowClosed, &app, &QCoreApplication::quit);
    return app.exec();
}
