/*
 * Drives the group comparison window through the main window, as a user would: a chart's context
 * menu opens it, its controls choose quantity and grouping, and its plot, tables, clipboard text
 * and dialogs are read back. The fixture is built anew for each test from sixteen fixed records,
 * from which the expected numbers can be worked out by hand. The plot follows a change of grouping
 * at once, but the tables may come later, so tests wait with tablesShown before they read them.
 * Menus and modal dialogs are prepared before the signal or click that opens them.
 */
#include "app/korvane.h"
#include "exportfixture.h"
#include "figures/figuredialog.h"
#include "groups/groupswindow.h"
#include "korvaneaccess.h"
#include "modaldriver.h"
#include "popupmenu.h"
#include "tablecells.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTableWidget>
#include <QtTest>
#include <qcustomplot.h>

namespace {

// Sixteen falls: boys and girls by turns, ages 6 to 66 months four apart, ten landing parts of
// which six come twice, one left hand, and one fall without its vertical velocity.
QList<FallRecord> records()
{
    QList<FallRecord> list;
    for (int i = 0; i < 16; ++i) {
        // The fields not set below are the same for the whole list, so grouping by one of them
        // gives a single group.
        FallRecord record;
        record.fallId = i + 1;
        record.subjectId = i / 2 + 1;
        record.fallNumber = i % 2 + 1;
        record.sex = i % 2 ? QStringLiteral("f") : QStringLiteral("m");
        record.landingPart = QStringLiteral("部位%1").arg(i % 10);
        record.dominantHand = i == 3 ? QStringLiteral("l") : QStringLiteral("r");
        record.ageInMonths = 6 + 4 * i;
        // An empty QVariant stands for the missing value. This fall is 26 months old, a girl's and
        // of 部位5, and is left out of those groups' counts.
        record.verticalVelocity = i == 5 ? QVariant() : QVariant(-1.0 - 0.1 * i);
        list.append(record);
    }
    return list;
}

QStringList legendNames(QCustomPlot &plot)
{
    QStringList names;
    for (int i = 0; i < plot.graphCount(); ++i)
        names.append(plot.graph(i)->name());
    return names;
}

// Runs the events until the window's tables show its groups.
bool tablesShown(GroupsWindow &window)
{
    // Looked at first, because a signal sent before the spy exists would not be seen and the wait
    // would run its full minute.
    if (window.tableReady())
        return true;
    QSignalSpy shown(&window, &GroupsWindow::tableShown);
    // False after 60 seconds without the signal.
    return shown.wait(60000);
}

} // namespace

class tst_GroupsWindow : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void chartMenusOpenTheWindowBelowASeparator();
    void groupsByEachCategory_data();
    void groupsByEachCategory();
    void groupsByTypedBands_data();
    void groupsByTypedBands();
    void tableHoldsStatisticsTestsAndPairs();
    void pairTableHoldsEffectSizes_data();
    void pairTableHoldsEffectSizes();
    void groupsHaveIntervalsOfMedianAndPercentile();
    void boxPlotsDrawOneBoxPerGroup();
    void tableIsCopiedAndSaved();
    void windowTakesTheSearchedListing();
    void plotMenuCopiesThePicture();
    void figureEntryOpensTheFigureDialog_data();
    void figureEntryOpensTheFigureDialog();

private:
    GroupsWindow *openWindow(QScrollArea *area);
    // The window from the velocity chart, by the ages 0-20, 20-40 and 40-80, its tables shown.
    GroupsWindow *openThreeAgeBands();
    // Owns the main window, and so the comparison windows that are its children.
    std::unique_ptr<WindowFixture> fixtureHolder;
};

void tst_GroupsWindow::init()
{
    // A new main window for each test, so that a search or grouping chosen in one does not reach
    // the next.
    fixtureHolder = std::make_unique<WindowFixture>();
    QCOMPARE(fixtureHolder->open(records()), QString());
    fixtureHolder->window->show();
    QVERIFY(QTest::qWaitForWindowExposed(fixtureHolder->window.get()));
}

void tst_GroupsWindow::cleanup()
{
    fixtureHolder.reset();
}

