/*
 * Sorts a table by its header and copies its selection, reporting when memory runs out. A change
 * of the indicator reaches sortByIndicator; for a RecordTableModel, startSort has the rows ordered
 * on a thread and takeSortedRows shows the result, while other models and the return to the
 * model's own order are handled at once. sortedColumn and sortedOrder describe the rows as shown,
 * and sortFailed puts the header back from them.
 */
#include "records/recordtableview.h"

#include "records/outofmemory.h"
#include "records/recordtablemodel.h"
#include "records/roworder.h"
#include "records/tablecopy.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMimeData>
#include <QSignalBlocker>
#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

RecordTableView::RecordTableView(QWidget *parent) : QTableView(parent)
{
    // No column is sorted until one is clicked.
    QHeaderView &header = *horizontalHeader();
    header.setSortIndicator(-1, Qt::AscendingOrder);
    header.setSortIndicatorClearable(true);
    header.setSortIndicatorShown(true);
    // Connected last, so that setting up the indicator above does not call sortByIndicator.
    connect(&header, &QHeaderView::sortIndicatorChanged, this, &RecordTableView::sortByIndicator);
}

void RecordTableView::sortByIndicator(int column, Qt::SortOrder order)
{
    if (!model())
        return;
    // A dropped sort does not reach takeSortedRows, so its busy cursor is taken off here, asked
    // for before drop() ends the run.
    if (sorting.isRunning())
        unsetCursor();
    sorting.drop();
    if (column < 0 || !qobject_cast<RecordTableModel *>(model())) {
        if (!ranWithinMemory([&] { showRows([&] { model()->sort(column, order); }); })) {
            sortFailed();
            return;
        }
        sortedColumn = column;
        sortedOrder = order;
        return;
    }
    if (!ranWithinMemory([&] { startSort(column, order); }))
        sortFailed();
}

void RecordTableView::startSort(int column, Qt::SortOrder order)
{
    const auto &records = *qobject_cast<RecordTableModel *>(model());
    sortingListing = records.listingId();
    sortingColumn = column;
    sortingOrder = order;
    // The thread orders its own ListingView, captured by value, so the model's rows may be
    // replaced while it runs.
    sorting.start(
        [listing = records.listing(), column, order] {
            return sortedRowOrder(listing, column, order);
        },
        [this](std::future<std::vector<int>> sorted) { takeSortedRows(std::move(sorted)); });
    // Set only after the start: if that throws, no busy cursor is left behind.
    setCursor(Qt::BusyCursor);
}

void RecordTableView::takeSortedRows(std::future<std::vector<int>> sorted)
{
    unsetCursor();
    auto *records = qobject_cast<RecordTableModel *>(model());
    if (!records || records->listingId() != sortingListing) {
        // Other rows, listed in their own order since.
        const QSignalBlocker blocked(horizontalHeader());
        sortedColumn = -1;
        horizontalHeader()->setSortIndicator(sortedColumn, sortedOrder);
        return;
    }
    // get() rethrows what the sort threw on its thread, so it is called inside ranWithinMemory:
    // running out of memory there ends in sortFailed just as it does here.
    if (!ranWithinMemory([&] { showRows([&] { records->showInOrder(sorted.get()); }); })) {
        sortFailed();
        return;
    }
    sortedColumn = sortingColumn;
    sortedOrder = sortingOrder;
}

void RecordTableView::sortFailed()
{
    // Unblocked, setting the indicator would signal a change and start another sort through
    // sortByIndicator.
    const QSignalBlocker blocked(horizontalHeader());
    horizontalHeader()->setSortIndicator(sortedColumn, sortedOrder);
    emit outOfMemory(QStringLiteral("並べ替え"));
}

void RecordTableView::showRows(const std::function<void()> &reorder)
{
    // Whole columns, as a header press selects them, stay selected in any order; the selection
    // model would otherwise carry each of their rows through the sort. Their ranges are kept as
    // column numbers, since the ranges' corners move with their records.
    const int rows = model()->rowCount();
    std::vector<std::pair<int, int>> wholeColumns;
    for (const QItemSelectionRange &range : selectionModel()->selection()) {
        // One range short of the full height is enough to leave the whole selection to the
        // selection model, which keeps it on its records.
        if (range.top() != 0 || range.bottom() != rows - 1) {
            wholeColumns.clear();
            break;
        }
        wholeColumns.emplace_back(range.left(), range.right());
    }
    if (!wholeColumns.empty())
        selectionModel()->clearSelection();
    // Sorted or not, the columns are selected again.
    const bool sorted = ranWithinMemory(reorder);
    QItemSelection kept;
    // Indexes are made anew after the reorder, so a kept pair such as (2, 4) again spans columns 2
    // to 4 from the first row to the last.
    for (const auto &[left, right] : wholeColumns)
        kept.select(model()->index(0, left), model()->index(rows - 1, right));
    if (!kept.isEmpty())
        selectionModel()->select(kept, QItemSelectionModel::Select);
    if (!sorted)
        throw std::bad_alloc();
}

void RecordTableView::keyPressEvent(QKeyEvent *event)
{
    if (!event->matches(QKeySequence::Copy) || !model()) {
        QTableView::keyPressEvent(event);
        return;
    }
    event->accept();
    if (!ranWithinMemory([this] { copySelection(); }))
        emit outOfMemory(QStringLiteral("コピー"));
}

void RecordTableView::copySelection() const
{
    QItemSelection selected = selectionModel()->selection();
    if (selected.isEmpty() && currentIndex().isValid())
        selected.select(currentIndex(), currentIndex());
    const QByteArray text = copiedTableText(*model(), selected);
    if (text.isEmpty())
        return;
    // The clipboard shares the text's bytes, and changes only once they are complete.
    auto copied = std::make_unique<QMimeData>();
    copied->setData(QStringLiteral("text/plain"), text);
    // The clipboard takes ownership of the data; until then the unique_ptr frees it if setData
    // throws.
    QGuiApplication::clipboard()->setMimeData(copied.release());
}
