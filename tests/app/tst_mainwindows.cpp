/*
 * Drives the main window through its keeper and checks what is on screen: the count label, the
 * window titles, the current directory and the file shown. Two readable databases and one broken
 * file are written once, and each test then starts in the first database's folder with a fresh
 * keeper. The helpers type searches, open the secondary windows and answer the file dialog, and
 * the tests compare the state before and after. Window pointers are fetched from the keeper again
 * after a database is opened, since success puts a new window in place of the former one.
 */
#include "app/korvane.h"
#include "app/mainwindowkeeper.h"
#include "fixturedatabase.h"
#include "korvaneaccess.h"
#include "modaldriver.h"
#include "popupmenu.h"
#include "records/listedcount.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The titles of the program's windows on screen, sorted.
QStringList visibleWindowTitles()
{
    QStringList titles;
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (widget->isVisible())
            titles.append(widget->windowTitle());
    // Sorted because the toolkit promises no order for its top-level widgets; the expected lists
    // are therefore written in code-unit order, Latin titles before Japanese ones.
    titles.sort();
    return titles;
}

} // namespace

// The main window as a user meets it: how many records it lists, the database it shows, another
// database opened while it runs, and its end.
class tst_MainWindows : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void countTextGroupsThousands_data();
    void countTextGroupsThousands();
    void countFollowsTheSearch();
    void closingTheWindowClosesTheProgramsOtherWindows();
    void anotherDatabaseReplacesTheWindow_data();
    void anotherDatabaseReplacesTheWindow();
    void databaseThatCannotOpenLeavesTheFormerOne();
    void cancelledChoiceKeepsTheDatabase();

private:
    // Built on the temporary folder and not on the current directory, which changes when init()
    // runs and when another database opens.
    QString path(const QString &below) const { return QDir(dir.path()).filePath(below); }
    QString listedCount() const;
    void search(const QString &ageMin, const QString &ageMax) const;
    // Opens the situation window and a statistics window beside the main window, as a user does.
    void openOtherWindows() const;
    // Asks for another database with Ctrl+O or the button, answering the dialog with answer.
    QList<SeenDialog> askForDatabase(bool shortcut, const QString &answer) const;

    QTemporaryDir dir;
    // Made anew by init() and released by cleanup(), so no window or search carries over from one
    // test to the next.
    std::unique_ptr<MainWindowKeeper> windows;
};

void tst_MainWindows::initTestCase()
{
    QVERIFY(dir.isValid());
    for (const char *folder : {"first", "second", "broken"})
        QVERIFY(QDir(dir.path()).mkpath(folder));
    // The ages decide every count expected below: a minimum of 24 lists 24, 36 and 48, so three of
    // five, and the range 6 to 12 lists two.
    QList<FallRecord> records(5);
    const int ages[] = {6, 12, 24, 36, 48};
    for (int i = 0; i < records.size(); ++i) {
        records[i].fallId = i + 1;
        records[i].ageInMonths = ages[i];
    }
    QVERIFY(writeFallDatabase(path("first/Korvane.db"), records));
    // Holds only the records aged 6 and 12. It has the same file name as the first database, so a
    // test must tell the two apart by folder or row count, not by title.
    QVERIFY(writeFallDatabase(path("second/Korvane.db"), records.mid(0, 2)));
    // A database's header, then nothing SQLite can read.
    QFile broken(path("broken/falls.db"));
    QVERIFY(broken.open(QIODevice::WriteOnly));
    // The explicit length 16 keeps the header's closing zero byte, which a plain C string would
    // drop; with 4080 filler bytes the file is 4096 bytes long.
    QVERIFY(broken.write(QByteArray("SQLite format 3\0", 16) + QByteArray(4080, '\x7f')) == 4096);
}

void tst_MainWindows::init()
{
    // Must come before the open, which is given a bare file name and so finds the database through
    // the current directory.
    QVERIFY(QDir::setCurrent(path("first")));
    windows = std::make_unique<MainWindowKeeper>();
    QVERIFY(windows->open(QStringLiteral("Korvane.db")));
    QVERIFY(QTest::qWaitForWindowActive(windows->window()));
}

void tst_MainWindows::cleanup()
{
    // The keeper goes first, then whatever a test that stopped halfway left on screen, which would
    // otherwise show up in the next test's window titles.
    windows.reset();
    QApplication::closeAllWindows();
}

