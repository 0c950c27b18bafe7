#pragma once

class RecordTableModel;

// The fall of a listed record: its subject ID and fall number.
struct FallIdentifier
{
    int subjectId = 0;
    int fallNumber = 0;
};

// Both read from the row's cells as decimal integers; a text that is not one gives 0.
FallIdentifier fallIdentifierOfRow(const RecordTableModel &records, int row);
