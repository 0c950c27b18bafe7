// The main window's figures for print of its distribution and situation charts.
#include "app/actionguard.h"
#include "app/figuresave.h"
#include "app/korvane.h"
#include "charts/painter.h"
#include "distributions/comparison.h"
#include "distributions/percentile.h"
#include "distributions/statistics.h"
#include "records/quantity.h"
#include "records/recordtablemodel.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>

namespace {

const QString figureEntry = QStringLiteral("論文用の図として保存...");

} // namespace

// Copies all that the figure needs, so it can be drawn again with other settings without reading
// the window. As for the statistics, what the chart has drawn goes before the check boxes and the
// percentile edit.
DistributionFigureData Korvane::distributionFigureData(int kind) const
{
    const QuantityRule &rule = quantityRule(kind);
    const QuantityWidgets widgets = quantityWidgets(kind);
    const Painter *chart = widgets.chart;
    DistributionFigureData figure;
    figure.kind = kind;
    figure.cumulative = chart->chartMode() == PainterMode::Cumulative;
    const std::optional<Painter::Data> &drawn = chart->data();
    figure.histogramSeries = drawn ? drawn->histogramSeries
                                   : Quantity::histogramSeries(verticalOrBodyAxisCheck->isChecked(),
                                                               resultantOrHeadCheck->isChecked());
    // A figure always needs a percentile, so where nothing is drawn and the edit's text gives
    // none, 95 is used.
    figure.percentile =
        drawn ? drawn->percentile : percentileFromText(widgets.percentileEdit->text()).value_or(95);
    figure.width = binWidthFromText(widgets.stepEdit->text());
    figure.current.description = listedConditions;
    // Both columns are taken for a histogram too; histogramSeries tells which of them it counts.
    figure.current.first = countedValues(recordModel->numbers(rule.firstColumn)).values;
    figure.current.second = countedValues(recordModel->numbers(rule.secondColumn)).values;
    // The pinned values come from the same two columns as the current ones. Without a pin,
    // figure.pinned stays empty, and that is what decides choices.pinned later.
    if (pinnedListing)
        figure.pinned =
            FigureListing{pinnedListing->description, pinnedListing->values(rule.firstColumn),
                          pinnedListing->values(rule.secondColumn)};
    return figure;
}

void Korvane::addDistributionFigureAction(QMenu &menu, int kind)
{
    menu.addSeparator();
    // The data is gathered when the entry is chosen, not when the menu opens, so merely opening
    // the menu copies no columns.
    connectGuarded(menu.addAction(figureEntry), this, [this, kind] {
        const DistributionFigureData figure = distributionFigureData(kind);
        const QuantityRule &rule = quantityRule(kind);
        FigureChoices choices;
        choices.firstSeries = figureSeriesName(rule.firstColumn, FigureLanguage::Japanese);
        choices.secondSeries = figureSeriesName(rule.secondColumn, FigureLanguage::Japanese);
        // Only a cumulative chart has two series to choose from; a histogram counts just one.
        choices.seriesChoosable = figure.cumulative;
        choices.pinned = figure.pinned.has_value();
        saveFigure(
            this, choices,
            [figure](const FigureSettings &settings) {
                return distributionFigure(figure, settings);
            },
            db.databaseName(), distributionPictureSource());
    });
}

// The situation charts' counterpart of the entry above. The caller supplies names, counts and
// source, which are copied into the action because the references may end before the entry is
// chosen.
void Korvane::addSituationFigureAction(QMenu &menu, QWidget *dialogParent,
                                       SituationCategory category, const QStringList &names,
                                       const QList<int> &counts,
                                       const std::function<PictureSource()> &source)
{
    menu.addSeparator();
    connectGuarded(menu.addAction(figureEntry), dialogParent,
                   [this, dialogParent, category, names, counts, source] {
                       saveFigure(
                           dialogParent, FigureChoices{},
                           [=](const FigureSettings &settings) {
                               // situationFigure gives a plain model. It is wrapped in an optional
                               // to match the drawing function of the distribution figures, which
                               // may return none.
                               return std::optional<FigureModel>(
                                   situationFigure(category, names, counts, settings));
                           },
                           db.databaseName(), source);
                   });
}
