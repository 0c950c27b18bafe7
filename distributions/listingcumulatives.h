#pragma once

#include "distributions/startuplisting.h"
#include "records/listingview.h"

#include <array>
#include <optional>
#include <utility>
#include <vector>

// The cumulative distributions computed ahead of the charts, and the first columns of those for
// which memory ran out: their charts say so as if they had computed them.
struct ListingCumulatives
{
    std::vector<ReadyCumulative> ready;
    std::vector<int> outOfMemory;
};

// How the quantities are computed: one after the other, in quantityRules' order, on the caller's
// thread, or side by side on threads of their own where they can be started.
enum class CumulativeThreads
{
    One,
    SideBySide
};

// The cumulative distributions of a listing's quantities, each at the bin width given for it (in
// quantityRules' order; none for a quantity not wanted), as far as they can be computed; the
// charts compute the others, and say why.
ListingCumulatives listingCumulatives(const ListingView &listing,
                                      const std::array<std::optional<BinWidth>, 3> &widths,
                                      CumulativeThreads threads);

// A histogram worked out before its chart asked for it, with the column and the bin width it was
// computed for, and the number of values it left out; or memory ran out computing it, which its
// chart says as if it had computed it.
struct ReadyHistogram
{
    int column = 0;
    BinWidth width;
    Histogram histogram;
    std::size_t leftOut = 0;
    bool outOfMemory = false;
};

// The histograms of a listing's columns, each at the bin width given with it, as far as they can
// be computed; the charts compute the others, and say why.
std::vector<ReadyHistogram> listingHistograms(const ListingView &listing,
                                              const std::vector<std::pair<int, BinWidth>> &wanted);

// What a redraw computes ahead of its charts.
struct ChartDistributions
{
    ListingCumulatives cumulatives;
    std::vector<ReadyHistogram> histograms;
};
