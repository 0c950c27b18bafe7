/*
 * Exercises the recordings window from the outside, by opening it from the main window's table,
 * sending mouse and key events, and reading back strips, read-out, skeleton, files and messages.
 * One database serves all tests: fall 1-1 is complete, 3-1 lacks a table and disagrees with the
 * table of falls, 4-2 has no recordings, and twenty more rows exist only to exceed the overlay
 * limit. The strips share one time range and one cursor, so many tests act on one strip and check
 * the others. Helpers that answer a menu or dialog are set up before the event that opens it.
 */
#include "app/korvane.h"
#include "exportfixture.h"
#include "fixturedatabase.h"
#include "korvaneaccess.h"
#include "modaldriver.h"
#include "popupmenu.h"
#include "recordingfixture.h"
#include "recordings/recordingstrip.h"
#include "recordings/recordingswindow.h"
#include "recordings/skeletonview.h"
#include "recordingswindows.h"
#include "tablecells.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>
#include <memory>

namespace {

constexpr int samples = fixtureSamples;

// Double-clicks the row's third cell as the window system delivers it.
void doubleClickCell(QWidget &window, QTableView &table, int row)
{
    // visualRect is relative to the viewport, so the point is mapped to the window. The event goes
    // to the window handle, and Qt itself finds the widget under it, as with a real click.
    const QPoint cell = table.visualRect(table.model()->index(row, 2)).center();
    QTest::mouseDClick(window.windowHandle(), Qt::LeftButton, {},
                       table.viewport()->mapTo(&window, cell));
}

QString stripTitle(RecordingStrip &strip)
{
    // If no text element is at the top, the result is an empty title, which fails the comparison
    // instead of crashing.
    auto *title = qobject_cast<QCPTextElement *>(strip.plotLayout()->element(0, 0));
    return title ? title->text() : QString();
}

QStringList legendNames(RecordingStrip &strip)
{
    QStringList names;
    for (int i = 0; i < strip.plottableCount(); ++i)
        names.append(strip.plottable(i)->name());
    return names;
}

// Whether a step is 1, 2, 2.5 or 5 times a power of ten.
bool roundStep(double step)
{
    // For a step of 0.05 the power is 0.01 and the mantissa 5. The 10 in the list catches a step
    // whose logarithm was rounded just below a whole number, giving a mantissa close to 10 instead
    // of 1.
    const double power = std::pow(10.0, std::floor(std::log10(step)));
    const double mantissa = step / power;
    for (double round : {1.0, 2.0, 2.5, 5.0, 10.0})
        if (std::abs(mantissa - round) < 1e-9)
            return true;
    return false;
}

// A right click without moving in the strip, as a user asks for the window's menu.
void rightClick(RecordingStrip &strip)
{
    // Both events use the same point because a right drag pans the strip instead.
    const QPoint at = strip.axisRect()->center();
    QTest::mousePress(&strip, Qt::RightButton, {}, at);
    QTest::mouseRelease(&strip, Qt::RightButton, {}, at);
}

// Clicks the box where its mark is.
void clickCheckBox(QCheckBox &box)
{
    // A check box can be wider than its mark and text, and a click in the empty remainder does
    // nothing. Half the height from the left edge lies on the mark.
    QTest::mouseClick(&box, Qt::LeftButton, {}, QPoint(box.height() / 2, box.height() / 2));
}

// Draws a rectangle with Ctrl and the left button from one time to the other.
void drawZoomRectangle(RecordingStrip &strip, double from, double to)
{
    // coordToPixel depends on the current layout and range, which a replot brings up to date.
    strip.replot();
    // The corners stay 5 pixels inside the axis rectangle, so that the drag begins and ends on the
    // plot itself.
    const QPoint start(int(strip.xAxis->coordToPixel(from)), strip.axisRect()->top() + 5);
    const QPoint end(int(strip.xAxis->coordToPixel(to)), strip.axisRect()->bottom() - 5);
    QTest::mousePress(&strip, Qt::LeftButton, Qt::ControlModifier, start);
    // Built by hand because QTest::mouseMove takes neither buttons nor modifiers. A move has no
    // button that caused it, hence NoButton, but the left one is held.
    QMouseEvent move(QEvent::MouseMove, end, strip.mapToGlobal(end), Qt::NoButton, Qt::LeftButton,
                     Qt::ControlModifier);
    QApplication::sendEvent(&strip, &move);
    QTest::mouseRelease(&strip, Qt::LeftButton, Qt::ControlModifier, end);
}

// The pixels of the area that are not white.
int inkIn(const QImage &image, const QRect &area)
{
    // bottom() and right() of a QRect are the last pixels inside it, so both loops include them.
    int ink = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            ink += image.pixelColor(x, y) != Qt::white ? 1 : 0;
    return ink;
}

} // namespace

