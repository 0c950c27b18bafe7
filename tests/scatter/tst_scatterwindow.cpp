/*
 * Drives the scatter plot window the way a user would, by popup menus, combo boxes, mouse, wheel
 * and keys, and checks the drawn graphs, the panel of statistics, the clipboard and the saved
 * files. init() opens a main window on ten falls whose results can be worked out by hand; the
 * density tests replace it through reopenOnGrid() with a regular grid whose counts follow from the
 * index. openWindow() then opens the plot from whichever main window is current, after any
 * pinning, sorting or searching. Pixel positions come from pixelOf() and hold only for the axis
 * ranges of that moment.
 */
#include "app/korvane.h"
#include "exportfixture.h"
#include "figuredriver.h"
#include "korvaneaccess.h"
#include "modaldriver.h"
#include "popupmenu.h"
#include "records/recordcolumns.h"
#include "scatter/scatterwindow.h"
#include "tablecells.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QHeaderView>
#include <QImage>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollArea>
#include <QSettings>
#include <QTableView>
#include <QTableWidget>
#include <QtTest>
#include <qcustomplot.h>

namespace {

// Ten falls whose resultant velocity rises with age by 0.05 per month, apart from the fall at
// 26 months (0.1 above the line) and one fall without its age.
QList<FallRecord> records()
{
    // Falls 0 to 8 have the ages 6, 10, ... 38 and, but for one, velocities on the line from 1.3
    // to 2.9. At 26 months the line would give 2.3 instead of the 2.4 set here.
    QList<FallRecord> list;
    for (int i = 0; i < 10; ++i) {
        FallRecord record;
        record.fallId = 101 + i;
        record.subjectId = 1 + i / 3;
        record.fallNumber = 1 + i % 3;
        // The tenth fall has a velocity but a null age, so it is the one fall left out while the x
        // axis shows the age.
        record.ageInMonths = i == 9 ? QVariant() : QVariant(6 + 4 * i);
        record.resultantVelocity = i == 5 ? 2.4 : 1.0 + 0.05 * (6 + 4 * i);
        // Three falls are f and seven m. The fall without its age is an m, which leaves 6 to 3 in
        // the plot against age.
        record.sex = i < 3 ? QStringLiteral("f") : QStringLiteral("m");
        list.append(record);
    }
    return list;
}

// The panel's value in the row labelled label.
QString panelCell(const QTableWidget &panel, const QString &label)
{
    // value(0) is the current listing's column and gives an empty string for a row without values,
    // so a missing label fails the caller's comparison instead of stopping the program.
    return labelledRow(panel, label).value(0);
}

// Maps plot coordinates to the nearest widget pixel through the current axis ranges. A zoom or a
// change of axis makes the result stale, so it has to be computed again unless the same view is
// back.
QPoint pixelOf(QCustomPlot &plot, double x, double y)
{
    return QPoint(int(std::lround(plot.xAxis->coordToPixel(x))),
                  int(std::lround(plot.yAxis->coordToPixel(y))));
}

// n falls on a grid of 61 ages (6 to 66 months) by 31 resultant velocities (1.0 to 4.0 in steps
// of 0.1), fall i at age 6 + i % 61 and velocity 1.0 + 0.1 ((i / 61) % 31).
QList<FallRecord> gridRecords(int n)
{
    // The grid repeats after 61 x 31 = 1891 falls. Fall i = 874 = 14 x 61 + 20 lies at 26 months
    // and 1.0 + 0.1 x 14 = 2.4, and i = 2765 lies there again.
    QList<FallRecord> list;
    list.reserve(n);
    for (int i = 0; i < n; ++i) {
        FallRecord record;
        record.fallId = 1 + i;
        record.subjectId = 1 + i / 4;
        record.fallNumber = 1 + i % 4;
        record.ageInMonths = 6 + i % 61;
        record.resultantVelocity = 1.0 + 0.1 * ((i / 61) % 31);
        list.append(record);
    }
    return list;
}

// How many of the grid's first n falls lie at that age and velocity step.
int gridFallsAt(int n, int age, int velocityStep)
{
    // Uses the same index arithmetic as gridRecords(), so both have to change together. For age 26
    // and step 14 the first 2,000 falls give 1 (i = 874), and 40,000 give 21 (i = 874 + 1891 k for
    // k from 0 to 20).
    int count = 0;
    for (int i = 0; i < n; ++i)
        count += 6 + i % 61 == age && (i / 61) % 31 == velocityStep ? 1 : 0;
    return count;
}

// Each listing drawn as a density has a colour map of its own: one for the current listing, a
// second one for a pinned listing.
int colourMapCount(QCustomPlot &plot)
{
    int count = 0;
    for (int i = 0; i < plot.plottableCount(); ++i)
        count += qobject_cast<QCPColorMap *>(plot.plottable(i)) ? 1 : 0;
    return count;
}

// Names can end in a count such as (n=9), so callers give only the start and check the rest
// themselves. The first match wins; without one the result is nullptr.
QCPGraph *graphNamed(QCustomPlot &plot, const QString &prefix)
{
    for (int i = 0; i < plot.graphCount(); ++i)
        if (plot.graph(i)->name().startsWith(prefix))
            return plot.graph(i);
    return nullptr;
}

// One notch of the wheel is 120 in Qt's angle delta. All steps go out in a single event, so 12
// steps arrive as 1440, and the event is handled before the call returns.
void wheelOn(QWidget *widget, QPoint at, int steps)
{
    QWheelEvent wheel(QPointF(at), widget->mapToGlobal(QPointF(at)), QPoint(),
                      QPoint(0, 120 * steps), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                      false);
    QCoreApplication::sendEvent(widget, &wheel);
}

// The falls' points are in graphs without a connecting line, so the fit line is passed over. The
// sum over several graphs is needed because colouring by a category splits the falls into one
// graph per value.
int pointCount(QCustomPlot &plot)
{
    int count = 0;
    for (int i = 0; i < plot.graphCount(); ++i)
        if (plot.graph(i)->lineStyle() == QCPGraph::lsNone)
            count += plot.graph(i)->dataCount();
    return count;
}

} // namespace

