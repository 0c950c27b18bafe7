#pragma once

#include "records/listedrecords.h"

#include <QStringList>
#include <memory>
#include <vector>

// The texts a category column shows in a listing, in the order of their first appearance there,
// and how many of the listed cells show each.
struct ListedTexts
{
    QStringList texts;
    std::vector<int> counts;
};

// The rows of a listing: every row of a table read whole, or those of a list of its rows in the
// table's order. Copies share the table, which nothing changes once it is read, so a listing
// costs only its row list.
class ListingView
{
public:
    ListingView();
    // Every row of the table.
    explicit ListingView(std::shared_ptr<const ListedRecords> table);
    // The rows given, ascending.
    ListingView(std::shared_ptr<const ListedRecords> table, std::vector<int> rows);

    int size() const;
    bool listsAll() const { return all; }
    // The table's row of the listing's row.
    int tableRow(int row) const { return all ? row : rows[std::size_t(row)]; }
    const StoredColumn &column(int column) const { return records->columns[std::size_t(column)]; }
    const std::shared_ptr<const ListedRecords> &table() const { return records; }

    // The listed cells of the column as cellNumber() reads them, in the table's order, the
    // missing values left out and counted.
    ColumnNumbers numbers(int column) const;
    // The texts a category column shows in the listing.
    ListedTexts texts(int column) const;

private:
    std::shared_ptr<const ListedRecords> records;
    std::vector<int> rows;
    bool all = true;
};
