/*
 * Corrects the characters that a PDF's uncompressed ToUnicode maps give for its glyphs, which
 * readers use for searching and copying text. A map is parsed into pairs, passed through the
 * caller's function and, if a character changed, written anew, which shifts the bytes behind it.
 * The changes are therefore gathered as edits in offsets of the input, the cross-reference edits
 * are worked out from the map edits, and one pass over the sorted edits builds the result. When a
 * map's stream or the cross-reference table does not have the expected form, the input comes back
 * unchanged.
 */
#include "charts/pdftounicode.h"

#include <QList>
#include <algorithm>
#include <optional>

namespace {

// A map is found by this plain text directly after the stream keyword, so a compressed map is not
// found and stays as it is.
constexpr QByteArrayView mapStart = "/CIDInit /ProcSet findresource begin";
constexpr QByteArrayView streamStart = "stream\n";
constexpr QByteArrayView lengthKey = "/Length ";

// A replacement of bytes [from, from + length) of the file.
struct Edit
{
    // Counted in the input, not in the result, so edits can be collected in any order. They must
    // not overlap, because the final pass copies the bytes between them.
    qsizetype from;
    qsizetype length;
    QByteArray bytes;
};

struct Mapping
{
    uint code;
    uint character;
};

std::optional<uint> hexNumber(QByteArrayView digits)
{
    // Fails on no digits and on values beyond 32 bits. A surrogate pair such as D83DDE00 still
    // fits and is read as one number.
    bool ok = false;
    const uint value = QByteArray(digits.data(), digits.size()).toUInt(&ok, 16);
    return ok ? std::optional<uint>(value) : std::nullopt;
}

// The <hex> tokens and brackets of a ToUnicode map's body, in order.
QList<QByteArray> tokens(QByteArrayView body)
{
    QList<QByteArray> found;
    for (qsizetype i = 0; i < body.size(); ++i) {
        const char c = body[i];
        if (c == '[' || c == ']') {
            found.append(QByteArray(1, c));
        } else if (c == '<') {
            const qsizetype end = body.indexOf('>', i);
            if (end < 0)
                return {};
            found.append(body.sliced(i, end - i + 1).toByteArray());
            // Skips to the closing bracket, so that digits inside a token are not taken for a
            // section's count.
            i = end;
        } else if (QByteArrayView("0123456789").contains(c)) {
            // A count before "beginbfrange" or "beginbfchar".
            const qsizetype wordEnd = body.indexOf('\n', i);
            const QByteArrayView line = body.sliced(i, (wordEnd < 0 ? body.size() : wordEnd) - i);
            found.append(line.endsWith("beginbfchar") ? "bfchar" : "bfrange");
            i = wordEnd < 0 ? body.size() : wordEnd;
        }
    }
    return found;
}

// The glyph-to-character pairs of a map's bfrange and bfchar sections, nothing when they hold
// anything else.
std::optional<QList<Mapping>> mappings(QByteArrayView map)
{
    const qsizetype start = map.indexOf("endcodespacerange");
    const qsizetype end = map.indexOf("endcmap");
    if (start < 0 || end < start)
        return std::nullopt;
    // 17 is the length of "endcodespacerange". Cutting behind it keeps the code space's own
    // hexadecimal bounds from being read as pairs.
    QByteArray body = map.sliced(start + 17, end - start - 17).toByteArray();
    body.replace("endbfrange", "").replace("endbfchar", "");
    const QList<QByteArray> t = tokens(body);
    const auto hex = [&](qsizetype i) -> std::optional<uint> {
        if (i >= t.size() || !t[i].startsWith('<'))
            return std::nullopt;
        return hexNumber(QByteArrayView(t[i]).sliced(1, t[i].size() - 2));
    };
    QList<Mapping> pairs;
    bool ranges = true;
    for (qsizetype i = 0; i < t.size();) {
        if (t[i] == "bfrange" || t[i] == "bfchar") {
            ranges = t[i] == "bfrange";
            ++i;
            continue;
        }
        const std::optional<uint> first = hex(i);
        if (!first)
            return std::nullopt;
        if (!ranges) {
            const std::optional<uint> character = hex(i + 1);
            if (!character)
                return std::nullopt;
            pairs.append({*first, *character});
            i += 2;
            continue;
        }
        const std::optional<uint> last = hex(i + 1);
        if (!last || *last < *first)
            return std::nullopt;
        if (i + 2 < t.size() && t[i + 2] == "[") {
            i += 3;
            // The list must hold exactly one character for each code: with too few, hex meets the
            // bracket and fails; with too many, the check for the closing bracket does.
            for (uint code = *first; code <= *last; ++code, ++i) {
                const std::optional<uint> character = hex(i);
                if (!character)
                    return std::nullopt;
                pairs.append({code, *character});
            }
            if (i >= t.size() || t[i] != "]")
                return std::nullopt;
            ++i;
        } else {
            const std::optional<uint> character = hex(i + 2);
            if (!character)
                return std::nullopt;
            // Consecutive codes take consecutive characters: the tokens 0003, 0005 and 0041 give 3
            // to 41, 4 to 42 and 5 to 43, in hexadecimal.
            for (uint code = *first; code <= *last; ++code)
                pairs.append({code, *character + (code - *first)});
            i += 3;
        }
    }
    return pairs;
}

QByteArray hex4(uint value)
{
    // Pads to four digits but cuts nothing, so a surrogate pair keeps its eight.
    return '<' + QByteArray::number(value, 16).toUpper().rightJustified(4, '0') + '>';
}

// The map anew: its header as it was, then every pair as a bfchar entry, a hundred a section.
QByteArray mapText(QByteArrayView original, const QList<Mapping> &pairs)
{
    const qsizetype header = original.indexOf("endcodespacerange") + 17;
    QByteArray text = original.first(header).toByteArray() + '\n';
    // Ranges are written out pair by pair, since corrected characters need no longer be
    // consecutive. The format allows at most 100 entries a section, so 250 pairs make sections of
    // 100, 100 and 50.
    for (qsizetype i = 0; i < pairs.size(); i += 100) {
        const qsizetype count = std::min<qsizetype>(100, pairs.size() - i);
        text += QByteArray::number(count) + " beginbfchar\n";
        for (qsizetype j = i; j < i + count; ++j)
            text += hex4(pairs[j].code) + ' ' + hex4(pairs[j].character) + '\n';
        text += "endbfchar\n";
    }
    text += original.sliced(original.indexOf("endcmap")).toByteArray();
    return text;
}

// The edits of one map stream whose data starts at data: its length and its text.
std::optional<QList<Edit>> mapEdits(const QByteArray &pdf, qsizetype data,
                                    const std::function<QChar(QChar)> &correct)
{
    const qsizetype dictionary = pdf.lastIndexOf("<<", data);
    const qsizetype key = pdf.indexOf(lengthKey, dictionary);
    if (dictionary < 0 || key < 0 || key > data)
        return std::nullopt;
    const qsizetype digits = key + lengthKey.size();
    qsizetype digitsEnd = digits;
    while (digitsEnd < data && pdf[digitsEnd] >= '0' && pdf[digitsEnd] <= '9')
        ++digitsEnd;
    bool ok = false;
    const qsizetype length = pdf.mid(digits, digitsEnd - digits).toLongLong(&ok);
    // A length by reference ("/Length 10 0 R") is not Qt's form for these maps.
    if (!ok || pdf.mid(digitsEnd, 3) == " 0 " || data + length > pdf.size())
        return std::nullopt;
    const QByteArrayView map = QByteArrayView(pdf).sliced(data, length);
    std::optional<QList<Mapping>> pairs = mappings(map);
    if (!pairs)
        return std::nullopt;
    bool changed = false;
    for (Mapping &pair : *pairs) {
        // A surrogate pair does not fit one QChar and zero names no character, so both pass
        // through uncorrected.
        if (pair.character > 0xffff || pair.character == 0)
            continue;
        const uint drawn = correct(QChar(char16_t(pair.character))).unicode();
        changed = changed || drawn != pair.character;
        pair.character = drawn;
    }
    // An empty list says that the map needs no change, while nullopt says that it was not
    // understood and stops the whole correction.
    if (!changed)
        return QList<Edit>{};
    const QByteArray text = mapText(map, *pairs);
    return QList<Edit>{{digits, digitsEnd - digits, QByteArray::number(text.size())},
                       {data, length, text}};
}

// Where an offset of the file lies once the edits are made.
qsizetype movedOffset(qsizetype offset, const QList<Edit> &edits)
{
    qsizetype moved = offset;
    // An edit that starts exactly at the offset does not move what begins there. When a map grows
    // from 950 to 1020 bytes, its length gains one digit and its data 70 bytes, so an object at
    // 5000 behind both moves to 5071.
    for (const Edit &edit : edits)
        if (edit.from < offset)
            moved += edit.bytes.size() - edit.length;
    return moved;
}

// The edits of the cross-reference table and the start offset that follows it, for the edits.
std::optional<QList<Edit>> crossReferenceEdits(const QByteArray &pdf, const QList<Edit> &edits)
{
    // Reads the one table at the last startxref and follows no /Prev, so that table must list
    // every object the edits move. An update appended to the file therefore has to come after this
    // correction.
    const qsizetype startKey = pdf.lastIndexOf("startxref\n");
    if (startKey < 0)
        return std::nullopt;
    const qsizetype startDigits = startKey + 10;
    qsizetype startEnd = startDigits;
    while (startEnd < pdf.size() && pdf[startEnd] >= '0' && pdf[startEnd] <= '9')
        ++startEnd;
    bool ok = false;
    const qsizetype table = pdf.mid(startDigits, startEnd - startDigits).toLongLong(&ok);
    if (!ok || !pdf.mid(table).startsWith("xref\n"))
        return std::nullopt;
    QList<Edit> result;
    qsizetype at = table + 5;
    // Sections "first count", each of count entries of 20 bytes, up to the trailer.
    while (at < pdf.size() && !pdf.mid(at).startsWith("trailer")) {
        const qsizetype lineEnd = pdf.indexOf('\n', at);
        const QList<QByteArray> section = pdf.mid(at, lineEnd - at).trimmed().split(' ');
        bool countOk = false;
        const qsizetype count = section.size() == 2 ? section[1].toLongLong(&countOk) : 0;
        if (lineEnd < 0 || !countOk)
            return std::nullopt;
        at = lineEnd + 1;
        for (qsizetype i = 0; i < count; ++i, at += 20) {
            const QByteArray entry = pdf.mid(at, 20);
            if (entry.size() != 20)
                return std::nullopt;
            // Byte 17 follows ten offset digits, a space, five generation digits and a space. A
            // free entry holds an object number in place of an offset and must stay.
            if (entry[17] != 'n')
                continue;
            const qsizetype offset = entry.left(10).toLongLong(&ok);
            if (!ok)
                return std::nullopt;
            // The new offset fills the same ten digits, so the table keeps its size and its own
            // edits need not be counted in movedOffset.
            const QByteArray moved = QByteArray::number(movedOffset(offset, edits));
            if (moved.size() > 10)
                return std::nullopt;
            result.append({at, 10, moved.rightJustified(10, '0')});
        }
    }
    result.append(
        {startDigits, startEnd - startDigits, QByteArray::number(movedOffset(table, edits))});
    return result;
}

} // namespace

