#include "records/recordtableview.h"

#include "records/tablecopy.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>

void RecordTableView::keyPressEvent(QKeyEvent *event)
{
    if (!event->matches(QKeySequence::Copy) || !model()) {
        QTableView::keyPressEvent(event);
        return;
    }
    QItemSelection selected = selectionModel()->selection();
    if (selected.isEmpty() && currentIndex().isValid())
        selected.select(currentIndex(), currentIndex());
    const QString text = copiedTableText(*model(), selected);
    if (!text.isEmpty())
        QGuiApplication::clipboard()->setText(text);
    event->accept();
}