class tst_ScatterWindow : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void opensWithThePointsTheFitAndThePanel();
    void missingValuesLeaveThePointOut();
    void hoveredPointNamesItsFall();
    void clickedPointBecomesTheCurrentRow_data();
    void clickedPointBecomesTheCurrentRow();
    void pointsAreColouredByACategory();
    void panelIsCopiedAndSaved();
    void densityAboveItsThresholdPointsBelow_data();
    void densityAboveItsThresholdPointsBelow();
    void zoomingInReturnsToPoints_data();
    void zoomingInReturnsToPoints();
    void pinnedListingIsDrawnLighter();
    void plotIsSavedAsAFigure_data();
    void plotIsSavedAsAFigure();

private:
    ScatterWindow *openWindow();
    // The main window on a database of the grid's first n falls.
    void reopenOnGrid(int n);
    void pinAll();
    // The main window under test with its database. init() makes it anew for each test,
    // reopenOnGrid() swaps it and cleanup() destroys it.
    std::unique_ptr<WindowFixture> fixtureHolder;
};

void tst_ScatterWindow::init()
{
    fixtureHolder = std::make_unique<WindowFixture>();
    // open() gives back a text, and an empty one is taken as success, so a failure shows its
    // reason in the test log.
    QCOMPARE(fixtureHolder->open(records()), QString());
    fixtureHolder->window->show();
    QVERIFY(QTest::qWaitForWindowExposed(fixtureHolder->window.get()));
}

void tst_ScatterWindow::cleanup()
{
    fixtureHolder.reset();
}

