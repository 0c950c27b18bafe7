/*
 * Reads a statement's records and works out each quantity's cumulative distribution ahead of the
 * first drawing, on a separate thread where one can be started. StartupListingRead runs
 * readStartupListing through std::async and holds its future; take() hands over the result, and
 * the destructor waits for a read that was not taken. takeReadyCumulative moves single
 * distributions out of the finished list.
 */
#include "distributions/startuplisting.h"

#include "records/quantity.h"
#include "records/sqlitestatement.h"

#include <algorithm>
#include <new>
#include <system_error>

std::optional<CumulativeSeries> takeReadyCumulative(std::vector<ReadyCumulative> &ready,
                                                    int firstColumn, int secondColumn, float width)
{
    const auto found = std::find_if(ready.begin(), ready.end(), [&](const ReadyCumulative &r) {
        // The widths are compared exactly, so the caller has to pass the same float the
        // distribution was computed with.
        return r.firstColumn == firstColumn && r.secondColumn == secondColumn && r.width == width;
    });
    if (found == ready.end())
        return std::nullopt;
    CumulativeSeries series = std::move(found->series);
    ready.erase(found);
    return series;
}

StartupListing readStartupListing(sqlite3 *connection, const QString &sql, float binWidth)
{
    StartupListing listing;
    {
        StatementRows rows(connection, sql);
        listing.records = readListedRecords(rows);
    }
    if (listing.records.read.rows == 0)
        return listing;
    try {
        for (const QuantityRule &rule : quantityRules) {
            const std::vector<double> first =
                columnNumbers(listing.records.columns[std::size_t(rule.firstColumn)]);
            const std::vector<double> second =
                columnNumbers(listing.records.columns[std::size_t(rule.secondColumn)]);
            if (std::optional<CumulativeSeries> series =
                    cumulativeDistribution(first, second, binWidth))
                listing.distributions.push_back(
                    {rule.firstColumn, rule.secondColumn, binWidth, std::move(*series)});
        }
    } catch (const std::bad_alloc &) {
        // The charts compute what is missing, and say so when memory runs out then.
    }
    return listing;
}

StartupListingRead::StartupListingRead(sqlite3 *connection, const QString &sql, float binWidth)
{
    // The closure holds its own copy of sql, because the read can outlast the constructor's
    // argument. The connection is only a pointer and has to stay open until the read ends.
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
    // After take() the future is no longer valid and must not be waited on.
    if (listing.valid())
        listing.wait();
}

StartupListing StartupListingRead::take()
{
    return listing.get();
}