QString tst_MainWindows::listedCount() const
{
    const auto *label = windows->window()->findChild<QLabel *>(QStringLiteral("listedCountLabel"));
    // A missing or hidden label yields a text no count can equal, so the comparison fails with a
    // readable value instead of a null pointer being followed.
    return label && label->isVisible() ? label->text() : QStringLiteral("<no count shown>");
}

void tst_MainWindows::search(const QString &ageMin, const QString &ageMax) const
{
    // An empty text leaves that end of the age range open, as the tests use it: both empty lists
    // all five records again.
    const KorvaneAccess internals(*windows->window());
    internals.ageMinEdit()->setText(ageMin);
    internals.ageMaxEdit()->setText(ageMax);
    QVERIFY(internals.search());
}

void tst_MainWindows::openOtherWindows() const
{
    Korvane &window = *windows->window();
    window.findChild<QPushButton *>(QStringLiteral("situationButton"))->click();
    // Prepared before the signal below asks for the menu, because it acts on the next menu to
    // appear.
    actOnNextPopupMenu(window, [](QMenu &menu) {
        for (QAction *action : menu.actions())
            if (action->text() == QStringLiteral("統計量を表示"))
                action->trigger();
    });
    emit KorvaneAccess(window).velocityChartArea()->customContextMenuRequested(QPoint(30, 30));
    // The statistics are computed on a thread, so their window is waited for before a test counts
    // windows.
    QVERIFY(KorvaneAccess(window).waitForStatistics());
}

QList<SeenDialog> tst_MainWindows::askForDatabase(bool shortcut, const QString &answer) const
{
    // Has to exist before the dialog opens, since the key press or click below is what brings the
    // dialog up.
    ModalDriver driver({answer});
    Korvane *window = windows->window();
    // The user comes back to the main window from the others, which may still be coming up.
    if (!QTest::qWaitFor([window] {
            // Asked for again on each round of the wait, as a window that is still appearing may
            // take the activation back. Ctrl+O reaches the shortcut only in the active window; on
            // a timeout the empty list fails the caller's check for one dialog.
            window->activateWindow();
            return QApplication::activeWindow() == window;
        }))
        return {};
    if (shortcut)
        QTest::keyClick(window, Qt::Key_O, Qt::ControlModifier);
    else
        window->findChild<QPushButton *>(QStringLiteral("openDatabaseButton"))->click();
    return driver.seen();
}

void tst_MainWindows::countTextGroupsThousands_data()
{
    QTest::addColumn<qint64>("listed");
    QTest::addColumn<qint64>("total");
    QTest::addColumn<QString>("text");
    QTest::newRow("all") << qint64(1200) << qint64(1200) << QStringLiteral("1,200件");
    // Both numbers appear only when they differ; equal ones, even zero of zero, give a single
    // number.
    QTest::newRow("narrowed") << qint64(397) << qint64(1200) << QStringLiteral("397件 / 1,200件");
    QTest::newRow("none found") << qint64(0) << qint64(1200) << QStringLiteral("0件 / 1,200件");
    QTest::newRow("empty database") << qint64(0) << qint64(0) << QStringLiteral("0件");
    QTest::newRow("millions") << qint64(1234567) << qint64(10000000)
                              << QStringLiteral("1,234,567件 / 10,000,000件");
}

void tst_MainWindows::countTextGroupsThousands()
{
    QFETCH(qint64, listed);
    QFETCH(qint64, total);
    QFETCH(QString, text);
    QCOMPARE(listedCountText(listed, total), text);
}

void tst_MainWindows::countFollowsTheSearch()
{
    QCOMPARE(listedCount(), QStringLiteral("5件"));
    search(QStringLiteral("6"), QStringLiteral("12"));
    QCOMPARE(listedCount(), QStringLiteral("2件 / 5件"));
    search(QStringLiteral("100"), QString());
    QCOMPARE(listedCount(), QStringLiteral("0件 / 5件"));
    search(QString(), QString());
    QCOMPARE(listedCount(), QStringLiteral("5件"));
}

void tst_MainWindows::closingTheWindowClosesTheProgramsOtherWindows()
{
    openOtherWindows();
    Korvane *window = windows->window();
    QCOMPARE(visibleWindowTitles(),
             QStringList(
                 {"Meridel - Korvane.db", "統計量 - 速度の累積相対度数分布", "転倒状況確率分布"}));
    QVERIFY(window->close());
    // No window is left open, so the program ends as its last window closes.
    QCOMPARE(visibleWindowTitles(), QStringList());
}

