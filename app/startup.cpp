#include "app/startup.h"

#include "app/korvane.h"

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <cstdio>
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
    if (request.outcome == StartRequest::Outcome::Open && !request.folder.isEmpty() &&
        !QDir::setCurrent(request.folder)) {
        request.outcome = StartRequest::Outcome::Fail;
        request.text = QStringLiteral("korvane: cannot enter the folder %1.").arg(request.folder);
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

bool showMainWindow(Korvane &window)
{
    if (!window.isDatabaseOpen())
        return false;
    window.setWindowTitle(QStringLiteral("Meridel"));
    window.setWindowState(Qt::WindowMaximized);
    window.show();
    return true;
}