// Opens the window from a chart's menu; null if none came up.
GroupsWindow *tst_GroupsWindow::openWindow(QScrollArea *area)
{
    // Set up before the signal, since the menu appears while the signal is being handled.
    chooseInNextPopupMenu(*fixtureHolder->window, QStringLiteral("グループ別に比較..."));
    emit area->customContextMenuRequested(QPoint(30, 30));
    const QList<GroupsWindow *> windows = fixtureHolder->window->findChildren<GroupsWindow *>();
    // Windows opened earlier in the same test may still be children. Children are listed in the
    // order they were added, so the last is the newest.
    return windows.isEmpty() ? nullptr : windows.last();
}

GroupsWindow *tst_GroupsWindow::openThreeAgeBands()
{
    GroupsWindow *window = openWindow(KorvaneAccess(*fixtureHolder->window).velocityChartArea());
    if (!window)
        return nullptr;
    // Ages come first: the bounds field is disabled while the grouping is a category.
    window->groupingCombo()->setCurrentText(QStringLiteral("月齢"));
    window->boundsEdit()->setText(QStringLiteral("0, 20, 40, 80"));
    // Setting the text alone does not regroup; Return applies the bounds. The bands then hold the
    // ages 6 to 18, 22 to 38 and 42 to 66.
    QTest::keyClick(window->boundsEdit(), Qt::Key_Return);
    return tablesShown(*window) ? window : nullptr;
}

void tst_GroupsWindow::chartMenusOpenTheWindowBelowASeparator()
{
    const KorvaneAccess internals(*fixtureHolder->window);
    const QList<QPair<QScrollArea *, QString>> charts{
        {internals.velocityChartArea(), QStringLiteral("鉛直方向速度")},
        {internals.accelerationChartArea(), QStringLiteral("鉛直方向加速度")},
        {internals.angleChartArea(), QStringLiteral("体軸角度")}};
    for (const auto &[area, quantity] : charts) {
        QStringList entries;
        // Reads the entries without choosing one. openWindow below asks for the menu a second
        // time.
        actOnNextPopupMenu(*fixtureHolder->window, [&](QMenu &menu) {
            for (QAction *action : menu.actions())
                entries.append(action->text());
        });
        emit area->customContextMenuRequested(QPoint(30, 30));
        // The last five entries are compared, whatever the chart puts before them. A separator
        // shows up as an empty text.
        QCOMPARE(
            entries.mid(entries.size() - 5),
            QStringList({"", "グループ別に比較...", "散布図を表示...", "", "レシピとして保存..."}));
        GroupsWindow *window = openWindow(area);
        QVERIFY(window);
        QVERIFY(window->isVisible());
        QCOMPARE(window->windowTitle(), QStringLiteral("グループ比較"));
        // The window starts with the quantity of the chart whose menu opened it.
        QCOMPARE(window->quantityCombo()->currentText(), quantity);
        window->close();
    }
}

void tst_GroupsWindow::groupsByEachCategory_data()
{
    QTest::addColumn<QString>("grouping");
    QTest::addColumn<QStringList>("legend");
    // Eight falls each, less the girls' one without a velocity.
    QTest::newRow("性別") << "性別" << QStringList{"m (n=8)", "f (n=7)"};
    // The single left hand is the fourth fall, which has a velocity and so still forms a group of
    // one.
    QTest::newRow("利き手") << "利き手" << QStringList{"r (n=14)", "l (n=1)"};
    QTest::newRow("利き足") << "利き足" << QStringList{"r (n=15)"};
    // Ten parts: the six that come twice, the first of those that come once, then the rest.
    QTest::newRow("着地部位") << "着地部位"
                              << QStringList{"部位0 (n=2)", "部位1 (n=2)", "部位2 (n=2)",
                                             "部位3 (n=2)", "部位4 (n=2)", "部位5 (n=1)",
                                             "部位6 (n=1)", "その他 (n=3)"};
    QTest::newRow("直前行動") << "直前行動" << QStringList{"歩行 (n=15)"};
    QTest::newRow("転倒原因") << "転倒原因" << QStringList{"つまずき (n=15)"};
}

