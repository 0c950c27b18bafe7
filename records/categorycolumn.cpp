#include "records/categorycolumn.h"

#include "records/cellnumber.h"
#include "records/valuecolumn.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr const char *typeLetters = "nirtbu";

char typeLetter(StoredValue::Type type)
{
    return typeLetters[int(type)];
}

template <typename Number> QByteArrayView numberBytes(const Number &number)
{
    return QByteArrayView(reinterpret_cast<const char *>(&number), sizeof number);
}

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

} // namespace

bool CategoryColumn::appendKnown(StoredValue::Type type, QByteArrayView bytes)
{
    const char letter = typeLetter(type);
    if (!keys.empty()) {
        const QByteArray &last = keys[lastKey];
        if (last.front() == letter && QByteArrayView(last).sliced(1) == bytes) {
            cells.push_back(keyTexts[lastKey]);
            return true;
        }
    }
    scratch.resize(0);
    scratch.append(letter);
    scratch.append(bytes);
    const auto found = keyIndex.constFind(QByteArrayView(scratch));
    if (found == keyIndex.constEnd())
        return false;
    cells.push_back(keyTexts[*found]);
    lastKey = *found;
    return true;
}

void CategoryColumn::appendNew(const QString &shown)
{
    const auto row = qsizetype(cells.size());
    auto text = indexOf.constFind(shown);
    if (text == indexOf.constEnd()) {
        numbers.push_back(cellNumber(shown));
        bool whole = false;
        const int number = shown.toInt(&whole);
        wholeNumbers.push_back(whole ? std::optional<int>(number) : std::nullopt);
        textFirstRows.push_back(row);
        distinct.append(shown);
        text = indexOf.insert(shown, std::uint32_t(distinct.size() - 1));
    }
    keys.push_back(QByteArray(scratch.constData(), scratch.size()));
    keyTexts.push_back(*text);
    keyFirstRows.push_back(row);
    lastKey = std::uint32_t(keys.size() - 1);
    keyIndex.insert(QByteArrayView(keys.back()), lastKey);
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

void CategoryColumn::truncate(qsizetype rows)
{
    cells.truncate(std::size_t(std::max<qsizetype>(rows, 0)));
    const auto kept = qsizetype(cells.size());
    // Values and texts are numbered in the order of first appearance, so the dropped ones come
    // last.
    while (!keyFirstRows.empty() && keyFirstRows.back() >= kept) {
        keyIndex.remove(QByteArrayView(keys.back()));
        keys.pop_back();
        keyTexts.pop_back();
        keyFirstRows.pop_back();
    }
    while (!textFirstRows.empty() && textFirstRows.back() >= kept) {
        indexOf.remove(distinct.back());
        distinct.removeLast();
        textFirstRows.pop_back();
        numbers.pop_back();
        wholeNumbers.pop_back();
    }
    lastKey = 0;
}

void CategoryColumn::release()
{
    *this = CategoryColumn();
}
