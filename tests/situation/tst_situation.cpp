/*
 * Checks how falls are tallied by landing part, preceding action and cause, and how a window with
 * three bar charts shows the tallies. Six fixed falls are written once to a database in a
 * temporary folder; init() opens a fresh main window on it before each test, and cleanup() closes
 * the chart windows that are left. The tests call calculateSitu() or outputSitu() and read the
 * outcome through KorvaneAccess, whose situation accessors follow the window opened last. Chart
 * windows have no parent, so they have to be closed separately from the main window.
 */
#include "app/korvane.h"
#include "app/windowlayout.h"
#include "charts/painter2.h"
#include "fixturedatabase.h"
#include "korvaneaccess.h"
#include "modaldriver.h"
#include "records/categorycolumn.h"
#include "situation/situationtally.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QtTest>
#include <memory>

namespace {

struct Situation
{
    QString landingPart;
    QString precedingAction;
    QString cause;
};

// Landing parts 頭部 3, 顔 2, 後頭部 1 (顔 appears first); preceding actions all twice;
// causes つまずき 4, 滑り 2.
const QList<Situation> fixtureRows = {
    {"顔", "歩行", "滑り"},         {"頭部", "立位", "つまずき"}, {"頭部", "歩行", "つまずき"},
    {"後頭部", "座位", "つまずき"}, {"頭部", "立位", "滑り"},     {"顔", "座位", "つまずき"},
};

// Numbers the falls from 1 in the order of fixtureRows. That order matters to the tests, because
// categories with equal counts are listed by first appearance.
QList<FallRecord> fixtureRecords()
{
    QList<FallRecord> records;
    for (const Situation &row : fixtureRows) {
        FallRecord record;
        record.fallId = records.size() + 1;
        record.fallNumber = records.size() + 1;
        record.landingPart = row.landingPart;
        record.precedingAction = row.precedingAction;
        record.cause = row.cause;
        records.append(record);
    }
    return records;
}

// Finds the chart windows by their type among the top-level widgets, which also reaches older ones
// that the main window no longer points to. Any other top-level QScrollArea would be counted as
// well.
QList<QScrollArea *> situationWindows()
{
    QList<QScrollArea *> windows;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *area = qobject_cast<QScrollArea *>(widget))
            windows.append(area);
    }
    return windows;
}

} // namespace

class tst_SituationWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void tally_data();
    void tally();
    void calculateFillsMembers();
    void windowLayout();
    void openingSizeFitsTheScreen_data();
    void openingSizeFitsTheScreen();
    void windowFitsTheScreen();
    void manyCategoriesGrowInTheirScrollArea();
    void windowsStayIndependent();
    void closingReleasesWindow();
    void emptyTableOpensNoWindow();

private:
    // Declared before korvane and therefore destroyed after it, so the database file outlives the
    // main window that uses it.
    QTemporaryDir folder;
    std::unique_ptr<Korvane> korvane;
};

void tst_SituationWindow::initTestCase()
{
    QVERIFY(folder.isValid());
    QVERIFY(writeFallDatabase(folder.filePath(QStringLiteral("Korvane.db")), fixtureRecords()));
    // init() makes the main window without a path, and it then finds Korvane.db in the current
    // directory.
    QVERIFY(QDir::setCurrent(folder.path()));
}

void tst_SituationWindow::init()
{
    korvane = std::make_unique<Korvane>();
    QVERIFY(korvane->isDatabaseOpen());
    // The listing holds all six falls from the start, without a search; the tests below build on
    // that.
    QCOMPARE(KorvaneAccess(*korvane).rowCount(), fixtureRows.size());
}

void tst_SituationWindow::cleanup()
{
    // close() only schedules the deletion of a window that has WA_DeleteOnClose, so the pointers
    // in the list stay valid during the loop.
    for (QScrollArea *window : situationWindows())
        window->close();
    // Carries out the scheduled deletions at once, so that no window of this test is found by
    // situationWindows() in the next one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    korvane.reset();
}

