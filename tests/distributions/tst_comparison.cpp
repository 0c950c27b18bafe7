/*
 * Drives the program's main window through its chart menus, as a user would, and checks what comes
 * out: saved and copied pictures, statistics windows and pinned comparisons. Each test gets a
 * fresh window on a database of the same twelve records, and the expected numbers follow from
 * those records. Popup menus and modal dialogs are answered by helpers that must be set up before
 * the action that opens them. Statistics arrive from a thread, so the menu helper waits for them
 * before a test looks at the result.
 */
#include "app/korvane.h"
#include "app/startup.h"
#include "charts/chartcomparison.h"
#include "charts/painter.h"
#include "charts/painter2.h"
#include "distributions/statisticswindow.h"
#include "exportfixture.h"
#include "korvaneaccess.h"
#include "modaldriver.h"
#include "popupmenu.h"
#include "tablecells.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCryptographicHash>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTableWidget>
#include <QtTest>
#include <filesystem>
#include <system_error>

namespace {

// Infants (6 to 12 months) fall slower than the older children.
QList<FallRecord> records()
{
    // The first four rows have ages 6, 8, 10, 12, vertical velocities -1.0 to -1.3 and resultants
    // 1.2 to 1.5. The other eight have ages 28 to 35, -2.4 to -3.1 and 2.8 to 3.5. So a search for
    // 6 to 12 lists four rows, one from 24 lists eight and one from 100 lists none; the expected
    // statistics below depend on these values.
    QList<FallRecord> list;
    for (int i = 0; i < 12; ++i) {
        FallRecord record;
        record.fallId = i + 1;
        record.subjectId = i + 1;
        record.ageInMonths = i < 4 ? 6 + 2 * i : 24 + i;
        record.verticalVelocity = i < 4 ? -1.0 - 0.1 * i : -2.0 - 0.1 * i;
        record.resultantVelocity = i < 4 ? 1.2 + 0.1 * i : 2.4 + 0.1 * i;
        list.append(record);
    }
    return list;
}

// The texts of the menu that the area's right-click opens (separators as empty texts), after
// choosing the entry named choose, if any.
QStringList chartMenu(QWidget &window, QWidget *area, const QString &choose = {},
                      QStringList *disabled = nullptr)
{
    QStringList entries;
    // The callback has to be in place before the signal below is emitted, because it fills the
    // entries that are returned right after it.
    actOnNextPopupMenu(window, [&](QMenu &menu) {
        for (QAction *action : menu.actions()) {
            entries.append(action->text());
            if (disabled && !action->isEnabled())
                disabled->append(action->text());
        }
        // Triggered in a second pass, so that the texts and disabled entries collected above
        // describe the menu as it opened, before the chosen action could change anything.
        for (QAction *action : menu.actions())
            if (!choose.isEmpty() && action->text() == choose)
                action->trigger();
    });
    // The menu is asked for by signal, without a real mouse click. For an area in another kind of
    // window the cast below gives null and nothing is waited for.
    emit area->customContextMenuRequested(QPoint(30, 30));
    // The statistics are computed on a thread: their window shows when they arrive.
    if (auto *korvane = qobject_cast<Korvane *>(&window))
        KorvaneAccess(*korvane).waitForStatistics();
    return entries;
}

// Children are found in the order they were added to their parent, so the last one is the latest.
// Null when there is none, which tests also use to check that no window was opened or that a
// closed one is gone.
StatisticsWindow *newestStatisticsWindow(QWidget &window)
{
    const QList<StatisticsWindow *> windows = window.findChildren<StatisticsWindow *>();
    return windows.isEmpty() ? nullptr : windows.last();
}

// An empty text leaves that end of the age range open: with both empty all twelve records are
// listed, and "24" with an empty maximum lists the eight older children.
void search(Korvane &window, const QString &ageMin, const QString &ageMax)
{
    const KorvaneAccess internals(window);
    internals.ageMinEdit()->setText(ageMin);
    internals.ageMaxEdit()->setText(ageMax);
    // A failure marks the running test as failed but leaves only this helper, so the caller
    // carries on with its next line.
    QVERIFY(internals.search());
}

// The PNG text chunk key of the picture saved through the area's menu as path.
QString savedPictureText(QWidget &window, QWidget *area, const QString &path, const QString &key)
{
    // Answers the file dialog with the path. It must exist before the menu entry is chosen, since
    // the dialog opens during that call.
    ModalDriver driver({path});
    chartMenu(window, area, QStringLiteral("画像として保存..."));
    // A message box or a missing file is returned as text in place of the value, so that the
    // caller's comparison fails and shows what happened.
    if (!driver.messages().isEmpty())
        return driver.messages().join(u'\n');
    QImage image;
    if (!image.load(path))
        return QStringLiteral("<not saved>");
    return image.text(key);
}

// How the saved pictures name the database file as it is now.
QString databaseLine(const QString &path)
{
    // Reads the file at the moment of the call, so the line changes with the database: a test that
    // alters the file has to call this again afterwards. The name in the text is fixed and does
    // not come from the path.
    const QByteArray bytes = fileBytes(path);
    return QStringLiteral("Korvane.db, %1 バイト, SHA-256 %2")
        .arg(bytes.size())
        .arg(QString::fromLatin1(
            QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex()));
}

} // namespace

