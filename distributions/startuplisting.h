#pragma once

#include "distributions/distribution.h"
#include "records/listedrecords.h"

#include <QString>
#include <future>
#include <optional>
#include <vector>

struct sqlite3;

// A cumulative distribution worked out before a chart asked for it, with the columns and the
// bin width it was computed for, and the number of values it left out.
struct ReadyCumulative
{
    int firstColumn = 0;
    int secondColumn = 0;
    BinWidth width;
    CumulativeSeries series;
    std::size_t leftOut = 0;
};

// Takes the distribution of those columns at that width out of ready; nothing when it is not
// there.
std::optional<ReadyCumulative> takeReadyCumulative(std::vector<ReadyCumulative> &ready,
                                                   int firstColumn, int secondColumn,
                                                   const BinWidth &width);

// The records of a statement, and the cumulative distributions of every quantity at one bin
// width that could be computed, as the charts' first drawing asks for them.
struct StartupListing
{
    ListedRecords records;
    std::vector<ReadyCumulative> distributions;
};

// Reads a start-up listing on a thread of its own from construction on, so that the caller can
// build its widgets meanwhile. Until take() returns, the connection is that thread's alone:
// nothing else may use it. Where no thread can be started, take() reads it.
class StartupListingRead
{
public:
    StartupListingRead(sqlite3 *connection, const QString &sql, const BinWidth &binWidth);
    // Waits for the thread.
    ~StartupListingRead();
    StartupListingRead(const StartupListingRead &) = delete;
    StartupListingRead &operator=(const StartupListingRead &) = delete;

    // Waits for the listing and hands it over; once only.
    StartupListing take();

private:
    std::future<StartupListing> listing;
};

// What the thread does: the listing of the statement on the connection.
StartupListing readStartupListing(sqlite3 *connection, const QString &sql,
                                  const BinWidth &binWidth);