// Opens the plot by the chart's popup menu and sets the y axis to the resultant velocity, which
// the coordinates in the tests assume. Returns nullptr if no window appeared or it was not exposed
// in time; callers check that before they use it.
ScatterWindow *tst_ScatterWindow::openWindow()
{
    const KorvaneAccess internals(*fixtureHolder->window);
    // The choice applies to the next menu that pops up, so it has to be arranged before the signal
    // that opens the menu.
    chooseInNextPopupMenu(*fixtureHolder->window, QStringLiteral("散布図を表示..."));
    emit internals.velocityChartArea()->customContextMenuRequested(QPoint(30, 30));
    const QList<ScatterWindow *> windows = fixtureHolder->window->findChildren<ScatterWindow *>();
    if (windows.isEmpty())
        return nullptr;
    // The scatter windows are children of the main window, and the last one found is the one
    // created last.
    ScatterWindow *window = windows.last();
    window->yCombo()->setCurrentText(QStringLiteral("合成速度"));
    if (!QTest::qWaitForWindowExposed(window))
        return nullptr;
    // The immediate replot brings the layout of the axis rect up to date, so that pixelOf() gives
    // the positions that are drawn.
    window->plot()->replot();
    return window;
}

// Replaces the main window that init() opened. Its scatter windows are its children and are
// destroyed with it, so openWindow() has to be called after this and not before.
void tst_ScatterWindow::reopenOnGrid(int n)
{
    fixtureHolder = std::make_unique<WindowFixture>();
    QCOMPARE(fixtureHolder->open(gridRecords(n)), QString());
    fixtureHolder->window->show();
    QVERIFY(QTest::qWaitForWindowExposed(fixtureHolder->window.get()));
}

// Pins the listing that the main window shows at this moment. A later search changes the current
// listing but not the pinned one.
void tst_ScatterWindow::pinAll()
{
    const KorvaneAccess internals(*fixtureHolder->window);
    chooseInNextPopupMenu(*fixtureHolder->window, QStringLiteral("比較用に固定"));
    emit internals.velocityChartArea()->customContextMenuRequested(QPoint(30, 30));
}

void tst_ScatterWindow::opensWithThePointsTheFitAndThePanel()
{
    ScatterWindow *window = openWindow();
    QVERIFY(window);
    QCOMPARE(window->windowTitle(), QStringLiteral("散布図"));
    QCOMPARE(window->xCombo()->currentText(), QStringLiteral("月齢"));
    QCOMPARE(pointCount(*window->plot()), 9);
    const QTableWidget &panel = *window->panel();
    // The raised point lies 4 months from the mean age of 22, so it moves the slope by 0.1 x 4 /
    // 960, about 0.0004. That is well within the 0.005 allowed below.
    QCOMPARE(panelCell(panel, "n"), QStringLiteral("9"));
    // The least-squares line of nine points, one 0.1 above the line y = 1 + 0.05 x.
    QVERIFY(std::abs(panelCell(panel, "傾き").toDouble() - 0.05) < 0.005);
    const double lower = panelCell(panel, "傾き 95%下限").toDouble();
    const double upper = panelCell(panel, "傾き 95%上限").toDouble();
    QVERIFY(lower < 0.05 && 0.05 < upper);
    QVERIFY(panelCell(panel, "R²").toDouble() > 0.99);
    QVERIFY(panelCell(panel, "Pearson p値").toDouble() < 1e-6);
    // Ranks see only the order. The raised 2.4 is still below the 2.5 of the next age, so rho
    // stays exactly 1 although the points are not all on one line.
    QCOMPARE(panelCell(panel, "Spearman ρ"), QStringLiteral("1.000000"));
    QStringList names;
    for (int i = 0; i < window->plot()->graphCount(); ++i)
        names.append(window->plot()->graph(i)->name());
    QVERIFY(names.contains(QStringLiteral("最小二乗直線")));
    QVERIFY(names.contains(QStringLiteral("95%信頼帯")));
}

