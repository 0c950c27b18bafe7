/*
 * Checks how command-line arguments become a start request and how the whole program acts on them.
 * Some tests call parseCommandLine and enterRequestedFolder in this process; the others start the
 * program under test and judge its exit code, its output or the report of the UI probe. Both kinds
 * use the folders and databases that makeLayout builds once below a temporary folder. init returns
 * to that folder before each test, because relative arguments depend on the working folder and
 * some tests change it.
 */
#include "app/commandline.h"
#include "app/startpath.h"
#include "app/startup.h"
#include "fixturedatabase.h"
#include "programrun.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>
#include <filesystem>
#include <sys/stat.h>

// Lets an Outcome be stored in a test's data table and fetched from it again.
Q_DECLARE_METATYPE(StartRequest::Outcome)

namespace {

// A folder name in Shift_JIS ("あい"), which is not valid UTF-8.
const QByteArray shiftJisFolder("\x82\xa0\x82\xa2");
// A database of another name in the same encoding.
const QByteArray shiftJisDatabase = shiftJisFolder + ".sqlite";

// A folder name outside code page 932 (𠮷 lies outside it, and outside UTF-16's first plane).
const QString beyondCodePageFolder = QStringLiteral("𠮷田 データ");

// Folders and files the command line can name, below one temporary folder; false when one could
// not be made.
bool makeLayout(const QDir &root)
{
    // Opening it for writing creates an empty file: it exists, but it is no SQLite database, which
    // is the case the refusals of other.db need.
    QFile other(root.filePath("other.db"));
    // The record counts tell the databases apart. The Korvane.db files that the program is
    // expected to open hold 2 records and the SQLite file of another name holds 3, so the number
    // of rows shows which one was read.
    if (!root.mkpath("db") ||
        !writeFallDatabase(root.filePath("db/Korvane.db"), QList<FallRecord>(2)) ||
        !root.mkpath(QStringLiteral("転倒データ")) ||
        !writeFallDatabase(root.filePath(QStringLiteral("転倒データ/Korvane.db")),
                           QList<FallRecord>(2)) ||
        !root.mkpath(beyondCodePageFolder) ||
        !writeFallDatabase(root.filePath(beyondCodePageFolder + QStringLiteral("/Korvane.db")),
                           QList<FallRecord>(2)) ||
        !root.mkpath("empty") || !root.mkpath("odd/Korvane.db") ||
        !other.open(QIODevice::WriteOnly) || !root.mkpath("export") ||
        !writeFallDatabase(root.filePath("export/falls 2024.sqlite"), QList<FallRecord>(3)))
        return false;
#ifndef Q_OS_WIN
    // A folder that only a program without root's file-access capabilities cannot look into.
    if (!root.mkpath("locked") ||
        !writeFallDatabase(root.filePath("locked/Korvane.db"), QList<FallRecord>(1)) ||
        !QFile::setPermissions(root.filePath("locked"), QFileDevice::Permissions()))
        return false;
    // A database of another name that only such a program cannot read.
    if (!writeFallDatabase(root.filePath("unreadable.sqlite"), QList<FallRecord>(1)) ||
        !QFile::setPermissions(root.filePath("unreadable.sqlite"), QFileDevice::Permissions()))
        return false;
#endif
    // The Shift_JIS names are made through std::filesystem, which takes their bytes as they are,
    // whereas a QString cannot carry them. This comes last because both copies are taken from
    // db/Korvane.db. With an error_code a failure shows in the return value instead of an
    // exception.
    const std::filesystem::path base(QFile::encodeName(root.path()).toStdString());
    const std::filesystem::path shiftJis = base / shiftJisFolder.toStdString();
    std::error_code error;
    return std::filesystem::create_directory(shiftJis, error) &&
           std::filesystem::copy_file(base / "db" / "Korvane.db", shiftJis / "Korvane.db", error) &&
           std::filesystem::copy_file(base / "db" / "Korvane.db",
                                      base / shiftJisDatabase.toStdString(), error);
}

// The report file of the UI probe, whole (a message's text runs over several lines).
QString probeReportText(const QString &folder)
{
    // Without a report the result is empty, so the caller's comparison fails and prints the text
    // it expected.
    QFile file(QDir(folder).filePath("report.txt"));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

// Qt Test calls the private slots: initTestCase and cleanupTestCase once around all tests, init
// before every data row. A slot ending in _data fills the table for the slot of the same name,
// which then runs once for each row.
class tst_CommandLine : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void parsing_data();
    void parsing();
    void anotherSqliteFileIsOpenedByName();
    void folderNamedInAnotherEncoding();
    void unusableFolderFails();
    void programEndsBeforeAnyWindow_data();
    void programEndsBeforeAnyWindow();
    void refusalWithoutTerminalIsShownInABox_data();
    void refusalWithoutTerminalIsShownInABox();
    void folderWithoutSearchPermissionSaysSo_data();
    void folderWithoutSearchPermissionSaysSo();
    void programWorksFromTheNamedFolder_data();
    void programWorksFromTheNamedFolder();
    void programEntersAFolderNamedInAnotherEncoding();

private:
    // Removed by its destructor, after cleanupTestCase has dealt with the entries it could not
    // remove by itself.
    QTemporaryDir dir;
};

void tst_CommandLine::initTestCase()
{
    QVERIFY(dir.isValid());
    // A failure in initTestCase keeps the test functions from running, so none of them meets a
    // half-built layout.
    QVERIFY2(makeLayout(QDir(dir.path())), "the folders and files the tests name");
}

void tst_CommandLine::cleanupTestCase()
{
    // QTemporaryDir cannot name the folder whose name is not UTF-8.
    const std::filesystem::path base(QFile::encodeName(dir.path()).toStdString());
    std::filesystem::remove_all(base / shiftJisFolder.toStdString());
    std::filesystem::remove(base / shiftJisDatabase.toStdString());
    // Without permissions on the folder its contents cannot be listed or deleted, and the
    // temporary folder would stay behind. unreadable.sqlite needs no such step, since deleting a
    // file takes permission on the folder around it, not on the file.
    QFile::setPermissions(QDir(dir.path()).filePath("locked"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

void tst_CommandLine::init()
{
    QVERIFY(QDir::setCurrent(dir.path()));
}

// The arguments leave out the program's name, which parsing() puts in front. An empty folder
// column expects an empty folder in the request. An empty textPart is contained in any text, so
// such rows check nothing about the text.
void tst_CommandLine::parsing_data()
{
    using Outcome = StartRequest::Outcome;
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<Outcome>("outcome");
    QTest::addColumn<QString>("folder"); // below the temporary folder; "." for itself
    QTest::addColumn<QString>("textPart");

    QTest::newRow("no arguments") << QStringList() << Outcome::Open << QString() << QString();
    QTest::newRow("database folder") << QStringList{"db"} << Outcome::Open << "db" << QString();
    QTest::newRow("folder with slash") << QStringList{"db/"} << Outcome::Open << "db" << QString();
    QTest::newRow("database file")
        << QStringList{"db/Korvane.db"} << Outcome::Open << "db" << QString();
    // The temporary folder itself has databases only under other names or in its subfolders. The
    // message repeats the path as it was given, here a dot, not the absolute path.
    QTest::newRow("current folder")
        << QStringList{"."} << Outcome::Fail << QString() << "the folder . holds no Korvane.db.";
    QTest::newRow("folder named outside code page 932")
        << QStringList{beyondCodePageFolder} << Outcome::Open << beyondCodePageFolder << QString();
    QTest::newRow("folder without database")
        << QStringList{"empty"} << Outcome::Fail << QString() << "the folder empty holds no";
    // The name Korvane.db exists here, but as a folder, so a test for mere existence would wrongly
    // accept it.
    QTest::newRow("folder whose Korvane.db is a folder")
        << QStringList{"odd"} << Outcome::Fail << QString() << "the folder odd holds no";
    QTest::newRow("file of another name")
        << QStringList{"other.db"} << Outcome::Fail << QString() << "other.db is not a Korvane.db";
    QTest::newRow("missing path") << QStringList{"nowhere/Korvane.db"} << Outcome::Fail << QString()
                                  << "nowhere/Korvane.db does not exist.";
    QTest::newRow("two paths") << QStringList{"db", "db"} << Outcome::Fail << QString()
                               << "give one database folder or file.";
    QTest::newRow("unknown option")
        << QStringList{"--bogus"} << Outcome::Fail << QString() << "Unknown option 'bogus'.";
    QTest::newRow("no Qt option help")
        << QStringList{"--help-all"} << Outcome::Fail << QString() << "Unknown option 'help-all'.";
    // A usable folder does not make up for an unknown option.
    QTest::newRow("unknown option beside a folder")
        << QStringList{"db", "-x"} << Outcome::Fail << QString() << "Unknown option 'x'.";
    QTest::newRow("help") << QStringList{"--help"} << Outcome::Print << QString() << "--version";
    QTest::newRow("short help") << QStringList{"-h"} << Outcome::Print << QString() << "[path]";
    // The path does not exist, yet help is printed: a request for help is settled before the path
    // can cause a refusal.
    QTest::newRow("help before a missing path")
        << QStringList{"--help", "nowhere"} << Outcome::Print << QString() << "Usage:";
    QTest::newRow("version") << QStringList{"--version"} << Outcome::Print << QString()
                             << "korvane (Meridel) ";
    // Qt's own options and their values are the application object's.
    QTest::newRow("-platform") << QStringList{"-platform", "offscreen"} << Outcome::Open
                               << QString() << QString();
    QTest::newRow("--platform before a folder")
        << QStringList{"--platform", "offscreen", "db"} << Outcome::Open << "db" << QString();
    QTest::newRow("-style= after a folder")
        << QStringList{"db", "-style=fusion"} << Outcome::Open << "db" << QString();
    // -display and -session take the argument after them as their value and --reverse takes none,
    // which leaves db as the only path.
    QTest::newRow("-display, -session, -reverse")
        << QStringList{"-display", ":0", "-session", "1234abcd", "--reverse", "db"} << Outcome::Open
        << "db" << QString();
    // --style takes its value from the next argument, while --display and --session carry theirs
    // after the equals sign. Only db/Korvane.db is left, and its folder is the result.
    QTest::newRow("--style, --display=, --session=")
        << QStringList{"--style", "fusion", "--display=:1", "--session=x", "db/Korvane.db"}
        << Outcome::Open << "db" << QString();
    // db is consumed as the value of -style. No path remains, so the folder stays empty although a
    // folder of that name exists.
    QTest::newRow("a Qt option's value is not the path")
        << QStringList{"-style", "db"} << Outcome::Open << QString() << QString();
    // offscreen belongs to -platform, so db and empty are the two paths counted. The expected text
    // shows that their number is refused, not the lack of a database in empty.
    QTest::newRow("a folder after the Qt options still counts once")
        << QStringList{"-platform", "offscreen", "db", "empty"} << Outcome::Fail << QString()
        << "give one database folder or file.";
    // A shortened form of -platform is not accepted in its place.
    QTest::newRow("-p is no Qt option")
        << QStringList{"-p"} << Outcome::Fail << QString() << "Unknown option 'p'.";
    // Another SQLite file is opened from its folder; other files are refused.
    QTest::newRow("another SQLite file")
        << QStringList{"export/falls 2024.sqlite"} << Outcome::Open << "export" << QString();
    // The folder does hold an SQLite database, but under another name, and a folder is accepted
    // only for its Korvane.db. The message keeps the slash as it was typed.
    QTest::newRow("a folder is no database file")
        << QStringList{"export/"} << Outcome::Fail << QString()
        << "the folder export/ holds no Korvane.db.";
}

void tst_CommandLine::parsing()
{
    QFETCH(QStringList, arguments);
    QFETCH(StartRequest::Outcome, outcome);
    QFETCH(QString, folder);
    QFETCH(QString, textPart);

    // The list starts with the program's name, as the arguments of a process do; it must not count
    // as a path.
    const StartRequest request = parseCommandLine(QStringList{"korvane"} + arguments);
    QCOMPARE(request.outcome, outcome);
    // The request holds the folder as encoded bytes, so it is decoded for the comparison. A
    // relative argument comes back absolute: db becomes the temporary folder's path followed by
    // /db. An empty column is not joined to that path, since it stands for no folder at all.
    QCOMPARE(decodePath(request.folder),
             folder.isEmpty() ? QString() : QDir(dir.path()).filePath(folder));
    // The row left out names a database of its own, which anotherSqliteFileIsOpenedByName checks.
    // Rows that give no path must still end up with Korvane.db.
    if (outcome == StartRequest::Outcome::Open && !arguments.contains("export/falls 2024.sqlite"))
        QCOMPARE(request.database, QStringLiteral("Korvane.db"));
    QVERIFY2(request.text.contains(textPart), qPrintable(request.text));
    if (outcome == StartRequest::Outcome::Fail)
        QVERIFY(request.text.startsWith("korvane: "));
    // Every refusal has its Japanese text for the box, which names the same path.
    QCOMPARE(request.boxText.isEmpty(), outcome != StartRequest::Outcome::Fail);
    // The prefix with the program's name belongs to the text for standard error only.
    QVERIFY(!request.boxText.contains("korvane:"));
    QCOMPARE(exitStatus(outcome), outcome == StartRequest::Outcome::Fail ? 2 : 0);
}

void tst_CommandLine::anotherSqliteFileIsOpenedByName()
{
    // An absolute path this time. It is split into the folder and the bare file name, whose space
    // must survive.
    const StartRequest request =
        parseCommandLine(QStringList{"korvane", dir.path() + "/export/falls 2024.sqlite"});
    QCOMPARE(request.outcome, StartRequest::Outcome::Open);
    QCOMPARE(request.database, QStringLiteral("falls 2024.sqlite"));
    QCOMPARE(decodePath(request.folder), QDir(dir.path()).filePath("export"));
}

void tst_CommandLine::folderNamedInAnotherEncoding()
{
#ifdef Q_OS_WIN
    QSKIP("Windows passes arguments as UTF-16, never in another encoding");
#endif
    // The name's own bytes are kept, and the folder is found and entered by them.
    const StartRequest request = parseCommandLine(QByteArrayList{"korvane", shiftJisFolder});
    QCOMPARE(request.outcome, StartRequest::Outcome::Open);
    // Compared as bytes and not through decodePath, because decoding would lose the very bytes
    // that must be kept.
    QCOMPARE(request.folder, QFile::encodeName(dir.path()) + '/' + shiftJisFolder);
    QCOMPARE(enterRequestedFolder(request).outcome, StartRequest::Outcome::Open);
    // A relative name: the temporary folder has no Korvane.db directly in it, so the file is found
    // only if the process has really entered the new folder.
    QVERIFY(QFile::exists("Korvane.db"));
    // The next argument is relative to the temporary folder again, and init does not run in the
    // middle of a test.
    QVERIFY(QDir::setCurrent(dir.path()));
    const StartRequest file =
        parseCommandLine(QByteArrayList{"korvane", shiftJisFolder + "/Korvane.db"});
    // Naming the file must lead to the same folder, byte for byte, as naming the folder.
    QCOMPARE(file.folder, request.folder);

    // The driver takes a database's name as text, which cannot carry this one.
    const StartRequest other = parseCommandLine(QByteArrayList{"korvane", shiftJisDatabase});
    QCOMPARE(other.outcome, StartRequest::Outcome::Fail);
    // The message is text itself, so it can show the name only as decodeName renders it.
    QCOMPARE(other.text, "korvane: cannot open " + QFile::decodeName(shiftJisDatabase) +
                             ": its name is not in the system's encoding of file names; rename "
                             "it.");
}

void tst_CommandLine::unusableFolderFails()
{
    // A file where the folder should be cannot be entered (root enters any real folder).
    StartRequest request;
    // parseCommandLine refuses other.db, so the request is filled in by hand to reach the failure
    // of entering it.
    request.folder = encodePath(QDir(dir.path()).filePath("other.db"));
    const StartRequest entered = enterRequestedFolder(request);
    QCOMPARE(entered.outcome, StartRequest::Outcome::Fail);
#ifdef Q_OS_WIN
    // Windows' C library gives its own reason for a file where a folder should be.
    const QString reason = entered.text.section(": ", -1);
#else
    const QString reason = QStringLiteral("Not a directory.");
#endif
    QCOMPARE(entered.text, "korvane: cannot enter the folder " +
                               QDir(dir.path()).filePath("other.db") + ": " + reason);
    // On Windows the reason is cut out of the text being checked, so the comparison above would
    // hold even for an empty one. This rules that out, and chopped(1) below needs at least one
    // character.
    QVERIFY(reason.size() > 1);
    // The box gives the reason without its full stop: "Not a directory." becomes "Not a
    // directory".
    QCOMPARE(entered.boxText, QStringLiteral("フォルダ「%1」に移動できません。\n%2")
                                  .arg(QDir(dir.path()).filePath("other.db"), reason.chopped(1)));
    // A failed attempt leaves the working folder as it was. The canonical path is used because the
    // temporary folder may be reached through a symbolic link, which currentPath() can show
    // resolved.
    QCOMPARE(QDir::currentPath(), QDir(dir.path()).canonicalPath());

    // A default request has an empty folder, which means staying where the program was started and
    // counts as success.
    const StartRequest current = enterRequestedFolder({});
    QCOMPARE(current.outcome, StartRequest::Outcome::Open);
    QCOMPARE(QDir::currentPath(), QDir(dir.path()).canonicalPath());
}

void tst_CommandLine::programEndsBeforeAnyWindow_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("standardOutput"); // a part of it; empty: nothing at all
    QTest::addColumn<QString>("standardError");  // a part of it

    // The usage line shows the file name of the executable, so it is taken from the program under
    // test. The refusals below begin with a fixed korvane instead.
    QTest::newRow("help")
        << QStringList{"--help"} << 0
        << QStringLiteral("%1 [options] [path]\n").arg(QFileInfo(programUnderTest()).fileName())
        << QString();
    QTest::newRow("version") << QStringList{"--version"} << 0
                             << "korvane (Meridel) " KORVANE_VERSION "\n"
                             << QString();
    // The hint at --help follows on a line of its own, so the expected part spans both lines.
    QTest::newRow("unknown option") << QStringList{"--bogus"} << 2 << QString()
                                    << "korvane: Unknown option 'bogus'.\nTry 'korvane --help'.\n";
    QTest::newRow("missing path") << QStringList{"nowhere"} << 2 << QString()
                                  << "korvane: nowhere does not exist.\n";
    QTest::newRow("file of another name")
        << QStringList{"other.db"} << 2 << QString() << "korvane: other.db is not a Korvane.db";
    QTest::newRow("folder without database")
        << QStringList{"empty"} << 2 << QString() << "korvane: the folder empty holds no";
}

void tst_CommandLine::programEndsBeforeAnyWindow()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, standardOutput);
    QFETCH(QString, standardError);

    // A window would keep the program running until it is killed. No display is offered: a
    // program that reached the window system would abort.
    const ProgramRun run = runProgram(programUnderTest(), arguments, dir.path(),
                                      {"QT_QPA_PLATFORM=xcb", "DISPLAY=", "WAYLAND_DISPLAY="});
    QVERIFY(run.finished);
    QCOMPARE(run.exitCode, exitCode);
    // contains() is true for an empty string, so expecting no output at all needs an exact
    // comparison. This also shows that refusals do not go to standard output.
    if (standardOutput.isEmpty())
        QCOMPARE(run.standardOutput, QString());
    else
        QVERIFY2(run.standardOutput.contains(standardOutput), qPrintable(run.standardOutput));
    // Qt itself may warn on standard error, so only the expected text is looked for there.
    if (!standardError.isEmpty())
        QVERIFY2(run.standardError.contains(standardError), qPrintable(run.standardError));
}

void tst_CommandLine::refusalWithoutTerminalIsShownInABox_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("text");    // on standard error
    QTest::addColumn<QString>("boxText"); // in the box, in Japanese
    // Ends the box text when options or the number of paths are wrong. Refusals of a single path
    // that cannot be used go without it.
    const QString usage = QStringLiteral("\n使い方は「korvane --help」で表示できます。");
    QTest::newRow("unknown option")
        << QStringList{"--bogus"} << "korvane: Unknown option 'bogus'.\nTry 'korvane --help'."
        << QStringLiteral("不明なオプション「bogus」が指定されました。") + usage;
    // The box only says that the command line is not correct, while standard error names the
    // option concerned.
    QTest::newRow("value of an option without one")
        << QStringList{"--version=2"} << "korvane: Unexpected value after '--version'."
        << QStringLiteral("コマンドラインの指定が正しくありません。") + usage;
    QTest::newRow("missing path") << QStringList{"nowhere"} << "korvane: nowhere does not exist."
                                  << QStringLiteral("「nowhere」が見つかりません。");
    QTest::newRow("file of another kind")
        << QStringList{"other.db"}
        << "korvane: other.db is not a Korvane.db or any other SQLite database; give the "
           "database folder or a database file."
        << QStringLiteral("「other.db」はKorvane.dbでも他のSQLiteデータベースでもありません。\n"
                          "データベースのフォルダかデータベースファイルを指定して下さい。");
    QTest::newRow("folder without database")
        << QStringList{"empty"} << "korvane: the folder empty holds no Korvane.db."
        << QStringLiteral("フォルダ「empty」にKorvane.dbがありません。");
    QTest::newRow("two paths") << QStringList{"db", "empty"}
                               << "korvane: give one database folder or file.\nTry 'korvane "
                                  "--help'."
                               << QStringLiteral("データベースのフォルダかファイルを一つだけ"
                                                 "指定して下さい。") +
                                      usage;
}

