/*
 * Answers a search from a table kept in memory while its stamp still matches the file, and from
 * SQLite otherwise. runSearch() compares the stamps, reads the table whole again when they differ,
 * filters it, and falls back to the statement when the cells cannot decide. SearchRun runs this
 * through std::async. The thread and its owner share the progress and the connection, and the
 * result passes through a future that take() or stop() empties.
 */
#include "records/searchrun.h"

#include "records/maintable.h"
#include "records/sqlitestatement.h"

#include <chrono>
#include <exception>
#include <system_error>

namespace {

ListedRecords readRows(sqlite3 *connection, const SearchQuery &query, ReadProgress &progress)
{
    StatementRows rows(connection, query.statement, query.values);
    return readListedRecords(rows, {}, &progress);
}

} // namespace

SearchOutcome runSearch(sqlite3 *connection, const SearchRequest &request, ReadProgress &progress)
{
    SearchOutcome outcome;
    std::optional<SearchBase> base = request.base;
    // Taken before any reading, so that a change landing during the read leaves an older stamp
    // behind and the next search reads again.
    const std::optional<FileStamp> now = readFileStamp(connection);
    if (!base || !now || !(base->stamp == *now)) {
        base.reset();
        // A file whose version cannot be told is left to the statement, which fails as it does.
        if (now) {
            // Read again as at start-up.
            ListedRecords whole = readRows(
                connection, {QStringLiteral("SELECT * FROM ") + mainTableName(), {}}, progress);
            const RecordRead read = whole.read;
            auto table = std::make_shared<const ListedRecords>(std::move(whole));
            // A table cut short by an error does not become the base, since later searches would
            // filter it as if it were whole.
            if (read.error.type() != QSqlError::NoError) {
                outcome.read = read;
                if (read.rows == 0)
                    outcome.listing = ListingView(std::move(table));
                return outcome;
            }
            base = SearchBase{std::move(table), *now, readTableTraits(connection)};
            outcome.base = base;
        }
    }
    if (base && base->traits) {
        if (std::optional<SearchedRows> found =
                searchedRows(*base->table, *base->traits, request.conditions)) {
            outcome.listing = found->all ? ListingView(base->table)
                                         : ListingView(base->table, std::move(found->rows));
            outcome.read.rows = outcome.listing.size();
            // Set to the number found, so that rowsRead() agrees with the listing even when the
            // whole table was read just before.
            progress.rows.store(outcome.read.rows, std::memory_order_relaxed);
            return outcome;
        }
    }
    ListedRecords found = readRows(connection, request.query, progress);
    outcome.read = found.read;
    outcome.listing = ListingView(std::make_shared<const ListedRecords>(std::move(found)));
    return outcome;
}

SearchRun::SearchRun(sqlite3 *database, SearchRequest request, std::function<void()> finished)
    : connection(database)
{
    auto search = [this, request = std::move(request), finished = std::move(finished)] {
        // The window hears of a search that ended by an exception too, which take() throws.
        std::exception_ptr failure;
        SearchOutcome searched;
        try {
            searched = runSearch(connection, request, progress);
            if (request.prepare && !progress.stop.load() &&
                searched.read.error.type() == QSqlError::NoError)
                request.prepare(searched.listing);
        } catch (...) {
            failure = std::current_exception();
        }
        // This runs before the future is ready, so a take() that follows at once may still wait in
        // get() for the thread to return.
        if (!progress.stop.load())
            finished();
        if (failure)
            std::rethrow_exception(failure);
        return searched;
    };
    try {
        // search is copied here, not moved, because the handler below still needs it when no
        // thread can be started.
        outcome = std::async(std::launch::async, search);
    } catch (const std::system_error &) {
        std::promise<SearchOutcome> here;
        here.set_value(search());
        outcome = here.get_future();
    }
}

SearchRun::~SearchRun()
{
    stop();
}

void SearchRun::stop()
{
    // The future is no longer valid after take() or an earlier stop(), so a repeated call, or the
    // destructor's, does nothing.
    if (!outcome.valid())
        return;
    progress.stop.store(true);
    // An interrupt that comes before the statement's first step is forgotten when that step
    // starts; so it is repeated until the thread has ended.
    do
        sqlite3_interrupt(connection);
    while (outcome.wait_for(std::chrono::milliseconds(1)) != std::future_status::ready);
    outcome = {};
}

SearchOutcome SearchRun::take()
{
    return outcome.get();
}
