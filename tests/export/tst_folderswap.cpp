/*
 * Runs the window's exports, and SaveFolder on its own, while the target folder or file is swapped
 * for something that leads to the database. The window cases go through runExport, where a
 * ModalDriver answers the file dialog and collects the messages; the other two tests call
 * SaveFolder through saveText. Swaps happen inside a SaveReplaceHook callback or between two
 * saves, and the database's hash or its folder's listing, taken beforehand, is compared
 * afterwards. The tests share one window and database opened in initTestCase, so each has to leave
 * them usable for the next.
 */
#include "app/korvane.h"
#include "distributions/statisticswindow.h"
#include "export/savefolder.h"
#include "exportfixture.h"
#include "korvaneaccess.h"
#include "modaldriver.h"
#include "popupmenu.h"
#include "tablecells.h"

#include <QAction>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QtTest>
#include <cstdio>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

// A folder swapped for a link to the database's folder while a save runs, after its checks and
// before its file is moved into place, never lets the save reach the database's folder: the save
// fails with its message and leaves every file as it was.

namespace {

enum class Export
{
    Table,
    Distribution,
    Statistics,
    Image,
    TimeSeries
};

// System lists FIFOs and dangling links, Hidden lists dot files such as a leftover temporary file.
// Sorting by name makes two listings of an unchanged folder compare equal.
QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(
        QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System | QDir::Hidden, QDir::Name);
}

QByteArray fileHash(const QString &path)
{
    return QCryptographicHash::hash(fileBytes(path), QCryptographicHash::Sha1).toHex();
}

// Chooses the entry named choose of the menu that the area's right-click opens.
void chooseMenuEntry(QWidget &window, QWidget *area, const QString &choose)
{
    // Set up before the signal, since it acts on the next menu to open. choose is captured by
    // reference, so the menu has to open before this function returns. Without a matching entry
    // nothing is triggered.
    actOnNextPopupMenu(window, [&choose](QMenu &menu) {
        for (QAction *action : menu.actions())
            if (action->text() == choose)
                action->trigger();
    });
    emit area->customContextMenuRequested(QPoint(30, 30));
}

// Moves folder aside and puts a link to target in its place, from a thread of its own.
bool swapForLink(const QString &folder, const QString &target)
{
    bool swapped = false;
    std::thread swapper([&] {
        // The rename comes first because symlink fails when the name is taken. If the rename works
        // and the link fails, the folder stays under its .moved name and the result is false.
        swapped =
            std::rename(QFile::encodeName(folder).constData(),
                        QFile::encodeName(folder + QStringLiteral(".moved")).constData()) == 0 &&
            symlink(QFile::encodeName(target).constData(), QFile::encodeName(folder).constData()) ==
                0;
    });
    // Joining before the read of swapped avoids a data race and completes the swap before the
    // caller goes on.
    swapper.join();
    return swapped;
}

// What replaces the target entry itself after the checks.
enum class EntrySwap
{
    LinkToDatabase,
    // A hard link is a regular file sharing the database's inode, so a check for symbolic links
    // does not notice it, and writing in place would change the database.
    SecondNameOfDatabase,
    // A plain open of a FIFO for writing blocks until a reader opens it.
    Fifo
};

bool swapEntry(EntrySwap swap, const QString &path, const QString &database)
{
    const QByteArray name = QFile::encodeName(path);
    // symlink, link and mkfifo all refuse an existing name, so the old entry has to go first.
    if (::unlink(name.constData()) != 0)
        return false;
    switch (swap) {
    case EntrySwap::LinkToDatabase:
        return symlink(QFile::encodeName(database).constData(), name.constData()) == 0;
    case EntrySwap::SecondNameOfDatabase:
        // A hard link cannot cross file systems, so path and database have to be on the same one.
        return ::link(QFile::encodeName(database).constData(), name.constData()) == 0;
    case EntrySwap::Fifo:
        return mkfifo(name.constData(), 0644) == 0;
    }
    return false;
}

bool saveText(const SaveFolder &folder, const QString &name, const QString &database)
{
    return folder.save(name, database, [](QIODevice &file) { return file.write("new") == 3; });
}

} // namespace

// QFETCH and addColumn need these types registered, and the macro has to stand outside any
// namespace.
Q_DECLARE_METATYPE(Export)
Q_DECLARE_METATYPE(EntrySwap)

