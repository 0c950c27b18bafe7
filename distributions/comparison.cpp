/*
 * Keeps a listing's numbers for comparison, words its search conditions, and measures sorted
 * values against class values or edges that another computation chose. The measuring functions
 * count by binary search, so their values must be ascending and free of NaN. Both sides are
 * rounded to single precision before each comparison, so a value that meets a threshold there
 * counts as equal to it.
 */
#include "distributions/comparison.h"

#include "distributions/statistics.h"
#include "records/conditionwords.h"
#include "records/recordcolumns.h"

#include <QStringList>
#include <algorithm>
#include <utility>

namespace {

float single(double value)
{
    // Doubles that differ only by rounding meet here: 0.1 + 0.2 and 0.3 give the same float.
    return static_cast<float>(value);
}

// How many ascending values lie at or below (or below) threshold in single precision.
std::size_t countAtOrBelow(const std::vector<double> &sorted, float threshold)
{
    // Rounding to float never reverses an order, so the ascending doubles stay partitioned for the
    // search.
    return std::size_t(std::partition_point(sorted.begin(), sorted.end(),
                                            [=](double v) { return single(v) <= threshold; }) -
                       sorted.begin());
}

std::size_t countBelow(const std::vector<double> &sorted, float threshold)
{
    return std::size_t(std::partition_point(sorted.begin(), sorted.end(),
                                            [=](double v) { return single(v) < threshold; }) -
                       sorted.begin());
}

} // namespace

const std::vector<double> &PinnedListing::values(int column) const
{
    // Column 5 is at index 0. A column below 5 turns into a huge index, so at() throws for it as
    // it does for one above 10.
    return columns.at(std::size_t(column - RecordColumn::VerticalVelocity)).values;
}

std::size_t PinnedListing::leftOut(int column) const
{
    return columns.at(std::size_t(column - RecordColumn::VerticalVelocity)).leftOut;
}

PinnedListing pinListing(QString description, std::array<ColumnNumbers, 6> columns)
{
    // The records start empty; only the description and the columns are filled in here.
    PinnedListing pinned{std::move(description), {}, {}};
    for (std::size_t c = 0; c < columns.size(); ++c)
        pinned.columns[c] = countedValues(std::move(columns[c]));
    return pinned;
}

QString describeConditions(const SearchConditions &c)
{
    QStringList parts;
    const auto range = [&parts](QStringView label, const QString &low, const QString &high) {
        // One limit is enough, and the other side stays blank: a lower limit of 6 alone reads
        // "6～".
        if (!low.isEmpty() || !high.isEmpty())
            parts.append(label.toString() + u' ' + low + u'～' + high);
    };
    const auto coded = [&parts](QStringView label, const QString &choice,
                                const CodedChoices &choices) {
        // Only a word from the table is described; a choice that matches none adds nothing.
        for (const CodedChoice &word : choices)
            if (choice == word.word)
                parts.append(label.toString() + u' ' + choice);
    };
    const auto category = [&parts](QStringView label, const QString &choice) {
        // An empty choice is a condition of its own, shown as (空欄); only the unspecified choice is
        // left out.
        if (choice != unspecifiedChoice)
            parts.append(label.toString() + u' ' +
                         (choice.isEmpty() ? QStringLiteral("(空欄)") : choice));
    };
    range(ageLabelText, c.ageMin, c.ageMax);
    range(heightLabelText, c.heightMin, c.heightMax);
    range(weightLabelText, c.weightMin, c.weightMax);
    coded(u"性別", c.sex, sexChoices);
    coded(u"利き手", c.hand, sideChoices);
    coded(u"利き足", c.foot, sideChoices);
    category(u"着地部位", c.landingPart);
    category(u"直前行動", c.precedingAction);
    category(u"転倒原因", c.cause);
    return parts.isEmpty() ? noConditions.toString() : parts.join(QStringLiteral(", "));
}

std::vector<double> cumulativeSharesAt(const std::vector<double> &sorted,
                                       const std::vector<double> &classes)
{
    std::vector<double> shares;
    // Returning early also avoids dividing by zero below.
    if (sorted.empty())
        return shares;
    shares.reserve(classes.size());
    // For the values 1, 2, 2, 4 the class value 2 gives 3 / 4 = 0.75.
    for (const double classValue : classes)
        shares.push_back(double(countAtOrBelow(sorted, single(classValue))) /
                         double(sorted.size()));
    return shares;
}

std::vector<double> frequenciesIn(const std::vector<double> &sorted,
                                  const std::vector<double> &edges)
{
    std::vector<double> frequencies;
    // Written as j + 1 so that an empty list of edges does not wrap around; n edges make n - 1
    // classes.
    for (std::size_t j = 0; j + 1 < edges.size(); ++j) {
        // A value on an edge belongs to the class above it: 1, 2, 2, 4 with edges 1, 2, 3 give 1
        // and 2, and the 4 is counted nowhere.
        const std::size_t below = countBelow(sorted, single(edges[j]));
        const std::size_t belowUpper = countBelow(sorted, single(edges[j + 1]));
        // The counts are unsigned, so edges out of order give 0 rather than a wrapped difference.
        frequencies.push_back(belowUpper > below ? double(belowUpper - below) : 0.0);
    }
    return frequencies;
}
