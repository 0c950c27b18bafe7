#pragma once

#include <QString>

// The title of the program's windows, "Meridel".
QString programTitle();

// The database file a folder must hold, which the program opens in its working folder.
QString databaseFileName();

// The table of the fall records, one row a fall, its columns in RecordColumn order.
QString mainTableName();

// The statement that creates the main table, as the demo database and the test fixtures write it.
QString mainTableSchema();
