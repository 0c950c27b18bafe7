#include "app/databasedialog.h"
#include "app/mainwindowkeeper.h"
#include "app/messages.h"
#include "app/reciperun.h"
#include "app/startpath.h"
#include "app/startup.h"

#include <QApplication>
#include <QSettings>
#include <QTranslator>

int main(int argc, char *argv[])
{
    shareHeapArenas();
    // The command line is answered before the window system is reached, so that help, version
    // and usage errors need no display. It is read as the system passes it (the arguments' own
    // bytes on Unix, the UTF-16 command line on Windows), so that any folder name is found;
    // Qt's options among them are left to the application object. Without a terminal a refusal
    // is shown in a box as well.
    const QByteArrayList arguments = programArguments(argc, argv);
    StartRequest request;
    {
        // The usage names the program through the application object.
        const QCoreApplication commandLine(argc, argv);
        request = enterRequestedFolder(parseCommandLine(arguments));
    }
    if (request.outcome == StartRequest::Outcome::Run)
        return runRecipes(argc, argv, request.recipeFiles);
    if (request.outcome != StartRequest::Outcome::Open) {
        printRequestText(request);
        if (request.outcome == StartRequest::Outcome::Fail && !startedFromTerminal() &&
            windowSystemReachable(arguments)) {
            QApplication app(argc, argv);
            QTranslator qtTranslator;
            setUpApplication(app, qtTranslator);
            warnStartRefused(request.boxText);
        }
        return exitStatus(request.outcome);
    }
    QApplication app(argc, argv);
    QTranslator qtTranslator;
    setUpApplication(app, qtTranslator);
    // Started without a path (the Start menu, a launcher) away from any database: ask for one.
    if (asksForDatabase(request)) {
        QSettings settings = programSettings();
        // A cancelled dialog ends the program, as the user chose.
        const std::optional<StartRequest> chosen = chooseDatabase(settings);
        if (!chosen)
            return 0;
        request = *chosen;
    }

    MainWindowKeeper windows;
    if (!windows.open(request.database, request.recipe))
        return 0;
    QObject::connect(&app, &QGuiApplication::lastWindowClosed, &app, &QCoreApplication::quit);
    return app.exec();
}
