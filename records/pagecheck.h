#pragma once

struct sqlite3;

// Has SQLite check the cells of every b-tree page as it reads the page from the file, so that a
// damaged page fails the statement that meets it ("database disk image is malformed"). Unchecked,
// a cell that points past its page is read from the memory that follows the page, which may give
// rows of nothing instead of an error. Called before any statement reads the file: a page read
// before is not checked again. False when the connection refuses.
bool checkPagesAsRead(sqlite3 *connection);