// Qt Test runs the private slots in the order they are declared, with init() before and cleanup()
// after each test and each data row. A slot ending in _data supplies the rows for the test of the
// same name. A pin, search or open window from one test therefore cannot reach the next.
class tst_Comparison : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void chartMenusHoldTheNewEntriesBelowASeparator();
    void savedPictureTakesTheFormatOfItsName_data();
    void savedPictureTakesTheFormatOfItsName();
    void pictureDialogAsksWhereTheLastPictureWent();
    void pictureIsNotWrittenOverTheDatabaseOrAFolder_data();
    void pictureIsNotWrittenOverTheDatabaseOrAFolder();
    void copyKeyAndEntryPutThePictureOnTheClipboard();
    void situationChartsSaveAndCopyTheirPictures();
    void savedPictureNamesItsSource_data();
    void savedPictureNamesItsSource();
    void pictureSavedAfterTheDatabaseChangedNamesItsNewBytes();
    void statisticsWindowShowsCopiesAndSavesTheNumbers();
    void secondStatisticsReplaceTheFirst();
    void pinDrawsInEveryChartThroughSearchesUntilUnpinned();
    void statisticsWindowWithAPinShowsEffectSizesAndIntervals();
    void pinWithoutRecordsIsRefused();
    void pinnedLegendIsInSightAtTheDefaultSize();

private:
    // A window on a database of its own for each test.
    std::unique_ptr<WindowFixture> fixtureHolder;
};

void tst_Comparison::init()
{
    // open() gives an empty text on success, and otherwise the text shown by the failed
    // comparison. The window must be exposed before tests rely on focus, key presses or grabbed
    // pixels.
    fixtureHolder = std::make_unique<WindowFixture>();
    QCOMPARE(fixtureHolder->open(records()), QString());
    fixtureHolder->window->show();
    QVERIFY(QTest::qWaitForWindowExposed(fixtureHolder->window.get()));
}

void tst_Comparison::cleanup()
{
    // Destroys the window and its database at the end of each test, not when the next init()
    // replaces them.
    fixtureHolder.reset();
}

void tst_Comparison::chartMenusHoldTheNewEntriesBelowASeparator()
{
    const KorvaneAccess internals(*fixtureHolder->window);
    // All three charts must offer the same entries in the same order; the empty texts are the
    // separators.
    for (QScrollArea *area : {internals.velocityChartArea(), internals.accelerationChartArea(),
                              internals.angleChartArea()}) {
        QStringList disabled;
        QCOMPARE(chartMenu(*fixtureHolder->window, area, {}, &disabled),
                 QStringList({"確率分布をCSVファイルとして出力", "", "画像として保存...",
                              "画像をコピー", "統計量を表示", "比較用に固定", "固定を解除", "",
                              "論文用の図として保存...", "", "グループ別に比較...",
                              "散布図を表示...", "", "レシピとして保存..."}));
        // Nothing is pinned yet, so there is nothing to unpin and only that entry is greyed out.
        QCOMPARE(disabled, QStringList{"固定を解除"});
    }
    // Pinned from the velocity chart but looked up in the angle chart's menu: the pin belongs to
    // the window, so every chart can release it.
    chartMenu(*fixtureHolder->window, internals.velocityChartArea(),
              QStringLiteral("比較用に固定"));
    QStringList disabled;
    chartMenu(*fixtureHolder->window, internals.angleChartArea(), {}, &disabled);
    QCOMPARE(disabled, QStringList());
}

void tst_Comparison::savedPictureTakesTheFormatOfItsName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("saved");
    QTest::addColumn<QByteArray>("start");
    // The first filter, PNG, is the one chosen when the user picks none.
    QTest::newRow("no suffix") << "chart"
                               << "chart.png" << QByteArray("\x89PNG");
    // The start column holds the first bytes of each format, so a row checks what was really
    // written and not just the file's name.
    QTest::newRow("pdf") << "chart.pdf"
                         << "chart.pdf" << QByteArray("%PDF-");
#ifdef KORVANE_HAS_SVG
    // This row exists only in builds with SVG support. Its upper case suffix must choose the
    // format and still be kept as typed in the file name.
    QTest::newRow("svg") << "chart.SVG"
                         << "chart.SVG" << QByteArray("<?xml");
#endif
}

