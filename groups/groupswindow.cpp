/*
 * Shows a window that splits a listing into groups, plots them as cumulative curves or box plots,
 * and lists their statistics in two tables. A change of grouping or quantity runs regroup, which
 * rebuilds the shared groups in shown, redraws the chart at once and hands the statistics to a
 * worker. The worker's finished signal leads to showTables, which swaps in new tables and fills
 * lines, the text behind both copying and CSV output. Between those two steps lines is empty and
 * the CSV button is disabled. Switching the plot type only redraws, since the groups and
 * statistics stay the same.
 */
#include "groups/groupswindow.h"

#include "distributions/linestable.h"
#include "groups/boxsummary.h"
#include "groups/grouptable.h"
#include "groups/plotstyle.h"
#include "groups/tableworker.h"
#include "records/outofmemory.h"
#include "records/recordcolumns.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <array>
#include <qcustomplot.h>

namespace {

// The groupings offered: category columns, then number columns cut into typed bands.
struct GroupingChoice
{
    int column;
    bool bands;
    // Put into the bounds field when the grouping is chosen; empty for category columns, which do
    // not use bounds.
    const char16_t *defaultBounds;
};
// The combo box is filled in this order and its index is used directly as an index here, so the
// two must stay in step.
constexpr std::array<GroupingChoice, 9> groupings{{
    {RecordColumn::Sex, false, u""},
    {RecordColumn::DominantHand, false, u""},
    {RecordColumn::DominantFoot, false, u""},
    {RecordColumn::LandingPart, false, u""},
    {RecordColumn::PrecedingAction, false, u""},
    {RecordColumn::Cause, false, u""},
    {RecordColumn::AgeInMonths, true, u"6, 12, 24, 36, 72"},
    {RecordColumn::Height, true, u"60, 70, 80, 90, 100, 110"},
    {RecordColumn::Weight, true, u"6, 8, 10, 12, 14, 16, 20"},
}};

// An empirical cumulative distribution of at most this many steps is drawn; a larger one is
// thinned to that many evenly spaced ranks, finer than the screen shows.
constexpr std::size_t drawnSteps = 4096;

} // namespace

GroupsWindow::GroupsWindow(ListingView listing, int valueColumn, Save save, QWidget *parent,
                           double percentile)
    : QWidget(parent, Qt::Window), percentileShown(percentile), listed(std::move(listing))
{
    // Closing the window deletes it together with its child widgets, so a pointer to it must not
    // be used after that.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("グループ比較"));
    const QStringList labels = recordHeaderLabels();

    grouping = new QComboBox(this);
    for (const GroupingChoice &choice : groupings)
        grouping->addItem(labels[choice.column]);
    bounds = new QLineEdit(this);
    bounds->setEnabled(false);
    quantity = new QComboBox(this);
    for (int column = RecordColumn::VerticalVelocity; column <= RecordColumn::HeadAngle; ++column)
        quantity->addItem(labels[column], column);
    // The offset from the first quantity is the combo index. A column before the first quantity
    // selects entry 0, and one more than five past it selects entry 5.
    quantity->setCurrentIndex(std::clamp(valueColumn - RecordColumn::VerticalVelocity, 0, 5));
    boxPlot = new QCheckBox(QStringLiteral("箱ひげ図"), this);
    auto *apply = new QPushButton(QStringLiteral("表示"), this);
    noteLabel = new QLabel(this);

    auto *controls = new QHBoxLayout;
    controls->addWidget(new QLabel(QStringLiteral("グループ:"), this));
    controls->addWidget(grouping);
    controls->addWidget(new QLabel(QStringLiteral("区切り:"), this));
    controls->addWidget(bounds, 1);
    controls->addWidget(new QLabel(QStringLiteral("値:"), this));
    controls->addWidget(quantity);
    controls->addWidget(boxPlot);
    controls->addWidget(apply);

    chart = new QCustomPlot(this);
    chart->setMinimumSize(480, 320);
    chart->legend->setVisible(true);
    tableWidget = new QTableWidget(this);
    pairTableWidget = new QTableWidget(this);
    workingLabel = new QLabel(QStringLiteral("統計量を計算しています..."), this);
    worker = new GroupTableWorker(this);
    connect(worker, &GroupTableWorker::finished, this, &GroupsWindow::showTables);
    // When the statistics run out of memory, lines stays empty and the CSV button stays disabled
    // from regroup; only the working label has to be taken away.
    connect(worker, &GroupTableWorker::outOfMemory, this, [this] {
        workingLabel->hide();
        emit outOfMemory(windowTitle());
    });
    csvButton = new QPushButton(QStringLiteral("CSVファイルとして出力"), this);
    // The callback is moved into the handler, which lives as long as the connection. It receives
    // lines as they are at the time of the click, not as they were at construction.
    connect(csvButton, &QPushButton::clicked, this, [this, save = std::move(save)] {
        if (!ranWithinMemory([&] { save(this, lines); }))
            emit outOfMemory(csvButton->text());
    });
    auto *splitter = new QSplitter(Qt::Vertical, this);
    splitter->addWidget(chart);
    auto *tableHolder = new QWidget(splitter);
    auto *tableLayout = new QVBoxLayout(tableHolder);
    tableLayout->setContentsMargins(0, 0, 0, 0);
    tableLayout->addWidget(tableWidget, 3);
    tableLayout->addWidget(pairTableWidget, 2);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(noteLabel, 1);
    buttons->addWidget(workingLabel);
    buttons->addWidget(csvButton);
    tableLayout->addLayout(buttons);
    splitter->addWidget(tableHolder);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(controls);
    layout->addWidget(splitter);

    // Connected only after the combo boxes are filled, because adding the first item already
    // changes the current index and would run regroup before the other widgets exist.
    connect(grouping, &QComboBox::currentIndexChanged, this, [this](int index) {
        const GroupingChoice &choice = groupings[std::size_t(index)];
        bounds->setEnabled(choice.bands);
        // Setting the text replaces bounds typed earlier and does not emit returnPressed, so
        // regroup has to be called explicitly.
        bounds->setText(QString::fromUtf16(choice.defaultBounds));
        regroup();
    });
    connect(quantity, &QComboBox::currentIndexChanged, this, &GroupsWindow::regroup);
    connect(boxPlot, &QCheckBox::toggled, this, &GroupsWindow::redraw);
    connect(bounds, &QLineEdit::returnPressed, this, &GroupsWindow::regroup);
    connect(apply, &QPushButton::clicked, this, &GroupsWindow::regroup);

    addLinesCopyKey(
        this, [this] { return lines; }, [this] { emit outOfMemory(QStringLiteral("コピー")); });
    resize(900, 760);
    // No signal has fired for the initial selection, so the first chart and tables are started
    // here.
    regroup();
}