void tst_SituationWindow::tally_data()
{
    // names and counts run in parallel, by falling count and, where counts are equal, by first
    // appearance. largest is the highest count, or 0 without any cells.
    QTest::addColumn<QStringList>("cells");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QList<int>>("counts");
    QTest::addColumn<int>("largest");

    // B occurs 5 times, A and C 3 times each and D once. A stands before C because it appears
    // first.
    QTest::newRow("3 5 3 1") << QStringList{"A", "B", "B", "C", "A", "B",
                                            "D", "C", "B", "A", "C", "B"}
                             << QStringList{"B", "A", "C", "D"} << QList<int>{5, 3, 3, 1} << 5;
    QTest::newRow("equal counts keep first appearance")
        << QStringList{"Y", "X", "X", "Z", "Y", "Z"} << QStringList{"Y", "X", "Z"}
        << QList<int>{2, 2, 2} << 2;
    // Texts are compared exactly, so a trailing space makes a category of its own, and so do case
    // and a full-width letter in the next row.
    QTest::newRow("trailing space") << QStringList{"頭部", "頭部 ", "頭部"}
                                    << QStringList{"頭部", "頭部 "} << QList<int>{2, 1} << 2;
    QTest::newRow("case and width") << QStringList{"a", "A", "Ａ", "A"}
                                    << QStringList{"A", "a", "Ａ"} << QList<int>{2, 1, 1} << 2;
    QTest::newRow("all the same") << QStringList(4, "腰") << QStringList{"腰"} << QList<int>{4}
                                  << 4;
    // An empty text is a category like any other and is not skipped.
    QTest::newRow("empty text") << QStringList{"", "x", ""} << QStringList{"", "x"}
                                << QList<int>{2, 1} << 2;
    QTest::newRow("none") << QStringList{} << QStringList{} << QList<int>{} << 0;
}

void tst_SituationWindow::tally()
{
    QFETCH(QStringList, cells);
    QFETCH(QStringList, names);
    QFETCH(QList<int>, counts);
    QFETCH(int, largest);

    // The cells are appended in the given order, which is what decides between equal counts. Each
    // goes in as UTF-8 bytes together with a function that yields its text.
    CategoryColumn column;
    for (const QString &cell : cells)
        column.appendText(StoredValue::Type::Text, cell.toUtf8(), [&cell] { return cell; });
    const SituationTally tally = tallySituations(column);
    QCOMPARE(tally.names, names);
    QCOMPARE(tally.counts, counts);
    QCOMPARE(tally.largest, largest);
}

void tst_SituationWindow::calculateFillsMembers()
{
    const KorvaneAccess internals(*korvane);
    internals.calculateSitu();
    // The parentheses round the braced list keep its commas from being read as separators of the
    // macro's arguments.
    QCOMPARE(internals.landingPartNames(), (QStringList{"頭部", "顔", "後頭部"}));
    QCOMPARE(internals.landingPartCounts(), (QList<int>{3, 2, 1}));
    QCOMPARE(internals.landingPartMax(), 3);
    // Each action occurs twice, so only the first appearance in fixtureRows decides the order.
    QCOMPARE(internals.precedingActionNames(), (QStringList{"歩行", "立位", "座位"}));
    QCOMPARE(internals.precedingActionCounts(), (QList<int>{2, 2, 2}));
    QCOMPARE(internals.precedingActionMax(), 2);
    QCOMPARE(internals.causeNames(), (QStringList{"つまずき", "滑り"}));
    QCOMPARE(internals.causeCounts(), (QList<int>{4, 2}));
    QCOMPARE(internals.causeMax(), 4);

    // A new listing replaces every tally; nothing of the previous one is left or added to.
    internals.landingPartCombo()->setCurrentIndex(internals.landingPartCombo()->findText("顔"));
    // The filter leaves the first and the last fixture row: 歩行 with 滑り, and 座位 with つまずき. The
    // causes swap places against the full listing, since both now count 1 and 滑り comes first.
    QVERIFY(internals.search());
    QCOMPARE(internals.rowCount(), 2);
    internals.calculateSitu();
    QCOMPARE(internals.landingPartNames(), QStringList{"顔"});
    QCOMPARE(internals.landingPartCounts(), QList<int>{2});
    QCOMPARE(internals.landingPartMax(), 2);
    QCOMPARE(internals.precedingActionNames(), (QStringList{"歩行", "座位"}));
    QCOMPARE(internals.precedingActionCounts(), (QList<int>{1, 1}));
    QCOMPARE(internals.precedingActionMax(), 1);
    QCOMPARE(internals.causeNames(), (QStringList{"滑り", "つまずき"}));
    QCOMPARE(internals.causeCounts(), (QList<int>{1, 1}));
    QCOMPARE(internals.causeMax(), 1);
}

