#include "distributions/statisticswindow.h"

#include "records/csvfield.h"
#include "records/outofmemory.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QTableWidget>
#include <QVBoxLayout>
#include <utility>

namespace {

// A read-only table of lines: the header line's labels above, each line's first field beside.
QTableWidget *tableOf(const QList<QStringList> &lines, QWidget *parent)
{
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

// The table's whole size, as far as the screen allows.
void showWhole(QTableWidget *table, int height)
{
    const int width = table->verticalHeader()->sizeHint().width() +
                      table->horizontalHeader()->length() + 2 * table->frameWidth();
    const int tall = table->horizontalHeader()->sizeHint().height() +
                     table->verticalHeader()->length() + 2 * table->frameWidth();
    table->setMinimumSize(std::min(width + 4, 1000), std::min(tall + 4, height));
}

} // namespace

StatisticsWindow::StatisticsWindow(const QString &chartTitle, QList<QStringList> lines,
                                   const QList<QStringList> &effectLines, Save save,
                                   QWidget *parent)
    : QWidget(parent, Qt::Window), tableLines(std::move(lines))
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("統計量 - ") + chartTitle);

    tableWidget = tableOf(tableLines, this);
    if (effectLines.size() > 1) {
        effectWidget = tableOf(effectLines, this);
        tableLines.append(QStringList());
        tableLines.append(effectLines);
    }

    csvButton = new QPushButton(QStringLiteral("CSVファイルとして出力"), this);
    connect(csvButton, &QPushButton::clicked, this, [this, save = std::move(save)] {
        if (!ranWithinMemory([&] { save(this, tableLines); }))
            emit outOfMemory(csvButton->text());
    });
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(csvButton);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(tableWidget);
    if (effectWidget) {
        layout->addWidget(new QLabel(QStringLiteral("効果量と95%信頼区間"), this));
        layout->addWidget(effectWidget);
    }
    layout->addLayout(buttons);

    // The whole table, whichever part has the focus; the table's own copy key would take only
    // its current cell.
    auto *copy = new QShortcut(QKeySequence::Copy, this);
    copy->setContext(Qt::WindowShortcut);
    connect(copy, &QShortcut::activated, this, [this] {
        if (!ranWithinMemory([this] { QGuiApplication::clipboard()->setText(copiedText()); }))
            emit outOfMemory(QStringLiteral("コピー"));
    });

    showWhole(tableWidget, effectWidget ? 350 : 700);
    if (effectWidget)
        showWhole(effectWidget, 350);
}

QString StatisticsWindow::copiedText() const
{
    QString text;
    for (const QStringList &line : tableLines)
        text += delimitedLine(line, u'\t') + u'\n';
    return text;
}
