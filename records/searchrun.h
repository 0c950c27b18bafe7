#pragma once

#include "records/filestamp.h"
#include "records/listingview.h"
#include "records/memorysearch.h"
#include "records/searchquery.h"

#include <functional>
#include <future>
#include <memory>

struct sqlite3;

// The main table read whole, which the searches filter while the file stays as it was read.
struct SearchBase
{
    std::shared_ptr<const ListedRecords> table;
    FileStamp stamp;                   // taken before the table was read
    std::optional<TableTraits> traits; // nothing when only the statement can tell a search
};

// What a search hands over: its listing (whole, or empty when its read failed before the first
// row), how its read went, and the table read again when the file had changed.
struct SearchOutcome
{
    ListingView listing;
    RecordRead read;
    std::optional<SearchBase> base;
};

// What a search is given: its conditions, its statement, and the table read before, if any.
struct SearchRequest
{
    SearchConditions conditions;
    SearchQuery query;
    std::optional<SearchBase> base;
    // Work on the listing found, done on the search's thread before it is handed over (the
    // charts' distributions, say); not for a listing that failed or was stopped.
    std::function<void(const ListingView &)> prepare;
};

// A search run on a thread of its own. While the file is as the table was read, the conditions
// filter the table's cells; a file that changed is read whole again first; what the cells cannot
// tell, the statement does. The connection is that thread's alone until the run has finished or
// been stopped.
class SearchRun
{
public:
    // Starts the search; finished is called on its thread when the listing is complete or
    // failed, never after stop(). Where no thread can be started, the search runs here.
    SearchRun(sqlite3 *connection, SearchRequest request, std::function<void()> finished);
    // Stops the search and waits for its thread.
    ~SearchRun();
    SearchRun(const SearchRun &) = delete;
    SearchRun &operator=(const SearchRun &) = delete;

    // The rows read so far, counted a batch at a time.
    int rowsRead() const { return progress.rows.load(std::memory_order_relaxed); }
    // Interrupts the statement and waits for the thread; the listing is dropped.
    void stop();
    // The outcome once finished was called; once only.
    SearchOutcome take();

private:
    sqlite3 *connection;
    ReadProgress progress;
    std::future<SearchOutcome> outcome;
};

// The search as SearchRun runs it, here.
SearchOutcome runSearch(sqlite3 *connection, const SearchRequest &request, ReadProgress &progress);