void tst_CommandLine::refusalWithoutTerminalIsShownInABox()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, text);
    QFETCH(QString, boxText);
    // The test's pipes are no terminal: the refusal goes to standard error and into a box.
    QTemporaryDir probeFolder;
    // Each row has a report folder of its own, so a report left by an earlier row cannot satisfy
    // the check.
    const ProgramRun run =
        runProgram(programUnderTest(), arguments, dir.path(), probeEnvironment(probeFolder.path()));
    QVERIFY(run.finished);
    QCOMPARE(run.exitCode, 2);
    // The line break after the text makes sure that the message ends there; a longer one would
    // fail.
    QVERIFY2(run.standardError.contains(text + "\n"), qPrintable(run.standardError));
    QString iconLine = QStringLiteral("message-icon 64x64\n");
#ifdef Q_OS_WIN
    // No SVG icon engine in the Windows build.
    iconLine = probeReportText(probeFolder.path()).section('\n', -2);
#endif
    // The report is compared whole, so a second box or any further line in it fails the test.
    QCOMPARE(probeReportText(probeFolder.path()), "message Warning!|" + boxText + "\n" + iconLine);
}

void tst_CommandLine::folderWithoutSearchPermissionSaysSo_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("message");
    // This row and the next meet the same locked folder. The wording depends on what was named:
    // the folder cannot be looked into, the file in it cannot be reached.
    QTest::newRow("the folder")
        << "locked"
        << "korvane: cannot look into the folder locked: Permission denied.";
    QTest::newRow("the file in it")
        << "locked/Korvane.db"
        << "korvane: cannot reach locked/Korvane.db: Permission denied.";
    // Here the folder around the file is open and only the file lacks permission, so it is found
    // but cannot be read.
    QTest::newRow("a database of another name it cannot read")
        << "unreadable.sqlite"
        << "korvane: cannot read unreadable.sqlite: Permission denied.";
}