class tst_RecordingsWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void menuOpensTheFallsWindow();
    void stripsTitlesUnitsLegendsTicks();
    void askingAgainRaisesTheWindow();
    void cursorReadOutFollowsTheKeys_data();
    void cursorReadOutFollowsTheKeys();
    void clickMovesTheCursorToASample();
    void tableValueAndMismatchNote_data();
    void tableValueAndMismatchNote();
    void zoomAndPanKeepTheStripsAligned();
    void rectangleZoomsToItsTimes();
    void windowMenuEntries();
    void savedPictureInEachFormat_data();
    void savedPictureInEachFormat();
    void copiedPicture();
    void rangeFileHoldsTheSamplesInView();
    void severalFallsOverlaid();
    void legendChoosesTheSkeletonsFall();
    void alignedAtEachImpact();
    void tooManyFallsRefused();
    void playMovesTheCursorToTheEnd();
    void playAtAChosenSpeed();
    void fallWithoutRecordings();
    void lockedDatabaseGetsTheReadMessage();

private:
    RecordingsWindow *openFromMenu(int row);
    RecordingsWindow *openSeveral(const QList<int> &rows);

    // Declared before the window so that it outlives it: the database is closed before its
    // directory is removed.
    QTemporaryDir dir;
    std::unique_ptr<Korvane> window;
};

void tst_RecordingsWindow::initTestCase()
{
    QVERIFY(dir.isValid());
    // The order of the records gives the rows the tests use: 0 is fall 1-1, 1 is 3-1, 2 is 4-2,
    // and the fillers start at 3.
    FallRecord differing = blankFallRecord(2, 3, 1);
    differing.verticalAcceleration = QStringLiteral("0.4"); // the recording's smallest is 0.5
    FallRecord bare = blankFallRecord(3, 4, 2);
    FallRecord first;
    first.verticalAcceleration = 0.0;
    QList<FallRecord> records{first, differing, bare};
    for (int i = 0; i < 20; ++i) // more falls than one window overlays
        records.append(blankFallRecord(10 + i, 100 + i, 1));
    QVERIFY(writeFallDatabase(dir.filePath(QStringLiteral("Korvane.db")), records));
    QStringList statements = recordingTables(1, 1, 0);
    // Shifts the values of fall 3-1 by 0.5, so its smallest vertical acceleration is 0.5 and the
    // 0.4 in the table of falls disagrees with it.
    statements += recordingTables(3, 1, 0.5);
    // Leaves fall 3-1 with six of its seven tables, for the tests of a strip without data.
    statements.append(QStringLiteral("DROP TABLE vel_z_3_1"));
    // Fall 3-1's impact at 0.1 s, fall 1-1's at its last sample.
    statements.append(QStringLiteral("UPDATE accel_3_1 SET resultant = 100 WHERE rowid = 11"));
    QVERIFY(runOnDatabase(dir.filePath(QStringLiteral("Korvane.db")), statements));
    // Must come before the main window is constructed, as that looks for the database in the
    // current directory.
    QVERIFY(QDir::setCurrent(dir.path()));
    window = std::make_unique<Korvane>();
    QVERIFY(window->isDatabaseOpen());
    window->resize(1200, 800);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
}

void tst_RecordingsWindow::cleanup()
{
    // openFromMenu depends on this: with a window left over from an earlier test it would count
    // two and return null.
    closeRecordingsWindows(*window);
}

// Returns the window only if it is the single recordings window open afterwards. Null therefore
// means that none opened or that another one was already there.
RecordingsWindow *tst_RecordingsWindow::openFromMenu(int row)
{
    setCurrentCell(*KorvaneAccess(*window).tableWidget(), row, 0);
    requestRecordingsFromMenu(*window, row);
    const QList<RecordingsWindow *> open = shownRecordingsWindows();
    return open.size() == 1 ? open.first() : nullptr;
}

RecordingsWindow *tst_RecordingsWindow::openSeveral(const QList<int> &rows)
{
    return openRecordingsOfRows(*window, rows);
}

void tst_RecordingsWindow::menuOpensTheFallsWindow()
{
    RecordingsWindow *shown = openFromMenu(0);
    QVERIFY(shown);
    QCOMPARE(shown->windowTitle(), QStringLiteral("転倒の記録 - 個人ID 1, 転倒回数 1"));
    QVERIFY(!shown->isModal());
    // Six strips for seven tables: the motion table has no strip of its own.
    QCOMPARE(int(shown->strips().size()), 6);
}

