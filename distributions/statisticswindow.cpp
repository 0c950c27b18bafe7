/*
 * Shows finished statistics lines as one or two tables and joins them into the single list
 * tableLines. The save button, the copy key and copiedText() all read that list, so they give the
 * same lines.
 */
#include "distributions/statisticswindow.h"

#include "distributions/linestable.h"
#include "records/outofmemory.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <utility>

namespace {

// The table's whole size, as far as the screen allows.
void showWhole(QTableWidget *table, int height)
{
    // The row labels, all columns and both frame edges; the height is added up likewise from the
    // header and all rows.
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
    // Closing deletes the window, so a pointer kept elsewhere must not be used afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("統計量 - ") + chartTitle);

    // Built before the second table's lines are appended, which would otherwise appear as further
    // rows here.
    tableWidget = linesTable(tableLines, this);
    // A single line would be the header alone, which gets no table.
    if (effectLines.size() > 1) {
        effectWidget = linesTable(effectLines, this);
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

    addLinesCopyKey(
        this, [this] { return tableLines; },
        [this] { emit outOfMemory(QStringLiteral("コピー")); });

    // Two tables share the height that one may take alone: 350 each instead of 700.
    showWhole(tableWidget, effectWidget ? 350 : 700);
    if (effectWidget)
        showWhole(effectWidget, 350);
}

QString StatisticsWindow::copiedText() const
{
    return linesText(tableLines);
}