void tst_CommandLine::folderWithoutSearchPermissionSaysSo()
{
    QFETCH(QString, path);
    QFETCH(QString, message);
#ifdef Q_OS_WIN
    QSKIP("Windows folders have no search permission bit to take away.");
#endif
    // Without the capabilities that let root into any folder, as an ordinary user would start.
    const ProgramRun run = runProgram(
        "setpriv", {"--bounding-set=-dac_override,-dac_read_search", programUnderTest(), path},
        dir.path(), {"QT_QPA_PLATFORM=xcb", "DISPLAY=", "WAYLAND_DISPLAY="});
    QVERIFY(run.finished);
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(run.standardError.contains(message + "\n"), qPrintable(run.standardError));
}

// The rows are text, because the probe's report is read as a map of strings. The start folder is
// given below the temporary folder.
void tst_CommandLine::programWorksFromTheNamedFolder_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("startFolder");
    QTest::addColumn<QString>("folder"); // the working folder it reaches
    QTest::addColumn<QString>("rows");
    QTest::newRow("folder") << QStringList{"db"} << "."
                            << "db"
                            << "2";
    QTest::newRow("database file") << QStringList{"db/Korvane.db"} << "."
                                   << "db"
                                   << "2";
    // Started in empty, which holds no database, the program can reach db only through the
    // absolute path.
    QTest::newRow("absolute folder from elsewhere")
        << QStringList{QDir(dir.path()).filePath("db")} << "empty"
        << "db"
        << "2";
    const QString japanese = QStringLiteral("転倒データ");
    QTest::newRow("folder with a Japanese name") << QStringList{japanese} << "." << japanese << "2";
    QTest::newRow("absolute Japanese database file")
        << QStringList{QDir(dir.path()).filePath(japanese + QStringLiteral("/Korvane.db"))}
        << "empty" << japanese << "2";
    QTest::newRow("absolute folder named outside code page 932")
        << QStringList{QDir(dir.path()).filePath(beyondCodePageFolder)} << "empty"
        << beyondCodePageFolder << "2";
    QTest::newRow("database file named outside code page 932")
        << QStringList{beyondCodePageFolder + QStringLiteral("/Korvane.db")} << "."
        << beyondCodePageFolder << "2";
    QTest::newRow("another SQLite file") << QStringList{"export/falls 2024.sqlite"} << "."
                                         << "export"
                                         << "3";
    // Started with the xcb platform and no display, only a -platform that reaches the
    // application object brings the window up.
    QTest::newRow("with Qt's options") << QStringList{"-platform", "offscreen", "-style", "fusion",
                                                      "-reverse",  "-session",  "1a2b",   "db"}
                                       << "."
                                       << "db"
                                       << "2";
}