void tst_RecordingsWindow::stripsTitlesUnitsLegendsTicks()
{
    RecordingsWindow *shown = openFromMenu(0);
    QVERIFY(shown);
    QVERIFY(QTest::qWaitForWindowExposed(shown));
    const QStringList titles{"加速度 [m/s^2]",     "鉛直方向加速度 [m/s^2]", "速度 [m/s]",
                             "鉛直方向速度 [m/s]", "体軸角度 [deg]",         "頭部角度 [deg]"};
    const QList<QStringList> legends{
        {"x", "y", "z", "合成"}, {"z"}, {"x", "y", "z", "合成"}, {"z"}, {"angle"}, {"angle"}};
    for (std::size_t i = 0; i < 6; ++i) {
        RecordingStrip &strip = *shown->strips()[i];
        QCOMPARE(stripTitle(strip), titles[int(i)]);
        QCOMPARE(legendNames(strip), legends[int(i)]);
        QVERIFY(strip.legend->visible());
        // Ticks and their labels are worked out during a replot, so they are read only after one.
        strip.replot();
        for (QCPAxis *axis : {strip.xAxis, strip.yAxis}) {
            const QVector<double> ticks = axis->tickVector();
            // Also guards the indexing of the first two ticks below.
            QVERIFY2(ticks.size() >= 3, qPrintable(titles[int(i)]));
            QVERIFY(roundStep(ticks[1] - ticks[0]));
            // Neighbouring labels leave a space between them.
            const QFontMetrics metrics(axis->tickLabelFont());
            // Pixels grow downwards while values grow upwards, so the difference is negative on
            // the value axis and its absolute value is taken.
            const double gap =
                std::abs(axis->coordToPixel(ticks[1]) - axis->coordToPixel(ticks[0]));
            const QStringList labels = axis->tickVectorLabels().toList();
            // Labels on the time axis stand side by side and need their width; on the value axis
            // they are stacked and need only the font's height.
            for (const QString &label : labels) {
                const double extent =
                    axis == strip.xAxis ? metrics.horizontalAdvance(label) : metrics.height();
                QVERIFY2(gap > extent + metrics.horizontalAdvance(' '),
                         qPrintable(titles[int(i)] + ": " + label));
            }
        }
        // The value axis holds the data in view.
        QVERIFY(strip.yAxis->range().lower <= 0 && strip.yAxis->range().upper >= 39);
    }
}

void tst_RecordingsWindow::askingAgainRaisesTheWindow()
{
    RecordingsWindow *first = openFromMenu(0);
    QVERIFY(first);
    QTableView &table = *KorvaneAccess(*window).tableWidget();
    doubleClickCell(*window, table, 0);
    // The same pointer in a list of one shows that the double-click reused the window opened from
    // the menu.
    QCOMPARE(shownRecordingsWindows(), QList<RecordingsWindow *>{first});
    // Another fall has a window of its own, by double-click too.
    doubleClickCell(*window, table, 1);
    // Counted directly, since openFromMenu returns null once two windows are open.
    QCOMPARE(shownRecordingsWindows().size(), 2);
}

void tst_RecordingsWindow::cursorReadOutFollowsTheKeys_data()
{
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<int>("sample");
    QTest::newRow("start") << QList<int>{} << 0;
    QTest::newRow("right twice") << QList<int>{Qt::Key_Right, Qt::Key_Right} << 2;
    QTest::newRow("page down, left") << QList<int>{Qt::Key_PageDown, Qt::Key_Left} << 9;
    QTest::newRow("end") << QList<int>{Qt::Key_End} << samples - 1;
    // From the last sample, 39, Page Up goes back ten to 29, which is samples - 11.
    QTest::newRow("end, page up") << QList<int>{Qt::Key_End, Qt::Key_PageUp} << samples - 11;
    // Left at the first sample has nowhere to go and leaves the cursor at 0.
    QTest::newRow("end, home, left") << QList<int>{Qt::Key_End, Qt::Key_Home, Qt::Key_Left} << 0;
}

void tst_RecordingsWindow::cursorReadOutFollowsTheKeys()
{
    QFETCH(QList<int>, keys);
    QFETCH(int, sample);
    RecordingsWindow *shown = openFromMenu(0);
    QVERIFY(shown);
    for (int key : keys)
        QTest::keyClick(shown, Qt::Key(key));
    QCOMPARE(shown->cursorTime(), sample * 0.01);
    // The fixture's values follow from the sample number: at sample 9 the text starts with 0.09 s
    // and lists x 9, y 9.1, z 9.2 and 9.3 for the resultant.
    const QString readOut = shown->readOut()->text();
    QVERIFY2(readOut.startsWith(QStringLiteral("時刻 %1 s").arg(sample * 0.01)),
             qPrintable(readOut));
    // The stored values of the row, never interpolated ones.
    QVERIFY2(readOut.contains(QStringLiteral("加速度: x %1, y %2, z %3, 合成 %4")
                                  .arg(sample)
                                  .arg(sample + 0.1)
                                  .arg(sample + 0.2)
                                  .arg(sample + 0.3)),
             qPrintable(readOut));
    QVERIFY(readOut.contains(QStringLiteral("頭部角度: angle %1").arg(sample)));
    // The skeleton must show the very sample the read-out describes, as both follow the one
    // cursor.
    QCOMPARE(shown->skeleton()->sample(), std::size_t(sample));
}

