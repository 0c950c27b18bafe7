/*
 * Tests the finished package from outside: the files in it, the dependencies it declares,
 * lintian's verdict and the behaviour of the program when started. initTestCase() runs first and
 * sets package and root, which the other slots read; if it fails, Qt Test skips them. Everything
 * is written below one temporary folder: build output, unpacked root, databases and the probe
 * folders through which the started program's state is read back.
 */
#include "fixturedatabase.h"
#include "programrun.h"
#include "testtreepath.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>

// Builds the Debian package, unpacks it into a temporary root and starts the unpacked program.
class tst_Package : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void installsTheProgramFolderAndTheCommand();
    void dependsOnWhatTheProgramLoads_data();
    void dependsOnWhatTheProgramLoads();
    void carriesLauncherIconAndDocuments();
    void passesLintian();
    void unpackedProgramListsTheRecords();
    void launcherWithoutAFileAsksForADatabase();

private:
    // Joins plain strings, so path must begin with a slash. QDir::filePath() would not do, as it
    // returns an absolute path unchanged and would lead to the machine's own files.
    QString inRoot(const QString &path) const { return root + path; }
    void standInTheSystemFiles();

    // Removes the folder with all its contents when the test object is destroyed.
    QTemporaryDir work;
    QString package;
    QString root;
};

void tst_Package::initTestCase()
{
    QVERIFY(work.isValid());
    const QString output = work.filePath("out");
    const ProgramRun cpack = runProgram(
        KORVANE_CPACK, {"-G", "DEB", "--config", testTreePath(KORVANE_CPACK_CONFIG), "-B", output});
    QVERIFY2(cpack.finished && cpack.exitCode == 0,
             qPrintable(cpack.standardOutput + cpack.standardError));
    // Exactly one package may come out, otherwise first() would have nothing to take or would pick
    // one of several.
    const QStringList packages = QDir(output).entryList({"*.deb"}, QDir::Files);
    QCOMPARE(packages.size(), 1);
    package = QDir(output).filePath(packages.first());

    root = work.filePath("root");
    // Only unpacks the files: dpkg-deb -x installs no dependencies and runs no package scripts.
    // Links into other packages therefore dangle until standInTheSystemFiles() has run.
    const ProgramRun unpack = runProgram("dpkg-deb", {"-x", package, root});
    QVERIFY2(unpack.finished && unpack.exitCode == 0, qPrintable(unpack.standardError));
    standInTheSystemFiles();
}

// The package links to files of the packages it depends on (the Qt plug-ins); in the temporary
// root those files are links to the build machine's own, where those packages are installed.
void tst_Package::standInTheSystemFiles()
{
    // Without QDir::System, Qt leaves broken links out of the listing, and those are the very
    // entries wanted. Links to folders are not followed.
    QDirIterator entries(root, QDir::AllEntries | QDir::System | QDir::Hidden,
                         QDirIterator::Subdirectories);
    int standIns = 0;
    while (entries.hasNext()) {
        const QFileInfo entry(entries.next());
        if (!entry.isSymLink() || entry.exists())
            continue;
        const QString target = entry.symLinkTarget();
        // symLinkTarget() resolves a relative link to an absolute path, which lies below root. For
        // an absolute link it gives the machine's own path, which fails here, or, if that file
        // exists, was skipped above and is missing from the count at the end.
        QVERIFY2(target.startsWith(root + "/"), qPrintable(target));
        // Cutting off the root leaves the path on the build machine: with root /tmp/t/root,
        // /tmp/t/root/usr/lib/a.so becomes /usr/lib/a.so.
        const QString systemFile = target.mid(root.size());
        QVERIFY2(QFileInfo(systemFile).isFile(), qPrintable(systemFile));
        QVERIFY(QDir().mkpath(QFileInfo(target).path()));
        QVERIFY(QFile::link(systemFile, target));
        ++standIns;
    }
    // One for each plug-in: the SQLite driver, the multimedia backend, the SVG icon engine.
    QCOMPARE(standIns, 3);
}

void tst_Package::installsTheProgramFolderAndTheCommand()
{
    const QFileInfo command(inRoot("/usr/bin/korvane"));
    QVERIFY(command.isSymLink());
    // Both sides are resolved, as the temporary folder may itself lie behind a link. Two missing
    // files would compare equal as empty paths; the checks before and after rule that out.
    QCOMPARE(command.canonicalFilePath(),
             QFileInfo(inRoot("/usr/lib/korvane/korvane")).canonicalFilePath());
    QVERIFY(QFileInfo(inRoot("/usr/lib/korvane/korvane")).isExecutable());
    for (const char *plugin : {"sqldrivers/libqsqlite.so", "multimedia/libgstreamermediaplugin.so",
                               "iconengines/libqsvgicon.so"}) {
        const QFileInfo link(inRoot("/usr/lib/korvane/") + plugin);
        QVERIFY2(link.isSymLink() && link.isFile(), plugin);
    }
}