void tst_Comparison::savedPictureTakesTheFormatOfItsName()
{
    QFETCH(QString, name);
    QFETCH(QString, saved);
    QFETCH(QByteArray, start);
    QTemporaryDir target;
    const KorvaneAccess internals(*fixtureHolder->window);
    ModalDriver driver({target.filePath(name)});
    chartMenu(*fixtureHolder->window, internals.accelerationChartArea(),
              QStringLiteral("画像として保存..."));
    QCOMPARE(driver.messages(), QStringList());
    // Exactly one dialog: a suffix added by the program must not lead to a second question when no
    // such file exists.
    QCOMPARE(driver.seen().size(), 1);
    QCOMPARE(driver.seen().first().kind, SeenDialog::SaveFile);
    QCOMPARE(driver.seen().first().nameFilters, chartImageFilters());
    const QByteArray bytes = fileBytes(target.filePath(saved));
    QVERIFY2(bytes.startsWith(start), bytes.left(20).constData());
    if (saved.endsWith(QStringLiteral(".png"))) {
        QImage image;
        QVERIFY(image.loadFromData(bytes));
        // Twice the chart's full size, however small its area shows it.
        QCOMPARE(image.size(), QSize(1200, 800));
    } else if (start == "%PDF-") {
        // The document carries a title entry. Only its presence is checked, not its text.
        QVERIFY(bytes.contains("/Title"));
    } else {
        // The chart's title can be found as text in the file, which would not be so if it were
        // drawn as outlines.
        QVERIFY(QString::fromUtf8(bytes).contains(QStringLiteral("加速度の累積相対度数分布")));
    }
    // Nothing else may be left in the folder: for the name "chart" there is chart.png, but no
    // empty "chart" and no temporary file beside it.
    QCOMPARE(QDir(target.path()).entryList(QDir::Files), QStringList{saved});
}

void tst_Comparison::pictureDialogAsksWhereTheLastPictureWent()
{
    // The last folder is kept in the settings, so an earlier test's picture would otherwise decide
    // where the first dialog opens.
    programSettings().remove(QStringLiteral("pictures"));
    const KorvaneAccess internals(*fixtureHolder->window);
    QTemporaryDir first;
    QTemporaryDir second;
    // Below a file, where nothing can be created.
    QVERIFY(writeFile(second.filePath(QStringLiteral("blocker")), "kept"));
    const QString unwritable = second.filePath(QStringLiteral("blocker/chart.png"));
    // One answer for each save below: a.png succeeds, the second path cannot be written, and the
    // empty text cancels the third dialog.
    ModalDriver driver({first.filePath(QStringLiteral("a.png")), unwritable, QString()});
    for (QWidget *area : {internals.velocityChartArea(), internals.angleChartArea(),
                          internals.accelerationChartArea()})
        chartMenu(*fixtureHolder->window, area, QStringLiteral("画像として保存..."));
    QCOMPARE(driver.messages(), QStringList{"エラー|画像ファイルを作成できません"});
    const QList<SeenDialog> dialogs = driver.seen();
    // Three file dialogs and one error box. The box follows the failed second save, so it has
    // index 2, which is why the titles are checked at 0, 1 and 3.
    QCOMPARE(dialogs.size(), 4);
    for (const int i : {0, 1, 3})
        QCOMPARE(dialogs[i].title, QStringLiteral("画像の保存先を選択"));
    // At first the home folder; then the folder of the picture saved, not of one that failed.
    QCOMPARE(dialogs[0].directory, QDir::homePath());
    QCOMPARE(dialogs[1].directory, QDir(first.path()).absolutePath());
    QCOMPARE(dialogs[3].directory, QDir(first.path()).absolutePath());
    QVERIFY(QFile::exists(first.filePath(QStringLiteral("a.png"))));
}

void tst_Comparison::pictureIsNotWrittenOverTheDatabaseOrAFolder_data()
{
    QTest::addColumn<bool>("database");
    QTest::newRow("the database") << true;
    QTest::newRow("a folder") << false;
}

void tst_Comparison::pictureIsNotWrittenOverTheDatabaseOrAFolder()
{
    QFETCH(bool, database);
    const QString databasePath = fixtureHolder->folder.filePath(QStringLiteral("Korvane.db"));
    // Taken before the save, to be compared afterwards byte for byte.
    const QByteArray databaseBytes = fileBytes(databasePath);
    QTemporaryDir target;
    // "chart" becomes chart.png, a folder.
    const QString folder = target.filePath(QStringLiteral("chart.png"));
    // The folder is made in both rows, so the check at the end that it is still a folder holds for
    // both; only the second row tries to save over it.
    QVERIFY(QDir().mkdir(folder));
    if (database) {
        // A second name of the database, named as a picture.
        std::error_code error;
        // A hard link is the same file under another name, so comparing paths would not reveal the
        // database: the program has to recognise the file itself. Both names must lie on one file
        // system for the link to be made. With the error argument a failure is reported below
        // instead of thrown.
        std::filesystem::create_hard_link(
            QFileInfo(databasePath).filesystemAbsoluteFilePath(),
            QFileInfo(target.filePath(QStringLiteral("link.png"))).filesystemAbsoluteFilePath(),
            error);
        QVERIFY2(!error, error.message().c_str());
    }
    // The name "chart" has no suffix and so ends up as chart.png, which is the folder made above;
    // "link.png" is used as it stands.
    ModalDriver driver(
        {target.filePath(database ? QStringLiteral("link.png") : QStringLiteral("chart"))});
    chartMenu(*fixtureHolder->window, KorvaneAccess(*fixtureHolder->window).velocityChartArea(),
              QStringLiteral("画像として保存..."));
    // (The file dialog first asks whether to replace the existing file.)
    QVERIFY(!driver.messages().isEmpty());
    // Only the last message is compared, because a question about replacing the file can come
    // before it.
    QCOMPARE(driver.messages().last(), QStringLiteral("エラー|画像ファイルを作成できません"));
    QCOMPARE(fileBytes(databasePath), databaseBytes);
    QVERIFY(QFileInfo(folder).isDir());
}

