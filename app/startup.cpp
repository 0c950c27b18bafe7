#include "app/startup.h"

#include "app/korvane.h"
#include "app/qtoptions.h"
#include "app/startpath.h"
#include "records/maintable.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QSettings>
#include <QTranslator>
#include <cerrno>
#include <cstdio>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#ifdef Q_OS_WIN
#include <io.h>
#include <windows.h>
#else
#include <unistd.h>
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
    // Both streams are asked before AttachConsole, which can itself change the standard handles.
    // With standard output sent to a file, only standard error is reopened on the console.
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
    // The name is built from "qt", "_" and the locale, falling back from ja_JP to ja, so qt_ja.qm
    // is found too.
    if (!translator.load(QLocale(QLocale::Japanese, QLocale::Japan), QStringLiteral("qt"),
                         QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    return app.installTranslator(&translator);
}

void setProgramIcon()
{
    // The icon's built-in files: the SVG where Qt has an engine to draw it, else its bitmaps.
    QIcon icon;
    const QFileInfoList files = QDir(QStringLiteral(":/icon")).entryInfoList(QDir::Files);
    for (const QFileInfo &file : files)
        icon.addFile(file.filePath());
    QGuiApplication::setWindowIcon(icon);
}

void shareHeapArenas()
{
#ifdef __GLIBC__
    constexpr int heapArenas = 2;
    mallopt(M_ARENA_MAX, heapArenas);
#endif
}

void setUpApplication(QCoreApplication &app, QTranslator &translator)
{
    // Comes first: an SVG icon engine is itself a plug-in, looked up in the paths set here.
    restrictPluginPathToExecutableFolder(app);
    installQtTranslations(app, translator);
    setProgramIcon();
}

QSettings programSettings()
{
    return QSettings(QStringLiteral("Meridel"), QStringLiteral("Meridel"));
}

StartRequest enterRequestedFolder(StartRequest request)
{
    // The folder's own name: a name in another encoding than the locale's is entered too.
    if (request.outcome == StartRequest::Outcome::Open && !request.folder.isEmpty() &&
        !enterFolder(request.folder)) {
        // Read right after the failed call, before building the messages can change errno.
        const QString reason = systemReason(errno);
        request.outcome = StartRequest::Outcome::Fail;
        request.text = QStringLiteral("korvane: cannot enter the folder %1: %2.")
                           .arg(decodePath(request.folder), reason);
        request.boxText = QStringLiteral("フォルダ「%1」に移動できません。\n%2")
                              .arg(decodePath(request.folder), reason);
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
#ifdef Q_OS_WIN
    return ::_isatty(_fileno(stderr)) != 0;
#else
    return ::isatty(STDERR_FILENO) == 1;
#endif
}

bool windowSystemReachable(const QByteArrayList &arguments)
{
    // The option wins over the environment variable; "wayland-egl;xcb" is judged as "wayland-egl",
    // so its fallback does not count.
    QByteArray platform = platformOption(arguments);
    if (platform.isEmpty())
        platform = qgetenv("QT_QPA_PLATFORM");
    // "name:options" or a list of fallbacks "first;second": the first one decides.
    platform = platform.split(';').constFirst().split(':').constFirst();
    const bool x11 = !qEnvironmentVariableIsEmpty("DISPLAY");
    const bool wayland = !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
    // With no platform named, either display is enough.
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
    // "Meridel - Korvane.db": the database's name after the program's; its path as the file the
    // window shows.
    window.setWindowTitle(programTitle() + QStringLiteral(" - ") +
                          QFileInfo(window.databaseFile()).fileName());
    window.setWindowFilePath(QFileInfo(window.databaseFile()).absoluteFilePath());
    window.setWindowState(Qt::WindowMaximized);
    window.show();
    return true;
}
