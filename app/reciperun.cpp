#include "app/reciperun.h"

#include "app/commandline.h"
#include "app/korvane.h"
#include "app/messages.h"
#include "app/startpath.h"
#include "app/startup.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTranslator>
#include <cstdio>

namespace {

void printLine(std::FILE *stream, const QString &line)
{
    std::fputs((line + u'\n').toLocal8Bit().constData(), stream);
    std::fflush(stream);
}

// What an output is named by in a fault's line: its place in the list and its file.
QString outputName(std::size_t index, const RecipeOutput &output)
{
    return QStringLiteral("outputs[%1] (%2)").arg(index).arg(output.path);
}

// Makes the missing folders down to folder; those made, the deepest first.
QStringList makeFolders(const QString &folder)
{
    QStringList made;
    for (QDir dir(folder); !dir.exists(); dir.setPath(QFileInfo(dir.path()).path()))
        made.append(dir.path());
    if (!QDir().mkpath(folder))
        return {};
    return made;
}

// Runs one recipe; false when anything of it failed, after its lines on standard error.
bool runRecipe(const QByteArray &recipeFile, MessageCollector &messages)
{
    const QString shown = decodePath(recipeFile);
    const auto fault = [&](const QString &where, const QString &reason) {
        printLine(stderr, QStringLiteral("korvane: %1: %2: %3").arg(shown, where, reason));
        return false;
    };
    if (!isRecipeFileName(shown))
        return fault(QStringLiteral("file"),
                     QStringLiteral("a recipe's name ends in .recipe.json"));
    StartRequest request = requestForPath(recipeFile);
    // The outputs are named from the recipe's folder, before the database's folder is entered.
    std::vector<QString> targets;
    if (request.recipe)
        for (const RecipeOutput &output : request.recipe->outputs)
            targets.push_back(recipePathFrom(request.recipeFolder, output.path));
    request = enterRequestedFolder(request);
    if (request.outcome == StartRequest::Outcome::Fail) {
        printLine(stderr, request.text);
        return false;
    }
    const auto collected = [&] { return messages.take().join(u' '); };
    Korvane window(nullptr, {}, request.database);
    if (!window.isDatabaseOpen())
        return fault(QStringLiteral("database"), collected());
    const auto nothingSaid = [&] { return messages.isEmpty(); };
    if (!window.applyRecipe(*request.recipe, nothingSaid) || !nothingSaid())
        return fault(QStringLiteral("search"), collected());
    bool allWritten = true;
    const std::vector<RecipeOutput> &outputs = request.recipe->outputs;
    for (std::size_t i = 0; i < outputs.size(); ++i) {
        // The folders an output needs are made, and go again when it was not written.
        const QStringList made = makeFolders(outputs[i].type == RecipeOutput::Type::TimeSeries
                                                 ? targets[i]
                                                 : QFileInfo(targets[i]).absolutePath());
        const bool written = window.writeRecipeOutput(outputs[i], targets[i]);
        const QString said = collected();
        if (!written || !said.isEmpty()) {
            for (const QString &folder : made)
                QDir().rmdir(folder);
            allWritten = false;
            fault(outputName(i, outputs[i]), said.isEmpty() ? QStringLiteral("not written") : said);
            continue;
        }
        printLine(stdout, QDir::toNativeSeparators(targets[i]));
    }
    return allWritten;
}

} // namespace

int runRecipes(int &argc, char **argv, const QByteArrayList &recipeFiles)
{
#ifdef Q_OS_UNIX
    // No display is needed: the window is never shown, its charts paint into files.
    qputenv("QT_QPA_PLATFORM", "offscreen");
#endif
    QApplication app(argc, argv);
    QTranslator qtTranslator;
    setUpApplication(app, qtTranslator);
    MessageCollector messages(app);
    // Every recipe is named from the folder the program started in, which each run leaves.
    QByteArrayList absolute;
    for (const QByteArray &file : recipeFiles)
        absolute.append(absoluteStartPath(file));
    bool allWritten = true;
    for (const QByteArray &file : absolute)
        allWritten = runRecipe(file, messages) && allWritten;
    return allWritten ? 0 : 1;
}