void tst_GroupsWindow::groupsByEachCategory()
{
    QFETCH(QString, grouping);
    QFETCH(QStringList, legend);
    const KorvaneAccess internals(*fixtureHolder->window);
    GroupsWindow *window = openWindow(internals.velocityChartArea());
    QVERIFY(window);
    window->groupingCombo()->setCurrentText(grouping);
    QCOMPARE(window->groupingCombo()->currentText(), grouping);
    // Bounds have no meaning for categories, so the field is off.
    QVERIFY(!window->boundsEdit()->isEnabled());
    // The curves are compared before the wait, the tables' headings after it: the two must name
    // the same groups in the same order.
    QCOMPARE(legendNames(*window->plot()), legend);
    QVERIFY(tablesShown(*window));
    QCOMPARE(columnLabels(*window->table()), legend);
    // The fall without a velocity belongs to a group, so the note does not report it.
    QCOMPARE(window->note()->text(), QString());
}

void tst_GroupsWindow::groupsByTypedBands_data()
{
    QTest::addColumn<QString>("bounds");
    QTest::addColumn<QStringList>("legend");
    QTest::addColumn<QString>("note");
    // Closed below, open above: 12, 24 and 36 start their bands; 38 and above are in none.
    QTest::newRow("three bands") << "6, 12, 24, 36"
                                 << QStringList{"6-12 (n=2)", "12-24 (n=3)", "24-36 (n=2)"}
                                 << "どのグループにも入らない記録: 8件";
    // A record at a bound is in the band that the bound starts, one at the last bound in none.
    QTest::newRow("at the bounds") << "6, 14, 30" << QStringList{"6-14 (n=2)", "14-30 (n=3)"}
                                   << "どのグループにも入らない記録: 10件";
    // Spaces separate as commas do. 6 and 10 are below 10.5; the other fourteen falls count 13 for
    // want of one velocity.
    QTest::newRow("spaces and a fraction")
        << "0 10.5 100" << QStringList{"0-10.5 (n=2)", "10.5-100 (n=13)"} << "";
}

void tst_GroupsWindow::groupsByTypedBands()
{
    QFETCH(QString, bounds);
    QFETCH(QStringList, legend);
    QFETCH(QString, note);
    const KorvaneAccess internals(*fixtureHolder->window);
    GroupsWindow *window = openWindow(internals.velocityChartArea());
    QVERIFY(window);
    window->groupingCombo()->setCurrentText(QStringLiteral("月齢"));
    QVERIFY(window->boundsEdit()->isEnabled());
    window->boundsEdit()->clear();
    // Typed key by key into the cleared field, then applied with Return.
    QTest::keyClicks(window->boundsEdit(), bounds);
    QTest::keyClick(window->boundsEdit(), Qt::Key_Return);
    QCOMPARE(legendNames(*window->plot()), legend);
    QVERIFY(tablesShown(*window));
    QCOMPARE(columnLabels(*window->table()), legend);
    QCOMPARE(window->note()->text(), note);

    // Bounds that do not rise change nothing and say what is wanted.
    window->boundsEdit()->setText(QStringLiteral("12, 6"));
    QTest::keyClick(window->boundsEdit(), Qt::Key_Return);
    // The rejected bounds leave the former curves in place.
    QCOMPARE(legendNames(*window->plot()), legend);
    QVERIFY(window->note()->text().contains(QStringLiteral("小さい順")));
}

