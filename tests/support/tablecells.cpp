/*
 * Reads and operates tables for tests through Qt's models, headers and items. The QTableView
 * functions take row and column numbers of the view's own model, and sorting is a header click
 * followed by a wait on the table's cursor shape. The QTableWidget functions read items directly,
 * so the headers and cells they visit must have items set.
 */
#include "tablecells.h"

#include <QApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <algorithm>

QString cellText(const QTableView &table, int row, int column)
{
    return table.model()->index(row, column).data().toString();
}

QString headerText(const QTableView &table, int column)
{
    return table.model()->headerData(column, Qt::Horizontal).toString();
}

int tableRows(const QTableView &table)
{
    return table.model()->rowCount();
}

void setCurrentCell(QTableView &table, int row, int column)
{
    table.setCurrentIndex(table.model()->index(row, column));
}

int currentRow(const QTableView &table)
{
    // With no current cell the index is invalid and its row is -1.
    return table.currentIndex().row();
}

void clickColumnHeader(QTableView &table, int column)
{
    // An empty table has no index to scroll to, so its header is clicked where it stands.
    if (table.model()->rowCount() > 0)
        table.scrollTo(table.model()->index(0, column));
    QHeaderView &header = *table.horizontalHeader();
    // Clips the section to the visible header, so that the click lands inside it even when the
    // column is partly out of view. A section from -50 to 150 in a viewport 100 wide gives 0 to
    // 100, centre 50.
    const int left = std::max(0, header.sectionViewportPosition(column));
    const int right = std::min(header.viewport()->width(),
                               header.sectionViewportPosition(column) + header.sectionSize(column));
    const QPointF centre((left + right) / 2, header.height() / 2);
    const QPointF global = header.viewport()->mapToGlobal(centre);
    // Sent straight to the header, so that clicks in quick succession never make a double click.
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        // On release the left button is the cause of the event but no longer among those held, as
        // Qt reports a real click.
        QMouseEvent event(type, centre, global, Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                          Qt::NoModifier);
        QApplication::sendEvent(header.viewport(), &event);
    }
}

bool waitForSort(const QTableView &table)
{
    // The condition is tested before any waiting, so a table that is not busy yet counts as
    // sorted: the busy cursor must be set by the time this is called.
    return QTest::qWaitFor([&table] { return table.cursor().shape() != Qt::BusyCursor; }, 60000);
}

bool sortByHeader(QTableView &table, int column)
{
    clickColumnHeader(table, column);
    return waitForSort(table);
}

QStringList columnLabels(const QTableWidget &table)
{
    QStringList labels;
    for (int c = 0; c < table.columnCount(); ++c)
        labels.append(table.horizontalHeaderItem(c)->text());
    return labels;
}

QStringList labelledRow(const QTableWidget &table, const QString &label)
{
    for (int r = 0; r < table.rowCount(); ++r) {
        if (table.verticalHeaderItem(r)->text() != label)
            continue;
        QStringList cells;
        for (int c = 0; c < table.columnCount(); ++c)
            cells.append(table.item(r, c)->text());
        return cells;
    }
    // A single cell naming the label, so that a failed comparison shows which row was not found.
    return {QStringLiteral("<no row %1>").arg(label)};
}