void tst_ScatterWindow::missingValuesLeaveThePointOut()
{
    ScatterWindow *window = openWindow();
    QVERIFY(window);
    QCOMPARE(panelCell(*window->panel(), "除外 (欠損)"), QStringLiteral("1"));
    // Against the fall number every fall has both values.
    window->xCombo()->setCurrentText(QStringLiteral("転倒回数"));
    QCOMPARE(pointCount(*window->plot()), 10);
    QCOMPARE(panelCell(*window->panel(), "除外 (欠損)"), QStringLiteral("0"));
}

void tst_ScatterWindow::hoveredPointNamesItsFall()
{
    ScatterWindow *window = openWindow();
    QVERIFY(window);
    // The line's value at 26 months plus 0.1 is 2.3 + 0.1 = 2.4. The pointer is then put 2 pixels
    // beside the point, as it need not hit the centre.
    const QPoint point = pixelOf(*window->plot(), 26, 1.0 + 0.05 * 26 + 0.1);
    QCOMPARE(window->pointTextAt(point + QPoint(2, -2)),
             QStringLiteral("転倒ID 106, 個人ID 2, 転倒回数 3, 月齢 26, 合成速度 2.4"));
    // The fall at 14 months has the velocity 1.7, so no point is near 3.0 and the text is empty.
    QCOMPARE(window->pointTextAt(pixelOf(*window->plot(), 14, 3.0)), QString());
    // The pointer's move as the window system delivers it to the plot.
    QMouseEvent move(QEvent::MouseMove, QPointF(point), window->plot()->mapToGlobal(QPointF(point)),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window->plot(), &move);
    // The tooltip can appear later than the event, so the comparison is repeated until it holds or
    // times out.
    QTRY_COMPARE(QToolTip::text(), window->pointTextAt(point));
}

void tst_ScatterWindow::clickedPointBecomesTheCurrentRow_data()
{
    // -1 stands for no sorting and leaves the table in the order of the database.
    QTest::addColumn<int>("sortedColumn");
    QTest::newRow("database order") << -1;
    // Sorted by falling fall ID, the fall at 26 months is the table's fifth row.
    QTest::newRow("sorted") << int(RecordColumn::FallId);
}

void tst_ScatterWindow::clickedPointBecomesTheCurrentRow()
{
    QFETCH(int, sortedColumn);
    const KorvaneAccess internals(*fixtureHolder->window);
    if (sortedColumn >= 0)
        internals.tableWidget()->sortByColumn(sortedColumn, Qt::DescendingOrder);
    ScatterWindow *window = openWindow();
    QVERIFY(window);
    const QPoint point = pixelOf(*window->plot(), 26, 1.0 + 0.05 * 26 + 0.1);
    QTest::mouseClick(window->plot(), Qt::LeftButton, {}, point);
    // In falling order 110, 109, 108, 107, 106 the fall is in row 4 counted from 0, in database
    // order in row 5. Reading its ID through the index shows that the click led to the row as
    // sorted, not to the record's place in the database.
    const QModelIndex current = internals.tableWidget()->currentIndex();
    QVERIFY(current.isValid());
    QCOMPARE(current.row(), sortedColumn >= 0 ? 4 : 5);
    QCOMPARE(current.sibling(current.row(), RecordColumn::FallId).data().toString(),
             QStringLiteral("106"));
}

void tst_ScatterWindow::pointsAreColouredByACategory()
{
    ScatterWindow *window = openWindow();
    QVERIFY(window);
    QVERIFY(!window->plot()->legend->visible());
    window->colourCombo()->setCurrentText(QStringLiteral("性別"));
    QVERIFY(window->plot()->legend->visible());
    // The larger group comes first: m with 6 before f with 3, although the f falls come first in
    // the database.
    QCOMPARE(window->plot()->graph(0)->name(), QStringLiteral("m (n=6)"));
    QCOMPARE(window->plot()->graph(1)->name(), QStringLiteral("f (n=3)"));
    QCOMPARE(pointCount(*window->plot()), 9);
    QVERIFY(window->plot()->graph(0)->scatterStyle().pen().color() !=
            window->plot()->graph(1)->scatterStyle().pen().color());
}

