#include "records/recordtableview.h"

#include "records/tablecopy.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <utility>
#include <vector>

RecordTableView::RecordTableView(QWidget *parent) : QTableView(parent)
{
    // No column is sorted until one is clicked.
    QHeaderView &header = *horizontalHeader();
    header.setSortIndicator(-1, Qt::AscendingOrder);
    header.setSortIndicatorClearable(true);
    header.setSortIndicatorShown(true);
    connect(&header, &QHeaderView::sortIndicatorChanged, this, &RecordTableView::sortByIndicator);
}

void RecordTableView::sortByIndicator(int column, Qt::SortOrder order)
{
    if (!model())
        return;
    // Whole columns, as a header press selects them, stay selected in any order; the selection
    // model would otherwise carry each of their rows through the sort. Their ranges are kept as
    // column numbers, since the ranges' corners move with their records.
    const int rows = model()->rowCount();
    std::vector<std::pair<int, int>> wholeColumns;
    for (const QItemSelectionRange &range : selectionModel()->selection()) {
        if (range.top() != 0 || range.bottom() != rows - 1) {
            wholeColumns.clear();
            break;
        }
        wholeColumns.emplace_back(range.left(), range.right());
    }
    if (!wholeColumns.empty())
        selectionModel()->clearSelection();
    model()->sort(column, order);
    QItemSelection kept;
    for (const auto &[left, right] : wholeColumns)
        kept.select(model()->index(0, left), model()->index(rows - 1, right));
    if (!kept.isEmpty())
        selectionModel()->select(kept, QItemSelectionModel::Select);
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
