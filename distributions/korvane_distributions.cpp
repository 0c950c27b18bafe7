// The main window's distribution computation.
#include "app/korvane.h"
#include "app/messages.h"
#include "distributions/distribution.h"
#include "records/recordcolumns.h"
#include "records/recordtablemodel.h"

#include <QCheckBox>
#include <QLineEdit>

namespace {

QList<double> toList(const std::vector<double> &values)
{
    return QList<double>(values.begin(), values.end());
}

// The name of the quantity whose pair starts at the column, as the warnings call it.
QString quantityName(int firstColumn)
{
    // Whatever is not the first column of the velocity or acceleration pair counts as the angle,
    // here and in binWidth, so the two must change together.
    switch (firstColumn) {
    case RecordColumn::VerticalVelocity:
        return QStringLiteral("速度");
    case RecordColumn::VerticalAcceleration:
        return QStringLiteral("加速度");
    default:
        return QStringLiteral("角度");
    }
}

// The bin width edit of the pair that starts at the column.
float binWidth(const QLineEdit &velocity, const QLineEdit &acceleration, const QLineEdit &angle,
               int firstColumn)
{
    // Text that is not a number gives 0 from toFloat, so it reaches the distribution functions as
    // a width of 0 and is judged there with the other widths.
    switch (firstColumn) {
    case RecordColumn::VerticalVelocity:
        return velocity.text().toFloat();
    case RecordColumn::VerticalAcceleration:
        return acceleration.text().toFloat();
    default:
        return angle.text().toFloat();
    }
}

} // namespace

// Both calculations write to these lists, and a histogram fills just the first two. Without the
// clearing, a cumulative's second series would be passed to the chart along with the next
// histogram.
void Korvane::clearDistribution()
{
    for (QList<double> *series :
         {&firstClasses, &firstValues, &secondClasses, &secondValues, &secondValuesAtFirstClasses})
        series->clear();
}

// On success the results stay in the members until the next calculation, so a caller has to use
// them before it starts another. On failure the lists are left empty: without a message when no
// records are listed, with a warning when the bin width cannot be used.
bool Korvane::calculateCumulative(int firstColumn, int secondColumn)
{
    clearDistribution();
    if (rowCount <= 0)
        return false;

    const float width =
        binWidth(*velocityStepEdit, *accelerationStepEdit, *angleStepEdit, firstColumn);
    const std::vector<double> first = recordModel->numbers(firstColumn);
    const std::vector<double> second = recordModel->numbers(secondColumn);
    const std::optional<CumulativeSeries> series = cumulativeDistribution(first, second, width);
    if (!series) {
        // The distribution only says that it failed; the check gets the same numbers and width
        // again to tell the warning why.
        warnUnusableBinWidth(this, quantityName(firstColumn),
                             checkCumulativeBinWidth(first, second, width));
        return false;
    }
    firstClasses = toList(series->firstClasses);
    firstValues = toList(series->firstValues);
    secondClasses = toList(series->secondClasses);
    secondValues = toList(series->secondValues);
    secondValuesAtFirstClasses = toList(series->secondValuesAtFirstClasses);
    rangeLower = series->bounds.lower;
    rangeUpper = series->bounds.upper;
    return true;
}

bool Korvane::calculateHistogram(int firstColumn, int secondColumn)
{
    clearDistribution();
    if (rowCount <= 0)
        return false;

    // The second column unless only the vertical or body-axis box is checked.
    int column = secondColumn;
    // The order of the two tests settles the case of both boxes: the later one wins and the second
    // column is counted, in step with Quantity::histogramSeries, which then gives 1.
    if (verticalOrBodyAxisCheck->isChecked())
        column = firstColumn;
    if (resultantOrHeadCheck->isChecked())
        column = secondColumn;

    // Looked up by firstColumn even when the second column is counted, since a pair shares one bin
    // width edit.
    const float width =
        binWidth(*velocityStepEdit, *accelerationStepEdit, *angleStepEdit, firstColumn);
    const std::vector<double> values = recordModel->numbers(column);
    const std::optional<Histogram> histogram = histogramDistribution(values, width);
    if (!histogram) {
        warnUnusableBinWidth(this, quantityName(firstColumn),
                             checkHistogramBinWidth(values, width));
        return false;
    }
    // Here firstClasses holds bin edges and firstValues the frequencies, whichever column was
    // counted; the second lists stay empty.
    firstClasses = toList(histogram->edges);
    firstValues = toList(histogram->frequencies);
    rangeLower = histogram->bounds.lower;
    rangeUpper = histogram->bounds.upper;
    histogramMaxCount = histogram->maxCount;
    return true;
}
