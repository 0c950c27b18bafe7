#pragma once

#include "records/listingview.h"

#include <QAbstractTableModel>
#include <QStringList>
#include <array>
#include <optional>
#include <vector>

class QSqlQuery;

// The listed fall records, 18 columns, kept compactly: numbers as numbers, texts of a column in
// one buffer, and the texts of the situation and code columns once per distinct text. Its cells
// show what a table item holding QVariant::toString() of the value read would show, and can be
// selected but not edited.
class RecordTableModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit RecordTableModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    // Orders the rows by the column's cells as sortedRowOrder() does; a column of -1 puts back
    // the database's order. Views keep their current and selected cells on the same records.
    // Throws std::bad_alloc when memory runs out, the rows and the views' cells left as shown.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    // Labels of the first columns; the others show their numbers, as rows do.
    void setHeaderLabels(const QStringList &labels);

    // Replaces the rows with the rows the query still has, in its order. The old rows are freed
    // before the first new one is read; rows read before an error stay listed. The rows are
    // shown in the database's order until sorted again.
    RecordRead fill(QSqlQuery &query);
    // Replaces the rows with records read elsewhere (on another thread, say).
    RecordRead setRecords(ListedRecords records);
    // Replaces the rows with those of a listing, which may share its table with others.
    void setListing(ListingView rows);
    const ListingView &listing() const { return listed; }
    // Changes whenever the rows are replaced, so that an order computed for them elsewhere can
    // tell whether they are still those it ordered.
    quint64 listingId() const { return listingNumber; }
    // Shows the rows in the order given, as positions in listing() (empty for the database's
    // order); the views' cells stay on their records. Throws std::bad_alloc when memory runs
    // out, the rows and the views' cells left as shown.
    void showInOrder(std::vector<int> order);

    // Cell reads of the rows as shown (sorted or not), for 0 <= row < rowCount() and
    // 0 <= column < 18.
    QString text(int row, int column) const;
    // The text as cellNumber() reads it; nothing for a missing value.
    std::optional<double> number(int row, int column) const;
    // number() of every row of the column, in the database's order, the missing values left out
    // and counted.
    ColumnNumbers numbers(int column) const;
    // The text as QString::toInt() reads it; nothing when it is not a whole number in int range.
    std::optional<int> wholeNumber(int row, int column) const;
    // The situation columns (2 to 4) and the code columns (12, 15, 16).
    static bool isCategoryColumn(int column);
    // The cells of the listing's table in its order, listed or not.
    const CategoryColumn &categories(int column) const;
    // The texts the listed cells of a category column show.
    ListedTexts listedTexts(int column) const { return listed.texts(column); }
    // The shown row's position in the database's order.
    int storedRow(int row) const { return rowOrder.empty() ? row : rowOrder[std::size_t(row)]; }

private:
    // Tells the views how the listing changed from listedRows rows to rows.
    void announce(int rows);
    bool isStoredCell(const QModelIndex &index) const;
    // The row of the listing's table that the shown row holds.
    int tableRow(int row) const { return listed.tableRow(storedRow(row)); }

    ListingView listed;
    // The stored row of each shown row; empty for the database's order.
    std::vector<int> rowOrder;
    QStringList headerLabels;
    quint64 listingNumber = 0;
    int listedRows = 0; // what the views know; the columns may hold fewer while a fill runs
};