// Checks both ways to copy: the key on a focused chart area and the menu entry. Each result is
// compared pixel by pixel with the picture drawn directly from the same chart.
void tst_Comparison::copyKeyAndEntryPutThePictureOnTheClipboard()
{
    const KorvaneAccess internals(*fixtureHolder->window);
    QScrollArea *area = internals.angleChartArea();
    // Emptied first, so that a picture left by something else cannot pass for the copied one.
    QGuiApplication::clipboard()->clear();
    area->setFocus();
    // Key presses go by keyboard focus, which the area has only once its window is active.
    QVERIFY(QTest::qWaitForWindowActive(fixtureHolder->window.get()));
    QTest::keyClick(area, Qt::Key_C, Qt::ControlModifier);
    QImage copied = QGuiApplication::clipboard()->image();
    QCOMPARE(copied.size(), QSize(1200, 800));
    // The angle chart's picture: its title's pixels are the chart's, not another's.
    QCOMPARE(copied, chartImage(internals.angleChart()->picture()));

    // Emptied again, since the angle chart's picture is still there; the velocity chart must now
    // replace it.
    QGuiApplication::clipboard()->clear();
    chartMenu(*fixtureHolder->window, internals.velocityChartArea(),
              QStringLiteral("画像をコピー"));
    QCOMPARE(QGuiApplication::clipboard()->image(),
             chartImage(internals.velocityChart()->picture()));
}

void tst_Comparison::situationChartsSaveAndCopyTheirPictures()
{
    const KorvaneAccess internals(*fixtureHolder->window);
    fixtureHolder->window->outputSitu();
    // Becomes null by itself if the chart is destroyed with its window, so the check below never
    // meets a dangling pointer.
    QPointer<Painter2> chart = internals.causeChart();
    QVERIFY(chart);
    QVERIFY(QTest::qWaitForWindowExposed(chart->window()));
    QTemporaryDir target;
    ModalDriver driver({target.filePath(QStringLiteral("cause"))});
    QStringList entries;
    actOnNextPopupMenu(*chart, [&entries](QMenu &menu) {
        for (QAction *action : menu.actions())
            entries.append(action->text());
        // Entry 0 is a separator, so 1 is the entry that saves the picture. The order is confirmed
        // by the comparison of the texts below.
        menu.actions().at(1)->trigger();
    });
    emit chart->customContextMenuRequested(QPoint(30, 30));
    QCOMPARE(entries, QStringList({"", "画像として保存...", "画像をコピー", "",
                                   "論文用の図として保存...", "", "レシピとして保存..."}));
    QImage saved(target.filePath(QStringLiteral("cause.png")));
    // Twice the widget's present size; unlike the three main charts, this one has no fixed picture
    // size to compare with.
    QCOMPARE(saved.size(), chart->size() * 2);

    QGuiApplication::clipboard()->clear();
    chart->window()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(chart->window()));
    chart->setFocus();
    QTest::keyClick(chart, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->image(), chartImage(chart->picture()));
    chart->window()->close();
}

void tst_Comparison::savedPictureNamesItsSource_data()
{
    QTest::addColumn<QString>("pinnedAgeMax"); // none: no pin
    QTest::addColumn<QString>("ageMax");       // none: all records
    QTest::addColumn<QString>("description");
    QTest::newRow("all") << QString() << QString() << QStringLiteral("検索条件: 全件");
    QTest::newRow("searched") << QString() << QStringLiteral("12")
                              << QStringLiteral("検索条件: 月齢 6～12");
    QTest::newRow("pinned") << QStringLiteral("12") << QString()
                            << QStringLiteral(
                                   "検索条件: 全件\n固定した比較用の検索条件: 月齢 6～12");
}

// Checks the texts stored inside a saved PNG: the search behind the curves, the search behind the
// pin if there is one, the database file and the program.
void tst_Comparison::savedPictureNamesItsSource()
{
    QFETCH(QString, pinnedAgeMax);
    QFETCH(QString, ageMax);
    QFETCH(QString, description);
    Korvane &window = *fixtureHolder->window;
    const KorvaneAccess internals(window);
    if (!pinnedAgeMax.isEmpty()) {
        // The pin is made from this first search, before the next one changes the listing. In the
        // "pinned" row the description must then name both: all records now, and 6 to 12 for the
        // pin.
        search(window, QStringLiteral("6"), pinnedAgeMax);
        chartMenu(window, internals.velocityChartArea(), QStringLiteral("比較用に固定"));
    }
    // The lower age is given only together with an upper one; otherwise both ends are left open
    // and all records are listed.
    search(window, ageMax.isEmpty() ? QString() : QStringLiteral("6"), ageMax);
    QTemporaryDir target;
    const QString path = target.filePath(QStringLiteral("chart.png"));
    QCOMPARE(savedPictureText(window, internals.velocityChartArea(), path,
                              QStringLiteral("Description")),
             description);
    QImage image;
    QVERIFY(image.load(path));
    QCOMPARE(image.text(QStringLiteral("Source")),
             databaseLine(fixtureHolder->folder.filePath(QStringLiteral("Korvane.db"))));
    // Compares just the 18 characters up to and including the space, so whatever follows the name
    // may change without breaking the test.
    QCOMPARE(image.text(QStringLiteral("Software")).left(18), QStringLiteral("korvane (Meridel) "));
}

