/*
 * Turns the program's arguments, or a single path, into a StartRequest. Paths travel as bytes:
 * parseCommandLine decodes them only for QCommandLineParser, and positionalArgument then finds the
 * original bytes for requestForPath. That function sends recipe names to recipeRequest and all
 * other paths to databaseRequest, which recipeRequest calls in turn for the database its recipe
 * names. Refusals are built by failure, with an English text for standard error and a Japanese one
 * for a box. The functions here only return requests; printing, showing boxes and ending the
 * program are left to the caller.
 */
#include "app/commandline.h"

#include "app/qtoptions.h"
#include "app/startpath.h"

#include <QCommandLineParser>
#include <QFile>
#include <QFileInfo>

namespace {

// Leaves the recipe fields and recipeFiles at their defaults; recipeRequest and the --run branch
// fill them in themselves.
StartRequest made(StartRequest::Outcome outcome, const QByteArray &folder, const QString &text,
                  const QString &database, const QString &boxText)
{
    StartRequest request;
    request.outcome = outcome;
    request.folder = folder;
    request.text = text;
    request.database = database;
    request.boxText = boxText;
    return request;
}

// A refusal: text for standard error, boxText in Japanese for a message box.
StartRequest failure(const QString &text, const QString &boxText)
{
    // The program name is put in front here, so callers pass the bare reason. recipeRequest relies
    // on this exact prefix when it takes it off again.
    return made(StartRequest::Outcome::Fail, QByteArray(), QStringLiteral("korvane: ") + text,
                databaseFileName(), boxText);
}

StartRequest opening(const QByteArray &folder, const QString &database)
{
    return made(StartRequest::Outcome::Open, folder, QString(), database, QString());
}

// A recipe larger than this is no recipe the program wrote, and is not read.
constexpr qint64 largestRecipe = 1 << 20;

// Declared ahead because recipeRequest needs it, while its definition stands in a later block of
// the same unnamed namespace.
StartRequest databaseRequest(const QByteArray &path);

// The request of a recipe file: its database's, with the recipe.
StartRequest recipeRequest(const QByteArray &path)
{
    const QString shown = decodePath(path);
    // Every refusal of a recipe goes through here, so each names the recipe first and then the
    // reason.
    const auto refused = [&](const QString &reason, const QString &boxReason) {
        return failure(QStringLiteral("%1: %2").arg(shown, reason),
                       QStringLiteral("レシピ「%1」を使えません。\n%2").arg(shown, boxReason));
    };
    QFile file(shown);
    if (!QFileInfo(shown).isFile() || !file.open(QIODevice::ReadOnly))
        return refused(QStringLiteral("cannot read the recipe: %1.").arg(file.errorString()),
                       file.errorString());
    // The limit is 1,048,576 bytes, and a file of exactly that size still passes. The read below
    // is given the same bound, so a file that grows after this check cannot bring in more.
    if (file.size() > largestRecipe)
        return refused(QStringLiteral("the recipe is larger than 1 MB."),
                       QStringLiteral("1 MBより大きいファイルはレシピではありません。"));
    const RecipeRead read = readRecipe(file.read(largestRecipe));
    if (!read.recipe) {
        // A fault tied to a key reads as "key reason"; one without a key is the reason alone, with
        // no leading space.
        const QString where = read.key.isEmpty() ? read.reason : read.key + u' ' + read.reason;
        return refused(where + u'.', where);
    }
    // Absolute, so that it still names the recipe's folder after the program has moved to the
    // database's folder.
    const QString folder = QFileInfo(shown).absolutePath();
    const QString database = recipePathFrom(folder, read.recipe->database);
    // Refused before databaseRequest is called. As that function reads no recipes, one recipe can
    // never lead to another and there is no chain or loop to guard against.
    if (isRecipeFileName(database))
        return refused(QStringLiteral("database: a recipe names no other recipe."),
                       QStringLiteral("database: レシピにはデータベースを指定して下さい。"));
    StartRequest request = databaseRequest(encodePath(database));
    if (request.outcome == StartRequest::Outcome::Fail) {
        // Takes off the 9 characters of "korvane: ", which refused adds again through failure. For
        // a recipe r naming a missing d, "korvane: d does not exist." becomes "korvane: r:
        // database: d does not exist.", with the program named once.
        const QString inner = request.text.mid(QStringLiteral("korvane: ").size());
        return refused(QStringLiteral("database: ") + inner,
                       QStringLiteral("database: ") + request.boxText);
    }
    // Reached only with an Open request, since databaseRequest returns either Open or Fail. The
    // folder to work from stays the database's; the recipe's own goes into recipeFolder.
    request.recipe = read.recipe;
    request.recipeFolder = folder;
    return request;
}

} // namespace

