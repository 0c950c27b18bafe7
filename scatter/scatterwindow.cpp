#include "scatter/scatterwindow.h"

#include "distributions/linestable.h"
#include "groups/plotstyle.h"
#include "inference/relation.h"
#include "records/outofmemory.h"
#include "records/recordcolumns.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableWidget>
#include <QToolTip>
#include <QVBoxLayout>
#include <algorithm>
#include <array>
#include <qcustomplot.h>

namespace {

constexpr std::array<int, 10> xColumns{RecordColumn::AgeInMonths,
                                       RecordColumn::Height,
                                       RecordColumn::Weight,
                                       RecordColumn::FallNumber,
                                       RecordColumn::VerticalVelocity,
                                       RecordColumn::ResultantVelocity,
                                       RecordColumn::VerticalAcceleration,
                                       RecordColumn::ResultantAcceleration,
                                       RecordColumn::BodyAxisAngle,
                                       RecordColumn::HeadAngle};
constexpr std::array<int, 6> colourColumns{
    RecordColumn::Sex,         RecordColumn::DominantHand,    RecordColumn::DominantFoot,
    RecordColumn::LandingPart, RecordColumn::PrecedingAction, RecordColumn::Cause};
// How near, in pixels, the pointer picks a point.
constexpr double pickRadius = 6.0;
// The band is drawn through this many x positions.
constexpr int bandSteps = 64;

void padRange(QCPAxis *axis, double lower, double upper)
{
    const double pad = std::max((upper - lower) * 0.05, 1e-9);
    axis->setRange(lower - pad, upper + pad);
}

} // namespace

ScatterWindow::ScatterWindow(ListingView listing, int yColumn, Save save, QWidget *parent)
    : QWidget(parent, Qt::Window), listed(std::move(listing))
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("散布図"));
    const QStringList labels = recordHeaderLabels();
    xChoice = new QComboBox(this);
    for (const int column : xColumns)
        xChoice->addItem(labels[column], column);
    yChoice = new QComboBox(this);
    for (int column = RecordColumn::VerticalVelocity; column <= RecordColumn::HeadAngle; ++column)
        yChoice->addItem(labels[column], column);
    yChoice->setCurrentIndex(std::clamp(yColumn - RecordColumn::VerticalVelocity, 0, 5));
    colourChoice = new QComboBox(this);
    colourChoice->addItem(QStringLiteral("なし"), -1);
    for (const int column : colourColumns)
        colourChoice->addItem(labels[column], column);

    auto *controls = new QHBoxLayout;
    controls->addWidget(new QLabel(QStringLiteral("x:"), this));
    controls->addWidget(xChoice);
    controls->addWidget(new QLabel(QStringLiteral("y:"), this));
    controls->addWidget(yChoice);
    controls->addWidget(new QLabel(QStringLiteral("色分け:"), this));
    controls->addWidget(colourChoice);
    controls->addStretch();

    chart = new QCustomPlot(this);
    chart->setMinimumSize(480, 360);
    chart->setMouseTracking(true);
    chart->installEventFilter(this);
    panelTable = new QTableWidget(this);
    csvButton = new QPushButton(QStringLiteral("CSVファイルとして出力"), this);
    connect(csvButton, &QPushButton::clicked, this, [this, save = std::move(save)] {
        if (!ranWithinMemory([&] { save(this, lines); }))
            emit outOfMemory(csvButton->text());
    });
    auto *side = new QVBoxLayout;
    side->addWidget(panelTable, 1);
    side->addWidget(csvButton);
    auto *body = new QHBoxLayout;
    body->addWidget(chart, 1);
    body->addLayout(side);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(controls);
    layout->addLayout(body, 1);

    for (QComboBox *combo : {xChoice, yChoice, colourChoice})
        connect(combo, &QComboBox::currentIndexChanged, this, &ScatterWindow::redraw);
    addLinesCopyKey(
        this, [this] { return lines; }, [this] { emit outOfMemory(QStringLiteral("コピー")); });
    resize(1000, 640);
    redraw();
}

QString ScatterWindow::copiedText() const
{
    return linesText(lines);
}

