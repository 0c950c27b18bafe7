#pragma once

#include "distributions/statistics.h"
#include "records/cellnumber.h"
#include "records/listingview.h"
#include "records/searchquery.h"

#include <QString>
#include <array>
#include <cstddef>
#include <vector>

// A listing kept for comparison: the six fall-dynamics columns' finite values, each in ascending
// order, with the number of cells each left out, and what was searched for.
struct PinnedListing
{
    QString description;
    // Columns 5 to 10.
    std::array<CountedValues, 6> columns;
    // The records listed.
    ListingView records;

    // The ascending values of a value column (5 to 10).
    const std::vector<double> &values(int column) const;
    // The cells of that column left out: missing values, infinities and NaN.
    std::size_t leftOut(int column) const;
};

// The listing of these columns' numbers (column c at c - 5).
PinnedListing pinListing(QString description, std::array<ColumnNumbers, 6> columns);

// The description of a listing of all records.
inline constexpr QStringView noConditions = u"全件";

// The search's conditions as a short text, in the search panel's order: "月齢 6～12, 着地部位
// 頭部"; "全件" when none is set.
QString describeConditions(const SearchConditions &conditions);

// For each class value, the share of the values that lie at or below it, compared in single
// precision as the cumulative series are; none without values.
std::vector<double> cumulativeSharesAt(const std::vector<double> &sorted,
                                       const std::vector<double> &classes);

// For each class [edges[j], edges[j + 1]), the number of values in it, compared in single
// precision as the histogram is.
std::vector<double> frequenciesIn(const std::vector<double> &sorted,
                                  const std::vector<double> &edges);
