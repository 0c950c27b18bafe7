#pragma once

#include "records/searchquery.h"

#include <QString>
#include <array>
#include <cstddef>
#include <vector>

// A listing kept for comparison: the six fall-dynamics columns' values, each in ascending order,
// and what was searched for.
struct PinnedListing
{
    QString description;
    // The listed rows; the fractions of a cumulative series are shares of them.
    std::size_t rows = 0;
    // Columns 5 to 10, NaN left out.
    std::array<std::vector<double>, 6> columns;

    // The ascending values of a value column (5 to 10).
    const std::vector<double> &values(int column) const;
};

// The listing of these columns' values (column c at c - 5, each any order).
PinnedListing pinListing(QString description, std::size_t rows,
                         std::array<std::vector<double>, 6> columns);

// The description of a listing of all records.
inline constexpr QStringView noConditions = u"全件";

// The search's conditions as a short text, in the search panel's order: "月齢 6～12, 着地部位
// 頭部"; "全件" when none is set.
QString describeConditions(const SearchConditions &conditions);

// For each class value, the share of rows whose value lies at or below it, compared in single
// precision as the cumulative series are.
std::vector<double> cumulativeSharesAt(const std::vector<double> &sorted, std::size_t rows,
                                       const std::vector<double> &classes);

// For each class [edges[j], edges[j + 1]), the number of values in it, compared in single
// precision as the histogram is.
std::vector<double> frequenciesIn(const std::vector<double> &sorted,
                                  const std::vector<double> &edges);