StartRequest requestForPath(const QByteArray &path)
{
    // The name alone decides, before the disk is touched. A folder with a recipe's name therefore
    // goes to recipeRequest too, and is refused there as no regular file.
    if (isRecipeFileName(decodePath(path)))
        return recipeRequest(path);
    return databaseRequest(path);
}

namespace {

StartRequest databaseRequest(const QByteArray &path)
{
    const QString shown = decodePath(path);
    // The inspection takes the original bytes; the decoded text in shown serves the messages.
    const StartPath named = inspectStartPath(path);
    switch (named.kind) {
    case StartPath::Kind::Missing:
        return failure(QStringLiteral("%1 does not exist.").arg(shown),
                       QStringLiteral("「%1」が見つかりません。").arg(shown));
    case StartPath::Kind::Unreachable:
        return failure(QStringLiteral("cannot reach %1: %2.").arg(shown, named.reason),
                       QStringLiteral("「%1」を調べられません。\n%2").arg(shown, named.reason));
    case StartPath::Kind::Folder: {
        // A folder is accepted only if the database file is in it. Failing to look inside is told
        // apart from finding nothing, so that a folder without access is not reported as an empty
        // one. Anything but a regular file under that name counts as no database.
        const StartPath database = inspectStartPath(path + '/' + encodePath(databaseFileName()));
        if (database.kind == StartPath::Kind::Unreachable)
            return failure(
                QStringLiteral("cannot look into the folder %1: %2.").arg(shown, database.reason),
                QStringLiteral("フォルダ「%1」の中を調べられません。\n%2")
                    .arg(shown, database.reason));
        if (database.kind != StartPath::Kind::File)
            return failure(
                QStringLiteral("the folder %1 holds no %2.").arg(shown, databaseFileName()),
                QStringLiteral("フォルダ「%1」に%2がありません。").arg(shown, databaseFileName()));
        // The folder is made absolute, so the request does not depend on a later change of the
        // working folder.
        return opening(absoluteStartPath(path), databaseFileName());
    }
    // Both go on to the checks by name and by header below.
    case StartPath::Kind::File:
    case StartPath::Kind::Other:
        break;
    }
    const QByteArray absolute = absoluteStartPath(path);
    const QByteArray name = lastPartOf(absolute);
    // The standard name is accepted without a look at the header; whether the file can be used
    // shows when it is opened. Names are compared as bytes.
    if (name == encodePath(databaseFileName()))
        return opening(folderOf(absolute), databaseFileName());
    QString reason;
    // An Other path fails on its kind and leaves reason empty. For a regular file, a reason means
    // that the header could not be read, and an empty one that it was read and is not SQLite's;
    // the two get different messages.
    if (named.kind != StartPath::Kind::File || !hasSqliteHeader(path, &reason)) {
        if (!reason.isEmpty())
            return failure(QStringLiteral("cannot read %1: %2.").arg(shown, reason),
                           QStringLiteral("「%1」を読み込めません。\n%2").arg(shown, reason));
        return failure(QStringLiteral("%1 is not a %2 or any other SQLite database; give the "
                                      "database folder or a database file.")
                           .arg(shown, databaseFileName()),
                       QStringLiteral("「%1」は%2でも他のSQLiteデータベースでもありません。\n"
                                      "データベースのフォルダかデータベースファイルを指定して"
                                      "下さい。")
                           .arg(shown, databaseFileName()));
    }
    // The driver takes the name as text: a name that text cannot carry would open another file.
    const QString database = decodePath(name);
    // Decoding and encoding again must give back the same bytes. If a byte was lost or replaced on
    // the way, the text names a different file, so the request is refused.
    if (encodePath(database) != name)
        return failure(QStringLiteral("cannot open %1: its name is not in the system's encoding "
                                      "of file names; rename it.")
                           .arg(shown),
                       QStringLiteral("「%1」はファイル名をシステムの文字コードで表せないため"
                                      "開けません。\nファイル名を変更して下さい。")
                           .arg(shown));
    return opening(folderOf(absolute), database);
}

} // namespace

namespace {

// The argument that the parser read as the one positional argument.
QByteArray positionalArgument(const QByteArrayList &arguments, const QString &positional)
{
    // The parser sees only decoded text, and decoding may lose bytes, so the argument is looked up
    // again by comparing decoded forms. The options defined below take no values, so skipping the
    // options themselves leaves just the positional arguments.
    bool optionsEnded = false;
    // Starts at 1, past the program name.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QByteArray &argument = arguments[i];
        if (!optionsEnded && argument == "--") {
            optionsEnded = true;
            continue;
        }
        // A lone "-" is positional, and so is everything after "--": in "-- -x", the argument "-x"
        // is a path.
        const bool option = !optionsEnded && argument.startsWith('-') && argument != "-";
        if (!option && decodePath(argument) == positional)
            return argument;
    }
    // With no match, the decoded text is encoded again, the closest there is to the original.
    return encodePath(positional);
}

} // namespace

