/*
 * Splits the listed records into groups, by the texts of a category column or by the bands a
 * number falls in, and gathers each group's finite values of a second column. Both ways pass each
 * grouped record through addRecord and sort the values at the end, since the interval computation
 * needs them ascending. Bands come from bounds that rise strictly, which bandBoundsFromText
 * ensures for typed text and groupsByBands takes for granted.
 */
#include "groups/listinggroups.h"

#include "records/cformat.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <numeric>
#include <variant>

namespace {

// The row is a position in the listing; tableRow turns it into the row under which the column
// stores the cell.
std::optional<double> numberAt(const ListingView &listing, int column, int row)
{
    const int stored = listing.tableRow(row);
    return std::visit([stored](const auto &cells) { return cells.number(stored); },
                      listing.column(column));
}

// The column's finite value of the row, if any, appended to the group.
void addRecord(ListingGroup &group, const ListingView &listing, int valueColumn, int row)
{
    // Counted before the value is looked at, so records less values is the number left out of the
    // statistics.
    ++group.records;
    const std::optional<double> value = numberAt(listing, valueColumn, row);
    if (value && std::isfinite(*value))
        group.values.push_back(*value);
}

void sortValues(ListingGroups &result)
{
    for (ListingGroup &group : result.groups)
        std::sort(group.values.begin(), group.values.end());
}

QString boundText(double bound)
{
    return cFormatted("%.10g", bound);
}

} // namespace

std::optional<std::vector<double>> bandBoundsFromText(const QString &text)
{
    static const QRegularExpression separators(QStringLiteral("[,、\\s]+"));
    const QStringList parts = text.trimmed().split(separators, Qt::SkipEmptyParts);
    std::vector<double> bounds;
    for (const QString &part : parts) {
        bool ok = false;
        const double bound = part.toDouble(&ok);
        // Each bound must exceed the one before: "6, 12, 12" is refused as a whole, not shortened.
        if (!ok || !std::isfinite(bound) || (!bounds.empty() && bound <= bounds.back()))
            return std::nullopt;
        bounds.push_back(bound);
    }
    if (bounds.size() < 2)
        return std::nullopt;
    return bounds;
}

QString bandName(double lower, double upper)
{
    return boundText(lower) + u'-' + boundText(upper);
}

ListingGroups groupsByCategory(const ListingView &listing, int categoryColumn, int valueColumn)
{
    ListingGroups result;
    // A column of another type gives no groups at all.
    const auto *categories = std::get_if<CategoryColumn>(&listing.column(categoryColumn));
    if (!categories)
        return result;
    // Groups by text index, in the order of first appearance.
    std::vector<int> groupOfText(std::size_t(categories->texts().size()), -1);
    std::vector<ListingGroup> found;
    for (int row = 0; row < listing.size(); ++row) {
        const qsizetype text = categories->textIndex(listing.tableRow(row));
        // A reference, so the index given to a new text is remembered for the later rows with that
        // text.
        int &group = groupOfText[std::size_t(text)];
        if (group < 0) {
            group = int(found.size());
            const QString &name = categories->texts()[text];
            found.push_back(ListingGroup{name.isEmpty() ? QStringLiteral("空欄") : name, 0, {}});
        }
        addRecord(found[std::size_t(group)], listing, valueColumn, row);
    }
    // This reorders the groups and makes the indices in groupOfText stale, so it must come after
    // the last row. Equal counts keep their order of appearance.
    std::stable_sort(found.begin(), found.end(), [](const ListingGroup &a, const ListingGroup &b) {
        return a.records > b.records;
    });
    // Of ten groups the seven largest stay, and the other three are merged into an eighth, which
    // stands last even if it holds more records than those before it.
    if (found.size() > maximumCategoryGroups) {
        ListingGroup others{QStringLiteral("その他"), 0, {}};
        for (std::size_t i = maximumCategoryGroups - 1; i < found.size(); ++i) {
            others.records += found[i].records;
            others.values.insert(others.values.end(), found[i].values.begin(),
                                 found[i].values.end());
        }
        found.resize(maximumCategoryGroups - 1);
        found.push_back(std::move(others));
    }
    result.groups = std::move(found);
    sortValues(result);
    return result;
}

ListingGroups groupsByBands(const ListingView &listing, int keyColumn,
                            const std::vector<double> &bounds, int valueColumn)
{
    ListingGroups result;
    if (bounds.size() < 2)
        return result;
    for (std::size_t i = 0; i + 1 < bounds.size(); ++i)
        result.groups.push_back(ListingGroup{bandName(bounds[i], bounds[i + 1]), 0, {}});
    for (int row = 0; row < listing.size(); ++row) {
        const std::optional<double> key = numberAt(listing, keyColumn, row);
        // Written as a negated range so that a NaN key, for which both comparisons are false,
        // counts as ungrouped too.
        if (!key || !(*key >= bounds.front() && *key < bounds.back())) {
            ++result.ungrouped;
            continue;
        }
        // The last bound at or below the key starts its band.
        const auto band = std::upper_bound(bounds.begin(), bounds.end(), *key) - bounds.begin() - 1;
        // With the bounds 6, 12, 24 a key of 12 has its upper bound at index 2 and so falls in
        // band 1, from 12 to 24; a key of 24 was turned away above.
        addRecord(result.groups[std::size_t(band)], listing, valueColumn, row);
    }
    sortValues(result);
    return result;
}
