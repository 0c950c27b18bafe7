/*
 * Quotes a name for use as an identifier in SQL text.
 */
#include "records/sqlidentifier.h"

QString sqlIdentifier(QStringView name)
{
    return u'"' + name.toString().replace(u'"', QStringLiteral("\"\"")) + u'"';
}
