#include "app/korvane.h"
#include "fixturedatabase.h"
#include "korvaneaccess.h"
#include "modaldriver.h"
#include "popupmenu.h"
#include "tablecells.h"
#include "video/fallvideopath.h"
#include "video/videoplayer.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QMenu>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>
#include <memory>

namespace {

// The tests find the action by this exact text, so it has to change together with the menu's
// entry.
const QString videoEntry = QStringLiteral("動画再生");

// Plain values copied from a QAction, so that they can be compared after the menu and its actions
// are destroyed.
struct Entry
{
    QString text;
    bool separator;
    bool enabled;
    bool visible;
    bool hasShortcut;
};

// Right-clicks the table at pos (viewport coordinates), hands the open menu to act, then closes it
// if it is still open.
void runTableMenu(Korvane &window, QTableView &table, const QPoint &pos,
                  const std::function<void(QMenu &)> &act)
{
    // Has to be set up before the event is sent: sendEvent returns only after the table has
    // handled the click, and by then the menu has come and gone.
    actOnNextPopupMenu(window, act);
    QContextMenuEvent click(QContextMenuEvent::Mouse, pos, table.viewport()->mapToGlobal(pos));
    QApplication::sendEvent(table.viewport(), &click);
}

// Separators can be in the list too, but their empty text matches no entry name. Callers check for
// nullptr inside their callback and leave their result variable at a value that fails the test.
QAction *actionNamed(const QMenu &menu, const QString &text)
{
    for (QAction *action : menu.actions())
        if (action->text() == text)
            return action;
    return nullptr;
}

} // namespace

// Qt Test runs the slots in the order declared here, and cleanup after every test and every data
// row.
class tst_TableMenu : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void entries();
    void opensAtTablePosition();
    void videoEntryCannotBeChosen();
    void videoEntryFollowsTheVideoFile_data();
    void videoEntryFollowsTheVideoFile();
    void videoOfTheShownRow();
    void situationEntryOpensSituationWindow();
    void exportEntriesAskForTheirTarget_data();
    void exportEntriesAskForTheirTarget();

private:
    // Declared before window and so destroyed after it: the window lets go of the database before
    // the folder is removed.
    QTemporaryDir dir;
    std::unique_ptr<Korvane> window;
};

void tst_TableMenu::initTestCase()
{
    QVERIFY(dir.isValid());
    FallRecord second;
    second.fallId = 2;
    second.subjectId = 4;
    second.fallNumber = 2;
    FallRecord third;
    third.fallId = 3;
    third.subjectId = 5;
    third.fallNumber = 3;
    // Copied from second, so its fall number is 2 as well. Only the subject ID keeps it from
    // naming a fall.
    FallRecord unnamed = second; // names no fall: its subject ID is no whole number
    unnamed.fallId = 4;
    unnamed.subjectId = QStringLiteral("4]");
    FallRecord negative; // last in the database's order and in fall IDs
    negative.fallId = 0;
    negative.subjectId = -1;
    // The smallest 32-bit integer, to show that the extreme value survives the way from the
    // database into the path.
    negative.fallNumber = qint64(-2147483648);
    QVERIFY(writeFallDatabase(dir.filePath(QStringLiteral("Korvane.db")),
                              {FallRecord{}, second, third, unnamed, negative}));
    // The second and the last fall have their videos; where the third's would be, a folder of
    // that name. The fourth row would find a video if its subject were read as 4 or as 0.
    for (const QString &path :
         {fallVideoPath(4, 2), fallVideoPath(0, 2), fallVideoPath(-1, -2147483647 - 1)}) {
        // QFile::open creates no folders, so the folder part of the path is made first. In the
        // list above, the smallest int is written as a subtraction because 2147483648 does not fit
        // an int, and its negation would have a wider type.
        QVERIFY(QDir().mkpath(QFileInfo(dir.filePath(path)).path()));
        QFile video(dir.filePath(path));
        QVERIFY(video.open(QIODevice::WriteOnly));
        video.write("no real video, only there\n");
    }
    // Here the whole path is created as folders, file name included, so a check for mere existence
    // would wrongly take it for a video.
    QVERIFY(QDir().mkpath(dir.filePath(fallVideoPath(5, 3))));
    // The video paths are relative and the database lies in this folder, so the current folder is
    // changed before the window is built.
    QVERIFY(QDir::setCurrent(dir.path()));
    window = std::make_unique<Korvane>();
    QVERIFY(window->isDatabaseOpen());
    window->resize(1200, 800);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    setCurrentCell(*KorvaneAccess(*window).tableWidget(), 0, 0);
}

// Player, situation window or a leftover menu would otherwise stay open into the next test. A sort
// indicator of -1 means no sorted column, which brings back the database's order that row numbers
// in the tests refer to.
void tst_TableMenu::cleanup()
{
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (widget != window.get() && widget->isVisible())
            widget->close();
    QTableView &table = *KorvaneAccess(*window).tableWidget();
    table.horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    setCurrentCell(table, 0, 0);
}

