#include "records/recordtableview.h"

#include "export/tablecopy.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>

RecordTableView::RecordTableView(QWidget *parent) : QTableView(parent)
{
    // No column is sorted until one is clicked.
    horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    horizontalHeader()->setSortIndicatorClearable(true);
    setSortingEnabled(true);
}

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
