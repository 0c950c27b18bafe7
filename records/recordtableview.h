#pragma once

#include <QTableView>

// The result table's view: the copy key puts the selected cells on the clipboard as
// copiedTableText() words them. Clicking a column's header sorts by it, ascending, then
// descending, then back to the model's own order, and the header shows the sort indicator.
// A copy or a sort that runs out of memory leaves the clipboard, the rows and the header as they
// were and says so through outOfMemory.
class RecordTableView : public QTableView
{
    Q_OBJECT

public:
    explicit RecordTableView(QWidget *parent = nullptr);

signals:
    // action names what ran out of memory, as the out-of-memory box shows it.
    void outOfMemory(const QString &action);

private:
    // Sorts the model as the header's indicator asks (no section: the model's own order).
    void sortByIndicator(int column, Qt::SortOrder order);
    void sortRows(int column, Qt::SortOrder order);
    void copySelection() const;

    // The sort the rows are shown in, which the header shows again after a sort that failed.
    int sortedColumn = -1;
    Qt::SortOrder sortedOrder = Qt::AscendingOrder;

protected:
    void keyPressEvent(QKeyEvent *event) override;
};