GroupsWindow::~GroupsWindow() = default;

bool GroupsWindow::tableReady() const
{
    return !worker->running();
}

QString GroupsWindow::copiedText() const
{
    // Gives the text of no lines from the start of regroup until showTables has run.
    return linesText(lines);
}

void GroupsWindow::regroup()
{
    const GroupingChoice &choice = groupings[std::size_t(grouping->currentIndex())];
    const int valueColumn = quantity->currentData().toInt();
    if (choice.bands) {
        const std::optional<std::vector<double>> cuts = bandBoundsFromText(bounds->text());
        if (!cuts) {
            // Unusable bounds change only the note: the groups, chart and tables of the last valid
            // grouping stay as they are.
            noteLabel->setText(QStringLiteral(
                "区切りには2つ以上の数を小さい順にカンマで区切って入力してください。"));
            return;
        }
        shown = groupsByBands(listed, choice.column, *cuts, valueColumn);
    } else {
        shown = groupsByCategory(listed, choice.column, valueColumn);
    }
    // An empty text also clears an error note left by earlier bounds.
    noteLabel->setText(
        shown.ungrouped == 0
            ? QString()
            : QStringLiteral("どのグループにも入らない記録: %1件").arg(shown.ungrouped));
    redraw();
    // Dropped before the worker starts, so that copying or exporting cannot give the previous
    // grouping's numbers beside the new chart. The old tables stay on view, with the working
    // label, until showTables replaces them.
    lines.clear();
    csvButton->setEnabled(false);
    workingLabel->show();
    worker->start(shown, percentileShown);
}

void GroupsWindow::redraw()
{
    // Without this, each redraw would add its curves or boxes, and their legend entries, to those
    // of the last one.
    chart->clearPlottables();
    chart->clearItems();
    if (boxPlot->isChecked())
        drawBoxes();
    else
        drawCumulatives();
    chart->replot();
}

