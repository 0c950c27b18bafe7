/*
 * Builds the main window over small databases and checks what it lists, how its controls start,
 * and how it is shown and resized. Before each test the temporary folder is emptied and made the
 * current one; the test writes Korvane.db there by its bare name and then constructs the window,
 * which opens the database during construction. The widgets are read through KorvaneAccess. One
 * test instead runs the program as a process of its own and reads the report it leaves.
 */
#include "app/korvane.h"
#include "app/startup.h"
#include "fixturedatabase.h"
#include "korvaneaccess.h"
#include "modaldriver.h"
#include "programrun.h"
#include "tablecells.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QResizeEvent>
#include <QSplitter>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Keeps the order of the entries, so the comparisons check the order as well as the texts.
QStringList comboItems(const QComboBox *combo)
{
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items.append(combo->itemText(i));
    return items;
}

} // namespace

class tst_Startup : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void listsAllRecordsAndFillsTheConditionLists();
    void startsInTheCumulativeState();
    void showsTheMaximizedMeridelWindow();
    void programShowsItsIconAndQtSpeaksJapanese();
    void emptyOrForeignDatabaseListsNothing_data();
    void emptyOrForeignDatabaseListsNothing();
    void missingDatabaseWarnsAndCreatesNoFile();
    void resizingFollowsTheWindow();
    void anOlderResizeEventLeavesTheWindowCovered();

private:
    QTemporaryDir dir;
};

void tst_Startup::init()
{
    // Runs before each test and each data row, so no database is carried over. Removing the
    // folder's contents this way removes the folder too, which is why it is created again before
    // it becomes the current one.
    QVERIFY(dir.isValid());
    QDir(dir.path()).removeRecursively();
    QVERIFY(QDir().mkpath(dir.path()));
    QVERIFY(QDir::setCurrent(dir.path()));
}

void tst_Startup::listsAllRecordsAndFillsTheConditionLists()
{
    QList<FallRecord> records(5);
    // B comes first and is repeated, so the expected list B, A, C can only come from the order of
    // first appearance, without repeats; sorting would give A, B, C.
    const QStringList parts{"B", "A", "B", "C", "A"};
    for (int i = 0; i < records.size(); ++i) {
        records[i].fallId = i + 1;
        records[i].landingPart = parts[i];
    }
    // The null cause must show up as an empty entry in the combo box. The next two lines prepare
    // the special cases of the preceding action.
    records[1].cause = QVariant(); // NULL
    records[3].precedingAction = QStringLiteral("指定なし");
    records[4].precedingAction = QStringLiteral("歩行 ");
    QVERIFY(writeFallDatabase("Korvane.db", records));

    Korvane window;
    QVERIFY(window.isDatabaseOpen());
    const KorvaneAccess internals(window);
    QCOMPARE(internals.recordCount(), 5);
    QCOMPARE(internals.rowCount(), 5);
    QCOMPARE(tableRows(*internals.tableWidget()), 5);
    QCOMPARE(internals.tableWidget()->model()->columnCount(), 18);
    QStringList headers;
    for (int c = 0; c < 18; ++c)
        headers.append(headerText(*internals.tableWidget(), c));
    QCOMPARE(headers,
             QStringList({"転倒ID", "個人ID", "着地部位", "直前行動", "転倒原因", "鉛直方向速度",
                          "合成速度", "鉛直方向加速度", "合成加速度", "体軸角度", "頭部角度",
                          "月齢", "性別", "身長", "体重", "利き手", "利き足", "転倒回数"}));
    QCOMPARE(comboItems(internals.landingPartCombo()), QStringList({"指定なし", "B", "A", "C"}));
    // "指定なし" in the table is already held; a trailing space makes a text of its own.
    QCOMPARE(comboItems(internals.precedingActionCombo()),
             QStringList({"指定なし", "歩行", "歩行 "}));
    QCOMPARE(comboItems(internals.causeCombo()), QStringList({"指定なし", "つまずき", ""}));
    // The records set none of these three fields.
    QCOMPARE(comboItems(internals.sexCombo()), QStringList({"指定なし", "男", "女"}));
    QCOMPARE(comboItems(internals.handCombo()), QStringList({"指定なし", "右", "左"}));
    QCOMPARE(comboItems(internals.footCombo()), QStringList({"指定なし", "右", "左"}));
    for (QComboBox *combo :
         {internals.landingPartCombo(), internals.precedingActionCombo(), internals.causeCombo()}) {
        // Equal minimum and maximum fix the width, so long texts from the database cannot stretch
        // the panel.
        QCOMPARE(combo->minimumWidth(), 200);
        QCOMPARE(combo->maximumWidth(), 200);
        QCOMPARE(combo->currentIndex(), 0);
    }
    QCOMPARE(cellText(*internals.tableWidget(), 2, 2), QStringLiteral("B"));
    QCOMPARE(internals.tableWidget()->contextMenuPolicy(), Qt::CustomContextMenu);
}

