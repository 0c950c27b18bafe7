/*
 * Drives the recordings windows through the result table with mouse and menu events. Rows become
 * points in the table's viewport, and windows are found by scanning the visible top-level widgets.
 * No window is remembered between calls, so one left open earlier counts in the next result.
 */
#include "recordingswindows.h"

#include "app/korvane.h"
#include "korvaneaccess.h"
#include "popupmenu.h"
#include "recordings/recordingswindow.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QTableView>
#include <QtTest>

QList<RecordingsWindow *> shownRecordingsWindows()
{
    QList<RecordingsWindow *> found;
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (auto *window = qobject_cast<RecordingsWindow *>(widget); window && window->isVisible())
            found.append(window);
    return found;
}

void requestRecordingsFromMenu(Korvane &window, int row)
{
    QTableView &table = *KorvaneAccess(window).tableWidget();
    const QPoint pos = table.visualRect(table.model()->index(row, 0)).center();
    // Arranged before the event is sent, because sendEvent delivers at once and the choice must be
    // waiting when the menu opens.
    chooseInNextPopupMenu(window, QStringLiteral("転倒の記録を表示"));
    QContextMenuEvent click(QContextMenuEvent::Mouse, pos, table.viewport()->mapToGlobal(pos));
    QApplication::sendEvent(table.viewport(), &click);
}

RecordingsWindow *openRecordingsOfRows(Korvane &window, const QList<int> &rows)
{
    QTableView &table = *KorvaneAccess(window).tableWidget();
    for (int row : rows) {
        const QPoint cell = table.visualRect(table.model()->index(row, 0)).center();
        // In Qt's extended selection a plain click starts a new selection and a Ctrl-click toggles
        // a row, so a row given twice would not stay selected as expected.
        QTest::mouseClick(table.viewport(), Qt::LeftButton,
                          row == rows.first() ? Qt::NoModifier : Qt::ControlModifier, cell);
    }
    // Needs at least one row, since first() has no element to return from an empty list.
    requestRecordingsFromMenu(window, rows.first());
    const QList<RecordingsWindow *> open = shownRecordingsWindows();
    return open.size() == 1 ? open.first() : nullptr;
}

void closeRecordingsWindows(Korvane &window)
{
    for (RecordingsWindow *open : shownRecordingsWindows())
        open->close();
    KorvaneAccess(window).tableWidget()->clearSelection();
    // close() only schedules the deletion of a window set to delete on close; this carries it out
    // now instead of in a later event loop pass.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