void tst_ScatterWindow::panelIsCopiedAndSaved()
{
    ScatterWindow *window = openWindow();
    QVERIFY(window);
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
    // Cleared first, so that a text left from an earlier copy cannot satisfy the check below.
    QApplication::clipboard()->clear();
    QTest::keyClick(window, Qt::Key_C, Qt::ControlModifier);
    const QString copied = QApplication::clipboard()->text();
    QVERIFY(copied.startsWith(QStringLiteral("\t値\nn\t9\n除外 (欠損)\t1\n")));
    QTemporaryDir target;
    const QString path = target.filePath(QStringLiteral("scatter.csv"));
    // The driver has to exist before the click, as it supplies the path and gathers the messages
    // while the save runs.
    ModalDriver driver({path});
    window->saveButton()->click();
#ifdef Q_OS_WIN
    // The ANSI code page 932 has no "²" (R²): the save warns of the loss first.
    QCOMPARE(driver.messages().size(), 1);
#else
    QCOMPARE(driver.messages(), QStringList());
    // The file and the clipboard hold the same lines and differ only in the separator.
    QCOMPARE(systemFileText(fileBytes(path)), QString(copied).replace(u'\t', u','));
#endif
}

void tst_ScatterWindow::densityAboveItsThresholdPointsBelow_data()
{
    QTest::addColumn<int>("falls");
    QTest::addColumn<bool>("pinned");
    QTest::addColumn<bool>("dense");
    // 2,000 x 25 = 50,000 and 40,000 x 25 = 1,000,000, so these rows hold as long as the axis rect
    // has at least 50,000 and fewer than 1,000,000 pixels.
    QTest::newRow("2,000 falls") << 2000 << false << false;
    QTest::newRow("40,000 falls") << 40000 << false << true;
    QTest::newRow("40,000 falls, pinned") << 40000 << true << true;
}

void tst_ScatterWindow::densityAboveItsThresholdPointsBelow()
{
    QFETCH(int, falls);
    QFETCH(bool, pinned);
    QFETCH(bool, dense);
    reopenOnGrid(falls);
    // Nothing is filtered in between, so the pinned and the current listing hold the same falls
    // and the same count in each cell.
    if (pinned)
        pinAll();
    ScatterWindow *window = openWindow();
    QVERIFY(window);
    QCustomPlot &plot = *window->plot();
    const QRect area = plot.axisRect()->rect();
    // More points in view than one per 5 x 5 pixels of the plot.
    QCOMPARE(dense, double(falls) * 25 > double(area.width()) * area.height());
    QCOMPARE(window->showsDensity(), dense);
    QCOMPARE(colourMapCount(plot), dense ? (pinned ? 2 : 1) : 0);
    QCOMPARE(pointCount(plot), dense ? 0 : falls);
    QCOMPARE(window->densityScale() != nullptr, dense);
    if (window->densityScale())
        QCOMPARE(window->densityScale()->axis()->label(),
                 QStringLiteral("密度 (1区画あたりの件数)"));
    QCOMPARE(window->note()->text().contains(QStringLiteral("区画ごとの件数")), dense);
    QCOMPARE(panelCell(*window->panel(), "n"), QString::number(falls));

    // Hovering the falls at 26 months and 2.4 m/s names them, or their cell's count.
    const QPoint at = pixelOf(plot, 26, 2.4);
    // The cell's count has to equal the falls at exactly this place of the grid, so a cell must
    // not take in a neighbouring age or velocity step.
    const int there = gridFallsAt(falls, 26, 14);
    const QString text = window->pointTextAt(at);
    if (dense) {
        const QString expected = pinned ? QStringLiteral("%1件, 固定 %1件 (月齢 ").arg(there)
                                        : QStringLiteral("%1件 (月齢 ").arg(there);
        QVERIFY2(text.startsWith(expected), qPrintable(text));
    } else {
        QVERIFY2(text.contains(QStringLiteral("月齢 26, 合成速度 2.4")), qPrintable(text));
    }
    // A click picks a fall only where points are drawn.
    const KorvaneAccess internals(*fixtureHolder->window);
    QTest::mouseClick(&plot, Qt::LeftButton, {}, at);
    // No row is current before the click, so a valid index can only come from it.
    QCOMPARE(internals.tableWidget()->currentIndex().isValid(), !dense);
}

