#include "app/startup.h"

#include "app/korvane.h"
#include "app/qtoptions.h"
#include "app/startpath.h"

#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <cerrno>
#include <cstdio>
#include <unistd.h>

void restrictPluginPathToExecutableFolder(QCoreApplication &app)
{
    app.setLibraryPaths({QCoreApplication::applicationDirPath()});
}

bool installQtTranslations(QCoreApplication &app, QTranslator &translator)
{
    if (!translator.load(QLocale(QLocale::Japanese, QLocale::Japan), QStringLiteral("qt"),
                         QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    return app.installTranslator(&translator);
}

void setProgramIcon()
{
    QGuiApplication::setWindowIcon(QIcon(QStringLiteral(":/korvane.svg")));
}

StartRequest enterRequestedFolder(StartRequest request)
{
    // The folder's own bytes: a name in another encoding than the locale's is entered too.
    if (request.outcome == StartRequest::Outcome::Open && !request.folder.isEmpty() &&
        ::chdir(request.folder.constData()) != 0) {
        const QString reason = systemReason(errno);
        request.outcome = StartRequest::Outcome::Fail;
        request.text = QStringLiteral("korvane: cannot enter the folder %1: %2.")
                           .arg(QFile::decodeName(request.folder), reason);
    }
    return request;
}

void printRequestText(const StartRequest &request)
{
    std::FILE *stream = request.outcome == StartRequest::Outcome::Fail ? stderr : stdout;
    QByteArray text = request.text.toLocal8Bit();
    if (!text.endsWith('\n'))
        text.append('\n');
    std::fputs(text.constData(), stream);
}

bool startedFromTerminal()
{
    return ::isatty(STDERR_FILENO) == 1;
}

bool windowSystemReachable(const QByteArrayList &arguments)
{
    QByteArray platform = platformOption(arguments);
    if (platform.isEmpty())
        platform = qgetenv("QT_QPA_PLATFORM");
    // "name:options" or a list of fallbacks "first;second": the first one decides.
    platform = platform.split(';').constFirst().split(':').constFirst();
    const bool x11 = !qEnvironmentVariableIsEmpty("DISPLAY");
    const bool wayland = !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
    if (platform.isEmpty())
        return x11 || wayland;
    if (platform == "xcb")
        return x11;
    if (platform.startsWith("wayland"))
        return wayland;
    return true;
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
