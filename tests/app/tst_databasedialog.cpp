/*
 * Checks when the program asks for a database, what a chosen file opens, and which folder the
 * dialog starts in. Most tests call the functions behind the dialog in this process, with a
 * ModalDriver supplying the answers and recording the dialogs seen; the last two start the whole
 * program and read the probe's report. All work on one folder tree built by initTestCase. Opening
 * a database changes the working folder and the settings, so init puts both back before every
 * test.
 */
#include "app/commandline.h"
#include "app/databasedialog.h"
#include "fixturedatabase.h"
#include "modaldriver.h"
#include "programrun.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

// Started without a path away from any database, the program asks for one.
class tst_DatabaseDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void asksOnlyWithoutPathAndDatabase_data();
    void asksOnlyWithoutPathAndDatabase();
    void choiceOpensLikeTheCommandLine_data();
    void choiceOpensLikeTheCommandLine();
    void refusedChoiceIsExplainedAndAskedAgain();
    void dialogStartsInTheLastDatabasesFolder();
    void programAsksOpensAndRemembers();
    void programCancelledEndsSilently();

private:
    // Only joins the names and does not resolve symbolic links. Comparisons with the current
    // folder therefore go through canonicalPath(), while remembered folders are compared as they
    // stand.
    QString path(const QString &below) const { return QDir(dir.path()).filePath(below); }
    QString documents() const;

    QTemporaryDir dir;
    // Declared after dir and so destroyed before it: QSettings writes pending values when
    // destroyed, and its file lies in that folder.
    std::unique_ptr<QSettings> settings;
};

void tst_DatabaseDialog::initTestCase()
{
    QVERIFY(dir.isValid());
    const QDir root(dir.path());
    // odd/Korvane.db is created as a folder, for the case where the name exists but is not a file.
    // The Japanese name with a space tests paths beyond plain ASCII.
    for (const char *folder : {"db", "data/転倒 2024", "empty", "odd/Korvane.db", "home/Documents"})
        QVERIFY(root.mkpath(folder));
    // The databases hold two, one and three records, so a row count tells which of them was
    // opened.
    QVERIFY(writeFallDatabase(path("db/Korvane.db"), {FallRecord{}, FallRecord{}}));
    QVERIFY(writeFallDatabase(path("data/転倒 2024/Korvane.db"), {FallRecord{}}));
    QVERIFY(writeFallDatabase(path("data/falls.sqlite"), {FallRecord{}, FallRecord{}, {}}));
    // Carries the .db ending but no SQLite content, so it passes the dialog's name filter and can
    // be refused only by what it contains.
    QFile text(path("data/notes.db"));
    QVERIFY(text.open(QIODevice::WriteOnly));
    QVERIFY(text.write("not a database\n") > 0);
    text.close();
    QFile recipe(path("data/figure.recipe.json"));
    QVERIFY(recipe.open(QIODevice::WriteOnly));
    // Seen from data/, the relative path leads to db/Korvane.db, so the recipe and its database
    // lie in different folders.
    QVERIFY(recipe.write("{\"version\": 1, \"database\": \"../db/Korvane.db\"}") > 0);
    recipe.close();
#ifndef Q_OS_WIN
    // The user's documents folder, as Qt finds it for this test.
    qputenv("HOME", QFile::encodeName(path("home")));
    // Qt looks for user-dirs.dirs in the configuration folder, and an entry there could move the
    // documents folder. Pointing the variable into the tree keeps the account's own setting out of
    // the test.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(path("home/.config")));
#endif
}

void tst_DatabaseDialog::init()
{
    // A folder without a database, so a test starts where the program has to ask. An earlier test
    // may have moved to the folder of the database it opened.
    QVERIFY(QDir::setCurrent(path("empty")));
    // The old object has to go before its file is removed, since its destructor may still write
    // values and would bring the file back.
    settings.reset();
    QFile::remove(path("settings.ini"));
    settings = std::make_unique<QSettings>(path("settings.ini"), QSettings::IniFormat);
}

QString tst_DatabaseDialog::documents() const
{
#ifdef Q_OS_WIN
    // HOME does not steer the documents folder on Windows, so the real one is expected there.
    return QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)).absolutePath();
#else
    return path("home/Documents");
#endif
}

