// The main window's distribution computation.
#include "app/korvane.h"
#include "app/messages.h"
#include "distributions/binwidth.h"
#include "distributions/distribution.h"
#include "distributions/listingcumulatives.h"
#include "records/quantity.h"
#include "records/recordtablemodel.h"

#include <QCheckBox>
#include <QLineEdit>
#include <algorithm>
#include <new>

namespace {

QList<double> toList(const std::vector<double> &values)
{
    return QList<double>(values.begin(), values.end());
}

} // namespace

// Empties the results shared by both graph kinds. The range and histogramMaxCount keep their
// former values, so they may be read only after a calculation has returned true.
void Korvane::clearDistribution()
{
    for (QList<double> *series :
         {&firstClasses, &firstValues, &secondClasses, &secondValues, &secondValuesAtFirstClasses})
        series->clear();
    valuesLeftOut = 0;
    valuesAllMissing = false;
}

// The frame both calculations run in: it clears the old result, calls fill and turns lack of
// memory into a warning. False means no rows, no values, an unusable width or no memory; only for
// missing values is valuesAllMissing set.
bool Korvane::computeDistribution(bool (Korvane::*fill)(int, int), int firstColumn,
                                  int secondColumn)
{
    clearDistribution();
    if (rowCount <= 0)
        return false;
    try {
        return (this->*fill)(firstColumn, secondColumn);
    } catch (const std::bad_alloc &) {
        // Memory may have run out halfway through copying, so the partly filled series are dropped
        // before the warning. This also resets valuesAllMissing, and callers then add no message
        // about missing values.
        clearDistribution();
        warnDistributionOutOfMemory(this, quantityStartingAt(firstColumn).name.toString());
        return false;
    }
}

bool Korvane::calculateCumulative(int firstColumn, int secondColumn)
{
    return computeDistribution(&Korvane::fillCumulative, firstColumn, secondColumn);
}

// Fills the members from a result computed ahead where one fits, otherwise computes it here.
// Called through computeDistribution, which has cleared the members and catches the bad_alloc
// thrown here.
bool Korvane::fillCumulative(int firstColumn, int secondColumn)
{
    const QuantityRule &rule = quantityStartingAt(firstColumn);
    const BinWidth width = binWidthFromText(quantityWidgets(rule.kind).stepEdit->text());
    // Memory ran out computing it ahead: the chart says so as if it had run out here.
    if (const auto failed =
            std::find(cumulativesOutOfMemory.begin(), cumulativesOutOfMemory.end(), firstColumn);
        failed != cumulativesOutOfMemory.end()) {
        // The entry is removed before the throw, so the failure is reported once and the next
        // attempt computes the distribution again.
        cumulativesOutOfMemory.erase(failed);
        throw std::bad_alloc();
    }
    // The width is part of the match: a result computed ahead for another width is of no use once
    // the edit has changed.
    std::optional<ReadyCumulative> ready =
        takeReadyCumulative(readyDistributions, firstColumn, secondColumn, width);
    if (!ready) {
        const ColumnNumbers first = recordModel->numbers(firstColumn);
        const ColumnNumbers second = recordModel->numbers(secondColumn);
        // Both columns count together: 3 records without a first value and 2 without a second give
        // 5.
        valuesLeftOut = first.missing + second.missing;
        // One column with values is enough to go on; only when both are empty is there nothing to
        // draw.
        valuesAllMissing = first.values.empty() && second.values.empty();
        if (valuesAllMissing)
            return false;
        std::optional<CumulativeSeries> series =
            cumulativeDistribution(first.values, second.values, width);
        // No series means that the width cannot be used. The check then finds out why for the
        // warning, and as valuesAllMissing is false here, callers stay silent.
        if (!series) {
            warnUnusableBinWidth(this, rule.name.toString(),
                                 checkCumulativeBinWidth(first.values, second.values, width));
            return false;
        }
        ready =
            ReadyCumulative{firstColumn, secondColumn, width, std::move(*series), valuesLeftOut};
    }
    const CumulativeSeries &series = ready->series;
    // A result computed ahead skipped the counting above, so the number left out has to come from
    // the result itself.
    valuesLeftOut = ready->leftOut;
    firstClasses = toList(series.firstClasses);
    firstValues = toList(series.firstValues);
    secondClasses = toList(series.secondClasses);
    secondValues = toList(series.secondValues);
    secondValuesAtFirstClasses = toList(series.secondValuesAtFirstClasses);
    rangeLower = series.bounds.lower;
    rangeUpper = series.bounds.upper;
    return true;
}

bool Korvane::calculateHistogram(int firstColumn, int secondColumn)
{
    return computeDistribution(&Korvane::fillHistogram, firstColumn, secondColumn);
}

bool Korvane::fillHistogram(int firstColumn, int secondColumn)
{
    const int column = Quantity::histogramSeries(verticalOrBodyAxisCheck->isChecked(),
                                                 resultantOrHeadCheck->isChecked()) == 0
                           ? firstColumn
                           : secondColumn;
    // The rule is looked up by the first column even when the second is counted, because
    // quantityStartingAt knows a quantity by its first column.
    const QuantityRule &rule = quantityStartingAt(firstColumn);
    const BinWidth width = binWidthFromText(quantityWidgets(rule.kind).stepEdit->text());
    // Computed ahead by the redraw, or here.
    std::optional<ReadyHistogram> ready;
    // Only the counted column and the width have to match: a histogram computed for the other
    // series, or for a former width, is passed over.
    if (const auto computed = std::find_if(
            readyHistograms.begin(), readyHistograms.end(),
            [&](const ReadyHistogram &r) { return r.column == column && r.width == width; });
        computed != readyHistograms.end()) {
        ready = std::move(*computed);
        // Each histogram computed ahead is used once. It is removed before the throw below, so
        // after a failure on the thread the next attempt computes here.
        readyHistograms.erase(computed);
        if (ready->outOfMemory)
            throw std::bad_alloc();
    } else {
        const ColumnNumbers values = recordModel->numbers(column);
        valuesLeftOut = values.missing;
        valuesAllMissing = values.values.empty();
        if (valuesAllMissing)
            return false;
        std::optional<Histogram> histogram = histogramDistribution(values.values, width);
        if (!histogram) {
            warnUnusableBinWidth(this, rule.name.toString(),
                                 checkHistogramBinWidth(values.values, width));
            return false;
        }
        ready = ReadyHistogram{column, width, std::move(*histogram), values.missing};
    }
    const Histogram &histogram = ready->histogram;
    valuesLeftOut = ready->leftOut;
    // The edges take the place of the classes and the frequencies that of the values. The second
    // series stays empty, as clearDistribution left it.
    firstClasses = toList(histogram.edges);
    firstValues = toList(histogram.frequencies);
    rangeLower = histogram.bounds.lower;
    rangeUpper = histogram.bounds.upper;
    histogramMaxCount = histogram.maxCount;
    return true;
}
