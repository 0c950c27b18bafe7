#pragma once

#include "records/listedrecords.h"
#include "records/searchquery.h"

#include <functional>
#include <future>

struct sqlite3;

// A search read on a thread of its own: the rows of its statement on the connection, which is
// that thread's alone until the run has finished or been stopped.
class SearchRun
{
public:
    // Starts the read; finished is called on the reading thread when the listing is complete or
    // failed, never after stop(). Where no thread can be started, the read runs here.
    SearchRun(sqlite3 *connection, SearchQuery search, std::function<void()> finished);
    // Stops the read and waits for its thread.
    ~SearchRun();
    SearchRun(const SearchRun &) = delete;
    SearchRun &operator=(const SearchRun &) = delete;

    // The rows read so far, counted a batch at a time.
    int rowsRead() const { return progress.rows.load(std::memory_order_relaxed); }
    // Interrupts the statement and waits for the thread; the listing is dropped.
    void stop();
    // The listing once finished was called; once only.
    ListedRecords take();

private:
    sqlite3 *connection;
    ReadProgress progress;
    std::future<ListedRecords> listing;
};