void tst_GroupsWindow::tableHoldsStatisticsTestsAndPairs()
{
    GroupsWindow *window = openThreeAgeBands();
    QVERIFY(window);
    const QTableWidget &table = *window->table();
    QCOMPARE(columnLabels(table), QStringList({"0-20 (n=4)", "20-40 (n=4)", "40-80 (n=7)"}));
    QCOMPARE(labelledRow(table, "件数"), QStringList({"4", "4", "7"}));
    // The fall at 26 months has no vertical velocity.
    QCOMPARE(labelledRow(table, "除外"), QStringList({"0", "1", "0"}));
    // Velocities are negative, so the maximum is the one nearest zero, that of the band's youngest
    // fall: -1.0, -1.4 and -1.9.
    QCOMPARE(labelledRow(table, "最大"), QStringList({"-1.000000", "-1.400000", "-1.900000"}));
    // The velocities fall with age, band by band: no overlap.
    QCOMPARE(labelledRow(table, "自由度"), QStringList({"2", "", ""}));
    // From the youngest band to the oldest the rank sums are 54, 38 and 28, so H = 12 / (15 * 16)
    // * (54² / 4 + 38² / 4 + 28² / 7) - 3 * 16 = 12.1. With 2 degrees of freedom p is exp(-6.05),
    // about 0.0024, well inside both limits.
    const QStringList h = labelledRow(table, "Kruskal-Wallis H");
    QVERIFY2(h.value(0).toDouble() > 10.0, qPrintable(h.join(u' ')));
    QVERIFY(labelledRow(table, "Kruskal-Wallis p値").value(0).toDouble() < 0.01);
    // The triangle: each later group against the earlier ones, D = 1 where they do not overlap.
    QCOMPARE(labelledRow(table, "KS D: 20-40"), QStringList({"1.000000", "", ""}));
    QCOMPARE(labelledRow(table, "KS D: 40-80"), QStringList({"1.000000", "1.000000", ""}));
    // The first group has no earlier one to be compared with, hence no row; labelledRow says so in
    // its result.
    QCOMPARE(labelledRow(table, "KS D: 0-20"), QStringList({"<no row KS D: 0-20>"}));
    // Exact p-values 2 / C(8, 4) and twice 2 / C(11, 4); Holm's steps take the smaller two
    // three times, the largest once.
    QCOMPARE(labelledRow(table, "KS p値 (Holm): 20-40"), QStringList({"0.0285714", "", ""}));
    QCOMPARE(labelledRow(table, "KS p値 (Holm): 40-80"),
             QStringList({"0.0181818", "0.0181818", ""}));
}

void tst_GroupsWindow::pairTableHoldsEffectSizes_data()
{
    QTest::addColumn<QString>("pair");
    QTest::addColumn<QStringList>("cells");
    // 0-20: -1.0 ... -1.3; 20-40: -1.4, -1.6, -1.7, -1.8; 40-80: -1.9 ... -2.5. The exact
    // interval of 4 and 4 is [D(1), D(16)], covering 1 - 2 / C(8, 4); of 4 and 7 [D(4), D(25)],
    // covering 1 - 2 * 7 / C(11, 4).
    QTest::newRow("4 and 4") << "20-40 / 0-20"
                             << QStringList{"-0.500000", "-0.500000", "-0.800000", "-0.100000",
                                            "0.971429",  "正確",      "-1.000000"};
    // Medians -2.2 and -1.15 give -1.05. Of the 28 differences the fourth is -1.3 and the 25th
    // -0.8.
    QTest::newRow("7 and 4") << "40-80 / 0-20"
                             << QStringList{"-1.050000", "-1.050000", "-1.300000", "-0.800000",
                                            "0.957576",  "正確",      "-1.000000"};
    // The row that tells the first two columns apart: the medians -2.2 and -1.65 differ by -0.55,
    // while the median of the 28 single differences is -0.6.
    QTest::newRow("7 and 4, the second")
        << "40-80 / 20-40" << QStringList{"-0.550000", "-0.600000", "-0.900000", "-0.300000",
                                          "0.957576",  "正確",      "-1.000000"};
}

void tst_GroupsWindow::pairTableHoldsEffectSizes()
{
    QFETCH(QString, pair);
    QFETCH(QStringList, cells);
    GroupsWindow *window = openThreeAgeBands();
    QVERIFY(window);
    const QTableWidget &table = *window->pairTable();
    // Three groups make three pairs.
    QCOMPARE(table.rowCount(), 3);
    QCOMPARE(labelledRow(table, pair), cells);
    // Both tables are copied, the pairs' after an empty line.
    QVERIFY(window->copiedText().contains(
        QStringLiteral("\n\n\t中央値の差 (後 - 前)\tHodges-Lehmann推定量\t")));
    // The copied row is the label and its cells joined by tabs, so the text must match the table
    // cell for cell.
    QVERIFY(window->copiedText().contains(pair + u'\t' + cells.join(u'\t') + u'\n'));
}

