#include "app/korvane.h"
#include "exportfixture.h"
#include "korvaneaccess.h"
#include "modaldriver.h"
#include "popupmenu.h"
#include "records/recordcolumns.h"
#include "scatter/scatterwindow.h"
#include "tablecells.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QHeaderView>
#include <QMouseEvent>
#include <QScrollArea>
#include <QTableView>
#include <QTableWidget>
#include <QtTest>
#include <qcustomplot.h>

namespace {

// Ten falls whose resultant velocity rises with age by 0.05 per month, apart from the fall at
// 26 months (0.1 above the line) and one fall without its age.
QList<FallRecord> records()
{
    QList<FallRecord> list;
    for (int i = 0; i < 10; ++i) {
        FallRecord record;
        record.fallId = 101 + i;
        record.subjectId = 1 + i / 3;
        record.fallNumber = 1 + i % 3;
        record.ageInMonths = i == 9 ? QVariant() : QVariant(6 + 4 * i);
        record.resultantVelocity = i == 5 ? 2.4 : 1.0 + 0.05 * (6 + 4 * i);
        record.sex = i < 3 ? QStringLiteral("f") : QStringLiteral("m");
        list.append(record);
    }
    return list;
}

// The panel's value in the row labelled label.
QString panelCell(const QTableWidget &panel, const QString &label)
{
    return labelledRow(panel, label).value(0);
}

QPoint pixelOf(QCustomPlot &plot, double x, double y)
{
    return QPoint(int(std::lround(plot.xAxis->coordToPixel(x))),
                  int(std::lround(plot.yAxis->coordToPixel(y))));
}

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

private:
    ScatterWindow *openWindow();
    std::unique_ptr<WindowFixture> fixtureHolder;
};

void tst_ScatterWindow::init()
{
    fixtureHolder = std::make_unique<WindowFixture>();
    QCOMPARE(fixtureHolder->open(records()), QString());
    fixtureHolder->window->show();
    QVERIFY(QTest::qWaitForWindowExposed(fixtureHolder->window.get()));
}

void tst_ScatterWindow::cleanup()
{
    fixtureHolder.reset();
}

ScatterWindow *tst_ScatterWindow::openWindow()
{
    const KorvaneAccess internals(*fixtureHolder->window);
    chooseInNextPopupMenu(*fixtureHolder->window, QStringLiteral("散布図を表示..."));
    emit internals.velocityChartArea()->customContextMenuRequested(QPoint(30, 30));
    const QList<ScatterWindow *> windows = fixtureHolder->window->findChildren<ScatterWindow *>();
    if (windows.isEmpty())
        return nullptr;
    ScatterWindow *window = windows.last();
    window->yCombo()->setCurrentText(QStringLiteral("合成速度"));
    if (!QTest::qWaitForWindowExposed(window))
        return nullptr;
    window->plot()->replot();
    return window;
}

void tst_ScatterWindow::opensWithThePointsTheFitAndThePanel()
{
    ScatterWindow *window = openWindow();
    QVERIFY(window);
    QCOMPARE(window->windowTitle(), QStringLiteral("散布図"));
    QCOMPARE(window->xCombo()->currentText(), QStringLiteral("月齢"));
    QCOMPARE(pointCount(*window->plot()), 9);
    const QTableWidget &panel = *window->panel();
    QCOMPARE(panelCell(panel, "n"), QStringLiteral("9"));
    // The least-squares line of nine points, one 0.1 above the line y = 1 + 0.05 x.
    QVERIFY(std::abs(panelCell(panel, "傾き").toDouble() - 0.05) < 0.005);
    const double lower = panelCell(panel, "傾き 95%下限").toDouble();
    const double upper = panelCell(panel, "傾き 95%上限").toDouble();
    QVERIFY(lower < 0.05 && 0.05 < upper);
    QVERIFY(panelCell(panel, "R²").toDouble() > 0.99);
    QVERIFY(panelCell(panel, "Pearson p値").toDouble() < 1e-6);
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
    const QPoint point = pixelOf(*window->plot(), 26, 1.0 + 0.05 * 26 + 0.1);
    QCOMPARE(window->pointTextAt(point + QPoint(2, -2)),
             QStringLiteral("転倒ID 106, 個人ID 2, 転倒回数 3, 月齢 26, 合成速度 2.4"));
    QCOMPARE(window->pointTextAt(pixelOf(*window->plot(), 14, 3.0)), QString());
    // The pointer's move as the window system delivers it to the plot.
    QMouseEvent move(QEvent::MouseMove, QPointF(point), window->plot()->mapToGlobal(QPointF(point)),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window->plot(), &move);
    QTRY_COMPARE(QToolTip::text(), window->pointTextAt(point));
}

void tst_ScatterWindow::clickedPointBecomesTheCurrentRow_data()
{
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
    QApplication::clipboard()->clear();
    QTest::keyClick(window, Qt::Key_C, Qt::ControlModifier);
    const QString copied = QApplication::clipboard()->text();
    QVERIFY(copied.startsWith(QStringLiteral("\t値\nn\t9\n除外 (欠損)\t1\n")));
    QTemporaryDir target;
    const QString path = target.filePath(QStringLiteral("scatter.csv"));
    ModalDriver driver({path});
    window->saveButton()->click();
    QCOMPARE(driver.messages(), QStringList());
    QCOMPARE(systemFileText(fileBytes(path)), QString(copied).replace(u'\t', u','));
}

QTEST_MAIN(tst_ScatterWindow)
#include "tst_scatterwindow.moc"