void tst_DatabaseDialog::asksOnlyWithoutPathAndDatabase_data()
{
    QTest::addColumn<QString>("workingFolder");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("asks");
    // Asking takes both conditions, no path given and no Korvane.db in the working folder. Qt's
    // own options do not count as a path, whereas a path that leads nowhere does.
    QTest::newRow("no database here") << "empty" << QStringList() << true;
    QTest::newRow("with Qt's options only")
        << "empty" << QStringList{"-platform", "offscreen"} << true;
    QTest::newRow("Korvane.db here") << "db" << QStringList() << false;
    // A Korvane.db that is no file keeps its warning.
    QTest::newRow("Korvane.db is a folder") << "odd" << QStringList() << false;
    QTest::newRow("a path given") << "empty" << QStringList{path("db")} << false;
    QTest::newRow("a refused path") << "empty" << QStringList{"nowhere"} << false;
}

void tst_DatabaseDialog::asksOnlyWithoutPathAndDatabase()
{
    QFETCH(QString, workingFolder);
    QFETCH(QStringList, arguments);
    QFETCH(bool, asks);
    QVERIFY(QDir::setCurrent(path(workingFolder)));
    // The first entry stands for the program name, as in argv.
    QCOMPARE(asksForDatabase(parseCommandLine(QStringList{"korvane"} + arguments)), asks);
}

void tst_DatabaseDialog::choiceOpensLikeTheCommandLine_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("database");
    QTest::newRow("Korvane.db") << "db/Korvane.db"
                                << "db"
                                << "Korvane.db";
    QTest::newRow("another SQLite file") << "data/falls.sqlite"
                                         << "data"
                                         << "falls.sqlite";
    QTest::newRow("the folder holding Korvane.db")
        << QStringLiteral("data/転倒 2024") << QStringLiteral("data/転倒 2024") << "Korvane.db";
    // A recipe opens its database, the recipe with it.
    QTest::newRow("a recipe") << "data/figure.recipe.json"
                              << "db"
                              << "Korvane.db";
}

void tst_DatabaseDialog::choiceOpensLikeTheCommandLine()
{
    QFETCH(QString, answer);
    QFETCH(QString, folder);
    QFETCH(QString, database);
    // Set up before the call, so that its answer is ready when the dialog opens.
    const ModalDriver driver({path(answer)});
    const std::optional<StartRequest> chosen = chooseDatabase(*settings);
    // Exactly one dialog means the choice was taken without a warning or a second question.
    QCOMPARE(driver.seen().size(), 1);
    const SeenDialog &dialog = driver.seen().first();
    QCOMPARE(dialog.kind, SeenDialog::OtherFile);
    QCOMPARE(dialog.title, QStringLiteral("データベースを開く"));
    // The settings are fresh, so no last folder is known and the dialog falls back to the
    // documents folder.
    QCOMPARE(dialog.directory, documents());
    QCOMPARE(dialog.nameFilters, QStringList({"SQLiteデータベース (*.db *.sqlite *.sqlite3 *.db3)",
                                              "すべてのファイル (*)", "レシピ (*.recipe.json)"}));
    QVERIFY(chosen);
    QCOMPARE(chosen->outcome, StartRequest::Outcome::Open);
    // Only the file name is returned, so it is valid together with the working folder checked
    // below.
    QCOMPARE(chosen->database, database);
    QCOMPARE(bool(chosen->recipe), answer.endsWith(QStringLiteral(".recipe.json")));
    // The program works from the database's folder, as with `korvane PATH`.
    QCOMPARE(QDir::currentPath(), QDir(path(folder)).canonicalPath());
    // The folder of the database is remembered, not that of the chosen file: for
    // data/figure.recipe.json it is db.
    QCOMPARE(settings->value("database/lastFolder").toString(), path(folder));
}

void tst_DatabaseDialog::refusedChoiceIsExplainedAndAskedAgain()
{
    // A text file, then a folder without a database typed by hand.
    const ModalDriver driver({path("data/notes.db"), path("empty")});
    QVERIFY(!chooseDatabase(*settings));
    // One message for two refused answers: the text file is explained, while the folder without a
    // database brings no warning.
    QCOMPARE(driver.messages(),
             QStringList{"Warning!|「" + path("data/notes.db") +
                         "」はKorvane.dbでも他のSQLiteデータベースでもありません。\n"
                         "データベースのフォルダかデータベースファイルを指定して下さい。"});
    const QList<SeenDialog> &seen = driver.seen();
    // In order: the first dialog, the warning, the second dialog, and that dialog again as still
    // open.
    QCOMPARE(seen.size(), 4);
    QCOMPARE(seen[1].kind, SeenDialog::Message);
    QCOMPARE(seen[1].icon, QMessageBox::Warning);
    // Asked again where the refused file lies; a folder without Korvane.db is entered as in
    // any file dialog, not taken, so the dialog stays open until the driver closes it.
    QCOMPARE(seen[2].title, QStringLiteral("データベースを開く"));
    // The folder of the refused file is used for this round only. Nothing is stored, as the last
    // check shows, because only an opened database is remembered.
    QCOMPARE(seen[2].directory, path("data"));
    QCOMPARE(seen[3].title, QStringLiteral("still open: データベースを開く"));
    QCOMPARE(QDir::currentPath(), QDir(path("empty")).canonicalPath());
    QVERIFY(!settings->contains("database/lastFolder"));
}

