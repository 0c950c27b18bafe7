/*
 * Finds the characters of a line that an encoding cannot hold, by encoding and decoding each one
 * and comparing the outcome. encodingLoss counts the differences and has csvFieldAt extract the
 * field of the first; addEncodingLoss sums the results of several lines.
 */
#include "export/encodingloss.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace {

// The field of line around position: between the unquoted commas before and after it.
QString csvFieldAt(QStringView line, qsizetype position)
{
    qsizetype start = 0;
    qsizetype end = line.size();
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        // A doubled quote inside a quoted field flips the state twice, so the commas after it
        // still count as quoted.
        if (line[i] == u'"') {
            quoted = !quoted;
        } else if (line[i] == u',' && !quoted) {
            if (i >= position) {
                end = i;
                break;
            }
            start = i + 1;
        }
    }
    QString field = line.mid(start, end - start).toString();
    if (field.size() >= 2 && field.startsWith(u'"') && field.endsWith(u'"'))
        field =
            field.mid(1, field.size() - 2).replace(QStringLiteral("\"\""), QStringLiteral("\""));
    return field;
}

} // namespace

EncodingLoss encodingLoss(QStringView line, const char *encodingName)
{
    QStringEncoder encoder(encodingName);
    QStringDecoder decoder(encodingName);
    EncodingLoss loss;
    qsizetype next = 0;
    while (next < line.size()) {
        const qsizetype position = next;
        // A surrogate pair is one character and has to be converted whole, since neither half can
        // be encoded alone.
        const bool pair = line[position].isHighSurrogate() && position + 1 < line.size() &&
                          line[position + 1].isLowSurrogate();
        const QStringView character = line.mid(position, pair ? 2 : 1);
        next += character.size();
        // The files' encodings all carry ASCII as it is.
        if (character[0].unicode() < 0x80)
            continue;
        const QString written = decoder.decode(encoder.encode(character));
        // The converters keep state between calls; resetting them lets each character be judged by
        // itself.
        encoder.resetState();
        decoder.resetState();
        if (written != character) {
            if (loss.characters == 0)
                loss.firstField = csvFieldAt(line, position);
            ++loss.characters;
        }
    }
    return loss;
}

void addEncodingLoss(EncodingLoss &total, const EncodingLoss &more)
{
    // This has to come before the count grows. Adding the lines in order keeps the field of the
    // earliest loss.
    if (total.characters == 0)
        total.firstField = more.firstField;
    total.characters += more.characters;
}
