/*
 * Turns listings of values and category counts into FigureModel descriptions of axes, bars, steps,
 * marks and texts, and works out round axis ticks. distributionFigure looks up the quantity's rule
 * and hands over to the histogram or the cumulative builder; situationFigure builds horizontal
 * bars from counts. The builders draw nothing: they fill the model and set its ranges from the
 * data. roundTickStep tries steps with roundedRange and tickLabel, so a caller should use the same
 * two functions with the step and decimals it returns.
 */
#include "figures/figuremodel.h"

#include "distributions/comparison.h"
#include "distributions/distribution.h"
#include "distributions/statistics.h"
#include "records/quantity.h"

#include <QLocale>
#include <algorithm>
#include <cmath>

namespace {

// Without a series name the listing's name stands alone, as in histograms and in curves of a
// single series.
QString legendOf(const QString &series, const QString &listing, std::size_t count)
{
    const QString name = series.isEmpty() ? listing : QStringLiteral("%1, %2").arg(series, listing);
    return figureLegendText(name, qint64(count));
}

// The steps a histogram's counts make in its classes, from the axis up and back down.
FigureSteps outlineOf(const std::vector<double> &edges, const std::vector<double> &counts)
{
    // A height holds from its x to the next one, and edges must have one more entry than counts.
    // Edges 0, 1, 2 with counts 3, 5 give x 0, 0, 1, 2, 2 and y 0, 3, 5, 5, 0.
    FigureSteps steps;
    steps.x.push_back(edges.front());
    steps.y.push_back(0);
    for (std::size_t j = 0; j < counts.size(); ++j) {
        steps.x.push_back(edges[j]);
        steps.y.push_back(counts[j]);
    }
    steps.x.push_back(edges.back());
    steps.y.push_back(counts.empty() ? 0 : counts.back());
    steps.x.push_back(edges.back());
    steps.y.push_back(0);
    return steps;
}

// Widens range to cover the values, taking the first and last as the smallest and largest, so the
// vector must be in ascending order. An empty one leaves range as it is, possibly unset.
void extend(std::optional<std::pair<double, double>> &range, const std::vector<double> &sorted)
{
    if (sorted.empty())
        return;
    if (!range)
        range = std::pair(sorted.front(), sorted.back());
    range->first = std::min(range->first, sorted.front());
    range->second = std::max(range->second, sorted.back());
}

std::optional<FigureModel> histogramFigure(const DistributionFigureData &data,
                                           const FigureSettings &settings, const QuantityRule &rule)
{
    const FigureLanguage language = settings.language;
    const int column = data.histogramSeries == 0 ? rule.firstColumn : rule.secondColumn;
    const auto valuesOf = [&](const FigureListing &listing) -> const std::vector<double> & {
        return data.histogramSeries == 0 ? listing.first : listing.second;
    };
    // An empty pinned listing is left out altogether, so no flat outline or legend with a count of
    // 0 appears for it.
    const bool withPinned =
        settings.pinnedListing && data.pinned && !valuesOf(*data.pinned).empty();
    // The classes are made from both listings together, so that the bars and the pinned outline
    // share the same edges and can be compared class by class.
    std::vector<double> all = valuesOf(data.current);
    if (withPinned)
        all.insert(all.end(), valuesOf(*data.pinned).begin(), valuesOf(*data.pinned).end());
    const std::optional<Histogram> classes = histogramDistribution(all, data.width);
    if (!classes)
        return std::nullopt;
    const std::vector<double> &edges = classes->edges;
    FigureModel model;
    model.xTitle =
        QStringLiteral("%1 %2").arg(figureQuantityName(column, language), figureUnit(data.kind));
    model.yTitle = figureCountTitle(language);
    model.title = model.xTitle;
    model.countAxis = true;
    model.xLower = edges.front();
    model.xUpper = edges.back();
    // At least 1, so that the count axis has a height even when the bars are all zero, as when
    // just the pinned listing has values.
    double top = 1;
    FigureBars bars;
    bars.legend = legendOf({}, figureListingName(data.current.description, language),
                           valuesOf(data.current).size());
    bars.width = data.width.value;
    bars.heights = frequenciesIn(valuesOf(data.current), edges);
    // There is one class fewer than edges; the class from 10 to 20 has its centre at 15.
    for (std::size_t j = 0; j + 1 < edges.size(); ++j)
        bars.centres.push_back(edges[j] + (edges[j + 1] - edges[j]) / 2);
    for (double h : bars.heights)
        top = std::max(top, h);
    model.bars.push_back(std::move(bars));
    if (withPinned) {
        const std::vector<double> counts = frequenciesIn(valuesOf(*data.pinned), edges);
        FigureSteps outline = outlineOf(edges, counts);
        outline.legend = legendOf({}, figureListingName(data.pinned->description, language),
                                  valuesOf(*data.pinned).size());
        outline.style.pinned = true;
        for (double h : counts)
            top = std::max(top, h);
        model.steps.push_back(std::move(outline));
    }
    model.yUpper = top;
    return model;
}

FigureModel cumulativeFigure(const DistributionFigureData &data, const FigureSettings &settings,
                             const QuantityRule &rule)
{
    const FigureLanguage language = settings.language;
    const bool both = settings.firstSeries && settings.secondSeries;
    struct Curve
    {
        // Points into data, which outlives the curves.
        const FigureListing *listing;
        int series;
        bool pinned;
    };
    std::vector<Curve> curves;
    // The curves are gathered as first series, its pinned one, second series, its pinned one; the
    // steps and their legends follow this order.
    for (int series = 0; series < 2; ++series) {
        if (!(series == 0 ? settings.firstSeries : settings.secondSeries))
            continue;
        curves.push_back({&data.current, series, false});
        if (settings.pinnedListing && data.pinned)
            curves.push_back({&*data.pinned, series, true});
    }
    const auto valuesOf = [](const Curve &curve) -> const std::vector<double> & {
        return curve.series == 0 ? curve.listing->first : curve.listing->second;
    };
    // One range over all the curves, so that each can be carried to both ends of the shared axis.
    std::optional<std::pair<double, double>> range;
    for (const Curve &curve : curves)
        extend(range, valuesOf(curve));
    FigureModel model;
    // The axis names a single quantity when one series is chosen, with or without its pinned
    // curve. With both series, or with none, it takes the name of the pair.
    const QString quantity =
        curves.size() == 1 || (!both && !curves.empty())
            ? figureQuantityName(curves.front().series == 0 ? rule.firstColumn : rule.secondColumn,
                                 language)
            : figureQuantityPairName(data.kind, language);
    model.xTitle = QStringLiteral("%1 %2").arg(quantity, figureUnit(data.kind));
    model.yTitle = figureCumulativeTitle(language);
    model.title = model.xTitle;
    model.percentAxis = true;
    model.yLower = 0;
    model.yUpper = 100;
    // Without any values the model keeps its default horizontal range and gets no curves.
    if (range) {
        model.xLower = range->first;
        model.xUpper = range->second;
    }
    for (const Curve &curve : curves) {
        const std::vector<double> &values = valuesOf(curve);
        if (values.empty())
            continue;
        const int column = curve.series == 0 ? rule.firstColumn : rule.secondColumn;
        FigureSteps steps = empiricalSteps(values, model.xLower, model.xUpper);
        // The series is named in the legend only when both are shown; otherwise the axis title
        // already tells which it is.
        steps.legend =
            legendOf(both ? figureSeriesName(column, language) : QString(),
                     figureListingName(curve.listing->description, language), values.size());
        steps.style = {curve.series, curve.pinned};
        model.steps.push_back(std::move(steps));
        // Percentile marks are made for the current listing only, not for the pinned one.
        if (curve.pinned)
            continue;
        // The percentile is a percentage while quantile takes a fraction, so 50 becomes 0.5.
        if (const std::optional<double> q = quantile(values, data.percentile / 100.0))
            model.marks.push_back({*q,
                                   data.percentile,
                                   figurePercentileText(data.percentile, *q, language),
                                   {curve.series, false}});
    }
    return model;
}

} // namespace