void tst_ScatterWindow::zoomingInReturnsToPoints_data()
{
    QTest::addColumn<bool>("wheel");
    QTest::newRow("wheel") << true;
    QTest::newRow("rectangle") << false;
}

void tst_ScatterWindow::zoomingInReturnsToPoints()
{
    QFETCH(bool, wheel);
    constexpr int falls = 40000;
    reopenOnGrid(falls);
    ScatterWindow *window = openWindow();
    QVERIFY(window);
    QCustomPlot &plot = *window->plot();
    QVERIFY(window->showsDensity());
    // Used again for the second zoom below, which works because the whole view is back by then.
    const QPoint centre = pixelOf(plot, 26, 2.4);
    if (wheel) {
        wheelOn(&plot, centre, 12);
    } else {
        // With Ctrl held, the drag marks a rectangle of 120 x 120 pixels round the point.
        QTest::mousePress(&plot, Qt::LeftButton, Qt::ControlModifier, centre - QPoint(60, 60));
        QTest::mouseMove(&plot, centre + QPoint(60, 60));
        QTest::mouseRelease(&plot, Qt::LeftButton, Qt::ControlModifier, centre + QPoint(60, 60));
    }
    QVERIFY(!window->showsDensity());
    QVERIFY(!window->densityScale());
    const PlotRange view = window->viewRange();
    QVERIFY(view.contains(26, 2.4));
    // Uses the same expression as gridRecords(), so rounding gives the same velocities here as in
    // the records. Only falls inside the view end up in the graphs, not all 40,000.
    int inView = 0;
    for (int i = 0; i < falls; ++i)
        inView += view.contains(6 + i % 61, 1.0 + 0.1 * ((i / 61) % 31)) ? 1 : 0;
    QVERIFY(inView > 0);
    QCOMPARE(pointCount(plot), inView);
    // The position is computed anew, since the zoom has changed the axis ranges.
    QVERIFY(window->pointTextAt(pixelOf(plot, 26, 2.4)).contains(QStringLiteral("月齢 26")));

    // The whole view again: by its button, and by the key 0 after zooming in once more.
    window->wholeButton()->click();
    QVERIFY(window->showsDensity());
    wheelOn(&plot, centre, 12);
    QVERIFY(!window->showsDensity());
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
    QTest::keyClick(window, Qt::Key_0);
    QVERIFY(window->showsDensity());
    QCOMPARE(pointCount(plot), 0);
}

void tst_ScatterWindow::pinnedListingIsDrawnLighter()
{
    // All ten falls pinned (nine with an age), then those of 20 months and more listed.
    pinAll();
    const KorvaneAccess internals(*fixtureHolder->window);
    // From 20 months on, the ages 22, 26, 30, 34 and 38 remain, hence 5 points against the 9
    // pinned ones. The pin has to come first to keep all falls.
    internals.ageMinEdit()->setText(QStringLiteral("20"));
    QVERIFY(internals.search());
    ScatterWindow *window = openWindow();
    QVERIFY(window);
    QCustomPlot &plot = *window->plot();
    QVERIFY(!window->showsDensity());
    QVERIFY(plot.legend->visible());
    const QCPGraph *pinned = graphNamed(plot, QStringLiteral("固定: 全件"));
    QVERIFY(pinned);
    QCOMPARE(pinned->name(), QStringLiteral("固定: 全件 (n=9)"));
    QCOMPARE(pinned->dataCount(), 9);
    const QCPGraph *current = graphNamed(plot, QStringLiteral("現在: "));
    QVERIFY(current);
    QVERIFY(current->name().endsWith(QStringLiteral(" (n=5)")));
    QCOMPARE(current->dataCount(), 5);
    // Comparing the lightness leaves the colours free to change as long as the pinned points stay
    // the lighter ones.
    const QColor light = pinned->scatterStyle().brush().color();
    const QColor full = current->scatterStyle().brush().color();
    QVERIFY(light.lightness() > full.lightness());
    // The pinned listing's own line, and its column of the panel.
    QVERIFY(graphNamed(plot, QStringLiteral("最小二乗直線 (固定)")));
    // The first header cell stands above the row labels; the current listing and then the pinned
    // one follow, in the same order as the values from labelledRow().
    const QStringList header = window->panelLines().value(0);
    QCOMPARE(header.size(), 3);
    QVERIFY(header[1].startsWith(QStringLiteral("現在: ")));
    QCOMPARE(header[2], QStringLiteral("固定: 全件"));
    QCOMPARE(labelledRow(*window->panel(), "n"), QStringList({"5", "9"}));
    // Hovering a pinned point that the current listing lacks names nothing.
    QCOMPARE(window->pointTextAt(pixelOf(plot, 10, 1.0 + 0.05 * 10)), QString());
}