void tst_Startup::startsInTheCumulativeState()
{
    QVERIFY(writeFallDatabase("Korvane.db", {FallRecord{}}));
    Korvane window;
    const KorvaneAccess internals(window);
    QVERIFY(internals.cumulativeCheck()->isChecked());
    QVERIFY(!internals.histogramCheck()->isChecked());
    for (QCheckBox *axis :
         {internals.verticalOrBodyAxisCheck(), internals.resultantOrHeadCheck()}) {
        QVERIFY(!axis->isChecked());
        QVERIFY(!axis->isEnabled());
    }
    for (QLineEdit *step : {internals.velocityStepEdit(), internals.accelerationStepEdit(),
                            internals.angleStepEdit()})
        QCOMPARE(step->text(), QStringLiteral("0.1"));
    for (QLineEdit *percentile :
         {internals.velocityPercentileEdit(), internals.accelerationPercentileEdit(),
          internals.anglePercentileEdit()}) {
        QCOMPARE(percentile->text(), QStringLiteral("95"));
        // Unlike the axis boxes, the percentile fields can be used in the cumulative state.
        QVERIFY(percentile->isEnabled());
    }
    for (QLineEdit *edit :
         {internals.ageMinEdit(), internals.ageMaxEdit(), internals.heightMinEdit(),
          internals.heightMaxEdit(), internals.weightMinEdit(), internals.weightMaxEdit()}) {
        QVERIFY(edit->text().isEmpty());
        QCOMPARE(edit->maximumWidth(), 50);
    }
    // The ideographic space makes up for the one character by which this label's first word is
    // shorter than the next label's. It is written as an escape because it is hard to tell from an
    // ordinary space.
    QCOMPARE(internals.velocityStepLabel()->text(), QStringLiteral("速度：\u3000 刻み幅"));
    QCOMPARE(internals.accelerationStepLabel()->text(), QStringLiteral("加速度：刻み幅"));
    // The full-width tilde, which looks much like the wave dash, a different character.
    QCOMPARE(internals.ageTildeLabel()->text(), QStringLiteral("\uFF5E"));
}

void tst_Startup::showsTheMaximizedMeridelWindow()
{
    QVERIFY(writeFallDatabase("Korvane.db", {FallRecord{}}));
    Korvane window;
    QCOMPARE(window.objectName(), QStringLiteral("KorvaneClass"));
    QVERIFY(showMainWindow(window));
    QCOMPARE(window.windowTitle(), QStringLiteral("Meridel - Korvane.db"));
    QCOMPARE(window.windowFilePath(), QDir::current().absoluteFilePath("Korvane.db"));
    // The window state is a set of flags, so the one bit is tested and not the whole value.
    QVERIFY(window.windowState() & Qt::WindowMaximized);
    QVERIFY(window.isVisible());
}

void tst_Startup::programShowsItsIconAndQtSpeaksJapanese()
{
    QVERIFY(writeFallDatabase("Korvane.db", {FallRecord{}}));
    // The report goes to a folder apart from the one that holds the database.
    QTemporaryDir probe;
    const ProgramRun run =
        runProgram(programUnderTest(), {dir.path()}, dir.path(), probeEnvironment(probe.path()));
    // The report is read only after the process has ended with code 0; otherwise its standard
    // error is shown.
    QVERIFY2(run.finished && run.exitCode == 0, qPrintable(run.standardError));
    const QMap<QString, QString> report = probeReport(probe.path());
    QCOMPARE(report.value("rows"), QStringLiteral("1"));
    // Drawn from the built-in SVG by the icon engine copied beside the program; on Windows,
    // whose build lacks that engine, from the built-in bitmaps.
    QCOMPARE(report.value("icon"), QStringLiteral("64x64"));
    // The text of Qt's own Yes button, so it is Japanese only if Qt's translation was loaded.
    QCOMPARE(report.value("yes-button"), QStringLiteral("はい(&Y)"));
}