void tst_RecordingsWindow::clickMovesTheCursorToASample()
{
    RecordingsWindow *shown = openFromMenu(0);
    QVERIFY(shown);
    QVERIFY(QTest::qWaitForWindowExposed(shown));
    RecordingStrip &strip = *shown->strips()[2];
    strip.replot();
    // 0.1249 s is just short of the middle between samples 12 and 13, so the nearest is 12.
    // Cutting the pixel to a whole number moves it left, away from that middle.
    const int x = int(strip.xAxis->coordToPixel(0.1249));
    const int y = strip.axisRect()->center().y();
    QTest::mouseClick(&strip, Qt::LeftButton, {}, QPoint(x, y));
    QCOMPARE(shown->cursorTime(), 0.12);
    QCOMPARE(shown->skeleton()->sample(), std::size_t(12));
    QVERIFY(shown->readOut()->text().contains(QStringLiteral("体軸角度: angle 12")));
}

void tst_RecordingsWindow::tableValueAndMismatchNote_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("note");
    QTest::newRow("the table's 0 is the recording's smallest") << 0 << QString();
    QTest::newRow("the table's 0.4 against the recording's 0.5")
        << 1 << QStringLiteral("記録の最小 0.5 が表の値 0.4 と異なります");
}

void tst_RecordingsWindow::tableValueAndMismatchNote()
{
    QFETCH(int, row);
    QFETCH(QString, note);
    RecordingsWindow *shown = openFromMenu(row);
    QVERIFY(shown);
    RecordingStrip &strip = *shown->strips()[1];
    QVERIFY(strip.extreme());
    // The values rise with time in both falls, so the smallest is the first sample.
    QCOMPARE(strip.extreme()->time, 0.0);
    // The strip holds other items besides this label, so the whole list is searched for a text
    // with the right beginning.
    bool labelled = false;
    for (int i = 0; i < strip.itemCount(); ++i)
        if (auto *text = qobject_cast<QCPItemText *>(strip.item(i)))
            labelled = labelled || text->text().startsWith(QStringLiteral("表の値 "));
    QVERIFY(labelled);
    // An empty note in the data means that the strip has no notes at all, not one empty note.
    QCOMPARE(strip.notes(), note.isEmpty() ? QStringList{} : QStringList{note});
}