// The source line must describe the file as it is when the picture is saved, so a checksum
// remembered from opening the database would fail here.
void tst_Comparison::pictureSavedAfterTheDatabaseChangedNamesItsNewBytes()
{
    Korvane &window = *fixtureHolder->window;
    const KorvaneAccess internals(window);
    const QString database = fixtureHolder->folder.filePath(QStringLiteral("Korvane.db"));
    QTemporaryDir target;
    const QString before = databaseLine(database);
    QCOMPARE(savedPictureText(window, internals.angleChartArea(),
                              target.filePath(QStringLiteral("before.png")),
                              QStringLiteral("Source")),
             before);
    {
        // The file is changed through a connection of its own. The braces matter: the connection
        // and query objects must be gone before removeDatabase() is called, or Qt warns that the
        // connection is still in use.
        QSqlDatabase writer =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("writer"));
        writer.setDatabaseName(database);
        QVERIFY(writer.open());
        QSqlQuery grow(writer);
        QVERIFY(grow.exec(QStringLiteral("CREATE TABLE added (x)")));
        writer.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("writer"));
    const QString after = databaseLine(database);
    // Makes sure the new table really changed the file; without a change the next comparison would
    // prove nothing.
    QVERIFY(after != before);
    QCOMPARE(savedPictureText(window, internals.angleChartArea(),
                              target.filePath(QStringLiteral("after.png")),
                              QStringLiteral("Source")),
             after);
    // The situation charts' pictures name the listing their window shows.
    search(window, QStringLiteral("6"), QStringLiteral("12"));
    window.outputSitu();
    QPointer<Painter2> chart = internals.causeChart();
    QVERIFY(chart);
    QVERIFY(QTest::qWaitForWindowExposed(chart->window()));
    // The main window now lists all records, but the situation window was opened for 6 to 12 and
    // its picture must keep saying so.
    search(window, QString(), QString());
    QCOMPARE(savedPictureText(*chart, chart, target.filePath(QStringLiteral("cause.png")),
                              QStringLiteral("Description")),
             QStringLiteral("検索条件: 月齢 6～12"));
    chart->window()->close();
}

void tst_Comparison::secondStatisticsReplaceTheFirst()
{
    Korvane &window = *fixtureHolder->window;
    const KorvaneAccess internals(window);
    search(window, QStringLiteral("6"), QStringLiteral("12"));
    // Removes any statistics windows already there, so that the count further down covers only
    // those from this test.
    qDeleteAll(window.findChildren<StatisticsWindow *>());
    // Asked for twice before the first arrives: the window is busy, then shows the second only.
    bool busy = false;
    // Both flags start with the value that fails, so the test cannot pass if the menu callback
    // never runs.
    bool shownEarly = true;
    actOnNextPopupMenu(window, [&](QMenu &menu) {
        for (QAction *action : menu.actions()) {
            if (action->text() == QStringLiteral("統計量を表示")) {
                action->trigger();
                action->trigger();
            }
        }
        // Read straight after the two triggers, while the results are still awaited: the cursor
        // must already be busy and no window may have appeared.
        busy = window.cursor().shape() == Qt::BusyCursor;
        shownEarly = !window.findChildren<StatisticsWindow *>().isEmpty();
    });
    // Emitted directly and not through chartMenu(), which triggers an entry once and then waits
    // for the statistics.
    emit internals.velocityChartArea()->customContextMenuRequested(QPoint(30, 30));
    QVERIFY(busy);
    QVERIFY(!shownEarly);
    QVERIFY(internals.waitForStatistics());
    // Gives a late window from the first request time to turn up, so that it would be counted
    // below.
    QTest::qWait(50);
    const QList<StatisticsWindow *> shown = window.findChildren<StatisticsWindow *>();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown.first()->windowTitle(), QStringLiteral("統計量 - 速度の累積相対度数分布"));
    QVERIFY(window.cursor().shape() != Qt::BusyCursor);
    delete shown.first();
}

