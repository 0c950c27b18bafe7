/*
 * Turns lists of text fields into a table widget and into clipboard text. Both work on the same
 * lines, the header first: the table splits off the header and each line's first field as labels,
 * while the text keeps every field in place.
 */
#include "distributions/linestable.h"

#include "records/csvfield.h"
#include "records/outofmemory.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QShortcut>
#include <QTableWidget>
#include <algorithm>

QTableWidget *linesTable(const QList<QStringList> &lines, QWidget *parent)
{
    // Without any lines, value gives an empty header and both counts become -1, which std::max
    // raises to 0. With 4 lines of 3 fields the table has 3 rows and 2 columns.
    const QStringList header = lines.value(0);
    const int rows = int(lines.size()) - 1;
    const int columns = int(header.size()) - 1;
    auto *table = new QTableWidget(std::max(rows, 0), std::max(columns, 0), parent);
    table->setHorizontalHeaderLabels(header.mid(1));
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (int row = 0; row < rows; ++row) {
        const QStringList &line = lines[row + 1];
        table->setVerticalHeaderItem(row, new QTableWidgetItem(line.value(0)));
        for (int column = 0; column < columns; ++column) {
            // A line shorter than the header gets empty cells, as value returns an empty string
            // past the end.
            auto *item = new QTableWidgetItem(line.value(column + 1));
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            table->setItem(row, column, item);
        }
    }
    table->resizeColumnsToContents();
    table->resizeRowsToContents();
    table->setFocusPolicy(Qt::NoFocus);
    return table;
}

QString linesText(const QList<QStringList> &lines)
{
    QString text;
    for (const QStringList &line : lines)
        text += delimitedLine(line, u'\t') + u'\n';
    return text;
}

void addLinesCopyKey(QWidget *window, std::function<QList<QStringList>()> lines,
                     std::function<void()> outOfMemory)
{
    auto *copy = new QShortcut(QKeySequence::Copy, window);
    copy->setContext(Qt::WindowShortcut);
    QObject::connect(copy, &QShortcut::activated, window,
                     [lines = std::move(lines), outOfMemory = std::move(outOfMemory)] {
                         // The lines are fetched at each key press, so the copy is current;
                         // fetching them and building the text both fall under the memory guard.
                         if (!ranWithinMemory([&] {
                                 QGuiApplication::clipboard()->setText(linesText(lines()));
                             }))
                             outOfMemory();
                     });
}
