#include "records/fallidentifier.h"

#include "records/recordcolumns.h"
#include "records/recordtablemodel.h"

FallIdentifier fallIdentifierOfRow(const RecordTableModel &records, int row)
{
    return {records.integer(row, RecordColumn::SubjectId),
            records.integer(row, RecordColumn::FallNumber)};
}
