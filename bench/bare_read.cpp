// The least any reader of the database must do: every column of every row of the main table of
// Korvane.db in the working folder read through SQLite's interface, each as its own type, nothing
// kept. Built with SQLite alone, no Qt library, so that its process costs only the read.
// Prints the read loop's time in seconds, the rows and a checksum, one "key value" a line.
#include <cstdio>
#include <ctime>
#include <sqlite3.h>

namespace {

double seconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

} // namespace

int main()
{
    const double start = seconds();
    sqlite3 *db = nullptr;
    sqlite3_stmt *statement = nullptr;
    double sum = 0.0;
    long long bytes = 0;
    long long rows = 0;
    // Without SQLite's lock around each call, as Qt's driver opens the program's connection.
    const bool opened =
        sqlite3_open_v2("Korvane.db", &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr) ==
            SQLITE_OK &&
        sqlite3_prepare_v2(db, "SELECT * FROM Korvane", -1, &statement, nullptr) == SQLITE_OK;
    if (opened) {
        const int columns = sqlite3_column_count(statement);
        while (sqlite3_step(statement) == SQLITE_ROW) {
            ++rows;
            for (int column = 0; column < columns; ++column) {
                switch (sqlite3_column_type(statement, column)) {
                case SQLITE_INTEGER:
                    sum += double(sqlite3_column_int64(statement, column));
                    break;
                case SQLITE_FLOAT:
                    sum += sqlite3_column_double(statement, column);
                    break;
                case SQLITE_TEXT:
                    bytes += sqlite3_column_text(statement, column) ? 1 : 0;
                    bytes += sqlite3_column_bytes(statement, column);
                    break;
                case SQLITE_BLOB:
                    bytes += sqlite3_column_blob(statement, column) ? 1 : 0;
                    bytes += sqlite3_column_bytes(statement, column);
                    break;
                default:
                    break;
                }
            }
        }
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    std::printf("read %.9g\nrows %lld\nchecksum %.9g\n", seconds() - start, rows,
                sum + double(bytes));
    return opened ? 0 : 1;
}
