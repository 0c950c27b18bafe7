#pragma once

#include <QString>
#include <cstdint>

// Settings of a synthetic fall database.
struct DemoDatabaseOptions
{
    int records = 1200;
    std::uint64_t seed = 20261220;
    int samples = 100; // rows of each time-series table
    // Falls, from the first on, that get their seven time-series tables; -1 for all.
    // Each new table costs SQLite a scan of the schema, so huge counts take quadratic time.
    int seriesFalls = -1;
    QString path = QStringLiteral("Korvane.db");
};

// Writes a synthetic Korvane.db; the same options give the same file.
// Returns an empty string on success, else what went wrong.
QString writeDemoDatabase(const DemoDatabaseOptions &options);