QByteArray withCorrectedToUnicode(const QByteArray &pdf,
                                  const std::function<QChar(QChar named)> &correct)
{
    QList<Edit> edits;
    for (qsizetype map = pdf.indexOf(mapStart); map >= 0; map = pdf.indexOf(mapStart, map + 1)) {
        const qsizetype stream = pdf.lastIndexOf(streamStart, map);
        if (stream < 0 || stream + streamStart.size() != map)
            return pdf;
        const std::optional<QList<Edit>> mapChanges =
            mapEdits(pdf, stream + streamStart.size(), correct);
        if (!mapChanges)
            return pdf;
        edits += *mapChanges;
    }
    if (edits.isEmpty())
        return pdf;
    const std::optional<QList<Edit>> table = crossReferenceEdits(pdf, edits);
    if (!table)
        return pdf;
    edits += *table;
    // The edits arrive in groups, but the pass below needs them by rising position: copied is the
    // first input byte not yet taken over, and it may not pass the next edit.
    std::sort(edits.begin(), edits.end(),
              [](const Edit &a, const Edit &b) { return a.from < b.from; });
    QByteArray result;
    result.reserve(pdf.size() + 4096);
    qsizetype copied = 0;
    for (const Edit &edit : edits) {
        result += QByteArrayView(pdf).sliced(copied, edit.from - copied);
        result += edit.bytes;
        copied = edit.from + edit.length;
    }
    result += QByteArrayView(pdf).sliced(copied);
    return result;
}
