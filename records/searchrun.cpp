#include "records/searchrun.h"

#include "records/sqlitestatement.h"

#include <chrono>
#include <system_error>

SearchRun::SearchRun(sqlite3 *database, SearchQuery search, std::function<void()> finished)
    : connection(database)
{
    auto read = [this, search = std::move(search), finished = std::move(finished)] {
        ListedRecords records;
        {
            StatementRows rows(connection, search.statement, search.values);
            records = readListedRecords(rows, {}, &progress);
        }
        if (!progress.stop.load())
            finished();
        return records;
    };
    try {
        listing = std::async(std::launch::async, read);
    } catch (const std::system_error &) {
        std::promise<ListedRecords> here;
        here.set_value(read());
        listing = here.get_future();
    }
}

SearchRun::~SearchRun()
{
    stop();
}

void SearchRun::stop()
{
    if (!listing.valid())
        return;
    progress.stop.store(true);
    // An interrupt that comes before the statement's first step is forgotten when that step
    // starts; so it is repeated until the thread has ended.
    do
        sqlite3_interrupt(connection);
    while (listing.wait_for(std::chrono::milliseconds(1)) != std::future_status::ready);
    listing = {};
}

ListedRecords SearchRun::take()
{
    return listing.get();
}