void tst_CommandLine::programWorksFromTheNamedFolder()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, startFolder);
    QFETCH(QString, folder);
    QFETCH(QString, rows);
    QTemporaryDir probeFolder;
    QStringList environment = probeEnvironment(probeFolder.path());
    if (arguments.first() == "-platform")
        environment << "QT_QPA_PLATFORM=xcb"
                    << "DISPLAY="
                    << "WAYLAND_DISPLAY=";
    const ProgramRun run = runProgram(programUnderTest(), arguments,
                                      QDir(dir.path()).filePath(startFolder), environment);
    QVERIFY2(run.finished, qPrintable(run.standardError));
    QCOMPARE(run.exitCode, 0);
    const QMap<QString, QString> report = probeReport(probeFolder.path());
    // The database's name after the program's: a folder's Korvane.db, or the file named.
    const QString named = QFileInfo(arguments.last()).fileName();
    // A dot in the last argument's name marks it as a file: "export/falls 2024.sqlite" gives the
    // title "Meridel - falls 2024.sqlite", while "db" gives "Meridel - Korvane.db". Folders used
    // in the rows must therefore have no dot in their names.
    QCOMPARE(report.value("title"),
             QStringLiteral("Meridel - ") +
                 (named.contains(u'.') ? named : QStringLiteral("Korvane.db")));
    QCOMPARE(report.value("rows"), rows);
    // The videos are looked up below the working folder.
    QCOMPARE(report.value("folder"), QDir(QDir(dir.path()).filePath(folder)).canonicalPath());
}