// Collects the axis titles, legends, labels and category names. Empty strings are not filtered
// out, and title is not included. A new text member of the model has to be added here as well.
QStringList FigureModel::texts() const
{
    QStringList all{xTitle, yTitle};
    for (const FigureSteps &s : steps)
        all.append(s.legend);
    for (const FigureBars &b : bars)
        all.append(b.legend);
    for (const FigureMark &m : marks)
        all.append(m.label);
    all.append(categories);
    for (const FigureBox &b : boxes)
        all.append(b.label);
    for (const FigureDensity &d : densities)
        all.append(d.legend);
    for (const FigurePoints &p : points)
        all.append(p.legend);
    for (const FigureLine &l : lines)
        all.append({l.legend, l.bandLegend});
    all.append(densityTitle);
    return all;
}

// The share of values, in percent, at or below each distinct value. The values must be in
// ascending order. For 1, 2, 2, 4 between 0 and 5, x is 0, 1, 2, 4, 5 and y is 0, 25, 75, 100,
// 100. No values give empty steps.
FigureSteps empiricalSteps(const std::vector<double> &sorted, double lower, double upper)
{
    FigureSteps steps;
    if (sorted.empty())
        return steps;
    const double n = double(sorted.size());
    steps.x.reserve(sorted.size() + 2);
    steps.y.reserve(sorted.size() + 2);
    // Starts at the axis end, or at the first value if that lies further left, so that x never
    // runs backwards.
    steps.x.push_back(std::min(lower, sorted.front()));
    steps.y.push_back(0);
    for (std::size_t i = 0; i < sorted.size(); ++i) {
        // Equal values make a single step, placed at the last of them, where i + 1 counts them
        // all.
        if (i + 1 < sorted.size() && sorted[i + 1] == sorted[i])
            continue;
        steps.x.push_back(sorted[i]);
        steps.y.push_back(100.0 * double(i + 1) / n);
    }
    steps.x.push_back(std::max(upper, sorted.back()));
    steps.y.push_back(100);
    return steps;
}

