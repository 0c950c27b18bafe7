#pragma once

#include <QString>
#include <QStringList>

// Whether field goes in double quotes when fields are separated by separator: it holds the
// separator, a double quote, a CR or an LF.
bool needsQuotes(QStringView field, QChar separator);

// Appends field to line as one field of text separated by separator: unchanged, or in double
// quotes with each inner double quote doubled when it holds the separator, a double quote, a CR
// or an LF.
void appendDelimitedField(QString &line, QStringView field, QChar separator);

// appendDelimitedField with a comma: one CSV field.
void appendCsvField(QString &line, QStringView field);

// The fields as one line, each as appendDelimitedField writes it, separated by separator.
QString delimitedLine(const QStringList &fields, QChar separator);
