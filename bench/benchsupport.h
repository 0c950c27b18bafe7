#pragma once

#include <functional>
#include <vector>

class RecordTableModel;
struct DemoDatabaseOptions;

// The time one run of work takes, in milliseconds.
double milliseconds(const std::function<void()> &work);

// The median of some times.
double median(std::vector<double> values);

// Writes the demo database that options describe, opens it as the default connection and lists
// every record in table; false (the reason printed) when the database cannot be written.
bool listDemoRecords(const DemoDatabaseOptions &options, RecordTableModel &table);