void tst_SituationWindow::windowLayout()
{
    // outputSitu() works out the tallies itself, so no calculateSitu() has to come before it.
    korvane->outputSitu();

    const KorvaneAccess internals(*korvane);
    QScrollArea *window = internals.situationWindow();
    QVERIFY(window);
    QVERIFY(window->isWindow());
    QVERIFY(!window->parentWidget());
    QVERIFY(window->isVisible());
    QCOMPARE(window->windowTitle(), QStringLiteral("転倒状況確率分布"));
    // Needs a screen with at least that much room; on a smaller one the window opens smaller, as
    // openingSizeFitsTheScreen() shows.
    QCOMPARE(window->size(), QSize(520, 900));
    // The content keeps its own size instead of being squeezed into the window, which is what
    // makes the window scroll.
    QVERIFY(!window->widgetResizable());
    QCOMPARE(window->widget(), internals.situationContent().data());
    QCOMPARE(internals.situationContent()->layout(), internals.situationLayout().data());

    QSplitter *splitter = internals.situationSplitter();
    QVERIFY(splitter);
    QCOMPARE(splitter->orientation(), Qt::Vertical);
    QCOMPARE(splitter->minimumWidth(), 400);
    QCOMPARE(splitter->count(), 3);
    QCOMPARE(internals.situationLayout()->indexOf(splitter), 0);

    // Listed from top to bottom as they lie in the splitter; titles has to keep the same order.
    const QList<Painter2 *> charts{internals.landingPartChart(), internals.precedingActionChart(),
                                   internals.causeChart()};
    const QStringList titles{"着地部位の確率分布", "直前行動の確率分布", "転倒原因の確率分布"};
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(splitter->widget(i), charts[i]);
        QCOMPARE(charts[i]->minimumSize(), QSize(480, 370));
        QCOMPARE(charts[i]->chartTitle(), titles[i]);
    }
    QCOMPARE(internals.landingPartChart()->geometry().categoryNames, internals.landingPartNames());
    QCOMPARE(internals.causeChart()->geometry().bars.size(), 2);
    // The highest count, here 4, spans 400 pixels, so 滑り with 2 gets 400 x 2 / 4 = 200.
    QCOMPARE(internals.causeChart()->geometry().bars[1].width(), 200); // 2 of 4
    QCOMPARE(internals.causeChart()->geometry().tickLabels, (QStringList{"0", "1", "2", "3", "4"}));

    // Three charts of at least 370 pixels do not fit 900: the window scrolls.
    QVERIFY(internals.situationContent()->height() >= 3 * 370);
    QVERIFY(window->verticalScrollBar()->maximum() > 0);
}

void tst_SituationWindow::openingSizeFitsTheScreen_data()
{
    QTest::addColumn<QSize>("available");
    QTest::addColumn<QSize>("opening");

    // Width and height are limited separately, each to the smaller of the available and the
    // preferred size of 520 x 900. So 519 x 1080 gives 519 x 900, and the spare height is not
    // used.
    QTest::newRow("tall enough") << QSize(1920, 900) << QSize(520, 900);
    QTest::newRow("one pixel short") << QSize(1920, 899) << QSize(520, 899);
    QTest::newRow("laptop") << QSize(1366, 768) << QSize(520, 768);
    QTest::newRow("narrow") << QSize(519, 1080) << QSize(519, 900);
}

void tst_SituationWindow::openingSizeFitsTheScreen()
{
    QFETCH(QSize, available);
    QFETCH(QSize, opening);
    QCOMPARE(SituationWindowLayout::openingSize(available), opening);
}

