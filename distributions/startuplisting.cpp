/*
 * Reads the first listing in the background and computes its cumulative distributions as soon as
 * the records are in. StartupListingRead starts the work and take() delivers it;
 * takeReadyCumulative then lifts single results out of such a list. Missing results are no error,
 * as a distribution that fails is simply absent.
 */
#include "distributions/startuplisting.h"

#include "records/quantity.h"
#include "records/sqlitestatement.h"

#include <algorithm>
#include <new>
#include <system_error>

// Columns and width must all match, so a result for another bin width is not used. The entry is
// removed, and asking again for the same one finds nothing unless ready holds a second.
std::optional<ReadyCumulative> takeReadyCumulative(std::vector<ReadyCumulative> &ready,
                                                   int firstColumn, int secondColumn,
                                                   const BinWidth &width)
{
    const auto found = std::find_if(ready.begin(), ready.end(), [&](const ReadyCumulative &r) {
        return r.firstColumn == firstColumn && r.secondColumn == secondColumn && r.width == width;
    });
    if (found == ready.end())
        return std::nullopt;
    // Moved out first, because erase destroys the element and invalidates found.
    ReadyCumulative taken = std::move(*found);
    ready.erase(found);
    return taken;
}

namespace {

// The cumulative distribution of the quantity's two columns; nothing where it cannot be computed,
// or memory runs out (the charts compute what is missing, and say so when memory runs out then).
std::optional<ReadyCumulative> readyCumulative(const ListedRecords &records,
                                               const QuantityRule &rule, const BinWidth &binWidth)
{
    try {
        const ColumnNumbers first = columnNumbers(records.columns[std::size_t(rule.firstColumn)]);
        const ColumnNumbers second = columnNumbers(records.columns[std::size_t(rule.secondColumn)]);
        if (std::optional<CumulativeSeries> series =
                cumulativeDistribution(first.values, second.values, binWidth))
            return ReadyCumulative{rule.firstColumn, rule.secondColumn, binWidth,
                                   std::move(*series), first.missing + second.missing};
    } catch (const std::bad_alloc &) {
    }
    return std::nullopt;
}

} // namespace

StartupListing readStartupListing(sqlite3 *connection, const QString &sql, const BinWidth &binWidth)
{
    StartupListing listing;
    {
        // The block ends the statement's rows before the computing starts; from there on only
        // listing.records is read.
        StatementRows rows(connection, sql);
        listing.records = readListedRecords(rows);
    }
    if (listing.records.read.rows == 0)
        return listing;
    // The quantities side by side, each on a thread of its own where one starts.
    try {
        std::vector<std::future<std::optional<ReadyCumulative>>> quantities;
        quantities.reserve(quantityRules.size());
        for (const QuantityRule &rule : quantityRules) {
            // The references stay good: rule is an element of quantityRules, and the futures are
            // destroyed before listing. A future from a started thread waits in its destructor,
            // even when bad_alloc leaves the block early.
            const auto compute = [&listing, &rule, &binWidth] {
                return readyCumulative(listing.records, rule, binWidth);
            };
            try {
                quantities.push_back(std::async(std::launch::async, compute));
            } catch (const std::system_error &) {
                // Deferred work runs inside get() below, on this thread, so the collecting loop
                // need not tell the two apart.
                quantities.push_back(std::async(std::launch::deferred, compute));
            }
        }
        // Results are added in quantityRules' order. If memory runs out here, the records and the
        // distributions added so far are still returned.
        for (std::future<std::optional<ReadyCumulative>> &quantity : quantities)
            if (std::optional<ReadyCumulative> ready = quantity.get())
                listing.distributions.push_back(std::move(*ready));
    } catch (const std::bad_alloc &) {
    }
    return listing;
}

StartupListingRead::StartupListingRead(sqlite3 *connection, const QString &sql,
                                       const BinWidth &binWidth)
{
    // Copies the statement and the width, since the thread can outlive the constructor's
    // arguments. The connection is copied as a pointer only and must stay open until the read has
    // ended.
    const auto read = [connection, sql, binWidth] {
        return readStartupListing(connection, sql, binWidth);
    };
    try {
        listing = std::async(std::launch::async, read);
    } catch (const std::system_error &) {
        listing = std::async(std::launch::deferred, read);
    }
}

StartupListingRead::~StartupListingRead()
{
    // After take() the future has no state and must not be waited on. A deferred read that was
    // never taken runs here, inside wait().
    if (listing.valid())
        listing.wait();
}

StartupListing StartupListingRead::take()
{
    // Also rethrows whatever exception ended the read, so the caller meets it here and not in the
    // constructor.
    return listing.get();
}