void tst_CommandLine::programEntersAFolderNamedInAnotherEncoding()
{
#ifdef Q_OS_WIN
    QSKIP("Windows passes arguments as UTF-16, never in another encoding");
#endif
    // A test can pass an argument's own bytes only through a shell.
    QTemporaryDir probeFolder;
    // printf turns the octal escapes into the four bytes of shiftJisFolder. With sh -c, the
    // argument after the script becomes $0, here the program. exec replaces the shell with it, so
    // the exit code and output are the program's own.
    const ProgramRun run = runProgram(
        "sh", {"-c", "exec \"$0\" \"$(printf '\\202\\240\\202\\242')\"", programUnderTest()},
        dir.path(), probeEnvironment(probeFolder.path()));
    QVERIFY2(run.finished, qPrintable(run.standardError));
    QCOMPARE(run.exitCode, 0);
    const QMap<QString, QString> report = probeReport(probeFolder.path());
    // The start folder has no Korvane.db of its own, so two rows mean that the copy inside the
    // named folder was opened.
    QCOMPARE(report.value("rows"), QStringLiteral("2"));
}

// The class is defined in a source file instead of a header, so the code moc generates for it has
// to be included here, after the definition.
QTEST_MAIN(tst_CommandLine)
#include "tst_commandline.moc"
