/*
 * Turns a selection of table cells into tab-separated text: the distinct rows and columns of the
 * selected cells form a grid, written as a header line and one line per row.
 */
#include "export/tablecopy.h"

#include "export/csvfield.h"

#include <QAbstractItemModel>
#include <QSet>
#include <algorithm>

namespace {

// A QSet has no defined order, hence the sort.
QList<int> sortedUnique(QSet<int> numbers)
{
    QList<int> sorted(numbers.begin(), numbers.end());
    std::sort(sorted.begin(), sorted.end());
    return sorted;
}

} // namespace

QString copiedTableText(const QAbstractItemModel &model, const QModelIndexList &selected)
{
    if (selected.isEmpty())
        return QString();
    // A lone cell is given as its bare text, without header, quoting or line end.
    if (selected.size() == 1)
        return selected.first().data().toString();

    QSet<int> rowSet, columnSet;
    QSet<QPair<int, int>> cells;
    for (const QModelIndex &index : selected) {
        rowSet.insert(index.row());
        columnSet.insert(index.column());
        cells.insert({index.row(), index.column()});
    }
    // Selecting (5,3) and (2,1) gives rows 2, 5 and columns 1, 3, whatever the order of selection;
    // the grid's other two cells stay empty.
    const QList<int> rows = sortedUnique(rowSet);
    const QList<int> columns = sortedUnique(columnSet);

    QString text;
    const auto appendLine = [&text, &columns](const auto &fieldOf) {
        for (int i = 0; i < columns.size(); ++i) {
            if (i > 0)
                text.append(u'\t');
            appendDelimitedField(text, fieldOf(columns[i]), u'\t');
        }
        text.append(u'\n');
    };
    appendLine(
        [&model](int column) { return model.headerData(column, Qt::Horizontal).toString(); });
    for (const int row : rows) {
        appendLine([&](int column) {
            return cells.contains({row, column}) ? model.index(row, column).data().toString()
                                                 : QString();
        });
    }
    return text;
}