// Returns nothing for a kind without a rule, or for a histogram whose classes cannot be formed; a
// cumulative figure is returned even without values.
std::optional<FigureModel> distributionFigure(const DistributionFigureData &data,
                                              const FigureSettings &settings)
{
    const QuantityRule *rule = findQuantity(data.kind);
    if (!rule)
        return std::nullopt;
    return data.cumulative ? cumulativeFigure(data, settings, *rule)
                           : histogramFigure(data, settings, *rule);
}

FigureModel situationFigure(SituationCategory category, const QStringList &names,
                            const QList<int> &counts, const FigureSettings &settings)
{
    FigureModel model;
    model.xTitle = figureCountTitle(settings.language);
    model.yTitle = figureSituationName(category, settings.language);
    model.title = model.yTitle;
    model.countAxis = true;
    // Cut to the number of counts so that counts[i] below stays in range; 5 names with 3 counts
    // give 3 categories, and surplus counts are ignored.
    model.categories = names.mid(0, counts.size());
    model.barLabels = true;
    FigureBars bars;
    // The categories lie 1 apart, so this leaves a gap of 0.4 between bars.
    bars.width = 0.6;
    double top = 1;
    for (qsizetype i = 0; i < model.categories.size(); ++i) {
        bars.centres.push_back(double(i));
        bars.heights.push_back(counts[i]);
        top = std::max(top, double(counts[i]));
    }
    model.bars.push_back(std::move(bars));
    model.xLower = 0;
    model.xUpper = top;
    // Half a category of room at either end: three bars centred on 0, 1 and 2 get an axis from
    // -0.5 to 2.5.
    model.yLower = -0.5;
    model.yUpper = double(model.categories.size()) - 0.5;
    return model;
}

// A value that would round to zero is set to zero first: -0.04 with one decimal gives "0.0".
QString tickLabel(double value, int decimals)
{
    // No "-0" for a tick at zero.
    if (std::abs(value) < 0.5 * std::pow(10.0, -decimals))
        value = 0;
    return QString::number(value, 'f', decimals);
}

// Widens a range outwards to multiples of step, which must be positive: 3 to 47 in steps of 10
// becomes 0 to 50.
std::pair<double, double> roundedRange(double lower, double upper, double step)
{
    // The small tolerance keeps an end that is already a multiple from moving a whole step
    // outwards. In floating point 0.3 / 0.1 falls just short of 3, and a plain floor would give 2.
    double low = std::floor(lower / step + 1e-9) * step;
    double high = std::ceil(upper / step - 1e-9) * step;
    // Equal ends on a multiple would leave no width; 20 to 20 in steps of 10 becomes 20 to 30.
    if (high <= low)
        high = low + step;
    return {low, high};
}

// Finds the smallest step of 1, 2 or 5 times a power of ten whose labels fit side by side. For 0
// to 47 on a length of 400, with labels 20 wide and a gap of 10, a step of 5 gives a pitch of 40,
// short of the 50 required; a step of 10 gives 80 and is returned with 0 decimals.
double roundTickStep(double lower, double upper, double length, double gap,
                     const std::function<double(const QString &)> &labelExtent, int &decimals,
                     double minimumStep)
{
    // Kept above zero for the logarithm, even when both ends are equal or zero.
    const double span = std::max(upper - lower, std::abs(upper) * 1e-9 + 1e-300);
    const int first = int(std::floor(std::log10(span))) - 3;
    // The steps rise from well below the span, so the first that fits is the smallest.
    for (int power = first; power <= first + 8; ++power) {
        for (int factor : {1, 2, 5}) {
            const double step = factor * std::pow(10.0, power);
            // A minimum of 1, for instance, rules out fractional steps.
            if (step < minimumStep)
                continue;
            const auto [low, high] = roundedRange(lower, upper, step);
            // Enough decimals to write the step exactly, since its factor is a single digit: a
            // power of -2 needs two.
            const int places = std::max(0, -power);
            const double pitch = length * step / (high - low);
            double widest = 0;
            const long long ticks = std::llround((high - low) / step);
            // Skipped before its labels are measured; so many ticks could not meet the pitch
            // required below anyway.
            if (ticks > 200)
                continue;
            for (long long i = 0; i <= ticks; ++i)
                widest = std::max(widest, labelExtent(tickLabel(low + double(i) * step, places)));
            // No more than about eight steps, however short the labels.
            if (pitch >= std::max(widest + gap, length / 8)) {
                decimals = places;
                return step;
            }
        }
    }
    // No step fits, as when a single label with its gap is longer than the axis; the span itself
    // then serves as the step.
    decimals = 0;
    return span;
}
