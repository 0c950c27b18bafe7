/*
 * Scans a field once to decide on quoting, so that separators and line breaks inside it stay part
 * of the field.
 */
#include "export/csvfield.h"

namespace {

bool needsQuotes(QStringView field)
{
    for (const QChar c : field) {
        if (c == u',' || c == u'"' || c == u'\r' || c == u'\n')
            return true;
    }
    return false;
}

} // namespace

void appendCsvField(QString &line, QStringView field)
{
    if (!needsQuotes(field)) {
        line.append(field);
        return;
    }
    line.append(u'"');
    // The field a"b comes out as "a""b".
    for (const QChar c : field) {
        if (c == u'"')
            line.append(u'"');
        line.append(c);
    }
    line.append(u'"');
}
