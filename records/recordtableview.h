#pragma once

#include <QTableView>

// The result table's view: the copy key puts the selected cells on the clipboard as
// copiedTableText() words them. Clicking a column's header sorts by it, ascending, then
// descending, then back to the model's own order, and the header shows the sort indicator.
class RecordTableView : public QTableView
{
    Q_OBJECT

public:
    explicit RecordTableView(QWidget *parent = nullptr);

private:
    // Sorts the model as the header's indicator asks (no section: the model's own order).
    void sortByIndicator(int column, Qt::SortOrder order);

protected:
    void keyPressEvent(QKeyEvent *event) override;
};