void tst_GroupsWindow::groupsHaveIntervalsOfMedianAndPercentile()
{
    GroupsWindow *window = openThreeAgeBands();
    QVERIFY(window);
    const QTableWidget &table = *window->table();
    // Four values give no 95 % interval of the median; seven give [x(1), x(7)], covering
    // 1 - 2 / 2^7.
    QCOMPARE(labelledRow(table, "中央値 95%信頼区間 下限"), QStringList({"", "", "-2.500000"}));
    QCOMPARE(labelledRow(table, "中央値 95%信頼区間 上限"), QStringList({"", "", "-1.900000"}));
    QCOMPARE(labelledRow(table, "中央値 信頼区間の被覆率").value(2), QStringLiteral("0.984375"));
    // The chart's percentile: seven values leave the 95th's interval open above.
    QCOMPARE(labelledRow(table, "95パーセンタイル 95%信頼区間 上限"), QStringList({"", "", ""}));
    QVERIFY(!labelledRow(table, "95パーセンタイル 95%信頼区間 下限").value(2).isEmpty());
}

void tst_GroupsWindow::boxPlotsDrawOneBoxPerGroup()
{
    const KorvaneAccess internals(*fixtureHolder->window);
    GroupsWindow *window = openWindow(internals.velocityChartArea());
    QVERIFY(window);
    QCOMPARE(window->plot()->graphCount(), 2);
    window->boxPlotCheck()->click();
    // Boxes are plottables but not graphs, so a count of 0 shows that the curves are gone and not
    // just covered.
    QCOMPARE(window->plot()->graphCount(), 0);
    QCOMPARE(window->plot()->plottableCount(), 2);
    auto *box = qobject_cast<QCPStatisticalBox *>(window->plot()->plottable(0));
    QVERIFY(box);
    QCOMPARE(box->name(), QStringLiteral("m (n=8)"));
    // The boys' velocities: -1.0, -1.2, ..., -2.4; the median between -1.6 and -1.8.
    QCOMPARE(box->data()->begin()->median, -1.7);
    window->boxPlotCheck()->click();
    QCOMPARE(window->plot()->graphCount(), 2);
}

void tst_GroupsWindow::tableIsCopiedAndSaved()
{
    const KorvaneAccess internals(*fixtureHolder->window);
    GroupsWindow *window = openWindow(internals.velocityChartArea());
    QVERIFY(window);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    window->activateWindow();
    // The copy shortcut goes to the active window, so the key must not be sent before this one is.
    QVERIFY(QTest::qWaitForWindowActive(window));
    QVERIFY(tablesShown(*window));
    // Cleared so that text left from before cannot pass for the copy.
    QApplication::clipboard()->clear();
    QTest::keyClick(window, Qt::Key_C, Qt::ControlModifier);
    const QString copied = QApplication::clipboard()->text();
    // The heading line starts with a tab because the first column holds the row labels.
    QVERIFY(copied.startsWith(QStringLiteral("\tm (n=8)\tf (n=7)\n件数\t8\t7\n")));
    QCOMPARE(copied, window->copiedText());

    QTemporaryDir target;
    const QString path = target.filePath(QStringLiteral("groups.csv"));
    // Made before the click, which does not return until the modal file dialog has been answered
    // with this path.
    ModalDriver driver({path});
    window->saveButton()->click();
    QCOMPARE(driver.messages(), QStringList());
    // The file holds the copied text with commas for tabs. This comparison works as long as no
    // cell contains a comma or needs quotes.
    QCOMPARE(systemFileText(fileBytes(path)), QString(copied).replace(u'\t', u','));
}

void tst_GroupsWindow::windowTakesTheSearchedListing()
{
    const KorvaneAccess internals(*fixtureHolder->window);
    // Ages from 30 leave the last ten falls, five boys' and five girls'. The fall without a
    // velocity, at 26 months, is not among them.
    internals.ageMinEdit()->setText(QStringLiteral("30"));
    QVERIFY(internals.search());
    GroupsWindow *window = openWindow(internals.velocityChartArea());
    QVERIFY(window);
    QCOMPARE(legendNames(*window->plot()), QStringList({"m (n=5)", "f (n=5)"}));
}