void tst_ScatterWindow::plotIsSavedAsAFigure_data()
{
    QTest::addColumn<int>("falls");
    QTest::addColumn<bool>("dense");
    // With 0 falls the test keeps the ten falls that init() opened.
    QTest::newRow("points") << 0 << false;
    QTest::newRow("density") << 40000 << true;
}

void tst_ScatterWindow::plotIsSavedAsAFigure()
{
    QFETCH(int, falls);
    QFETCH(bool, dense);
    if (falls > 0)
        reopenOnGrid(falls);
    // Drops figure settings kept from an earlier run, so that the image size checked below does
    // not depend on them.
    QSettings(QStringLiteral("Meridel"), QStringLiteral("Meridel"))
        .remove(QStringLiteral("figures"));
    ScatterWindow *window = openWindow();
    QVERIFY(window);
    QCOMPARE(window->showsDensity(), dense);
    QStringList entries;
    // Collects the texts while the menu is open. Entries without a text, such as separators, show
    // up as empty strings.
    actOnNextPopupMenu(*window, [&entries](QMenu &menu) {
        for (QAction *action : menu.actions())
            entries.append(action->text());
    });
    emit window->plot()->customContextMenuRequested(QPoint(40, 40));
    QCOMPARE(entries,
             QStringList({"", "画像として保存...", "画像をコピー", "", "論文用の図として保存..."}));

    QTemporaryDir target;
    const QString path = target.filePath(QStringLiteral("scatter.png"));
    // Has to be in place before the menu entry is chosen: it picks the format in the figure dialog
    // and supplies the path.
    FigureDriver driver([](FigureDialog &dialog) { chooseFormat(dialog, FigureFormat::Png300); },
                        path);
    chooseInNextPopupMenu(*window, QStringLiteral("論文用の図として保存..."));
    emit window->plot()->customContextMenuRequested(QPoint(40, 40));
    QVERIFY(driver.dialogSeen);
    QCOMPARE(driver.messages, QStringList());
    // 8.5 / 2.54 x 300 = 1003.9 and 6.5 / 2.54 x 300 = 767.7, which round to 1004 and 768 pixels.
    QImage image;
    QVERIFY(image.load(path));
    // 8.5 x 6.5 cm at 300 dpi.
    QCOMPARE(image.size(), QSize(1004, 768));
    // The points' blue, or the density's blues, are drawn.
    int blue = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            // White, grey and black have equal red and blue, so a neutral background, axes or text
            // do not count.
            blue += pixel.blue() - pixel.red() > 40 ? 1 : 0;
        }
    QVERIFY2(blue > 50, qPrintable(QString::number(blue)));
    // The figure draws what the view draws: the density or the points.
    const ScatterFigureData figure = window->figureData();
    QCOMPARE(figure.cells.has_value(), dense);
    QCOMPARE(figure.points.empty(), dense);
}

QTEST_MAIN(tst_ScatterWindow)
#include "tst_scatterwindow.moc"
