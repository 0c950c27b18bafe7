#pragma once

#include <QString>
#include <QStringList>
#include <vector>

// One of a fall's recordings as columns of doubles: its time (column 0) and the columns after it,
// not-a-number where a cell is NULL, empty or no number.
struct Recording
{
    QString table;
    bool exists = false; // false for a table that is not in the database
    QString failure;     // the database's text when the table could not be read whole
    QStringList names;   // the names of the columns after the time
    std::vector<double> time;
    std::vector<std::vector<double>> columns; // one per name, each as long as time
    bool timesIncrease = true;                // false when a time is not above the one before it

    std::size_t samples() const { return time.size(); }
    // The column of that name, or -1.
    int column(const QString &name) const;
};

// Reads the table on the default connection; nothing is written.
Recording readRecording(const QString &table);

// Whether every time (gaps aside) is above the one before it.
bool timesIncrease(const std::vector<double> &time);
