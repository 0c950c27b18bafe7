#include "app/commandline.h"
#include "app/startup.h"
#include "fixturedatabase.h"
#include "programrun.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

Q_DECLARE_METATYPE(StartRequest::Outcome)

namespace {

// Folders and files the command line can name, below one temporary folder.
void makeLayout(const QDir &root)
{
    QVERIFY(root.mkpath("db"));
    QVERIFY(writeFallDatabase(root.filePath("db/Korvane.db"), {FallRecord{}, FallRecord{}}));
    QVERIFY(root.mkpath(QStringLiteral("転倒データ")));
    QVERIFY(writeFallDatabase(root.filePath(QStringLiteral("転倒データ/Korvane.db")),
                              {FallRecord{}, FallRecord{}}));
    QVERIFY(root.mkpath("empty"));
    QVERIFY(root.mkpath("odd/Korvane.db"));
    QFile other(root.filePath("other.db"));
    QVERIFY(other.open(QIODevice::WriteOnly));
}

} // namespace

class tst_CommandLine : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void parsing_data();
    void parsing();
    void unusableFolderFails();
    void programEndsBeforeAnyWindow_data();
    void programEndsBeforeAnyWindow();
    void programWorksFromTheNamedFolder_data();
    void programWorksFromTheNamedFolder();

private:
    QTemporaryDir dir;
};

void tst_CommandLine::initTestCase()
{
    QVERIFY(dir.isValid());
    makeLayout(QDir(dir.path()));
}

void tst_CommandLine::init()
{
    QVERIFY(QDir::setCurrent(dir.path()));
}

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
    QTest::newRow("current folder")
        << QStringList{"."} << Outcome::Fail << QString() << "the folder . holds no Korvane.db.";
    QTest::newRow("folder without database")
        << QStringList{"empty"} << Outcome::Fail << QString() << "the folder empty holds no";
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
    QTest::newRow("unknown option beside a folder")
        << QStringList{"db", "-x"} << Outcome::Fail << QString() << "Unknown option 'x'.";
    QTest::newRow("help") << QStringList{"--help"} << Outcome::Print << QString() << "--version";
    QTest::newRow("short help") << QStringList{"-h"} << Outcome::Print << QString() << "[path]";
    QTest::newRow("help before a missing path")
        << QStringList{"--help", "nowhere"} << Outcome::Print << QString() << "Usage:";
    QTest::newRow("version") << QStringList{"--version"} << Outcome::Print << QString()
                             << "korvane (Meridel) ";
}

void tst_CommandLine::parsing()
{
    QFETCH(QStringList, arguments);
    QFETCH(StartRequest::Outcome, outcome);
    QFETCH(QString, folder);
    QFETCH(QString, textPart);

    const StartRequest request = parseCommandLine(QStringList{"korvane"} + arguments);
    QCOMPARE(request.outcome, outcome);
    QCOMPARE(request.folder, folder.isEmpty() ? QString() : QDir(dir.path()).filePath(folder));
    QVERIFY2(request.text.contains(textPart), qPrintable(request.text));
    if (outcome == StartRequest::Outcome::Fail)
        QVERIFY(request.text.startsWith("korvane: "));
    QCOMPARE(exitStatus(outcome), outcome == StartRequest::Outcome::Fail ? 2 : 0);
}

void tst_CommandLine::unusableFolderFails()
{
    // A file where the folder should be cannot be entered (root enters any real folder).
    const StartRequest entered = enterRequestedFolder(
        {StartRequest::Outcome::Open, QDir(dir.path()).filePath("other.db"), QString()});
    QCOMPARE(entered.outcome, StartRequest::Outcome::Fail);
    QVERIFY(entered.text.contains("cannot enter the folder"));
    QCOMPARE(QDir::currentPath(), QDir(dir.path()).canonicalPath());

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

    QTest::newRow("help") << QStringList{"--help"} << 0 << "Usage: " << QString();
    QTest::newRow("version") << QStringList{"--version"} << 0
                             << "korvane (Meridel) " KORVANE_VERSION "\n"
                             << QString();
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
    if (standardOutput.isEmpty())
        QCOMPARE(run.standardOutput, QString());
    else
        QVERIFY2(run.standardOutput.contains(standardOutput), qPrintable(run.standardOutput));
    // Qt itself may warn on standard error, so only the expected text is looked for there.
    if (!standardError.isEmpty())
        QVERIFY2(run.standardError.contains(standardError), qPrintable(run.standardError));
}

void tst_CommandLine::programWorksFromTheNamedFolder_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("startFolder");
    QTest::addColumn<QString>("databaseFolder");
    QTest::newRow("folder") << "db"
                            << "."
                            << "db";
    QTest::newRow("database file") << "db/Korvane.db"
                                   << "."
                                   << "db";
    QTest::newRow("absolute folder from elsewhere") << QDir(dir.path()).filePath("db") << "empty"
                                                    << "db";
    const QString japanese = QStringLiteral("転倒データ");
    QTest::newRow("folder with a Japanese name") << japanese << "." << japanese;
    QTest::newRow("absolute Japanese database file")
        << QDir(dir.path()).filePath(japanese + QStringLiteral("/Korvane.db")) << "empty"
        << japanese;
}

void tst_CommandLine::programWorksFromTheNamedFolder()
{
    QFETCH(QString, path);
    QFETCH(QString, startFolder);
    QFETCH(QString, databaseFolder);
    QTemporaryDir probeFolder;
    const ProgramRun run =
        runProgram(programUnderTest(), {path}, QDir(dir.path()).filePath(startFolder),
                   probeEnvironment(probeFolder.path()));
    QVERIFY2(run.finished, qPrintable(run.standardError));
    QCOMPARE(run.exitCode, 0);
    const QMap<QString, QString> report = probeReport(probeFolder.path());
    QCOMPARE(report.value("title"), QStringLiteral("Meridel"));
    QCOMPARE(report.value("rows"), QStringLiteral("2"));
    // The videos are looked up below the working folder.
    QCOMPARE(report.value("folder"),
             QDir(QDir(dir.path()).filePath(databaseFolder)).canonicalPath());
}

QTEST_MAIN(tst_CommandLine)
#include "tst_commandline.moc"
