#pragma once

#include "records/threadrun.h"

#include <QTableView>
#include <functional>
#include <future>
#include <vector>

// The result table's view: the copy key puts the selected cells on the clipboard as
// copiedTableText() words them. Clicking a column's header sorts by it, ascending, then
// descending, then back to the model's own order, and the header shows the sort indicator.
// A RecordTableModel's rows are ordered on a thread of their own, the rows shown in their former
// order (and a busy cursor over the table) until the new order replaces it in one step; a click
// while a sort runs replaces it. A copy or a sort that runs out of memory leaves the clipboard,
// the rows and the header as they were and says so through outOfMemory.
class RecordTableView : public QTableView
{
    Q_OBJECT

public:
    explicit RecordTableView(QWidget *parent = nullptr);

    // Whether a sort is running, its order not yet shown.
    bool isSorting() const { return sorting.isRunning(); }

signals:
    // action names what ran out of memory, as the out-of-memory box shows it.
    void outOfMemory(const QString &action);

private:
    // Sorts the model as the header's indicator asks (no section: the model's own order).
    void sortByIndicator(int column, Qt::SortOrder order);
    // Starts ordering the model's rows by the column on a thread; -1 puts back the model's own
    // order at once.
    void startSort(int column, Qt::SortOrder order);
    // Shows the order of the sort that ended, unless the rows were replaced meanwhile.
    void takeSortedRows(std::future<std::vector<int>> sorted);
    // Reorders the rows, whole selected columns kept whole.
    void showRows(const std::function<void()> &reorder);
    // The header's indicator shown again as the rows are sorted, after a sort that failed.
    void sortFailed();
    void copySelection() const;

    // The sort the rows are shown in, which the header shows again after a sort that failed.
    int sortedColumn = -1;
    Qt::SortOrder sortedOrder = Qt::AscendingOrder;
    // The sort running, with what it was asked for and the rows it orders; the sorts it
    // replaced end on their own, their orders dropped.
    LatestRun<std::vector<int>> sorting;
    quint64 sortingListing = 0;
    int sortingColumn = -1;
    Qt::SortOrder sortingOrder = Qt::AscendingOrder;

protected:
    void keyPressEvent(QKeyEvent *event) override;
};