void GroupsWindow::drawCumulatives()
{
    // drawBoxes leaves a text ticker with group names on this axis; a plain one brings back
    // numeric ticks.
    chart->xAxis->setTicker(QSharedPointer<QCPAxisTicker>::create());
    chart->xAxis->setLabel(quantity->currentText());
    chart->yAxis->setLabel(QStringLiteral("累積相対度数"));
    chart->legend->setVisible(true);
    double lower = 0.0;
    double upper = 1.0;
    bool any = false;
    for (std::size_t g = 0; g < shown.groups.size(); ++g) {
        const std::vector<double> &values = shown.groups[g].values;
        // The graph is added before the check for values, so an empty group still has its legend
        // entry.
        QCPGraph *graph = chart->addGraph();
        graph->setName(groupLegendName(shown.groups[g]));
        graph->setPen(groupPen(g));
        graph->setLineStyle(QCPGraph::lsStepLeft);
        if (values.empty())
            continue;
        const std::size_t n = values.size();
        const std::size_t steps = std::min(n, drawnSteps);
        // The curve starts at fraction 0 on the smallest value and rises there to its first step.
        // Equal values give a single vertical rise: for 1, 2, 2, 5 the curve goes from 0.25 to
        // 0.75 at 2.
        QVector<double> keys{values.front()};
        QVector<double> fractions{0.0};
        for (std::size_t s = 1; s <= steps; ++s) {
            // With 10000 values and 4096 steps, step 1 takes rank 2 and step 4096 takes rank
            // 10000, so a thinned curve still ends at the largest value with fraction 1.
            const std::size_t rank = steps == n ? s : std::max<std::size_t>(1, s * n / steps);
            keys.append(values[rank - 1]);
            fractions.append(double(rank) / double(n));
        }
        // The last argument tells the plot that the keys are already sorted, which holds because
        // the values are ascending and the ranks never go down.
        graph->setData(keys, fractions, true);
        lower = any ? std::min(lower, values.front()) : values.front();
        upper = any ? std::max(upper, values.back()) : values.back();
        any = true;
    }
    // The small minimum keeps the range from having zero width when all values are equal.
    const double pad = any ? std::max((upper - lower) * 0.03, 1e-9) : 0.0;
    chart->xAxis->setRange(lower - pad, upper + pad);
    chart->yAxis->setRange(0.0, 1.05);
}

void GroupsWindow::drawBoxes()
{
    // The group names stand under the boxes as tick labels, so a legend would repeat them.
    chart->legend->setVisible(false);
    chart->xAxis->setLabel(QString());
    chart->yAxis->setLabel(quantity->currentText());
    auto ticker = QSharedPointer<QCPAxisTickerText>::create();
    double lower = 0.0;
    double upper = 1.0;
    bool any = false;
    for (std::size_t g = 0; g < shown.groups.size(); ++g) {
        const double key = double(g + 1);
        // The tick is added even for a group without values, which keeps its labelled place on the
        // axis but gets no box.
        ticker->addTick(key, groupLegendName(shown.groups[g]));
        const std::optional<BoxSummary> box = boxSummary(shown.groups[g].values);
        if (!box)
            continue;
        // The plottable registers itself with the plot of its axes, which then owns it;
        // clearPlottables in redraw deletes it.
        auto *plottable = new QCPStatisticalBox(chart->xAxis, chart->yAxis);
        plottable->setName(groupLegendName(shown.groups[g]));
        QPen pen = groupPen(g);
        plottable->setPen(pen);
        plottable->setWhiskerPen(pen);
        plottable->setMedianPen(QPen(groupColour(g), 3.0));
        QColor fill = groupColour(g);
        fill.setAlpha(50);
        plottable->setBrush(fill);
        plottable->setOutlierStyle(QCPScatterStyle(QCPScatterStyle::ssCircle, groupColour(g), 4.0));
        plottable->addData(key, box->lowerWhisker, box->firstQuartile, box->median,
                           box->thirdQuartile, box->upperWhisker,
                           QVector<double>(box->outliers.begin(), box->outliers.end()));
        // The range is taken from the extreme values and not from the whiskers, so that outliers
        // are in view too.
        const double low = shown.groups[g].values.front();
        const double high = shown.groups[g].values.back();
        lower = any ? std::min(lower, low) : low;
        upper = any ? std::max(upper, high) : high;
        any = true;
    }
    chart->xAxis->setTicker(ticker);
    // Boxes stand at 1, 2, 3 and so on; three groups give a range of 0.4 to 3.6, which leaves 0.6
    // beside the outer ones.
    chart->xAxis->setRange(0.4, double(shown.groups.size()) + 0.6);
    const double pad = any ? std::max((upper - lower) * 0.05, 1e-9) : 1.0;
    chart->yAxis->setRange(lower - pad, upper + pad);
}

void GroupsWindow::showTables(const GroupTableLines &tables)
{
    // The pointer is taken by reference so that the member itself ends up at the new table.
    // Deleting the layout item does not delete its widget, so the old table is deleted separately,
    // after it has left the layout.
    const auto replace = [this](QTableWidget *&table, const QList<QStringList> &tableLines) {
        QTableWidget *fresh = linesTable(tableLines, this);
        // The layout hands back the item that held the old table.
        delete table->parentWidget()->layout()->replaceWidget(table, fresh);
        delete table;
        table = fresh;
    };
    replace(tableWidget, tables.groups);
    replace(pairTableWidget, tables.pairs);
    pairTableWidget->setVisible(!tables.pairs.isEmpty());
    lines = joinedLines(tables);
    csvButton->setEnabled(true);
    workingLabel->hide();
    // Emitted last, so that receivers find the tables, the lines and the CSV button already up to
    // date.
    emit tableShown();
}