void tst_Comparison::statisticsWindowShowsCopiesAndSavesTheNumbers()
{
    const KorvaneAccess internals(*fixtureHolder->window);
    search(*fixtureHolder->window, QStringLiteral("6"), QStringLiteral("12"));
    chartMenu(*fixtureHolder->window, internals.velocityChartArea(),
              QStringLiteral("統計量を表示"));
    StatisticsWindow *statistics = newestStatisticsWindow(*fixtureHolder->window);
    QVERIFY(statistics);
    QVERIFY(statistics->isVisible());
    QVERIFY(!statistics->isModal());
    QCOMPARE(statistics->windowTitle(), QStringLiteral("統計量 - 速度の累積相対度数分布"));
    const QTableWidget &table = *statistics->table();
    QCOMPARE(columnLabels(table), QStringList({"鉛直方向", "合成"}));
    // -1.0, -1.1, -1.2, -1.3 and 1.2, 1.3, 1.4, 1.5.
    QCOMPARE(labelledRow(table, "件数"), QStringList({"4", "4"}));
    QCOMPARE(labelledRow(table, "除外"), QStringList({"0", "0"}));
    QCOMPARE(labelledRow(table, "平均"), QStringList({"-1.150000", "1.350000"}));
    QCOMPARE(labelledRow(table, "中央値"), QStringList({"-1.150000", "1.350000"}));
    // Interpolated between ordered values: the position is 0.95 * 3 = 2.85, so the vertical one is
    // -1.1 + 0.85 * 0.1 = -1.015 and the resultant 1.4 + 0.85 * 0.1 = 1.485.
    QCOMPARE(labelledRow(table, "95パーセンタイル"), QStringList({"-1.015000", "1.485000"}));
    QCOMPARE(labelledRow(table, "最大の階級"), QStringList({"-1.000000", "1.500000"}));

    QTest::keyClick(statistics, Qt::Key_C, Qt::ControlModifier);
    // The copied text starts with a tab because the column of row labels has no heading. Every
    // row, the last included, ends with a line break.
    const QString copied = QGuiApplication::clipboard()->text();
    QVERIFY2(copied.startsWith(QStringLiteral(
                 "\t鉛直方向\t合成\n件数\t4\t4\n除外\t0\t0\n平均\t-1.150000\t1.350000\n")),
             qPrintable(copied));
    QVERIFY(copied.endsWith(u'\n'));

    QTemporaryDir target;
    const QString path = target.filePath(QStringLiteral("statistics.csv"));
    ModalDriver driver({path});
    statistics->saveButton()->click();
    QCOMPARE(driver.messages(), QStringList());
    // The file dialog belongs to the statistics window, not to the main window behind it.
    QCOMPARE(driver.seen().first().parent, statistics);
    // The saved file must hold the same table as the clipboard, with commas in place of tabs.
    QString csv = copied;
    csv.replace(u'\t', u',');
    QCOMPARE(systemFileText(fileBytes(path)), csv);
    statistics->close();
    // The closed window may be deleted a little later, so this keeps the event loop running until
    // it is gone from the main window's children.
    QTRY_VERIFY(!newestStatisticsWindow(*fixtureHolder->window));
}

void tst_Comparison::pinDrawsInEveryChartThroughSearchesUntilUnpinned()
{
    const KorvaneAccess internals(*fixtureHolder->window);
    const QList<Painter *> charts{internals.velocityChart(), internals.accelerationChart(),
                                  internals.angleChart()};
    search(*fixtureHolder->window, QStringLiteral("6"), QStringLiteral("12"));
    // Pinned from the angle chart alone, then all records are listed; all three charts must show
    // the pinned group beside the new listing.
    chartMenu(*fixtureHolder->window, internals.angleChartArea(), QStringLiteral("比較用に固定"));
    search(*fixtureHolder->window, QString(), QString());
    for (Painter *chart : charts) {
        QCOMPARE(chart->comparisonGeometry().caption, QStringLiteral("固定: 月齢 6～12"));
        QVERIFY(!chart->comparisonGeometry().firstSegments.isEmpty());
    }
    // The pinned infants' curve is the share of their 4 rows, not of the 12 listed now.
    const QList<QLine> &pinned = charts[0]->comparisonGeometry().secondSegments;
    // Divided by the 12 rows listed now, the curve would climb only to 4/12, a third of the full
    // share, and end lower in the chart.
    QCOMPARE(pinned.back().y2(), 50);

    // Switching to histograms and back redraws the charts; the pin must survive both, shown as an
    // outline in the histograms.
    internals.histogramCheck()->click();
    QVERIFY(internals.redraw());
    for (Painter *chart : charts)
        QVERIFY(!chart->comparisonGeometry().outline.isEmpty());
    internals.cumulativeCheck()->click();
    QVERIFY(internals.redraw());

    chartMenu(*fixtureHolder->window, internals.velocityChartArea(),
              QStringLiteral("統計量を表示"));
    StatisticsWindow *statistics = newestStatisticsWindow(*fixtureHolder->window);
    QVERIFY(statistics);
    const QTableWidget &table = *statistics->table();
    // With a pin each quantity has two columns, first the pinned group and then the present
    // listing. Values that compare the two stand in the second, and the first stays empty.
    QCOMPARE(columnLabels(table),
             QStringList({"鉛直方向 (固定: 月齢 6～12)", "鉛直方向 (現在: 全件)",
                          "合成 (固定: 月齢 6～12)", "合成 (現在: 全件)"}));
    QCOMPARE(labelledRow(table, "件数"), QStringList({"4", "12", "4", "12"}));
    // The four infants are the four slowest of the twelve: D = 1 - 4/12, and 204 of the C(16, 4)
    // = 1820 splits of the pooled 16 values into 4 and 12 come at least that far apart (exact).
    QCOMPARE(labelledRow(table, "KS D"), QStringList({"", "0.666667", "", "0.666667"}));
    // 204 / 1820 = 0.112088. The vertical and resultant values give the same result because the
    // test depends only on order, and the infants are the four slowest in both.
    QCOMPARE(labelledRow(table, "KS p値 (正確)"), QStringList({"", "0.112088", "", "0.112088"}));
    // labelledRow() answers with this placeholder when the row is missing: the asymptotic value
    // must not be listed next to an exact one.
    QCOMPARE(labelledRow(table, "KS p値 (漸近)"), QStringList({"<no row KS p値 (漸近)>"}));
    statistics->close();

    // Released from a chart other than the one where it was pinned, and gone from all three.
    chartMenu(*fixtureHolder->window, internals.accelerationChartArea(),
              QStringLiteral("固定を解除"));
    for (Painter *chart : charts)
        QVERIFY(chart->comparisonGeometry().isEmpty());
}

