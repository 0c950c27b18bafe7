/*
 * Joins texts into lines of separated fields. delimitedLine puts the separators between the fields
 * and leaves the quoting of each to appendDelimitedField, so a separator inside a field stays part
 * of it.
 */
#include "records/csvfield.h"

bool needsQuotes(QStringView field, QChar separator)
{
    for (const QChar c : field) {
        if (c == separator || c == u'"' || c == u'\r' || c == u'\n')
            return true;
    }
    return false;
}

void appendDelimitedField(QString &line, QStringView field, QChar separator)
{
    if (!needsQuotes(field, separator)) {
        line.append(field);
        return;
    }
    // The text a"b comes out as "a""b".
    line.append(u'"');
    for (const QChar c : field) {
        if (c == u'"')
            line.append(u'"');
        line.append(c);
    }
    line.append(u'"');
}

void appendCsvField(QString &line, QStringView field)
{
    appendDelimitedField(line, field, u',');
}

QString delimitedLine(const QStringList &fields, QChar separator)
{
    QString line;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        // An empty list and a list of one empty field both give an empty line.
        if (i > 0)
            line.append(separator);
        appendDelimitedField(line, fields[i], separator);
    }
    return line;
}
