#pragma once

#include <QString>

// Appends field to line as one CSV field: unchanged, or in double quotes with each inner double
// quote doubled when it holds a comma, a double quote, a CR or an LF.
void appendCsvField(QString &line, QStringView field);