void tst_RecordingsWindow::zoomAndPanKeepTheStripsAligned()
{
    RecordingsWindow *shown = openFromMenu(0);
    QVERIFY(shown);
    QVERIFY(QTest::qWaitForWindowExposed(shown));
    RecordingStrip &strip = *shown->strips()[3];
    const QCPRange whole = strip.xAxis->range();
    const QPointF at(strip.xAxis->coordToPixel(0.2), strip.axisRect()->center().y());
    // An angle delta of 240 stands for two notches of an ordinary wheel, turned away from the
    // user.
    QWheelEvent wheel(at, strip.mapToGlobal(at), {}, QPoint(0, 240), Qt::NoButton, {},
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(&strip, &wheel);
    const QCPRange zoomed = strip.xAxis->range();
    QVERIFY(zoomed.size() < whole.size());
    QVERIFY(std::abs(strip.xAxis->pixelToCoord(at.x()) - 0.2) < 1e-9); // around the pointer
    QTest::mousePress(&strip, Qt::RightButton, {}, at.toPoint());
    // Dragging 50 pixels to the left brings later times into view: the lower end rises while the
    // length of the range stays.
    QMouseEvent move(QEvent::MouseMove, at + QPointF(-50, 0),
                     strip.mapToGlobal(at + QPointF(-50, 0)), Qt::NoButton, Qt::RightButton, {});
    QApplication::sendEvent(&strip, &move);
    QTest::mouseRelease(&strip, Qt::RightButton, {}, (at + QPointF(-50, 0)).toPoint());
    const QCPRange panned = strip.xAxis->range();
    QVERIFY(panned.lower > zoomed.lower);
    QVERIFY(std::abs(panned.size() - zoomed.size()) < 1e-9);
    // The ranges have to be identical, not merely close, or the strips would drift apart over
    // repeated moves.
    for (RecordingStrip *other : shown->strips())
        QCOMPARE(other->xAxis->range(), panned);
    // The 0 key brings back the whole time range in every strip, though the changes were made in
    // one.
    QTest::keyClick(shown, Qt::Key_0);
    for (RecordingStrip *other : shown->strips())
        QCOMPARE(other->xAxis->range(), whole);
}

void tst_RecordingsWindow::rectangleZoomsToItsTimes()
{
    RecordingsWindow *shown = openFromMenu(0);
    QVERIFY(shown);
    QVERIFY(QTest::qWaitForWindowExposed(shown));
    RecordingStrip &strip = *shown->strips()[4];
    // The time one pixel covers, taken before the zoom narrows the range. The rectangle's corners
    // are cut to whole pixels, so two pixels of deviation are allowed.
    const double pixel = strip.xAxis->range().size() / strip.axisRect()->width();
    // Drawn from right to left on purpose: the later time comes first, yet the range must end up
    // in ascending order.
    drawZoomRectangle(strip, 0.25, 0.1);
    for (RecordingStrip *other : shown->strips()) {
        QVERIFY(std::abs(other->xAxis->range().lower - 0.1) <= 2 * pixel);
        QVERIFY(std::abs(other->xAxis->range().upper - 0.25) <= 2 * pixel);
    }
    // The value axis fits the samples in view, not the whole recording.
    QVERIFY(strip.yAxis->range().upper < 30);
    QCOMPARE(shown->viewLower(), strip.xAxis->range().lower);
}

void tst_RecordingsWindow::windowMenuEntries()
{
    RecordingsWindow *shown = openFromMenu(0);
    QVERIFY(shown);
    QVERIFY(QTest::qWaitForWindowExposed(shown));
    QStringList entries;
    // Set up before the right click, because the menu it acts on is opened by that click.
    actOnNextPopupMenu(*shown, [&](QMenu &menu) {
        for (QAction *action : menu.actions())
            entries.append(action->text());
    });
    rightClick(*shown->strips()[0]);
    QCOMPARE(entries, (QStringList{"", "画像として保存...", "画像をコピー", "",
                                   "表示範囲をCSVファイルとして出力"}));
}

void tst_RecordingsWindow::savedPictureInEachFormat_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("start");
    QTest::newRow("png") << "fall.png" << QByteArray("\x89PNG");
    QTest::newRow("pdf") << "fall.pdf" << QByteArray("%PDF-");
#ifdef KORVANE_HAS_SVG
    QTest::newRow("svg") << "fall.svg" << QByteArray("<?xml");
#endif
}

void tst_RecordingsWindow::savedPictureInEachFormat()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, start);
    RecordingsWindow *shown = openFromMenu(0);
    QVERIFY(shown);
    QVERIFY(QTest::qWaitForWindowExposed(shown));
    QTemporaryDir target;
    {
        // The driver holds the file name with which to answer the save dialog, so it has to exist
        // before the click. The block ends its work before the file is read.
        ModalDriver driver({target.filePath(name)});
        chooseInNextPopupMenu(*shown, QStringLiteral("画像として保存..."));
        rightClick(*shown->strips()[2]);
        // A successful save shows no message.
        QCOMPARE(driver.messages(), QStringList());
    }
    const QByteArray bytes = fileBytes(target.filePath(name));
    // Only the first 20 bytes are printed on failure, as the rest may be a large binary file.
    QVERIFY2(bytes.startsWith(start), bytes.left(20).constData());
    if (name.endsWith(QStringLiteral(".svg"))) {
        // The strips' texts as text.
        QVERIFY(QString::fromUtf8(bytes).contains(QStringLiteral(">鉛直方向速度<")));
        return;
    }
    // For a PDF the check of its first bytes is all; only the PNG is decoded and looked into.
    if (!name.endsWith(QStringLiteral(".png")))
        return;
    QImage image;
    QVERIFY(image.loadFromData(bytes));
    // The widget two levels above a strip is the part of the window that the picture shows, at
    // twice its size.
    const QWidget *body = shown->strips()[0]->parentWidget()->parentWidget();
    QCOMPARE(image.size(), body->size() * 2);
    image.setDevicePixelRatio(1);
    // Every strip and the skeleton are drawn where the window shows them.
    std::vector<QWidget *> parts(shown->strips().begin(), shown->strips().end());
    parts.push_back(shown->skeleton());
    for (QWidget *part : parts) {
        // The part's place and size within the body are doubled to match the picture's scale. An
        // undrawn part would leave its area blank and fall short of 1000 inked pixels.
        const QRect area(part->mapTo(body, QPoint(0, 0)) * 2, part->size() * 2);
        QVERIFY2(inkIn(image, area) > 1000, qPrintable(part->metaObject()->className()));
    }
}

