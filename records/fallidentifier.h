#pragma once

#include <optional>

class RecordTableModel;

// The fall of a listed record: its subject ID and fall number.
struct FallIdentifier
{
    int subjectId = 0;
    int fallNumber = 0;
};

// Both read from the row's cells as decimal integers; nothing when either is not a whole number
// in int range (a text, a fraction, a number past 32 bits, an empty cell), so that no record is
// taken for another fall.
std::optional<FallIdentifier> fallIdentifierOfRow(const RecordTableModel &records, int row);