void tst_MainWindows::anotherDatabaseReplacesTheWindow_data()
{
    QTest::addColumn<bool>("shortcut");
    QTest::newRow("Ctrl+O") << true;
    QTest::newRow("button") << false;
}

void tst_MainWindows::anotherDatabaseReplacesTheWindow()
{
    QFETCH(bool, shortcut);
    openOtherWindows();
    // A guarded pointer, which turns null when the window is deleted; a plain one could not show
    // that the window is gone.
    const QPointer<Korvane> former = windows->window();
    const QList<SeenDialog> seen = askForDatabase(shortcut, path("second/Korvane.db"));
    QCOMPARE(seen.size(), 1);
    QCOMPARE(seen.first().title, QStringLiteral("データベースを開く"));

    Korvane *window = windows->window();
    QVERIFY(window != former);
    QVERIFY(window->isVisible());
    QVERIFY(window->windowState() & Qt::WindowMaximized);
    QCOMPARE(window->windowTitle(), QStringLiteral("Meridel - Korvane.db"));
    // Canonical paths are compared because the temporary folder may be reached through a symbolic
    // link.
    QCOMPARE(QFileInfo(window->windowFilePath()).canonicalFilePath(),
             QFileInfo(path("second/Korvane.db")).canonicalFilePath());
    QCOMPARE(QDir::current().canonicalPath(), QDir(path("second")).canonicalPath());
    QCOMPARE(KorvaneAccess(*window).rowCount(), 2);
    QCOMPARE(listedCount(), QStringLiteral("2件"));
    // The former window and those of its database are gone; the new one searches its own.
    QTRY_VERIFY(!former);
    QCOMPARE(visibleWindowTitles(), QStringList{"Meridel - Korvane.db"});
    // Of the ages 6 and 12 only 12 is left, so one of two; the first database would have given
    // four of five.
    search(QStringLiteral("12"), QString());
    QCOMPARE(listedCount(), QStringLiteral("1件 / 2件"));
}

void tst_MainWindows::databaseThatCannotOpenLeavesTheFormerOne()
{
    // Narrows the listing to three of five first, so that a listing silently read afresh would
    // show as five.
    search(QStringLiteral("24"), QString());
    Korvane *former = windows->window();
    ModalDriver driver({path("broken/falls.db")});
    QTest::keyClick(former, Qt::Key_O, Qt::ControlModifier);
    const QStringList messages = driver.messages();
    QCOMPARE(messages.size(), 1);
    QVERIFY2(messages.first().startsWith(
                 QStringLiteral("Warning!|データベースファイルを読み込めません。")),
             qPrintable(messages.first()));

    QCOMPARE(windows->window(), former);
    QVERIFY(former->isVisible());
    QCOMPARE(former->windowTitle(), QStringLiteral("Meridel - Korvane.db"));
    QCOMPARE(QDir::current().canonicalPath(), QDir(path("first")).canonicalPath());
    // The listing stays, and the database still answers searches.
    QCOMPARE(listedCount(), QStringLiteral("3件 / 5件"));
    // Records any box the next search brings up; its empty list shows that the search ran without
    // a complaint.
    const ModalDriver quiet;
    search(QStringLiteral("6"), QStringLiteral("12"));
    QCOMPARE(listedCount(), QStringLiteral("2件 / 5件"));
    QCOMPARE(quiet.messages(), QStringList());
}

void tst_MainWindows::cancelledChoiceKeepsTheDatabase()
{
    openOtherWindows();
    Korvane *former = windows->window();
    const QList<SeenDialog> seen = askForDatabase(true, QString());
    QCOMPARE(seen.size(), 1);
    QCOMPARE(seen.first().kind, SeenDialog::OtherFile);
    QCOMPARE(windows->window(), former);
    QCOMPARE(QDir::current().canonicalPath(), QDir(path("first")).canonicalPath());
    // The situation window belongs to the database that stays, so cancelling must not close it.
    QVERIFY(KorvaneAccess(*former).situationWindow());
    QVERIFY(KorvaneAccess(*former).situationWindow()->isVisible());
    const ModalDriver quiet;
    search(QStringLiteral("36"), QString());
    QCOMPARE(listedCount(), QStringLiteral("2件 / 5件"));
    QCOMPARE(quiet.messages(), QStringList());
}

QTEST_MAIN(tst_MainWindows)
#include "tst_mainwindows.moc"
