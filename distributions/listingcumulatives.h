#pragma once

#include "distributions/startuplisting.h"
#include "records/listingview.h"

#include <array>
#include <vector>

// The cumulative distributions of every quantity of a listing, each at the bin width given for
// it (in quantityRules' order), as far as they can be computed; the charts compute the others,
// and say why.
std::vector<ReadyCumulative> listingCumulatives(const ListingView &listing,
                                                const std::array<BinWidth, 3> &widths);
