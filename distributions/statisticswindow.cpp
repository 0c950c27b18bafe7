#include "distributions/statisticswindow.h"

#include "records/csvfield.h"
#include "records/outofmemory.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QShortcut>
#include <QTableWidget>
#include <QVBoxLayout>
#include <utility>

StatisticsWindow::StatisticsWindow(const QString &chartTitle, QList<QStringList> lines, Save save,
                                   QWidget *parent)
    : QWidget(parent, Qt::Window), tableLines(std::move(lines))
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("統計量 - ") + chartTitle);

    const QStringList header = tableLines.value(0);
    const int rows = int(tableLines.size()) - 1;
    const int columns = int(header.size()) - 1;
    tableWidget = new QTableWidget(rows, std::max(columns, 0), this);
    tableWidget->setHorizontalHeaderLabels(header.mid(1));
    tableWidget->setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (int row = 0; row < rows; ++row) {
        const QStringList &line = tableLines[row + 1];
        tableWidget->setVerticalHeaderItem(row, new QTableWidgetItem(line.value(0)));
        for (int column = 0; column < columns; ++column) {
            auto *item = new QTableWidgetItem(line.value(column + 1));
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            tableWidget->setItem(row, column, item);
        }
    }
    tableWidget->resizeColumnsToContents();
    tableWidget->resizeRowsToContents();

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
    layout->addLayout(buttons);

    // The whole table, whichever part has the focus; the table's own copy key would take only
    // its current cell.
    auto *copy = new QShortcut(QKeySequence::Copy, this);
    copy->setContext(Qt::WindowShortcut);
    connect(copy, &QShortcut::activated, this, [this] {
        if (!ranWithinMemory([this] { QGuiApplication::clipboard()->setText(copiedText()); }))
            emit outOfMemory(QStringLiteral("コピー"));
    });
    tableWidget->setFocusPolicy(Qt::NoFocus);

    const int width = tableWidget->verticalHeader()->sizeHint().width() +
                      tableWidget->horizontalHeader()->length() + 2 * tableWidget->frameWidth();
    const int height = tableWidget->horizontalHeader()->sizeHint().height() +
                       tableWidget->verticalHeader()->length() + 2 * tableWidget->frameWidth();
    tableWidget->setMinimumSize(std::min(width + 4, 1000), std::min(height + 4, 700));
}

QString StatisticsWindow::copiedText() const
{
    QString text;
    for (const QStringList &line : tableLines)
        text += delimitedLine(line, u'\t') + u'\n';
    return text;
}
