#include "distributions/startuplisting.h"

#include "records/quantity.h"
#include "records/sqlitestatement.h"

#include <algorithm>
#include <new>
#include <system_error>

std::optional<ReadyCumulative> takeReadyCumulative(std::vector<ReadyCumulative> &ready,
                                                   int firstColumn, int secondColumn,
                                                   const BinWidth &width)
{
    const auto found = std::find_if(ready.begin(), ready.end(), [&](const ReadyCumulative &r) {
        return r.firstColumn == firstColumn && r.secondColumn == secondColumn && r.width == width;
    });
    if (found == ready.end())
        return std::nullopt;
    ReadyCumulative taken = std::move(*found);
    ready.erase(found);
    return taken;
}

StartupListing readStartupListing(sqlite3 *connection, const QString &sql, const BinWidth &binWidth)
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
            const ColumnNumbers first =
                columnNumbers(listing.records.columns[std::size_t(rule.firstColumn)]);
            const ColumnNumbers second =
                columnNumbers(listing.records.columns[std::size_t(rule.secondColumn)]);
            if (std::optional<CumulativeSeries> series =
                    cumulativeDistribution(first.values, second.values, binWidth))
                listing.distributions.push_back({rule.firstColumn, rule.secondColumn, binWidth,
                                                 std::move(*series),
                                                 first.missing + second.missing});
        }
    } catch (const std::bad_alloc &) {
        // The charts compute what is missing, and say so when memory runs out then.
    }
    return listing;
}

StartupListingRead::StartupListingRead(sqlite3 *connection, const QString &sql,
                                       const BinWidth &binWidth)
{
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
    if (listing.valid())
        listing.wait();
}

StartupListing StartupListingRead::take()
{
    return listing.get();
}