void tst_DatabaseDialog::dialogStartsInTheLastDatabasesFolder()
{
    QCOMPARE(databaseDialogFolder(*settings), documents());
    settings->setValue("database/lastFolder", path("data"));
    // The folder has to exist but need not hold a Korvane.db; data has only falls.sqlite and other
    // files.
    QCOMPARE(databaseDialogFolder(*settings), path("data"));
    const ModalDriver driver({QString()});
    QVERIFY(!chooseDatabase(*settings));
    QCOMPARE(driver.seen().first().directory, path("data"));
    // A folder that is gone since.
    settings->setValue("database/lastFolder", path("gone"));
    QCOMPARE(databaseDialogFolder(*settings), documents());
}

void tst_DatabaseDialog::programAsksOpensAndRemembers()
{
    const QString config = path("config");
    // A configuration folder of its own, shared by the first two runs, so the second can find what
    // the first remembered.
    const QStringList environment{"HOME=" + path("home"), "XDG_CONFIG_HOME=" + config};
    QTemporaryDir probe;
    const ProgramRun run =
        runProgram(programUnderTest(), {}, path("empty"),
                   probeEnvironment(probe.path())
                       << "KORVANE_PROBE_ANSWER=" + path("db/Korvane.db") << environment);
    QVERIFY2(run.finished && run.exitCode == 0, qPrintable(run.standardError));
    QMap<QString, QString> report = probeReport(probe.path());
    const QString title = QStringLiteral("データベースを開く");
#ifndef Q_OS_WIN
    // The probe reports a dialog as its title and starting folder, joined by a bar.
    QCOMPARE(report.value("dialog"), title + '|' + path("home/Documents"));
    QCOMPARE(report.value("dialog-icon"), QStringLiteral("64x64"));
    // Read from the settings file itself, which shows that the value outlived the program that
    // stored it.
    QCOMPARE(QSettings(config + "/Meridel/Meridel.conf", QSettings::IniFormat)
                 .value("database/lastFolder")
                 .toString(),
             path("db"));
#endif
    QCOMPARE(report.value("rows"), QStringLiteral("2"));
    QCOMPARE(report.value("folder"), QDir(path("db")).canonicalPath());

    // The next start asks in that folder; a start beside a database asks nothing.
    QTemporaryDir again;
    // No answer is supplied this time; only the folder in which the dialog opened matters. A new
    // probe folder for each run keeps an earlier report from being read as this one's.
    const ProgramRun second = runProgram(programUnderTest(), {}, path("empty"),
                                         probeEnvironment(again.path()) << environment);
    QVERIFY(second.finished);
    QCOMPARE(probeReport(again.path()).value("dialog"), title + '|' + path("db"));
    QTemporaryDir beside;
    // Started in db, where Korvane.db lies, the program opens it directly and lists its two
    // records.
    const ProgramRun third =
        runProgram(programUnderTest(), {}, path("db"), probeEnvironment(beside.path()));
    QVERIFY(third.finished);
    report = probeReport(beside.path());
    QVERIFY(!report.contains("dialog"));
    QCOMPARE(report.value("rows"), QStringLiteral("2"));
}

void tst_DatabaseDialog::programCancelledEndsSilently()
{
    QTemporaryDir probe;
    // Without KORVANE_PROBE_ANSWER no file is chosen. The separate configuration folder keeps the
    // run independent of what the previous test stored.
    const ProgramRun run =
        runProgram(programUnderTest(), {}, path("empty"),
                   probeEnvironment(probe.path())
                       << "HOME=" + path("home") << "XDG_CONFIG_HOME=" + path("cancelled"));
    QVERIFY(run.finished);
    QCOMPARE(run.exitCode, 0);
    const QMap<QString, QString> report = probeReport(probe.path());
    QVERIFY(report.value("dialog").startsWith(QStringLiteral("データベースを開く|")));
    // The user chose to end: no advice about where a database belongs.
    QVERIFY2(!report.contains("message"), qPrintable(report.value("message")));
    QVERIFY(!report.contains("rows"));
    // SQLite by default creates a missing file on opening, so a file here would mean the program
    // had tried to open a database after the cancel.
    QVERIFY(!QFile::exists(path("empty/Korvane.db")));
}

QTEST_MAIN(tst_DatabaseDialog)
#include "tst_databasedialog.moc"