void tst_RecordingsWindow::copiedPicture()
{
    RecordingsWindow *shown = openFromMenu(0);
    QVERIFY(shown);
    QVERIFY(QTest::qWaitForWindowExposed(shown));
    // Emptied first, so that a picture copied earlier cannot make the test pass.
    QGuiApplication::clipboard()->clear();
    chooseInNextPopupMenu(*shown, QStringLiteral("画像をコピー"));
    rightClick(*shown->strips()[1]);
    const QWidget *body = shown->strips()[0]->parentWidget()->parentWidget();
    QCOMPARE(QGuiApplication::clipboard()->image().size(), body->size() * 2);
}

void tst_RecordingsWindow::rangeFileHoldsTheSamplesInView()
{
    RecordingsWindow *shown = openFromMenu(0);
    QVERIFY(shown);
    QVERIFY(QTest::qWaitForWindowExposed(shown));
    drawZoomRectangle(*shown->strips()[0], 0.1, 0.2);
    QTemporaryDir target;
    {
        ModalDriver driver({target.filePath(QStringLiteral("range.csv"))});
        chooseInNextPopupMenu(*shown, QStringLiteral("表示範囲をCSVファイルとして出力"));
        rightClick(*shown->strips()[0]);
        QCOMPARE(driver.messages(), QStringList());
    }
    const QString text = systemFileText(fileBytes(target.filePath(QStringLiteral("range.csv"))));
    // Skipping empty parts drops the one that follows the last line break.
    QStringList lines = text.split(u'\n', Qt::SkipEmptyParts);
    QVERIFY(!lines.isEmpty());
    QVERIFY2(lines.takeFirst().startsWith(
                 QStringLiteral("時刻,accel_1_1.x,accel_1_1.y,accel_1_1.z,accel_1_1.resultant,"
                                "accel_z_1_1.z,")),
             qPrintable(text.left(200)));
    // The expected rows come from the view's actual bounds, because the rectangle's ends are off
    // by up to a pixel or so. Sample 15, for instance, must give a line starting with "0.15,15,".
    QStringList expected;
    for (int i = 0; i < samples; ++i)
        if (i * 0.01 >= shown->viewLower() && i * 0.01 <= shown->viewUpper())
            expected.append(QString::number(i * 0.01) + QStringLiteral(",%1,").arg(i));
    // From 0.1 to 0.2 s there are 11 samples; one may be lost at each end through rounding to
    // pixels, which leaves 9.
    QVERIFY(expected.size() >= 9);
    QCOMPARE(lines.size(), expected.size());
    for (int i = 0; i < lines.size(); ++i)
        QVERIFY2(lines[i].startsWith(expected[i]), qPrintable(lines[i]));
    // Every column of the seven tables: time, then 4 + 1 + 4 + 1 + 1 + 1 + 15 values.
    QCOMPARE(lines.first().count(u','), 27);
}

void tst_RecordingsWindow::severalFallsOverlaid()
{
    RecordingsWindow *shown = openSeveral({0, 1});
    QVERIFY(shown);
    QCOMPARE(shown->windowTitle(), QStringLiteral("転倒の記録 - 1-1, 3-1"));
    QCOMPARE(legendNames(*shown->strips()[5]), (QStringList{"1-1", "3-1"}));
    QCOMPARE(legendNames(*shown->strips()[0]),
             (QStringList{"1-1 x", "1-1 y", "1-1 z", "1-1 合成", "3-1 x", "3-1 y", "3-1 z",
                          "3-1 合成"}));
    // Each fall in its own colour, each column in its own line style.
    RecordingStrip &acceleration = *shown->strips()[0];
    // Each fall adds four curves here, so 0 to 3 belong to 1-1 and 4 to 7 to 3-1. Curves 0 and 4
    // are the same column of different falls, 0 and 3 different columns of the same one.
    QVERIFY(acceleration.plottable(0)->pen().color() != acceleration.plottable(4)->pen().color());
    QCOMPARE(acceleration.plottable(0)->pen().color(), acceleration.plottable(3)->pen().color());
    QVERIFY(acceleration.plottable(0)->pen().style() != acceleration.plottable(1)->pen().style());
    // With several falls the note names the one it concerns; in a window for a single fall the
    // same note has no such prefix.
    QVERIFY(shown->strips()[3]->notes().contains(QStringLiteral("3-1: 記録がありません")));
    QVERIFY(shown->alignment());
    QCOMPARE(shown->alignment()->text(), QStringLiteral("衝撃時刻で揃える"));
    // The picture's file holds both falls' tables.
    const std::vector<const Recording *> recordings = shown->shownRecordings();
    // Seven tables of fall 1-1 and six of fall 3-1, whose vel_z table was dropped.
    QCOMPARE(recordings.size(), std::size_t(13));
}