void tst_Comparison::statisticsWindowWithAPinShowsEffectSizesAndIntervals()
{
    const KorvaneAccess internals(*fixtureHolder->window);
    search(*fixtureHolder->window, QStringLiteral("6"), QStringLiteral("12"));
    chartMenu(*fixtureHolder->window, internals.velocityChartArea(),
              QStringLiteral("比較用に固定"));
    // Unlike the test before, the two groups share no records here: four infants against eight
    // older children.
    search(*fixtureHolder->window, QStringLiteral("24"), QString());
    chartMenu(*fixtureHolder->window, internals.velocityChartArea(),
              QStringLiteral("統計量を表示"));
    StatisticsWindow *statistics = newestStatisticsWindow(*fixtureHolder->window);
    QVERIFY(statistics);
    QVERIFY(statistics->effectTable());
    const QTableWidget &table = *statistics->effectTable();
    QCOMPARE(columnLabels(table), columnLabels(*statistics->table()));
    // Pinned: the 4 infants, vertical -1.0 ... -1.3, resultant 1.2 ... 1.5; listed: the 8 older
    // children, -2.4 ... -3.1 and 2.8 ... 3.5. Of the 32 differences the 5th from each end bound
    // the interval, 0.3 from the shift: P(U <= 4) = 12 / C(12, 4) for 4 and 8 values.
    QCOMPARE(labelledRow(table, "中央値の差 (現在 - 固定)"),
             QStringList({"", "-1.600000", "", "1.800000"}));
    QCOMPARE(labelledRow(table, "Hodges-Lehmann推定量"),
             QStringList({"", "-1.600000", "", "1.800000"}));
    QCOMPARE(labelledRow(table, "HL 95%信頼区間 下限"),
             QStringList({"", "-1.900000", "", "1.500000"}));
    QCOMPARE(labelledRow(table, "HL 95%信頼区間 上限"),
             QStringList({"", "-1.300000", "", "2.100000"}));
    // C(12, 4) = 495, and each end misses with 12 / 495, so the coverage is 1 - 24 / 495 =
    // 0.951515.
    QCOMPARE(labelledRow(table, "HL 信頼区間の被覆率"),
             QStringList({"", "0.951515", "", "0.951515"}));
    QCOMPARE(labelledRow(table, "HL 信頼区間の方法"), QStringList({"", "正確", "", "正確"}));
    // The groups do not overlap: every older child lies below every infant in vertical velocity
    // and above in resultant, which gives the extreme values -1 and 1.
    QCOMPARE(labelledRow(table, "Cliffのδ"), QStringList({"", "-1.000000", "", "1.000000"}));
    // 4 values give no 95 % interval of the median (each end misses it with 1/16); 8 give the
    // smallest to the largest, 1 - 2/256.
    QCOMPARE(labelledRow(table, "中央値 95%信頼区間 下限"),
             QStringList({"", "-3.100000", "", "2.800000"}));
    QCOMPARE(labelledRow(table, "中央値 95%信頼区間 上限"),
             QStringList({"", "-2.400000", "", "3.500000"}));
    // With four values the interval has no finite ends, so its limits are left empty and its
    // coverage is 1.
    QCOMPARE(labelledRow(table, "中央値 信頼区間の被覆率"),
             QStringList({"1.000000", "0.992188", "1.000000", "0.992188"}));
    // The 95th percentile lies above the third of 4 values and the sixth of 8; no upper end.
    QCOMPARE(labelledRow(table, "95パーセンタイル 95%信頼区間 下限"),
             QStringList({"-1.100000", "-2.600000", "1.400000", "3.300000"}));
    // All eight values lie below the true percentile with probability 0.95^8, about 0.66, so even
    // the largest cannot serve as an upper limit. The cells stay empty in all four columns.
    QCOMPARE(labelledRow(table, "95パーセンタイル 95%信頼区間 上限"), QStringList(4, QString()));
    // The chance that at least 3 of 4 values lie below the percentile is 0.95^4 + 4 * 0.05 *
    // 0.95^3 = 0.985981. For at least 6 of 8 it is 0.994212.
    QCOMPARE(labelledRow(table, "95パーセンタイル 信頼区間の被覆率"),
             QStringList({"0.985981", "0.994212", "0.985981", "0.994212"}));

    // Copied and saved: the statistics as before, an empty line, then these.
    QTest::keyClick(statistics, Qt::Key_C, Qt::ControlModifier);
    const QString copied = QGuiApplication::clipboard()->text();
    const QStringList parts = copied.split(QStringLiteral("\n\n"));
    QCOMPARE(parts.size(), 2);
    // Splitting takes away the line break that ended the first table, so its heading and rows hold
    // one break fewer than they have lines. The second table keeps its last one, hence the + 1
    // below.
    QCOMPARE(parts[0].count(u'\n'), statistics->table()->rowCount());
    QVERIFY(parts[0].startsWith(u'\t' + columnLabels(table).join(u'\t') + u'\n'));
    QVERIFY(parts[1].startsWith(u'\t' + columnLabels(table).join(u'\t') + u'\n'));
    QCOMPARE(parts[1].count(u'\n'), table.rowCount() + 1);
    // A value that cannot be given must show as an empty cell, never as a number that is not one.
    QVERIFY(!copied.contains(QStringLiteral("nan"), Qt::CaseInsensitive));
    QTemporaryDir target;
    const QString path = target.filePath(QStringLiteral("statistics.csv"));
    ModalDriver driver({path});
    statistics->saveButton()->click();
    QCOMPARE(driver.messages(), QStringList());
    QString csv = copied;
    csv.replace(u'\t', u',');
    QCOMPARE(systemFileText(fileBytes(path)), csv);
    statistics->close();
}

