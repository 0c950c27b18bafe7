/*
 * Computes a listing's distributions before the charts need them, keeping each with the columns
 * and width it belongs to. Cumulatives may run on threads, which are started first and collected
 * afterwards; histograms run in turn on the caller's thread. A distribution that cannot be
 * computed is left out, while running out of memory is recorded.
 */
#include "distributions/listingcumulatives.h"

#include "records/quantity.h"

#include <future>
#include <new>
#include <system_error>

namespace {

// Throws std::bad_alloc when memory runs out.
std::optional<ReadyCumulative> cumulativeOf(const ListingView &listing, const QuantityRule &rule,
                                            const BinWidth &width)
{
    // Each column counts its own missing values: 2 in the first and 3 in the second give 5 left
    // out.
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
                                      const std::array<std::optional<BinWidth>, 3> &widths,
                                      CumulativeThreads threads)
{
    ListingCumulatives computedAhead;
    if (listing.size() == 0)
        return computedAhead;
    // Reserved before a thread starts, so a failure here reaches the caller with nothing running.
    computedAhead.outOfMemory.reserve(quantityRules.size());
    std::array<std::future<std::optional<ReadyCumulative>>, 3> computed;
    for (std::size_t q = 0; q < quantityRules.size(); ++q) {
        if (!widths[q] || threads == CumulativeThreads::One)
            continue;
        // Width and q are copied because they change or end with the loop pass. The listing can be
        // a reference, since the futures are waited for before this function returns.
        const auto compute = [&listing, width = *widths[q], q] {
            return cumulativeOf(listing, quantityRules[q], width);
        };
        try {
            // When this throws, computed[q] stays without a state, and its valid() sends the
            // quantity to the caller's thread in the next loop.
            computed[q] = std::async(std::launch::async, compute);
        } catch (const std::system_error &) { // no thread: computed below, here
        } catch (const std::bad_alloc &) {
        }
    }
    // Collecting by index keeps ready in quantityRules' order, whichever thread finishes first.
    // get() also rethrows a thread's bad_alloc, so both ways of computing end in the same handler.
    for (std::size_t q = 0; q < computed.size(); ++q) {
        if (!widths[q])
            continue;
        try {
            std::optional<ReadyCumulative> cumulative =
                computed[q].valid() ? computed[q].get()
                                    : cumulativeOf(listing, quantityRules[q], *widths[q]);
            if (cumulative)
                computedAhead.ready.push_back(std::move(*cumulative));
        } catch (const std::bad_alloc &) {
            // outOfMemory has room for every quantity.
            computedAhead.outOfMemory.push_back(quantityRules[q].firstColumn);
        }
    }
    return computedAhead;
}

std::vector<ReadyHistogram> listingHistograms(const ListingView &listing,
                                              const std::vector<std::pair<int, BinWidth>> &wanted)
{
    std::vector<ReadyHistogram> ready;
    ready.reserve(wanted.size());
    for (const auto &[column, width] : wanted) {
        // Caught for each histogram separately, so one that runs out of memory gets a marked entry
        // and the following ones are still tried.
        try {
            const ColumnNumbers values = listing.numbers(column);
            if (std::optional<Histogram> histogram = histogramDistribution(values.values, width))
                ready.push_back({column, width, std::move(*histogram), values.missing});
        } catch (const std::bad_alloc &) {
            // ready has room for every histogram.
            ready.push_back({column, width, {}, 0, true});
        }
    }
    return ready;
}
