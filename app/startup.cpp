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
#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace {

// A window program on Windows has no console of its own: started from one, it writes there,
// unless its output already goes somewhere (a pipe, a file).
void reachStartingConsole()
{
#ifdef Q_OS_WIN
    const auto unset = [](DWORD stream) {
        return GetFileType(GetStdHandle(stream)) == FILE_TYPE_UNKNOWN;
    };
    const bool outputUnset = unset(STD_OUTPUT_HANDLE);
    const bool errorUnset = unset(STD_ERROR_HANDLE);
    if ((outputUnset || errorUnset) && AttachConsole(ATTACH_PARENT_PROCESS)) {
        if (outputUnset)
            static_cast<void>(std::freopen("CONOUT$", "w", stdout));
        if (errorUnset)
            static_cast<void>(std::freopen("CONOUT$", "w", stderr));
    }
#endif
}

} // namespace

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
    reachStartingConsole();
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