void tst_Startup::emptyOrForeignDatabaseListsNothing_data()
{
    QTest::addColumn<bool>("withMainTable");
    QTest::newRow("empty main table") << true;
    QTest::newRow("no main table") << false;
}

void tst_Startup::emptyOrForeignDatabaseListsNothing()
{
    QFETCH(bool, withMainTable);
    if (withMainTable)
        QVERIFY(writeFallDatabase("Korvane.db", {}));
    else
        QVERIFY(runOnDatabase("Korvane.db", {"CREATE TABLE other (x INTEGER)"}));

    Korvane window;
    // A file without the main table still counts as an open database. It just lists nothing, and
    // the table keeps its headers.
    QVERIFY(window.isDatabaseOpen());
    const KorvaneAccess internals(window);
    QCOMPARE(internals.recordCount(), 0);
    QCOMPARE(internals.rowCount(), 0);
    QCOMPARE(tableRows(*internals.tableWidget()), 0);
    QCOMPARE(headerText(*internals.tableWidget(), 17), QStringLiteral("転倒回数"));
    QCOMPARE(comboItems(internals.landingPartCombo()), QStringList({"指定なし"}));
    QCOMPARE(comboItems(internals.causeCombo()), QStringList({"指定なし"}));
}

void tst_Startup::missingDatabaseWarnsAndCreatesNoFile()
{
    // Has to exist before the window: the constructor itself shows the warning, and a modal box
    // would otherwise wait for an answer.
    ModalDriver driver;
    Korvane window;
    QVERIFY(!window.isDatabaseOpen());
    // A message is recorded as its title and its text with a bar between them.
    QCOMPARE(driver.messages(),
             QStringList{QStringLiteral("Warning!|データベースファイルが見つかりません。\n"
                                        "ソフトウェアと同じフォルダに*.dbを置いて下さい。")});
    QCOMPARE(driver.seen().first().buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QVERIFY(!showMainWindow(window));
    QVERIFY(!window.isVisible());
    // Opening a database can create the file that was missing, and the next start would then find
    // one.
    QVERIFY(!QFile::exists("Korvane.db"));
}

void tst_Startup::resizingFollowsTheWindow()
{
    QVERIFY(writeFallDatabase("Korvane.db", {FallRecord{}}));
    Korvane window;
    const KorvaneAccess internals(window);
    // The size the splitter has before the window is ever shown or resized.
    QCOMPARE(internals.mainSplitter()->size(), QSize(1500, 1000));
    window.resize(1200, 800);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.resize(1300, 900);
    // The new size arrives through the event loop, so the comparison is repeated until it holds or
    // times out.
    QTRY_COMPARE(internals.mainSplitter()->size(), QSize(1300, 900));
    QCOMPARE(internals.mainSplitter()->orientation(), Qt::Vertical);
    // In a vertical splitter the first widget is the upper one: the table part lies above the
    // graphs.
    QCOMPARE(internals.mainSplitter()->widget(0), internals.tableSplitter());
    QCOMPARE(internals.mainSplitter()->widget(1), internals.graphSplitter());
    QCOMPARE(internals.tableSplitter()->widget(1), internals.tableWidget());
}

// A window system's geometry reports can overtake each other: the resize event handled last
// may carry an older size than the window already has.
void tst_Startup::anOlderResizeEventLeavesTheWindowCovered()
{
    QVERIFY(writeFallDatabase("Korvane.db", {FallRecord{}}));
    Korvane window;
    window.resize(1200, 800);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The event claims 600 by 400 while the window stays at 1200 by 800. A handler that took its
    // size from the event would shrink the splitter and leave part of the window bare.
    QResizeEvent olderSize(QSize(600, 400), window.size());
    QCoreApplication::sendEvent(&window, &olderSize);
    QTRY_COMPARE(KorvaneAccess(window).mainSplitter()->geometry(), window.rect());
    // Without this the line above would also hold if the window had shrunk together with the
    // splitter.
    QCOMPARE(window.rect(), QRect(0, 0, 1200, 800));
}

QTEST_MAIN(tst_Startup)
#include "tst_startup.moc"