void tst_TableMenu::entries()
{
    // Filled in the callback and checked afterwards: a failing QCOMPARE inside the lambda would
    // leave just the lambda, not the test.
    QList<Entry> seen;
    QPointer<QMenu> shown;
    QWidget *parent = nullptr;
    runTableMenu(*window, *KorvaneAccess(*window).tableWidget(), QPoint(20, 30), [&](QMenu &menu) {
        shown = &menu;
        parent = menu.parentWidget();
        for (const QAction *action : menu.actions())
            seen.append({action->text(), action->isSeparator(), action->isEnabled(),
                         action->isVisible(), !action->shortcut().isEmpty()});
    });

    QVERIFY2(!seen.isEmpty(), "no menu opened");
    QCOMPARE(parent, window.get());
    // The QPointer turns null when the menu is deleted, so a menu kept alive or leaked on each
    // right-click fails here.
    QVERIFY2(shown.isNull(), "the menu outlives its call");

    const QList<Entry> expected{
        {videoEntry, false, false, true, false},
        {QStringLiteral("転倒状況の確率分布出力"), false, true, true, false},
        {QString(), true, true, true, false},
        {QStringLiteral("時間変化データ出力"), false, true, true, false},
        {QStringLiteral("テーブルデータ出力"), false, true, true, false},
        {QString(), true, true, true, false},
        {QStringLiteral("転倒の記録を表示"), false, true, true, false},
        {QString(), true, true, true, false},
        {QStringLiteral("レシピとして保存..."), false, true, true, false},
    };
    // Ends the test on a mismatch, which keeps the indexing below within both lists.
    QCOMPARE(seen.size(), expected.size());
    for (int i = 0; i < expected.size(); ++i) {
        QCOMPARE(seen[i].text, expected[i].text);
        QCOMPARE(seen[i].separator, expected[i].separator);
        // The enabled state of a separator has no meaning for the user and is left out of the
        // comparison.
        if (!expected[i].separator)
            QCOMPARE(seen[i].enabled, expected[i].enabled);
        QCOMPARE(seen[i].visible, expected[i].visible);
        QCOMPARE(seen[i].hasShortcut, false);
    }
}

// The click position is relative to the viewport, but the menu is expected where the same numbers
// fall when measured from the table's own corner, up and left of the pointer by the size of the
// headers.
void tst_TableMenu::opensAtTablePosition()
{
    QTableView &table = *KorvaneAccess(*window).tableWidget();
    const QPoint pos(40, 50);
    const QPoint throughTable = table.mapToGlobal(pos);
    const QPoint throughViewport = table.viewport()->mapToGlobal(pos);
    // If both mappings gave the same point, the comparison below could not tell them apart.
    QVERIFY(throughTable.x() < throughViewport.x() && throughTable.y() < throughViewport.y());

    QPoint opened;
    runTableMenu(*window, table, pos, [&](QMenu &menu) { opened = menu.pos(); });
    QCOMPARE(opened, throughTable);
}

void tst_TableMenu::videoEntryCannotBeChosen()
{
    const int windowsBefore = QApplication::topLevelWidgets().size();
    bool stillOpen = false;
    // Starts at -1, so that a menu without the video entry fails the comparison with 0 instead of
    // passing as never triggered.
    int triggered = -1;
    const KorvaneAccess internals(*window);
    runTableMenu(*window, *internals.tableWidget(), QPoint(20, 30), [&](QMenu &menu) {
        QAction *video = actionNamed(menu, videoEntry);
        if (!video)
            return;
        QSignalSpy spy(video, &QAction::triggered);
        // Tries both ways of choosing the entry. The click on a disabled action must neither
        // trigger it nor close the menu, which is why visibility is read here, before the helper
        // closes it.
        QTest::mouseClick(&menu, Qt::LeftButton, {}, menu.actionGeometry(video).center());
        QTest::keyClick(&menu, Qt::Key_Return);
        triggered = spy.count();
        stillOpen = menu.isVisible();
    });
    QCOMPARE(triggered, 0);
    QVERIFY(stillOpen);
    QVERIFY(!internals.videoPlayer());
    // The count was taken before the menu opened, so it also notices a menu that was left behind.
    QCOMPARE(QApplication::topLevelWidgets().size(), windowsBefore);
}

// Rows follow the order written by initTestCase. Row 3 has the subject "4]": read loosely as 4 or
// as 0 it would find a file, so a disabled entry proves that the text was rejected. The title is
// checked just for enabled rows.
void tst_TableMenu::videoEntryFollowsTheVideoFile_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QString>("title");
    QTest::newRow("no video") << 0 << false << QString();
    QTest::newRow("video there") << 1 << true << fallVideoPath(4, 2);
    QTest::newRow("a folder of the video's name") << 2 << false << QString();
    QTest::newRow("a row that names no fall") << 3 << false << QString();
    QTest::newRow("negative identifiers")
        << 4 << true << QStringLiteral("Data/-1/-2147483648/skelton_movie_1.0.avi");
}

