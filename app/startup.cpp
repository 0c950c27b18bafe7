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