StartRequest parseCommandLine(const QByteArrayList &allArguments)
{
    // Qt's options are taken out first, as the parser below does not know them and would report
    // them as errors.
    const QByteArrayList arguments = withoutQtOptions(allArguments);
    QStringList decoded;
    for (const QByteArray &argument : arguments)
        decoded.append(decodePath(argument));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Meridel: browses the fall records of a %1.").arg(databaseFileName()));
    // Not addHelpOption(): its --help-all promises Qt's own options, which are not listed here.
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Displays this help."));
    parser.addOption(help);
    const QCommandLineOption version = parser.addVersionOption();
    const QCommandLineOption run(
        QStringLiteral("run"),
        QStringLiteral("Runs the recipe files given as the paths without a window: writes "
                       "their outputs, one line each, and ends with status 0 when all were "
                       "written, 1 otherwise."));
    parser.addOption(run);
    parser.addPositionalArgument(
        QStringLiteral("path"),
        QStringLiteral("Folder holding %1, that file, or another SQLite database file; the "
                       "program then works from its folder (default: the working directory).")
            .arg(databaseFileName()),
        QStringLiteral("[path]"));

    const QString usageHint = QStringLiteral("\nTry 'korvane --help'.");
    const QString boxUsageHint = QStringLiteral("\n使い方は「korvane --help」で表示できます。");
    // parse() rather than process(), which would print the error and end the program itself; here
    // the failure must come back as a request with both texts.
    if (!parser.parse(decoded)) {
        const QStringList unknown = parser.unknownOptionNames();
        return failure(parser.errorText() + usageHint,
                       (unknown.isEmpty()
                            ? QStringLiteral("コマンドラインの指定が正しくありません。")
                            : QStringLiteral("不明なオプション「%1」が指定されました。")
                                  .arg(unknown.first())) +
                           boxUsageHint);
    }
    // Help comes before the version, and both before --run and the paths, so "--help --run" prints
    // the help even though no recipe is given.
    if (parser.isSet(help))
        return made(StartRequest::Outcome::Print, QByteArray(), parser.helpText(),
                    databaseFileName(), QString());
    if (parser.isSet(version))
        return made(StartRequest::Outcome::Print, QByteArray(), programVersionText(),
                    databaseFileName(), QString());

    const QStringList paths = parser.positionalArguments();
    if (parser.isSet(run)) {
        if (paths.isEmpty())
            return failure(QStringLiteral("--run needs one or more recipe files.") + usageHint,
                           QStringLiteral("--runにはレシピファイルを指定して下さい。") +
                               boxUsageHint);
        // The recipes are not read or checked here, only listed in the order given. Neither folder
        // nor recipe is set.
        StartRequest request;
        request.outcome = StartRequest::Outcome::Run;
        for (const QString &path : paths)
            request.recipeFiles.append(positionalArgument(arguments, path));
        return request;
    }
    // The default request: open the standard database name in the working folder, marked by an
    // empty folder. asksForDatabase looks for that mark.
    if (paths.isEmpty())
        return {};
    if (paths.size() > 1)
        return failure(
            QStringLiteral("give one database folder or file.") + usageHint,
            QStringLiteral("データベースのフォルダかファイルを一つだけ指定して下さい。") +
                boxUsageHint);
    return requestForPath(positionalArgument(arguments, paths.first()));
}

StartRequest parseCommandLine(const QStringList &arguments)
{
    // Encoded so that both overloads share one parsing path.
    QByteArrayList encoded;
    for (const QString &argument : arguments)
        encoded.append(encodePath(argument));
    return parseCommandLine(encoded);
}

bool asksForDatabase(const StartRequest &request)
{
    // Only a file that is missing leads to the question. One that is there but unusable, or cannot
    // be reached, gives false, so that its trouble is not passed over in silence.
    return request.outcome == StartRequest::Outcome::Open && request.folder.isEmpty() &&
           inspectStartPath(encodePath(request.database)).kind == StartPath::Kind::Missing;
}

int exitStatus(StartRequest::Outcome outcome)
{
    // Outcomes other than Fail, Run included, give 0 here; the status 1 that the help text names
    // for a run is not decided in this function.
    return outcome == StartRequest::Outcome::Fail ? 2 : 0;
}

QString programVersionText()
{
    return QStringLiteral("korvane (Meridel) %1").arg(QStringLiteral(KORVANE_VERSION));
}