void tst_TableMenu::videoEntryFollowsTheVideoFile()
{
    QFETCH(int, row);
    QFETCH(bool, enabled);
    QFETCH(QString, title);
    const KorvaneAccess internals(*window);
    setCurrentCell(*internals.tableWidget(), row, 3);
    // Starts as the opposite of what is expected, so a missing entry cannot pass.
    bool seenEnabled = !enabled;
    // The click lands on the same point for every data row while the expected state differs: the
    // entry follows the current cell, not the row under the pointer.
    runTableMenu(*window, *internals.tableWidget(), QPoint(20, 30), [&](QMenu &menu) {
        QAction *video = actionNamed(menu, videoEntry);
        if (!video)
            return;
        seenEnabled = video->isEnabled();
        menu.setActiveAction(video);
        QTest::keyClick(&menu, Qt::Key_Return);
    });
    QCOMPARE(seenEnabled, enabled);
    // Choosing an enabled entry opens the player on that fall's video.
    QCOMPARE(bool(internals.videoPlayer()), enabled);
    if (enabled) {
        QVERIFY(internals.videoPlayer()->axWidget);
        QCOMPARE(internals.videoPlayer()->axWidget->windowTitle(), title);
    }
    // cleanup closes windows but leaves this holder in place. Emptied here, it lets the next row's
    // check for no player start from nothing.
    internals.videoPlayer().reset();
}

void tst_TableMenu::videoOfTheShownRow()
{
    const KorvaneAccess internals(*window);
    // Descending by fall ID: the second fall, which has its video, shows third.
    QVERIFY(sortByHeader(*internals.tableWidget(), 0));
    // The first click sorts ascending, the second descending, so the fall IDs start 4, 3, 2 and
    // row 2 shows fall 2. Unsorted, row 2 is fall 3 with the folder in place of a video, so a
    // lookup that ignored the sorting would find the entry disabled.
    QVERIFY(sortByHeader(*internals.tableWidget(), 0));
    setCurrentCell(*internals.tableWidget(), 2, 3);
    runTableMenu(*window, *internals.tableWidget(), QPoint(20, 30), [&](QMenu &menu) {
        QAction *video = actionNamed(menu, videoEntry);
        // A failure here leaves only the callback, and the check for a player after the menu then
        // ends the test.
        QVERIFY(video && video->isEnabled());
        menu.setActiveAction(video);
        QTest::keyClick(&menu, Qt::Key_Return);
    });
    QVERIFY(internals.videoPlayer() && internals.videoPlayer()->axWidget);
    QCOMPARE(internals.videoPlayer()->axWidget->windowTitle(), fallVideoPath(4, 2));
    internals.videoPlayer().reset();
}

void tst_TableMenu::situationEntryOpensSituationWindow()
{
    const KorvaneAccess internals(*window);
    runTableMenu(*window, *internals.tableWidget(), QPoint(20, 30), [&](QMenu &menu) {
        QAction *entry = actionNamed(menu, QStringLiteral("転倒状況の確率分布出力"));
        if (!entry)
            return;
        menu.setActiveAction(entry);
        QTest::keyClick(&menu, Qt::Key_Return);
    });
    QVERIFY(internals.situationWindow());
    QVERIFY(internals.situationWindow()->isVisible());
}

void tst_TableMenu::exportEntriesAskForTheirTarget_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<SeenDialog::Kind>("kind");
    QTest::newRow("time series") << QStringLiteral("時間変化データ出力")
                                 << QStringLiteral("Choose a folder to save under")
                                 << SeenDialog::Folder;
    QTest::newRow("table") << QStringLiteral("テーブルデータ出力")
                           << QStringLiteral("Choose a filename to save under")
                           << SeenDialog::SaveFile;
}

void tst_TableMenu::exportEntriesAskForTheirTarget()
{
    QFETCH(QString, entry);
    QFETCH(QString, caption);
    QFETCH(SeenDialog::Kind, kind);

    // Cancels the dialog.
    ModalDriver driver({QString()});
    // The dialog opens and is cancelled while Return is being handled, so the driver has to exist
    // before this call, and its record is complete when the call returns.
    runTableMenu(*window, *KorvaneAccess(*window).tableWidget(), QPoint(20, 30), [&](QMenu &menu) {
        QAction *action = actionNamed(menu, entry);
        if (!action)
            return;
        menu.setActiveAction(action);
        QTest::keyClick(&menu, Qt::Key_Return);
    });
    QCOMPARE(driver.seen().size(), 1);
    QCOMPARE(driver.seen().first().kind, kind);
    QCOMPARE(driver.seen().first().title, caption);
    // A cancelled export must write nothing. The listing covers plain files, so the Data folder
    // does not count.
    QVERIFY(QDir(dir.path()).entryList(QDir::Files) == QStringList{QStringLiteral("Korvane.db")});
}

// The class with Q_OBJECT is defined in this source file, so its generated moc code has to be
// included below it.
QTEST_MAIN(tst_TableMenu)
#include "tst_tablemenu.moc"
