#pragma once

#include <QTableView>

// The result table's view: the copy key puts the selected cells on the clipboard as
// copiedTableText() words them.
class RecordTableView : public QTableView
{
    Q_OBJECT

public:
    using QTableView::QTableView;

protected:
    void keyPressEvent(QKeyEvent *event) override;
};