void tst_GroupsWindow::plotMenuCopiesThePicture()
{
    const KorvaneAccess internals(*fixtureHolder->window);
    GroupsWindow *window = openWindow(internals.velocityChartArea());
    QVERIFY(window);
    QStringList entries;
    // The copy entry is triggered while the menu is open, so the picture is on the clipboard once
    // the signal has been handled.
    actOnNextPopupMenu(*window, [&](QMenu &menu) {
        for (QAction *action : menu.actions()) {
            entries.append(action->text());
            if (action->text() == QStringLiteral("画像をコピー"))
                action->trigger();
        }
    });
    // Runs before the menu opens, so it does not wipe the new picture.
    QApplication::clipboard()->clear();
    emit window->plot()->customContextMenuRequested(QPoint(40, 40));
    QCOMPARE(entries,
             QStringList({"", "画像として保存...", "画像をコピー", "", "論文用の図として保存..."}));
    const QImage image = QApplication::clipboard()->image();
    QVERIFY(!image.isNull());
    // Twice the plot's size, as the charts' pictures are.
    QCOMPARE(image.size(), window->plot()->size() * 2);
    // The first group's curve is in the picture.
    const QImage pixels = image.convertToFormat(QImage::Format_RGB32);
    int curve = 0;
    // Counts exact matches; blended pixels at the curve's edges do not count.
    for (int y = 0; y < pixels.height(); ++y)
        for (int x = 0; x < pixels.width(); ++x)
            curve += pixels.pixel(x, y) == qRgb(0x00, 0x72, 0xB2);
    QVERIFY2(curve > 50, qPrintable(QString::number(curve)));
}

void tst_GroupsWindow::figureEntryOpensTheFigureDialog_data()
{
    QTest::addColumn<bool>("boxes");
    QTest::newRow("cumulative curves") << false;
    QTest::newRow("box plots") << true;
}

void tst_GroupsWindow::figureEntryOpensTheFigureDialog()
{
    QFETCH(bool, boxes);
    const KorvaneAccess internals(*fixtureHolder->window);
    GroupsWindow *window = openWindow(internals.velocityChartArea());
    QVERIFY(window);
    // setChecked and not click, so the box ends in the row's state whatever it was before.
    window->boxPlotCheck()->setChecked(boxes);
    // The dialog's preview in colour, then the dialog closed without saving.
    QImage preview;
    QTimer poll;
    // The modal dialog holds up the signal below until it closes, so a timer that runs in the
    // dialog's own event loop has to find it and end it. Ticks before the dialog is there find no
    // FigureDialog and do nothing.
    connect(&poll, &QTimer::timeout, this, [&] {
        if (auto *dialog = qobject_cast<FigureDialog *>(QApplication::activeModalWidget())) {
            // In colour, whatever settings another run left.
            if (auto *grey = dialog->findChild<QCheckBox *>(QStringLiteral("greyCheck")))
                grey->setChecked(false);
            // Taken before reject, while the dialog is still open.
            preview = dialog->preview();
            dialog->reject();
        }
    });
    poll.start(20);
    chooseInNextPopupMenu(*window, QStringLiteral("論文用の図として保存..."));
    emit window->plot()->customContextMenuRequested(QPoint(40, 40));
    // Null means that the dialog did not open.
    QVERIFY(!preview.isNull());
    // Both groups are drawn: the first group's colour and the second's are in the preview.
    const QImage pixels = preview.convertToFormat(QImage::Format_RGB32);
    int first = 0;
    int second = 0;
    for (int y = 0; y < pixels.height(); ++y)
        for (int x = 0; x < pixels.width(); ++x) {
            first += pixels.pixel(x, y) == qRgb(0x00, 0x72, 0xB2);
            second += pixels.pixel(x, y) == qRgb(0xD5, 0x5E, 0x00);
        }
    // More than ten exact pixels of each colour, in curves and in boxes alike. The message gives
    // both counts.
    QVERIFY2(first > 10 && second > 10, qPrintable(QStringLiteral("%1 %2").arg(first).arg(second)));
}

QTEST_MAIN(tst_GroupsWindow)
#include "tst_groupswindow.moc"
