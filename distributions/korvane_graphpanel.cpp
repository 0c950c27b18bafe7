// The main window's graph panel: the chart row and the graph settings.
#include "app/korvane.h"
#include "charts/painter.h"
#include "distributions/quantity.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QScrollArea>
#include <QSplitter>

void Korvane::createGraphPanel()
{
    const auto addChart = [this](Painter *&chart, QScrollArea *&area) {
        chart = new Painter;
        chart->setMinimumHeight(345);
        area = new QScrollArea(graphSplitter);
        area->setWidget(chart);
        graphSplitter->addWidget(area);
    };
    addChart(velocityChart, velocityChartArea);
    velocityChartArea->setMaximumHeight(365);
    addChart(accelerationChart, accelerationChartArea);
    accelerationChartArea->resize(accelerationChartArea->sizeHint());
    addChart(angleChart, angleChartArea);
    angleChartArea->resize(angleChartArea->sizeHint());

    for (QScrollArea *area : {velocityChartArea, accelerationChartArea, angleChartArea})
        area->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(velocityChartArea, &QScrollArea::customContextMenuRequested, this,
            &Korvane::contextMenuEvent2);
    connect(accelerationChartArea, &QScrollArea::customContextMenuRequested, this,
            &Korvane::contextMenuEvent3);
    connect(angleChartArea, &QScrollArea::customContextMenuRequested, this,
            &Korvane::contextMenuEvent4);

    updateGraph();
}

void Korvane::drawChart(Painter *chart, int kind, const QLineEdit *percentileEdit)
{
    const int series = Quantity::histogramSeries(verticalOrBodyAxisCheck->isChecked(),
                                                 resultantOrHeadCheck->isChecked());
    const int first = Quantity::firstColumn(kind);
    const int second = Quantity::secondColumn(kind);
    if (cumulativeCheck->isChecked() && calculateCumulative(first, second))
        chart->setData(kind, firstClasses, firstValues, secondClasses, secondValues,
                       percentileEdit->text().toInt(), 1, 0, series);
    if (histogramCheck->isChecked() && calculateHistogram(first, second))
        chart->setData(kind, firstClasses, firstValues, secondClasses, secondValues,
                       percentileEdit->text().toInt(), -1, histogramMaxCount, series);
}

void Korvane::updateGraph()
{
    // Without listed records the charts keep what they show.
    if (rowCount == 0)
        return;
    drawChart(velocityChart, Quantity::Velocity, velocityPercentileEdit);
    drawChart(accelerationChart, Quantity::Acceleration, accelerationPercentileEdit);
    drawChart(angleChart, Quantity::Angle, anglePercentileEdit);
}

void Korvane::checkBoxControl1()
{
    histogramCheck->setChecked(false);
    for (QCheckBox *axis : {verticalOrBodyAxisCheck, resultantOrHeadCheck}) {
        axis->setEnabled(false);
        axis->setChecked(false);
    }
    for (QLineEdit *percentile :
         {accelerationPercentileEdit, velocityPercentileEdit, anglePercentileEdit})
        percentile->setEnabled(true);
    for (QLineEdit *step : {accelerationStepEdit, velocityStepEdit, angleStepEdit})
        step->setText(QStringLiteral("0.1"));
}

void Korvane::checkBoxControl2()
{
    cumulativeCheck->setChecked(false);
    verticalOrBodyAxisCheck->setEnabled(true);
    resultantOrHeadCheck->setEnabled(true);
    verticalOrBodyAxisCheck->setChecked(true);
    accelerationStepEdit->setText(QStringLiteral("1"));
    velocityStepEdit->setText(QStringLiteral("0.1"));
    angleStepEdit->setText(QStringLiteral("1"));
    for (QLineEdit *percentile :
         {accelerationPercentileEdit, velocityPercentileEdit, anglePercentileEdit})
        percentile->setEnabled(false);
}

void Korvane::zzikuselect()
{
    resultantOrHeadCheck->setChecked(false);
}

void Korvane::gouseiselect()
{
    verticalOrBodyAxisCheck->setChecked(false);
}

void Korvane::showChartMenu(const QScrollArea *area, const QPoint &pos,
                            void (Korvane::*exportSlot)())
{
    QMenu menu(this);
    const QAction *exportAction = menu.addAction(QStringLiteral("確率分布をCSVファイルとして出力"));
    connect(exportAction, &QAction::triggered, this, exportSlot);
    menu.exec(area->mapToGlobal(pos));
}

void Korvane::contextMenuEvent2(const QPoint &pos)
{
    showChartMenu(velocityChartArea, pos, &Korvane::calculateData1);
}

void Korvane::contextMenuEvent3(const QPoint &pos)
{
    showChartMenu(accelerationChartArea, pos, &Korvane::calculateData2);
}

void Korvane::contextMenuEvent4(const QPoint &pos)
{
    showChartMenu(angleChartArea, pos, &Korvane::calculateData3);
}
