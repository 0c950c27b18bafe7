#include "app/commandline.h"

#include "records/maintable.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>

namespace {

StartRequest failure(const QString &text)
{
    return {StartRequest::Outcome::Fail, QString(), QStringLiteral("korvane: ") + text};
}

// The folder to work from for PATH, or the failure that explains why PATH is unusable.
StartRequest openRequest(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return failure(QStringLiteral("%1 does not exist.").arg(path));
    if (info.isDir()) {
        if (!QFileInfo(QDir(path).filePath(databaseFileName())).isFile())
            return failure(
                QStringLiteral("the folder %1 holds no %2.").arg(path, databaseFileName()));
        return {StartRequest::Outcome::Open, QDir::cleanPath(info.absoluteFilePath()), QString()};
    }
    if (info.fileName() != databaseFileName())
        return failure(QStringLiteral("%1 is not a %2; give the database folder or its %2.")
                           .arg(path, databaseFileName()));
    return {StartRequest::Outcome::Open, info.absolutePath(), QString()};
}

} // namespace

StartRequest parseCommandLine(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Meridel: browses the fall records of a %1.").arg(databaseFileName()));
    // Not addHelpOption(): its --help-all promises Qt's own options, which are not listed here.
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Displays this help."));
    parser.addOption(help);
    const QCommandLineOption version = parser.addVersionOption();
    parser.addPositionalArgument(
        QStringLiteral("path"),
        QStringLiteral("Folder holding %1, or that file; the program then works from that folder "
                       "(default: the working directory).")
            .arg(databaseFileName()),
        QStringLiteral("[path]"));

    const QString usageHint = QStringLiteral("\nTry 'korvane --help'.");
    if (!parser.parse(arguments))
        return failure(parser.errorText() + usageHint);
    if (parser.isSet(help))
        return {StartRequest::Outcome::Print, QString(), parser.helpText()};
    if (parser.isSet(version))
        return {StartRequest::Outcome::Print, QString(),
                QStringLiteral("korvane (Meridel) %1").arg(QStringLiteral(KORVANE_VERSION))};

    const QStringList paths = parser.positionalArguments();
    if (paths.isEmpty())
        return {};
    if (paths.size() > 1)
        return failure(QStringLiteral("give one database folder or file.") + usageHint);
    return openRequest(paths.first());
}

int exitStatus(StartRequest::Outcome outcome)
{
    return outcome == StartRequest::Outcome::Fail ? 2 : 0;
}
