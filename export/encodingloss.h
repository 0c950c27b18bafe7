#pragma once

#include <QString>
#include <QStringView>

// What a file's encoding could not carry of the text written to it.
struct EncodingLoss
{
    qsizetype characters = 0; // written as a substitute or a look-alike
    QString firstField;       // the CSV field that holds the first of them, unquoted
};

// The characters of a CSV line that the encoding (by its converter name, such as "Shift_JIS" or
// the system's "Locale") does not write as themselves: each one that does not come back
// unchanged when its bytes are read. A surrogate pair counts as one character.
EncodingLoss encodingLoss(QStringView line, const char *encodingName);

// Adds the loss of a further line or file: the characters add up, the first field stays.
void addEncodingLoss(EncodingLoss &total, const EncodingLoss &more);
