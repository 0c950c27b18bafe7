#pragma once

#include "distributions/startuplisting.h"
#include "records/listingview.h"

#include <array>
#include <optional>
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