// Run offscreen on a 1920 x 1080 and a 1366 x 768 screen, and under openbox at 1366 x 768 (see
// CMakeLists.txt), where the frame must fit as well.
void tst_SituationWindow::windowFitsTheScreen()
{
    korvane->showMaximized();
    QVERIFY(QTest::qWaitForWindowExposed(korvane.get()));
    // Under xcb this waits until the window manager has put its frame round the main window; on
    // other platforms the condition holds at once.
    QTRY_VERIFY(korvane->frameGeometry().height() > korvane->height() ||
                QGuiApplication::platformName() != QLatin1String("xcb"));
    korvane->outputSitu();
    const KorvaneAccess internals(*korvane);
    QScrollArea *window = internals.situationWindow();
    QVERIFY(window);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    const QRect available = window->screen()->availableGeometry();
    // What the frame adds to the window. The window's own size has to leave room for it: with 768
    // pixels free and a frame 24 pixels high, 744 would remain for the window.
    const QSize frame = window->frameGeometry().size() - window->size();
    QTRY_COMPARE(window->size(), QSize(520, 900).boundedTo(available.size() - frame));
    QTRY_VERIFY2(available.contains(window->frameGeometry()),
                 qPrintable(QStringLiteral("%1,%2 %3x%4")
                                .arg(window->frameGeometry().x())
                                .arg(window->frameGeometry().y())
                                .arg(window->frameGeometry().width())
                                .arg(window->frameGeometry().height())));
    // The three charts keep their size and scroll, down to the cause chart's axis.
    QVERIFY(internals.situationContent()->height() >= 3 * 370);
    QScrollBar *scrollBar = window->verticalScrollBar();
    QVERIFY(scrollBar->maximum() > 0);
    scrollBar->setValue(scrollBar->maximum());
    // 370 is the chart's minimum height. Its lower edge has to be inside the viewport once the
    // window is scrolled to the end, or the axis could not be reached.
    const QPoint causeBottom = internals.causeChart()->mapTo(window->viewport(), QPoint(0, 370));
    QVERIFY(causeBottom.y() <= window->viewport()->height());
}

void tst_SituationWindow::manyCategoriesGrowInTheirScrollArea()
{
    // 10,000 landing parts, one fall each; two causes.
    constexpr int falls = 10000;
    // The list starts with default records. The preceding action stays unset, as this test does
    // not look at its chart.
    QList<FallRecord> records(falls);
    for (int i = 0; i < falls; ++i) {
        records[i].fallId = i + 1;
        records[i].fallNumber = 1;
        records[i].landingPart = QStringLiteral("部位%1").arg(i);
        records[i].cause = i % 3 == 0 ? QStringLiteral("滑り") : QStringLiteral("つまずき");
    }
    const QString path = folder.filePath(QStringLiteral("many.db"));
    QVERIFY(writeFallDatabase(path, records));
    // Replaces the main window from init() by one on the large database, given by its path this
    // time and not found through the current directory.
    korvane = std::make_unique<Korvane>(nullptr, Qt::WindowFlags(), path);
    korvane->outputSitu();
    const KorvaneAccess internals(*korvane);
    QScrollArea *window = internals.situationWindow();
    QVERIFY(QTest::qWaitForWindowExposed(window));

    // The landing part chart is a text line per name taller; the cause chart keeps its size.
    Painter2 *landing = internals.landingPartChart();
    QCOMPARE(landing->geometry().categoryNames.size(), falls);
    // A chart of the normal 370 pixels has a plot 300 high, so grown is the extra height, and the
    // minimum size and the content have to grow by the same amount. At 14 pixels or more per name
    // the plot is at least 140,000 pixels high.
    const int grown = landing->plotSize().height() - 300;
    QVERIFY(grown >= falls * 14 - 300);
    QCOMPARE(landing->minimumSize(), QSize(480, 370 + grown));
    QVERIFY(landing->height() >= 400 + grown - 30);
    QCOMPARE(internals.causeChart()->minimumSize(), QSize(480, 370));
    QVERIFY(internals.situationContent()->height() >= 3 * 370 + grown);

    // Scrolled to the landing part chart's count axis: axis and tick labels show at its bottom.
    const int axisY = 50 + landing->plotSize().height();
    // The vertical margin of 100 pixels also brings the tick labels below the axis into view.
    window->ensureVisible(0, landing->mapTo(internals.situationContent(), QPoint(0, axisY)).y(), 0,
                          100);
    const QPoint axisInView = landing->mapTo(window->viewport(), QPoint(250, axisY));
    QVERIFY(window->viewport()->rect().contains(axisInView));
    const QImage view = window->viewport()->grab().toImage();
    // The grabbed image is measured in device pixels, so positions in the widget are multiplied by
    // the ratio before a pixel is read.
    QCOMPARE(view.pixelColor(axisInView * view.devicePixelRatio()), QColor(Qt::black));
    // The last bar ends at the axis.
    const QPoint lastBar = landing->mapTo(window->viewport(), QPoint(300, axisY - 5));
    // Each landing part occurs once, which is also the maximum, so the last bar has the full
    // length and covers x = 300 just above the axis.
    QCOMPARE(view.pixelColor(lastBar * view.devicePixelRatio()), QColor(Qt::cyan));
}

