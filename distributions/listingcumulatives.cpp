#include "distributions/listingcumulatives.h"

#include "records/quantity.h"

#include <future>
#include <new>

namespace {

// Throws std::bad_alloc when memory runs out.
std::optional<ReadyCumulative> cumulativeOf(const ListingView &listing, const QuantityRule &rule,
                                            const BinWidth &width)
{
    const ColumnNumbers first = listing.numbers(rule.firstColumn);
    const ColumnNumbers second = listing.numbers(rule.secondColumn);
    if (std::optional<CumulativeSeries> series =
            cumulativeDistribution(first.values, second.values, width))
        return ReadyCumulative{rule.firstColumn, rule.secondColumn, width, std::move(*series),
                               first.missing + second.missing};
    return std::nullopt;
}

} // namespace

ListingCumulatives listingCumulatives(const ListingView &listing,
                                      const std::array<std::optional<BinWidth>, 3> &widths)
{
    ListingCumulatives computedAhead;
    if (listing.size() == 0)
        return computedAhead;
    // Each quantity on a thread of its own where one can be started.
    std::array<std::future<std::optional<ReadyCumulative>>, 3> computed;
    for (std::size_t q = 0; q < quantityRules.size(); ++q) {
        if (!widths[q])
            continue;
        const auto compute = [&listing, width = *widths[q], q] {
            return cumulativeOf(listing, quantityRules[q], width);
        };
        try {
            computed[q] = std::async(std::launch::async, compute);
        } catch (const std::exception &) { // no thread, or no memory for one
            computed[q] = std::async(std::launch::deferred, compute);
        }
    }
    for (std::size_t q = 0; q < computed.size(); ++q) {
        if (!computed[q].valid())
            continue;
        try {
            if (std::optional<ReadyCumulative> cumulative = computed[q].get())
                computedAhead.ready.push_back(std::move(*cumulative));
        } catch (const std::bad_alloc &) {
            computedAhead.outOfMemory.push_back(quantityRules[q].firstColumn);
        }
    }
    return computedAhead;
}
