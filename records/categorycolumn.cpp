/*
 * Stores a column of repeating values by turning each cell into the number of its text. The append
 * methods pass a value's type and bytes to appendKnown, which tries the table of recent short
 * values and then the index of all values; only when both miss does appendNew take the key left in
 * scratch and register it. Nothing may touch scratch between these two calls. Values and texts are
 * numbered separately, since several stored values can show one text, and both record their first
 * row so that truncate can undo them from the end.
 */
#include "records/categorycolumn.h"

#include "records/cellnumber.h"
#include "records/valuecolumn.h"

#include <algorithm>
#include <cstring>

namespace {

// The position of each letter is the number of its StoredValue::Type, in both directions:
// typeLetter indexes by it and storedValue searches for it. A changed order on either side would
// mix up the types.
constexpr const char *typeLetters = "nirtbu";

char typeLetter(StoredValue::Type type)
{
    return typeLetters[int(type)];
}

template <typename Number> QByteArrayView numberBytes(const Number &number)
{
    return QByteArrayView(reinterpret_cast<const char *>(&number), sizeof number);
}

// Undoes the key made in appendKnown: the first byte gives the type, the rest is the value as it
// lay in memory.
StoredValue storedValue(const QByteArray &key)
{
    StoredValue value;
    value.type = StoredValue::Type(std::strchr(typeLetters, key.front()) - typeLetters);
    // Not null even when empty: a null QByteArray would be bound as NULL.
    const QByteArray bytes(key.constData() + 1, key.size() - 1);
    switch (value.type) {
    case StoredValue::Type::Integer:
        std::memcpy(&value.integer, bytes.constData(), sizeof value.integer);
        break;
    case StoredValue::Type::Real:
        std::memcpy(&value.real, bytes.constData(), sizeof value.real);
        break;
    case StoredValue::Type::Text:
    case StoredValue::Type::Blob:
    case StoredValue::Type::Utf16Text:
        value.bytes = bytes;
        break;
    case StoredValue::Type::Null:
        break;
    }
    return value;
}

constexpr int recentBits = 8;

template <typename Word> std::uint64_t word(const char *bytes)
{
    Word value = 0;
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

} // namespace

// Two words hold up to 16 bytes without loss, so equal short keys mean equal values. Twelve bytes
// give head bytes 0 to 7 and tail bytes 4 to 11; the overlap does no harm because the size is part
// of the key.
std::optional<CategoryColumn::ShortKey> CategoryColumn::shortKey(char letter, QByteArrayView bytes)
{
    const auto size = std::size_t(bytes.size());
    if (size > 16)
        return std::nullopt;
    const char *data = bytes.data();
    ShortKey key;
    key.size = std::uint32_t(size);
    key.letter = letter;
    if (size >= 8) {
        key.head = word<std::uint64_t>(data);
        key.tail = word<std::uint64_t>(data + size - 8);
    } else if (size >= 4) {
        key.head = word<std::uint32_t>(data);
        key.tail = word<std::uint32_t>(data + size - 4);
    } else if (size > 0) {
        // First, middle and last byte cover sizes 1 to 3: "ab" is packed as a, b, b and "a" as a,
        // a, a, told apart from longer values by the size.
        key.head = std::uint64_t(std::uint8_t(data[0])) |
                   std::uint64_t(std::uint8_t(data[size / 2])) << 8 |
                   std::uint64_t(std::uint8_t(data[size - 1])) << 16;
    }
    return key;
}

std::size_t CategoryColumn::recentSlot(const ShortKey &key)
{
    const std::uint64_t mixed = key.head ^ (key.tail << 29 | key.tail >> 35) ^
                                std::uint64_t(key.size) << 56 ^ std::uint8_t(key.letter);
    // The top 8 bits of the product choose one of 256 slots. Values sharing a slot merely displace
    // each other, as appendKnown compares the whole key.
    return std::size_t((mixed * 0x9E3779B97F4A7C15u) >> (64 - recentBits));
}

bool CategoryColumn::appendKnown(StoredValue::Type type, QByteArrayView bytes)
{
    const char letter = typeLetter(type);
    const std::optional<ShortKey> key = shortKey(letter, bytes);
    Recent *slot = nullptr;
    if (key) {
        // Also the case after truncate, which empties the table.
        if (recent.empty())
            recent.resize(std::size_t(1) << recentBits);
        slot = &recent[recentSlot(*key)];
        if (slot->key == *key) {
            cells.push_back(slot->text);
            return true;
        }
    }
    scratch.resize(0);
    scratch.append(letter);
    scratch.append(bytes);
    const auto found = keyIndex.constFind(QByteArrayView(scratch));
    if (found == keyIndex.constEnd())
        return false;
    const std::uint32_t text = keyTexts[*found];
    // The slot is filled on a hit in the index, not by appendNew, so a short value can be found
    // here from its third cell on.
    if (slot)
        *slot = {*key, text};
    cells.push_back(text);
    return true;
}

void CategoryColumn::appendNew(const QString &shown)
{
    // Taken before the cell is added, so it is the new cell's own row.
    const auto row = qsizetype(cells.size());
    auto text = indexOf.constFind(shown);
    // A new value need not bring a new text: the integer 1 and the text "1" are two keys that
    // share one text.
    if (text == indexOf.constEnd()) {
        numbers.push_back(cellNumber(shown));
        bool whole = false;
        const int number = shown.toInt(&whole);
        wholeNumbers.push_back(whole ? std::optional<int>(number) : std::nullopt);
        textFirstRows.push_back(row);
        distinct.append(shown);
        text = indexOf.insert(shown, std::uint32_t(distinct.size() - 1));
    }
    // A deep copy, which leaves scratch its own buffer for the next lookup.
    keys.push_back(QByteArray(scratch.constData(), scratch.size()));
    keyTexts.push_back(*text);
    keyFirstRows.push_back(row);
    // The view has to refer to the bytes owned by keys, not to scratch, which the next lookup
    // overwrites. Those bytes stay in place when the vector grows, because moving a QByteArray
    // does not move its data.
    keyIndex.insert(QByteArrayView(keys.back()), std::uint32_t(keys.size() - 1));
    cells.push_back(*text);
}

void CategoryColumn::appendNull()
{
    if (!appendKnown(StoredValue::Type::Null, {}))
        appendNew(QString());
}

void CategoryColumn::appendInteger(qint64 value)
{
    if (!appendKnown(StoredValue::Type::Integer, numberBytes(value)))
        appendNew(QString::number(value));
}

void CategoryColumn::appendReal(double value)
{
    // Negative zero shows as zero and compares equal to it.
    if (value == 0.0)
        value = 0.0;
    if (!appendKnown(StoredValue::Type::Real, numberBytes(value)))
        appendNew(realCellText(value));
}

void CategoryColumn::appendBlob(QByteArrayView bytes)
{
    // Qt's driver reads a blob as a QByteArray, whose text is its bytes read as UTF-8.
    if (!appendKnown(StoredValue::Type::Blob, bytes))
        appendNew(QString::fromUtf8(bytes));
}

QList<StoredValue> CategoryColumn::storedValues(qsizetype index) const
{
    QList<StoredValue> values;
    for (std::size_t key = 0; key < keys.size(); ++key)
        if (keyTexts[key] == std::uint32_t(index) && keys[key].front() != 'n')
            values.append(storedValue(keys[key]));
    return values;
}

StoredValue CategoryColumn::value(qsizetype key) const
{
    return storedValue(keys[std::size_t(key)]);
}

void CategoryColumn::truncate(qsizetype rows)
{
    cells.truncate(std::size_t(std::max<qsizetype>(rows, 0)));
    const auto kept = qsizetype(cells.size());
    // Values and texts are numbered in the order of first appearance, so the dropped ones come
    // last.
    while (!keyFirstRows.empty() && keyFirstRows.back() >= kept) {
        // Removed before the pop, while the bytes that the index entry views still exist.
        keyIndex.remove(QByteArrayView(keys.back()));
        keys.pop_back();
        keyTexts.pop_back();
        keyFirstRows.pop_back();
    }
    // Checked apart from the values: if a text first appears in row 2 and a second value showing
    // it in row 5, truncating to 4 rows drops that value but keeps the text.
    while (!textFirstRows.empty() && textFirstRows.back() >= kept) {
        indexOf.remove(distinct.back());
        distinct.removeLast();
        textFirstRows.pop_back();
        numbers.pop_back();
        wholeNumbers.pop_back();
    }
    // They may name dropped texts.
    recent.clear();
}

void CategoryColumn::release()
{
    *this = CategoryColumn();
}
