/*
 * Turns the prepared data of a scatter plot into the model a figure is drawn from, with titles and
 * legends in the chosen language. scatterFigure() copies the view's bounds, then adds densities,
 * points and lines, each only where the data has them. In each of these lists the pinned listing's
 * entry comes before the current one's.
 */
#include "scatter/scatterfigure.h"

#include "records/quantity.h"
#include "records/recordcolumns.h"

namespace {

QString pick(FigureLanguage language, const char *japanese, const char *english)
{
    // The literals are taken as UTF-8, which the Japanese ones need.
    return QString::fromUtf8(language == FigureLanguage::Japanese ? japanese : english);
}

FigureDensity densityOf(const DensityGrid &cells, const QString &legend, bool pinned)
{
    FigureDensity density;
    density.legend = legend;
    density.pinned = pinned;
    density.xLower = cells.range.xLower;
    density.xUpper = cells.range.xUpper;
    density.yLower = cells.range.yLower;
    density.yUpper = cells.range.yUpper;
    density.columns = cells.columns;
    density.rows = cells.rows;
    density.counts = cells.counts;
    return density;
}

FigureLine lineOf(const ScatterFigureData::Line &line, const QString &legend, bool pinned)
{
    FigureLine figure;
    figure.legend = legend;
    figure.style.pinned = pinned;
    figure.x = line.x;
    figure.y = line.y;
    // The band's bounds are copied for a pinned line too, but only the current line is given a
    // legend for its band.
    figure.lower = line.lower;
    figure.upper = line.upper;
    return figure;
}

} // namespace

QString scatterAxisTitle(int column, FigureLanguage language)
{
    switch (column) {
    case RecordColumn::AgeInMonths:
        return pick(language, "月齢 [月]", "Age [months]");
    case RecordColumn::Height:
        return pick(language, "身長 [cm]", "Height [cm]");
    case RecordColumn::Weight:
        return pick(language, "体重 [kg]", "Weight [kg]");
    case RecordColumn::FallNumber:
        return pick(language, "転倒回数", "Fall number");
    default:
        break;
    }
    // Other columns take their name and unit from the first rule that lists them as either of its
    // two columns; a column in no rule gets an empty title.
    for (const QuantityRule &rule : quantityRules)
        if (rule.firstColumn == column || rule.secondColumn == column)
            return QStringLiteral("%1 %2").arg(figureQuantityName(column, language),
                                               figureUnit(rule.kind));
    return {};
}

FigureModel scatterFigure(const ScatterFigureData &data, const FigureSettings &settings)
{
    const FigureLanguage language = settings.language;
    // With this setting off, the pinned cells, points and line are left out even when the data
    // holds them.
    const bool withPinned = settings.pinnedListing;
    FigureModel model;
    model.xTitle = scatterAxisTitle(data.xColumn, language);
    model.yTitle = scatterAxisTitle(data.yColumn, language);
    model.title = model.yTitle;
    model.xLower = data.view.xLower;
    model.xUpper = data.view.xUpper;
    model.yLower = data.view.yLower;
    model.yUpper = data.view.yUpper;
    model.densityTitle = pick(language, "密度 (1区画あたりの件数)", "Density (falls per cell)");
    // These legends carry the whole listing's name and count. The current one serves only the
    // density, since the point groups below have names and counts of their own.
    const QString current =
        figureLegendText(figureListingName(data.currentName, language), qint64(data.currentCount));
    const QString pinned =
        figureLegendText(figureListingName(data.pinnedName, language), qint64(data.pinnedCount));
    if (withPinned && data.pinnedCells)
        model.densities.push_back(densityOf(*data.pinnedCells, pinned, true));
    if (data.cells)
        model.densities.push_back(densityOf(*data.cells, current, false));
    if (withPinned && data.pinnedPoints)
        model.points.push_back(
            {pinned, data.pinnedPoints->colour, data.pinnedPoints->x, data.pinnedPoints->y});
    // One entry for each group, so each has its own colour and legend line.
    for (const ScatterFigureData::Points &group : data.points)
        model.points.push_back(
            {figureLegendText(figureListingName(group.name, language), qint64(group.count)),
             group.colour, group.x, group.y});
    if (withPinned && data.pinnedLine)
        model.lines.push_back(
            lineOf(*data.pinnedLine,
                   pick(language, "最小二乗直線 (固定)", "Least-squares line (pinned)"), true));
    if (data.line) {
        FigureLine line =
            lineOf(*data.line, pick(language, "最小二乗直線", "Least-squares line"), false);
        // Set here rather than in lineOf(), which serves the pinned line as well.
        line.bandLegend = pick(language, "95%信頼帯", "95% confidence band");
        model.lines.push_back(std::move(line));
    }
    return model;
}
