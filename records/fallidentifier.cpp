/*
 * Builds a fall's identifier from two cells of one row, testing both before use so that an
 * unreadable number does not pass as 0.
 */
#include "records/fallidentifier.h"

#include "records/recordcolumns.h"
#include "records/recordtablemodel.h"

std::optional<FallIdentifier> fallIdentifierOfRow(const RecordTableModel &records, int row)
{
    const std::optional<int> subjectId = records.wholeNumber(row, RecordColumn::SubjectId);
    const std::optional<int> fallNumber = records.wholeNumber(row, RecordColumn::FallNumber);
    if (!subjectId || !fallNumber)
        return std::nullopt;
    return FallIdentifier{*subjectId, *fallNumber};
}
