#pragma once

#include <QString>
#include <cstdint>
#include <functional>

// Settings of a synthetic fall database.
struct DemoDatabaseOptions
{
    int records = 1200;
    std::uint64_t seed = 20261220;
    int samples = 100; // rows of each time-series table
    // Falls, from the first on, that get their seven time-series tables; -1 for all.
    // Each new table costs SQLite a scan of the schema, so huge counts take quadratic time.
    int seriesFalls = 2000;
    QString path = QStringLiteral("Korvane.db");
};

// Called after each fall written, with the falls written so far; false stops the writing.
using DemoProgress = std::function<bool(int falls)>;

// Writes a synthetic Korvane.db; the same options give the same file. It is written beside the
// path and moved there when complete; a failure or a stop leaves nothing behind.
// Returns an empty string on success, else what went wrong.
QString writeDemoDatabase(const DemoDatabaseOptions &options, const DemoProgress &progress = {});

// What writeDemoDatabase returns when progress stopped it.
QString demoDatabaseStopped();
