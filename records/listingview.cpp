/*
 * Answers questions about a listing, which is a shared table plus, unless it lists everything, a
 * vector of row numbers into it. Size, numbers and texts each branch on that: a whole listing asks
 * the column itself, a partial one visits just its own rows, in their order.
 */
#include "records/listingview.h"

#include <utility>

ListingView::ListingView() : records(std::make_shared<const ListedRecords>())
{
}

ListingView::ListingView(std::shared_ptr<const ListedRecords> table) : records(std::move(table))
{
}

// An empty list makes a listing of no rows, not of the whole table, because all is cleared here.
ListingView::ListingView(std::shared_ptr<const ListedRecords> table, std::vector<int> listed)
    : records(std::move(table)), rows(std::move(listed)), all(false)
{
}

int ListingView::size() const
{
    // The row list stays empty while all is set, so a whole listing takes its size from the
    // table's first column.
    if (!all)
        return int(rows.size());
    return int(
        std::visit([](const auto &cells) { return cells.size(); }, records->columns.front()));
}

ColumnNumbers ListingView::numbers(int column) const
{
    const StoredColumn &cells = this->column(column);
    if (all)
        return columnNumbers(cells);
    ColumnNumbers numbers;
    numbers.values.reserve(rows.size());
    std::visit(
        [&](const auto &stored) {
            for (const int row : rows) {
                if (const std::optional<double> number = stored.number(row))
                    numbers.values.push_back(*number);
                else
                    ++numbers.missing;
            }
        },
        cells);
    return numbers;
}

ListedTexts ListingView::texts(int column) const
{
    const auto &cells = std::get<CategoryColumn>(this->column(column));
    if (all)
        return {cells.texts(), cells.textCounts()};
    // The table's texts renumbered by their first listed cell.
    std::vector<int> listedIndex(std::size_t(cells.texts().size()), -1);
    // For example, with table texts A, B, C and listed cells C, A, C, the result is texts C, A
    // with counts 2, 1; B keeps its -1 and is left out.
    ListedTexts listed;
    for (const int row : rows) {
        int &index = listedIndex[std::size_t(cells.textIndex(row))];
        if (index < 0) {
            index = int(listed.counts.size());
            listed.texts.append(cells.text(row));
            listed.counts.push_back(0);
        }
        ++listed.counts[std::size_t(index)];
    }
    return listed;
}