void tst_Comparison::pinWithoutRecordsIsRefused()
{
    const KorvaneAccess internals(*fixtureHolder->window);
    search(*fixtureHolder->window, QStringLiteral("100"), QString());
    QCOMPARE(internals.rowCount(), 0);
    // Needs no answers, since no file dialog is expected; it only collects the messages.
    ModalDriver driver;
    chartMenu(*fixtureHolder->window, internals.velocityChartArea(),
              QStringLiteral("比較用に固定"));
    chartMenu(*fixtureHolder->window, internals.velocityChartArea(),
              QStringLiteral("統計量を表示"));
    // Both entries, pinning and statistics, give the same notice, one message for each choice.
    QCOMPARE(driver.messages(),
             QStringList(2, QStringLiteral("情報|検索結果のレコードがありません。")));
    QVERIFY(internals.velocityChart()->comparisonGeometry().isEmpty());
    QVERIFY(!newestStatisticsWindow(*fixtureHolder->window));
}

// Run on a 1366 x 768 screen (see CMakeLists.txt).
void tst_Comparison::pinnedLegendIsInSightAtTheDefaultSize()
{
    Korvane &window = *fixtureHolder->window;
    window.setWindowState(Qt::WindowMaximized);
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The window system may apply the maximised size some time after the window shows, so the
    // width is awaited before anything is measured.
    QTRY_VERIFY(window.width() > 1300);
    QCOMPARE(window.screen()->size(), QSize(1366, 768));
    const KorvaneAccess internals(window);
    search(window, QStringLiteral("6"), QStringLiteral("12"));
    chartMenu(window, internals.velocityChartArea(), QStringLiteral("比較用に固定"));
    search(window, QStringLiteral("24"), QString());
    // The first pass looks at the cumulative curves, the second at the histograms. The box is
    // clicked only in the second, so it is switched just once.
    for (const bool histogram : {false, true}) {
        if (histogram) {
            internals.histogramCheck()->click();
            QVERIFY(internals.redraw());
        }
        for (QScrollArea *area : {internals.velocityChartArea(), internals.accelerationChartArea(),
                                  internals.angleChartArea()}) {
            const Painter *chart = static_cast<const Painter *>(area->widget());
            const ComparisonGeometry &g = chart->comparisonGeometry();
            QCOMPARE(g.caption, QStringLiteral("固定: 月齢 6～12"));
            QCOMPARE(g.currentCaption, QStringLiteral("現在: 月齢 24～"));
            // The legend lies in the part of the chart the area shows, without scrolling.
            QWidget *viewport = area->viewport();
            // The legend is given in the chart's own coordinates. Adding the chart's origin as
            // seen from the viewport takes scrolling into account: scrolled down by 40 pixels,
            // that origin lies at y = -40 and the legend moves up with it.
            const QRect legend = g.legendRect().translated(chart->mapTo(viewport, QPoint()));
            QVERIFY2(viewport->rect().contains(legend),
                     qPrintable(QStringLiteral("%1,%2 %3x%4 in %5x%6")
                                    .arg(legend.x())
                                    .arg(legend.y())
                                    .arg(legend.width())
                                    .arg(legend.height())
                                    .arg(viewport->width())
                                    .arg(viewport->height())));
            // And both captions show there.
            const QImage shown = viewport->grab().toImage();
            for (const QRect &caption : {g.captionRect, g.currentCaptionRect}) {
                const QRect at = caption.translated(chart->mapTo(viewport, QPoint()));
                // An empty rectangle would mean that the caption was never laid out.
                QVERIFY(!at.isEmpty());
                int ink = 0;
                // Counts pixels darker than grey 160 as ink. The right and bottom of a QRect
                // belong to it, hence the <=. Coordinates and image pixels match only at a device
                // pixel ratio of 1.
                for (int y = at.top(); y <= at.bottom(); ++y)
                    for (int x = at.left(); x <= at.right(); ++x)
                        ink += qGray(shown.pixel(x, y)) < 160;
                // A place reserved for the caption is not enough: more than 30 dark pixels show
                // that text was really drawn there and not covered.
                QVERIFY2(ink > 30, qPrintable(QString::number(ink)));
            }
        }
    }
}

// Supplies main() with an application object for the widgets. The include after it is needed
// because the test class, with its Q_OBJECT macro, is defined in a source file and not in a
// header.
QTEST_MAIN(tst_Comparison)
#include "tst_comparison.moc"