void tst_RecordingsWindow::legendChoosesTheSkeletonsFall()
{
    RecordingsWindow *shown = openSeveral({0, 1});
    QVERIFY(shown);
    QVERIFY(QTest::qWaitForWindowExposed(shown));
    QCOMPARE(shown->chosenFall(), std::size_t(0));
    RecordingStrip &strip = *shown->strips()[4];
    strip.replot();
    // This strip has one curve per fall, so entry 1 stands for the second fall, 3-1.
    QCPAbstractLegendItem *entry = strip.legend->item(1);
    QVERIFY(entry);
    const double before = strip.xAxis->range().lower;
    QTest::mouseClick(&strip, Qt::LeftButton, {}, entry->outerRect().center());
    QCOMPARE(shown->chosenFall(), std::size_t(1));
    QCOMPARE(strip.xAxis->range().lower, before); // no cursor move or pan
    QTest::keyClick(shown, Qt::Key_Right);
    QVERIFY2(shown->readOut()->text().contains(QStringLiteral("転倒 3-1")),
             qPrintable(shown->readOut()->text()));
    // The key moved the cursor from 0 to sample 1, which shows that the legend click itself had
    // left it in place.
    QCOMPARE(shown->skeleton()->sample(), std::size_t(1));
}

void tst_RecordingsWindow::alignedAtEachImpact()
{
    RecordingsWindow *shown = openSeveral({0, 1});
    QVERIFY(shown);
    QVERIFY(QTest::qWaitForWindowExposed(shown));
    RecordingStrip &body = *shown->strips()[4];
    // The time at which a curve starts as drawn, so a shift of the fall shows in it. A curve
    // without data gives NaN, which matches none of the expected times.
    const auto firstKey = [&](int curve) {
        auto *drawn = qobject_cast<QCPCurve *>(body.plottable(curve));
        return drawn->data()->isEmpty() ? NAN : drawn->data()->constBegin()->key;
    };
    QCOMPARE(firstKey(0), 0.0);
    QCOMPARE(firstKey(1), 0.0);
    clickCheckBox(*shown->alignment());
    QVERIFY(shown->alignment()->isChecked());
    // Each fall's largest resultant acceleration at time 0.
    QCOMPARE(firstKey(0), -0.39);
    QCOMPARE(firstKey(1), -0.1);
    QCOMPARE(body.xAxis->range().lower, -0.39);
    // Home goes to the earliest time of the falls together. That is fall 1-1's first sample, so
    // the read-out gives its own time, 0 s, in brackets.
    QTest::keyClick(shown, Qt::Key_Home);
    QCOMPARE(shown->cursorTime(), -0.39);
    QVERIFY(shown->readOut()->text().contains(QStringLiteral("転倒 1-1 (時刻 0 s)")));
    // Clearing the box returns the falls to their recorded times.
    clickCheckBox(*shown->alignment());
    QCOMPARE(firstKey(1), 0.0);
}

void tst_RecordingsWindow::tooManyFallsRefused()
{
    QList<int> rows;
    // Rows 0 to 20 are 21 falls, one above the limit of 20.
    for (int row = 0; row < 21; ++row)
        rows.append(row);
    // Has to exist before the falls are opened, so that it can take down the message and close it.
    const ModalDriver driver;
    QVERIFY(!openSeveral(rows));
    QCOMPARE(driver.messages(),
             QStringList{QStringLiteral("情報|転倒の記録を重ねて表示できるのは20件までです。"
                                        "21件が選択されています。")});
}

void tst_RecordingsWindow::playMovesTheCursorToTheEnd()
{
    RecordingsWindow *shown = openFromMenu(0);
    QVERIFY(shown);
    QCOMPARE(shown->speedChoice()->currentText(), QStringLiteral("1x"));
    QStringList speeds;
    for (int i = 0; i < shown->speedChoice()->count(); ++i)
        speeds.append(shown->speedChoice()->itemText(i));
    QCOMPARE(speeds, (QStringList{"0.1x", "0.25x", "0.5x", "1x"}));
    QCOMPARE(shown->playButton()->text(), QStringLiteral("再生"));
    QTest::mouseClick(shown->playButton(), Qt::LeftButton);
    QVERIFY(shown->isPlaying());
    QCOMPARE(shown->playButton()->text(), QStringLiteral("停止"));
    // The cursor, the read-out and the skeleton run through the samples to the last one.
    QTRY_VERIFY(!shown->isPlaying());
    // The cursor stops exactly on the last sample, 39 * 0.01 = 0.39 s, and does not run past the
    // data.
    QCOMPARE(shown->cursorTime(), (samples - 1) * 0.01);
    QCOMPARE(shown->skeleton()->sample(), std::size_t(samples - 1));
    QVERIFY(
        shown->readOut()->text().contains(QStringLiteral("頭部角度: angle %1").arg(samples - 1)));
    QCOMPARE(shown->playButton()->text(), QStringLiteral("再生"));
    // Played again from the end, it starts over.
    QTest::mouseClick(shown->playButton(), Qt::LeftButton);
    // Read straight after the click: a restart leaves the cursor within the first few samples,
    // while a failed one would leave it at 0.39 s.
    QVERIFY(shown->cursorTime() < 0.05);
}