void tst_Package::dependsOnWhatTheProgramLoads_data()
{
    QTest::addColumn<QString>("dependency");
    QTest::newRow("Qt widgets") << "libqt6widgets6";
    QTest::newRow("SQLite driver") << "libqt6sql6-sqlite";
    QTest::newRow("multimedia plug-in") << "libqt6multimedia6";
    QTest::newRow("GStreamer base") << "gstreamer1.0-plugins-base";
    QTest::newRow("GStreamer AVI") << "gstreamer1.0-plugins-good";
    QTest::newRow("decoders") << "gstreamer1.0-libav";
    QTest::newRow("Japanese font") << "fonts-noto-cjk";
    QTest::newRow("English figures' font") << "fonts-dejavu-core";
    QTest::newRow("plotting library of the figures") << "libqcustomplot2.1-qt6";
    QTest::newRow("SVG icon engine") << "libqt6svg6";
    QTest::newRow("Qt's Japanese texts") << "qt6-translations-l10n";
}

void tst_Package::dependsOnWhatTheProgramLoads()
{
    QFETCH(QString, dependency);
    const ProgramRun field = runProgram("dpkg-deb", {"--field", package, "Depends"});
    QCOMPARE(field.exitCode, 0);
    // Entries look like "name" or "name (>= version)". The name must be followed by the bracket or
    // by nothing, so that "libqt6svg6" is not found in a longer name such as "libqt6svg6-dev". An
    // entry with alternatives, "a | b", matches neither name.
    const QStringList depends = field.standardOutput.trimmed().split(", ");
    const bool listed = std::any_of(depends.begin(), depends.end(), [&](const QString &entry) {
        return entry == dependency || entry.startsWith(dependency + " (");
    });
    QVERIFY2(listed, qPrintable(field.standardOutput));
}

void tst_Package::carriesLauncherIconAndDocuments()
{
    QFile launcher(inRoot("/usr/share/applications/korvane.desktop"));
    QVERIFY(launcher.open(QIODevice::ReadOnly));
    // Split into lines so that contains() compares whole lines; a longer value after the same
    // beginning does not match.
    const QStringList lines = QString::fromUtf8(launcher.readAll()).split('\n');
    for (const char *line :
         {"[Desktop Entry]", "Type=Application", "Name=Meridel", "Exec=korvane %f", "Icon=korvane",
          "MimeType=application/vnd.sqlite3;"})
        QVERIFY2(lines.contains(line), line);
    for (const char *key : {"Comment=", "Comment[ja]="}) {
        QVERIFY2(std::any_of(lines.begin(), lines.end(),
                             [key](const QString &line) { return line.startsWith(key); }),
                 key);
    }

    QFile icon(inRoot("/usr/share/icons/hicolor/scalable/apps/korvane.svg"));
    QVERIFY(icon.open(QIODevice::ReadOnly));
    QVERIFY(icon.readAll().contains("<svg xmlns=\"http://www.w3.org/2000/svg\""));

    // The size is 0 for a missing file too, so this one check covers both missing and empty.
    QVERIFY(QFileInfo(inRoot("/usr/share/doc/korvane/copyright")).size() > 0);
    for (const char *compressed :
         {"/usr/share/doc/korvane/changelog.gz", "/usr/share/man/man1/korvane.1.gz"}) {
        QFile file(inRoot(compressed));
        QVERIFY2(file.open(QIODevice::ReadOnly), compressed);
        // A gzip file starts with the bytes 1f 8b and keeps its time stamp in bytes 4 to 7, where
        // zero means none. A file too short for them fails the comparison as well.
        const QByteArray header = file.read(8);
        QVERIFY2(header.startsWith("\x1f\x8b"), compressed);
        // No time stamp, so that the same sources give the same package.
        QCOMPARE(header.mid(4, 4), QByteArray(4, '\0'));
    }
}

void tst_Package::passesLintian()
{
    // Without --fail-on, warnings might leave the exit code at 0. The information tags are asked
    // for so that the log shows them even when the test passes.
    const ProgramRun lintian =
        runProgram("lintian", {"--fail-on", "error,warning", "--display-info", package});
    qInfo().noquote() << "lintian:" << lintian.standardOutput;
    QVERIFY2(lintian.finished && lintian.exitCode == 0,
             qPrintable(lintian.standardOutput + lintian.standardError));
    // No error and no warning, as docs/install.md promises; information tags may stay.
    QVERIFY(!lintian.standardOutput.contains("E: "));
    QVERIFY2(!lintian.standardOutput.contains("W: "), qPrintable(lintian.standardOutput));
}