class tst_FolderSwap : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void swappedFolderFailsTheSave_data();
    void swappedFolderFailsTheSave();
    void swappedEntryFailsTheSave_data();
    void swappedEntryFailsTheSave();
    void heldFolderSwappedBetweenSavesFailsTheNext();

private:
    // Runs the export into target (a file, or for the time series a folder) and returns the
    // message boxes shown.
    QStringList runExport(Export kind, const QString &target);

    // Declared before fixture and so destroyed after it: the folder that HOME names still exists
    // while the window is torn down.
    QTemporaryDir home;
    WindowFixture fixture;
};

void tst_FolderSwap::initTestCase()
{
    QVERIFY(home.isValid());
    qputenv("HOME", home.path().toLocal8Bit());
    QList<FallRecord> records;
    for (int i = 0; i < 4; ++i) {
        FallRecord record;
        record.fallId = i + 1;
        record.subjectId = 12;
        record.fallNumber = i + 1;
        record.verticalVelocity = -1.0 - 0.1 * i;
        record.resultantVelocity = 1.2 + 0.1 * i;
        records.append(record);
    }
    // The table belongs to subject 12, fall 1, which is the first record, so the time-series
    // export of row 0 finds data.
    QCOMPARE(fixture.open(records, {"CREATE TABLE accel_12_1 (t REAL)",
                                    "INSERT INTO accel_12_1 VALUES (1)"}),
             QString());
}

QStringList tst_FolderSwap::runExport(Export kind, const QString &target)
{
    Korvane &window = *fixture.window;
    const KorvaneAccess internals(window);
    // Has to exist before the switch, because the dialogs it answers open inside the calls there.
    ModalDriver driver({target});
    switch (kind) {
    case Export::Table:
        window.outputTable();
        break;
    case Export::Distribution:
        window.calculateData1();
        break;
    case Export::Statistics: {
        chooseMenuEntry(window, internals.velocityChartArea(), QStringLiteral("統計量を表示"));
        // The texts returned early match no expected message, so a case that never reached its
        // save cannot pass.
        if (!internals.waitForStatistics())
            return {QStringLiteral("statistics not computed")};
        const QList<StatisticsWindow *> windows = window.findChildren<StatisticsWindow *>();
        if (windows.isEmpty())
            return {QStringLiteral("no statistics window")};
        windows.last()->saveButton()->click();
        // The window is shared by the cases, so this one's statistics window is removed before the
        // next case runs.
        delete windows.last();
        break;
    }
    case Export::Image:
        chooseMenuEntry(window, internals.velocityChartArea(), QStringLiteral("画像として保存..."));
        break;
    case Export::TimeSeries:
        setCurrentCell(*internals.tableWidget(), 0, 0);
        window.outputDatas();
        break;
    }
    return driver.messages();
}

void tst_FolderSwap::swappedFolderFailsTheSave_data()
{
    QTest::addColumn<Export>("kind");
    QTest::addColumn<QString>("name"); // of the file chosen, or replaced first by the time series
    QTest::addColumn<QString>("message");
    const QString csv = QStringLiteral("エラー|CSVファイルを作成できません");
    // The old file has the database's own name: after the swap, race2/Korvane.db resolves to the
    // database, and a save that followed the path again would replace it and change its hash.
    QTest::newRow("table") << Export::Table << "Korvane.db" << csv;
    QTest::newRow("distribution") << Export::Distribution << "Korvane.db" << csv;
    QTest::newRow("statistics") << Export::Statistics << "Korvane.db" << csv;
    // Here a save through the link would show as a new name in the database's folder instead.
    QTest::newRow("image") << Export::Image << "Korvane.db.png"
                           << QStringLiteral("エラー|画像ファイルを作成できません");
    QTest::newRow("time series") << Export::TimeSeries << "accel.csv"
                                 << csv + QStringLiteral("\n @頭部合成加速度");
}