void tst_RecordingsWindow::playAtAChosenSpeed()
{
    RecordingsWindow *shown = openFromMenu(0);
    QVERIFY(shown);
    shown->speedChoice()->setCurrentIndex(0);
    QCOMPARE(shown->speedChoice()->currentText(), QStringLiteral("0.1x"));
    // Started before the click and read after the stop, so the measured time is at least the time
    // played, and the limit below holds on a slow machine too.
    QElapsedTimer clock;
    clock.start();
    QTest::mouseClick(shown->playButton(), Qt::LeftButton);
    // Reaching 0.02 s takes about 0.2 s of real time at this speed.
    QTRY_VERIFY(shown->cursorTime() >= 0.02);
    QTest::mouseClick(shown->playButton(), Qt::LeftButton);
    const double played = clock.elapsed() / 1000.0;
    QVERIFY(!shown->isPlaying());
    // At a tenth of the recording's pace (a sample's rounding aside), however slow the machine.
    QVERIFY2(shown->cursorTime() <= played * 0.1 + 0.01,
             qPrintable(QStringLiteral("%1 after %2 s").arg(shown->cursorTime()).arg(played)));
    const double stopped = shown->cursorTime();
    // 100 ms would be worth a whole sample at a tenth of the speed, so a playback still running
    // would show.
    QTest::qWait(100);
    QCOMPARE(shown->cursorTime(), stopped);
}

void tst_RecordingsWindow::fallWithoutRecordings()
{
    RecordingsWindow *shown = openFromMenu(2);
    QVERIFY(shown);
    QVERIFY(shown->strips().empty());
    QStringList texts;
    for (QLabel *label : shown->findChildren<QLabel *>())
        texts.append(label->text());
    // The message is the only label in the window: no read-out or other text is left standing
    // beside it.
    QCOMPARE(texts, QStringList{QStringLiteral("この転倒の記録はありません")});
    // Closes the first window, since openFromMenu returns a window only if no other is open.
    cleanup();
    // A missing table leaves its strip with its note, the others drawn.
    shown = openFromMenu(1);
    QVERIFY(shown);
    QCOMPARE(shown->strips()[3]->notes(), QStringList{QStringLiteral("記録がありません")});
    QCOMPARE(legendNames(*shown->strips()[2]), (QStringList{"x", "y", "z", "合成"}));
}

void tst_RecordingsWindow::lockedDatabaseGetsTheReadMessage()
{
    {
        // The connection and its query live in this block so that both are gone before
        // removeDatabase, which would otherwise complain of a connection still in use.
        QSqlDatabase locker =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("locker"));
        locker.setDatabaseName(dir.filePath(QStringLiteral("Korvane.db")));
        QVERIFY(locker.open());
        QSqlQuery lock(locker);
        QVERIFY(lock.exec(QStringLiteral("BEGIN EXCLUSIVE")));
        // Written under the lock, so that no reader may go past it.
        QVERIFY(lock.exec(QStringLiteral("CREATE TABLE pending (x)")));
        const ModalDriver driver;
        // Reading fails while the lock is held, and then no window may open at all.
        QVERIFY(!openFromMenu(0));
        // One message for the whole fall, naming the first table, although none of its seven could
        // be read.
        QCOMPARE(driver.messages().size(), 1);
        QVERIFY2(driver.messages().first().startsWith(
                     QStringLiteral("エラー|accel_1_1のデータをデータベースから読み込めません。")),
                 qPrintable(driver.messages().first()));
        // Releases the lock and also discards the pending table, so the shared database is left as
        // it was.
        QVERIFY(lock.exec(QStringLiteral("ROLLBACK")));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("locker"));
    // Once the lock is gone, the same fall opens.
    QVERIFY(openFromMenu(0));
}

QTEST_MAIN(tst_RecordingsWindow)
#include "tst_recordingswindow.moc"
