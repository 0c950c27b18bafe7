#include "records/pagecheck.h"

#include <sqlite3.h>

bool checkPagesAsRead(sqlite3 *connection)
{
    if (!connection || sqlite3_exec(connection, "PRAGMA cell_size_check = ON", nullptr, nullptr,
                                    nullptr) != SQLITE_OK)
        return false;
    // A SQLite without the check ignores the setting, and reads it back as unset.
    sqlite3_stmt *setting = nullptr;
    const bool on = sqlite3_prepare_v2(connection, "PRAGMA cell_size_check", -1, &setting,
                                       nullptr) == SQLITE_OK &&
                    sqlite3_step(setting) == SQLITE_ROW && sqlite3_column_int(setting, 0) == 1;
    sqlite3_finalize(setting);
    return on;
}