void ScatterWindow::redraw()
{
    const int xColumn = xChoice->currentData().toInt();
    const int yColumn = yChoice->currentData().toInt();
    shown = scatterPoints(listed, xColumn, yColumn);
    chart->clearGraphs();
    chart->xAxis->setLabel(xChoice->currentText());
    chart->yAxis->setLabel(yChoice->currentText());

    const int colourColumn = colourChoice->currentData().toInt();
    const PointCategories categories =
        colourColumn < 0 ? PointCategories{} : pointCategories(listed, shown.rows, colourColumn);
    const int groups = categories.names.isEmpty() ? 1 : int(categories.names.size());
    const auto groupCount = std::size_t(groups);
    std::vector<QVector<double>> xs(groupCount);
    std::vector<QVector<double>> ys(groupCount);
    for (std::size_t p = 0; p < shown.x.size(); ++p) {
        const std::size_t g =
            categories.names.isEmpty() ? 0 : std::size_t(categories.groupOfPoint[p]);
        xs[g].append(shown.x[p]);
        ys[g].append(shown.y[p]);
    }
    for (int g = 0; g < groups; ++g) {
        QCPGraph *graph = chart->addGraph();
        graph->setLineStyle(QCPGraph::lsNone);
        const QColor colour = groupColour(std::size_t(g));
        graph->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssDisc, colour, colour, 5.0));
        graph->setName(categories.names.isEmpty()
                           ? QStringLiteral("転倒 (n=%1)").arg(shown.x.size())
                           : categories.names[g]);
        graph->setData(xs[std::size_t(g)], ys[std::size_t(g)]);
    }
    chart->legend->setVisible(!categories.names.isEmpty());

    if (!shown.x.empty()) {
        const auto [xLow, xHigh] = std::minmax_element(shown.x.begin(), shown.x.end());
        const auto [yLow, yHigh] = std::minmax_element(shown.y.begin(), shown.y.end());
        padRange(chart->xAxis, *xLow, *xHigh);
        padRange(chart->yAxis, *yLow, *yHigh);
        const std::optional<LeastSquares> fit =
            leastSquares(Pairs{shown.x, shown.y, shown.leftOut});
        if (fit) {
            QVector<double> keys;
            QVector<double> line;
            QVector<double> lower;
            QVector<double> upper;
            for (int s = 0; s <= bandSteps; ++s) {
                const double x = *xLow + (*xHigh - *xLow) * s / bandSteps;
                keys.append(x);
                line.append(fit->intercept + fit->slope * x);
                const std::optional<Band> band = confidenceBand(*fit, x);
                lower.append(band ? band->lower : line.back());
                upper.append(band ? band->upper : line.back());
            }
            QCPGraph *low = chart->addGraph();
            low->setPen(Qt::NoPen);
            low->setData(keys, lower, true);
            low->removeFromLegend();
            QCPGraph *high = chart->addGraph();
            high->setPen(Qt::NoPen);
            high->setBrush(QColor(0, 0, 0, 40));
            high->setChannelFillGraph(low);
            high->setData(keys, upper, true);
            high->setName(QStringLiteral("95%信頼帯"));
            QCPGraph *fitted = chart->addGraph();
            fitted->setPen(QPen(Qt::black, 2.0));
            fitted->setData(keys, line, true);
            fitted->setName(QStringLiteral("最小二乗直線"));
        }
    }
    chart->replot();

    lines = relationLines(shown);
    QTableWidget *fresh = linesTable(lines, this);
    layout()->replaceWidget(panelTable, fresh);
    delete panelTable;
    panelTable = fresh;
}

int ScatterWindow::pointAt(const QPoint &position) const
{
    int nearest = -1;
    double best = pickRadius * pickRadius;
    for (std::size_t p = 0; p < shown.x.size(); ++p) {
        const double dx = chart->xAxis->coordToPixel(shown.x[p]) - position.x();
        const double dy = chart->yAxis->coordToPixel(shown.y[p]) - position.y();
        const double distance = dx * dx + dy * dy;
        if (distance <= best) {
            best = distance;
            nearest = int(p);
        }
    }
    return nearest;
}

QString ScatterWindow::pointTextAt(const QPoint &position) const
{
    const int point = pointAt(position);
    return point < 0
               ? QString()
               : pointDescription(listed, shown.rows[std::size_t(point)],
                                  xChoice->currentData().toInt(), yChoice->currentData().toInt());
}

int ScatterWindow::pointRowAt(const QPoint &position) const
{
    const int point = pointAt(position);
    return point < 0 ? -1 : shown.rows[std::size_t(point)];
}

bool ScatterWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == chart && event->type() == QEvent::MouseMove) {
        const QPoint position = static_cast<QMouseEvent *>(event)->position().toPoint();
        const QString text = pointTextAt(position);
        if (text.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(chart->mapToGlobal(position), text, chart);
    } else if (watched == chart && event->type() == QEvent::MouseButtonPress) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton) {
            const int row = pointRowAt(mouse->position().toPoint());
            if (row >= 0)
                emit pointChosen(row);
        }
    }
    return QWidget::eventFilter(watched, event);
}
