/*
 * Turns a selection into tab-separated text by marking the rows and columns it touches, then
 * writing a header line and one line per marked row. Unmarked rows and columns between the ranges
 * are left out.
 */
#include "records/tablecopy.h"

#include "records/csvfield.h"

#include <QAbstractItemModel>
#include <algorithm>
#include <vector>

namespace {

// The positions that marked holds, ascending.
std::vector<int> markedNumbers(const std::vector<bool> &marked)
{
    std::vector<int> numbers;
    for (std::size_t i = 0; i < marked.size(); ++i) {
        if (marked[i])
            numbers.push_back(int(i));
    }
    return numbers;
}

} // namespace

QString copiedTableText(const QAbstractItemModel &model, const QItemSelection &selection)
{
    if (selection.size() == 1 && selection.first().width() == 1 && selection.first().height() == 1)
        return selection.first().topLeft().data().toString();

    // Flags merge overlapping ranges and yield ascending order. Selecting cells (1,1) and (4,3)
    // marks rows 1 and 4 and columns 1 and 3, giving a header and two lines of two fields, with
    // (1,3) and (4,1) empty.
    std::vector<bool> rowSelected(std::size_t(model.rowCount()));
    std::vector<bool> columnSelected(std::size_t(model.columnCount()));
    for (const QItemSelectionRange &range : selection) {
        if (!range.isValid() || range.model() != &model)
            continue;
        // A range's bottom and right are inclusive, hence the + 1 for the end iterator.
        std::fill(rowSelected.begin() + range.top(), rowSelected.begin() + range.bottom() + 1,
                  true);
        std::fill(columnSelected.begin() + range.left(), columnSelected.begin() + range.right() + 1,
                  true);
    }
    const std::vector<int> rows = markedNumbers(rowSelected);
    const std::vector<int> columns = markedNumbers(columnSelected);
    // With no usable range the columns are empty too, and going on would produce a lone line feed.
    if (rows.empty())
        return QString();

    QString text;
    const auto appendLine = [&text, &columns](const auto &fieldOf) {
        for (std::size_t i = 0; i < columns.size(); ++i) {
            if (i > 0)
                text.append(u'\t');
            appendDelimitedField(text, fieldOf(columns[i]), u'\t');
        }
        text.append(u'\n');
    };
    appendLine(
        [&model](int column) { return model.headerData(column, Qt::Horizontal).toString(); });
    // A single range covers its whole block, so the selection lookup for each cell can be skipped.
    const bool oneBlock = selection.size() == 1;
    for (const int row : rows) {
        appendLine([&](int column) {
            const QModelIndex cell = model.index(row, column);
            return oneBlock || selection.contains(cell) ? cell.data().toString() : QString();
        });
    }
    return text;
}