void tst_Package::unpackedProgramListsTheRecords()
{
    const QString command = inRoot("/usr/bin/korvane");
    const ProgramRun version = runProgram(command, {"--version"});
    QCOMPARE(version.exitCode, 0);
    QVERIFY(version.standardOutput.startsWith("korvane (Meridel) "));

    const QString database = work.filePath("database");
    QVERIFY(QDir().mkpath(database));
    QList<FallRecord> records(3);
    for (int i = 0; i < records.size(); ++i)
        records[i].fallId = i + 1;
    QVERIFY(writeFallDatabase(QDir(database).filePath("Korvane.db"), records));

    const QString probe = work.filePath("probe");
    QVERIFY(QDir().mkpath(probe));
    // The program gets the folder, not the file; the title checked below shows that it found
    // Korvane.db there. QT_DEBUG_PLUGINS makes Qt write its search for plug-ins to standard error,
    // which the last checks read.
    const ProgramRun run = runProgram(command, {database}, work.path(),
                                      probeEnvironment(probe) + QStringList{"QT_DEBUG_PLUGINS=1"});
    QVERIFY2(run.finished && run.exitCode == 0, qPrintable(run.standardError));
    const QMap<QString, QString> report = probeReport(probe);
    QCOMPARE(report.value("title"), QStringLiteral("Meridel - Korvane.db"));
    QCOMPARE(report.value("rows"), QStringLiteral("3"));
    QCOMPARE(report.value("icon"), QStringLiteral("64x64"));
    // Japanese text on a standard button, which shows that the translations were loaded.
    QCOMPARE(report.value("yes-button"), QStringLiteral("はい(&Y)"));
    // The SQLite driver was found in the unpacked program's folder (Qt loads a link's target).
    const QString driver = inRoot("/usr/lib/korvane/sqldrivers/libqsqlite.so");
    QVERIFY2(run.standardError.contains("looking at \"" + driver + '"'), "no look in the folder");
    const QString loaded = QFileInfo(driver).canonicalFilePath();
    QVERIFY2(run.standardError.contains('"' + loaded + "\" loaded library"), "driver not loaded");
}

void tst_Package::launcherWithoutAFileAsksForADatabase()
{
    // The launcher's command as a desktop starts it without a file: in the home folder, its %f
    // left out.
    QFile launcher(inRoot("/usr/share/applications/korvane.desktop"));
    QVERIFY(launcher.open(QIODevice::ReadOnly));
    QStringList command;
    for (const QString &line : QString::fromUtf8(launcher.readAll()).split('\n')) {
        // "Exec=" is five characters long, so "Exec=korvane %f" becomes the list "korvane", "%f".
        if (line.startsWith("Exec="))
            command = line.mid(5).split(' ');
    }
    command.removeAll("%f");
    // Also makes sure that the list is not empty before first() is called on it below.
    QCOMPARE(command, QStringList{"korvane"});
    const QString home = work.filePath("home");
    QVERIFY(QDir().mkpath(home + "/Documents"));
    const QString database = work.filePath("launched/Korvane.db");
    QVERIFY(QDir().mkpath(work.filePath("launched")));
    QVERIFY(writeFallDatabase(database, {FallRecord{}, FallRecord{}}));

    const QString probe = work.filePath("launcher probe");
    QVERIFY(QDir().mkpath(probe));
    // Starts the program in a home of its own: HOME and XDG_CONFIG_HOME point into the temporary
    // folder, so the settings of whoever runs the test stay out of it. No argument is passed; the
    // database's path goes in through KORVANE_PROBE_ANSWER.
    const ProgramRun run = runProgram(
        inRoot("/usr/bin/") + command.first(), {}, home,
        probeEnvironment(probe) << "HOME=" + home << "XDG_CONFIG_HOME=" + home + "/.config"
                                << "KORVANE_PROBE_ANSWER=" + database);
    QVERIFY2(run.finished && run.exitCode == 0, qPrintable(run.standardError));
    const QMap<QString, QString> report = probeReport(probe);
    // The report joins the dialog's title and its starting folder with a bar; the folder must be
    // Documents in the temporary home, hence the mkpath() above.
    QCOMPARE(report.value("dialog"), QStringLiteral("データベースを開く|") + home + "/Documents");
    // Two records, not the three of the other test's database, so the rows must come from the file
    // given as the answer.
    QCOMPARE(report.value("rows"), QStringLiteral("2"));
    QCOMPARE(report.value("folder"), QFileInfo(work.filePath("launched")).canonicalFilePath());
}

QTEST_MAIN(tst_Package)
#include "tst_package.moc"