void tst_FolderSwap::swappedFolderFailsTheSave()
{
    QFETCH(Export, kind);
    QFETCH(QString, name);
    QFETCH(QString, message);
    QTemporaryDir out;
    const QString folder = out.filePath(QStringLiteral("race2"));
    QVERIFY(QDir().mkdir(folder));
    QVERIFY(writeFile(folder + u'/' + name, "old"));
    const QString databaseFolder = fixture.folder.path();
    const QString database = databaseFolder + QStringLiteral("/Korvane.db");
    const QByteArray databaseBefore = fileHash(database);
    const QStringList databaseFolderBefore = entries(databaseFolder);

    int swaps = 0;
    const SaveReplaceHook hook([&] {
        // Just the first call swaps, but all are counted. The later check for exactly 1 proves
        // that the hook ran and that the time-series export did not go on to another file after
        // the failure. A QVERIFY failing in here leaves the lambda only, though the test is still
        // marked as failed.
        if (++swaps == 1)
            QVERIFY(swapForLink(folder, databaseFolder));
    });
    const QStringList messages =
        runExport(kind, kind == Export::TimeSeries ? folder : folder + u'/' + name);

    QCOMPARE(fileHash(database), databaseBefore);
    QCOMPARE(entries(databaseFolder), databaseFolderBefore);
    QCOMPARE(swaps, 1);
    QVERIFY(!messages.isEmpty());
    // The last message is the one compared, as a question about replacing the file may come before
    // it.
    QCOMPARE(messages.last(), message);
    QCOMPARE(messages.filter(QStringLiteral("エラー")).size(), 1);
    // The folder moved aside holds its old file and nothing else.
    const QString moved = folder + QStringLiteral(".moved");
    QCOMPARE(entries(moved), QStringList{name});
    QCOMPARE(fileBytes(moved + u'/' + name), QByteArray("old"));
    // The window still reads the database.
    QVERIFY(KorvaneAccess(*fixture.window).search());
    QCOMPARE(KorvaneAccess(*fixture.window).rowCount(), 4);
}

void tst_FolderSwap::swappedEntryFailsTheSave_data()
{
    QTest::addColumn<EntrySwap>("swap");
    QTest::newRow("a link to the database") << EntrySwap::LinkToDatabase;
    QTest::newRow("a second name of the database") << EntrySwap::SecondNameOfDatabase;
    QTest::newRow("a FIFO") << EntrySwap::Fifo;
}

void tst_FolderSwap::swappedEntryFailsTheSave()
{
    QFETCH(EntrySwap, swap);
    QTemporaryDir out;
    const QString path = out.filePath(QStringLiteral("out.csv"));
    QVERIFY(writeFile(path, "old"));
    const QString database = fixture.folder.filePath(QStringLiteral("Korvane.db"));
    const QByteArray databaseBefore = fileHash(database);
    // Opened before the swap, so the save works with a folder that was sound when it was checked.
    const SaveFolder folder(out.path());
    QVERIFY(folder.isOpen());
    {
        const SaveReplaceHook hook([&] { QVERIFY(swapEntry(swap, path, database)); });
        QVERIFY(!saveText(folder, QStringLiteral("out.csv"), database));
    }
    QCOMPARE(fileHash(database), databaseBefore);
    // The entry is still what the swap put there, not the new file, and no temporary file is left.
    QCOMPARE(entries(out.path()), QStringList{"out.csv"});
    // A link passes by isSymLink, a FIFO by not being a file, a second name by having the
    // database's hash; a file holding "new" fails all three. The hash comes last so that the FIFO
    // is never opened, which would block.
    QVERIFY(!QFileInfo(path).isFile() || QFileInfo(path).isSymLink() ||
            fileHash(path) == databaseBefore);
}

// No hook is needed here: the swap falls between two saves of one SaveFolder. The second save has
// to fail outright, neither following the link nor writing into the folder moved aside.
void tst_FolderSwap::heldFolderSwappedBetweenSavesFailsTheNext()
{
    QTemporaryDir out;
    const QString path = out.filePath(QStringLiteral("race2"));
    QVERIFY(QDir().mkdir(path));
    const QString database = fixture.folder.filePath(QStringLiteral("Korvane.db"));
    const QStringList databaseFolderBefore = entries(fixture.folder.path());
    const SaveFolder folder(path);
    QVERIFY(saveText(folder, QStringLiteral("accel.csv"), database));
    QVERIFY(swapForLink(path, fixture.folder.path()));
    QVERIFY(!saveText(folder, QStringLiteral("accel_z.csv"), database));
    QCOMPARE(entries(fixture.folder.path()), databaseFolderBefore);
    QCOMPARE(entries(path + QStringLiteral(".moved")), QStringList{"accel.csv"});
    QCOMPARE(fileBytes(path + QStringLiteral(".moved/accel.csv")), QByteArray("new"));
}

QTEST_MAIN(tst_FolderSwap)
#include "tst_folderswap.moc"
