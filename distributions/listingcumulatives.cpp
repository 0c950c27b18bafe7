#include "distributions/listingcumulatives.h"

#include "records/quantity.h"

#include <new>

std::vector<ReadyCumulative> listingCumulatives(const ListingView &listing,
                                                const std::array<BinWidth, 3> &widths)
{
    std::vector<ReadyCumulative> ready;
    if (listing.size() == 0)
        return ready;
    try {
        for (std::size_t q = 0; q < quantityRules.size(); ++q) {
            const QuantityRule &rule = quantityRules[q];
            const ColumnNumbers first = listing.numbers(rule.firstColumn);
            const ColumnNumbers second = listing.numbers(rule.secondColumn);
            if (std::optional<CumulativeSeries> series =
                    cumulativeDistribution(first.values, second.values, widths[q]))
                ready.push_back({rule.firstColumn, rule.secondColumn, widths[q], std::move(*series),
                                 first.missing + second.missing});
        }
    } catch (const std::bad_alloc &) {
        // The charts compute what is missing, and say so when memory runs out then.
    }
    return ready;
}
