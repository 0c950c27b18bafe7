#pragma once

// SQLite's file system on Unix takes at most 512 bytes for a database's full path, and a longer
// one is refused as if the file were missing. Makes SQLite's default file system one that hands
// such a database on by its name relative to the working folder (which changes only when another
// database replaces the open one) wherever the full path is longer, so that any path the system
// takes opens. Once per process; nothing changes on Windows.
void openLongDatabasePaths();