void tst_SituationWindow::windowsStayIndependent()
{
    korvane->outputSitu();
    const KorvaneAccess internals(*korvane);
    // A QPointer turns null when its object is destroyed, so the checks at the end can tell that
    // the older windows and charts are still alive.
    const QPointer<QScrollArea> first = internals.situationWindow();
    const QPointer<Painter2> firstChart = internals.precedingActionChart();
    korvane->outputSitu();
    const QPointer<QScrollArea> second = internals.situationWindow();
    const QPointer<Painter2> secondChart = internals.precedingActionChart();
    QVERIFY(first && second && first != second);
    QVERIFY(firstChart != secondChart);

    QComboBox *combo = internals.landingPartCombo();
    combo->setCurrentIndex(combo->findText(QStringLiteral("頭部")));
    korvane->setSELECT();
    // The search runs on after setSELECT() returns. Without this wait, the row count and the new
    // tallies could still come from the previous listing.
    QVERIFY(internals.waitForSearch());
    QCOMPARE(internals.rowCount(), 3);
    korvane->outputSitu();
    QVERIFY(internals.situationWindow() != first && internals.situationWindow() != second);
    QCOMPARE(situationWindows().size(), 3);

    // The three falls on 頭部 have 立位 twice and 歩行 once. Their single landing part is its own
    // maximum, so its bar takes the full 400 pixels.
    QCOMPARE(internals.precedingActionChart()->geometry().categoryNames,
             (QStringList{"立位", "歩行"}));
    QCOMPARE(internals.landingPartChart()->geometry().categoryNames, (QStringList{"頭部"}));
    QCOMPARE(internals.landingPartChart()->geometry().bars.first().width(), 400);
    for (const QPointer<Painter2> &old : {firstChart, secondChart}) {
        QVERIFY(old);
        // The older charts still show all six falls: the highest count of 2 gives the ticks 0, 1
        // and 2, hence 3 labels.
        QCOMPARE(old->geometry().categoryNames, (QStringList{"歩行", "立位", "座位"}));
        QCOMPARE(old->geometry().tickLabels.size(), 3);
    }
    QVERIFY(first->isVisible() && second->isVisible());
}

void tst_SituationWindow::closingReleasesWindow()
{
    korvane->outputSitu();
    const KorvaneAccess internals(*korvane);
    const QPointer<QScrollArea> older = internals.situationWindow();
    korvane->outputSitu();
    const QPointer<QScrollArea> newest = internals.situationWindow();
    QVERIFY(older && newest && older != newest);
    QVERIFY(newest->testAttribute(Qt::WA_DeleteOnClose));

    QVERIFY(newest->close());
    // close() has only scheduled the deletion, and the pointers turn null when it is carried out
    // here.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(newest.isNull());
    // The accessors belong to the window opened last and turn null with it. They do not fall back
    // to the older window, which stays open.
    QVERIFY(internals.situationWindow().isNull());
    QVERIFY(internals.situationContent().isNull());
    QVERIFY(internals.situationSplitter().isNull());
    QVERIFY(internals.situationLayout().isNull());
    QVERIFY(internals.landingPartChart().isNull());
    QVERIFY(internals.precedingActionChart().isNull());
    QVERIFY(internals.causeChart().isNull());
    QVERIFY(older && older->isVisible());
}

void tst_SituationWindow::emptyTableOpensNoWindow()
{
    const KorvaneAccess internals(*korvane);
    // The fixture falls have no age set, so none meets this lower limit and the listing becomes
    // empty.
    internals.ageMinEdit()->setText(QStringLiteral("9999"));
    korvane->setSELECT();
    QVERIFY(internals.waitForSearch());
    QCOMPARE(internals.rowCount(), 0);

    // Set up before the call, because the message box is modal and the driver has to answer it
    // while outputSitu() is running.
    ModalDriver driver;
    korvane->outputSitu();

    QCOMPARE(driver.seen().size(), 1);
    QCOMPARE(driver.seen().first().text, QStringLiteral("検索結果のレコードがありません。"));
    QCOMPARE(driver.seen().first().icon, QMessageBox::Information);
    QVERIFY(internals.situationWindow().isNull());
    QVERIFY(situationWindows().isEmpty());
}

QTEST_MAIN(tst_SituationWindow)
#include "tst_situation.moc"
