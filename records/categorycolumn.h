#pragma once

#include "records/packedindexes.h"
#include "records/storedvalue.h"

#include <QByteArrayView>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

// One column of listed texts that repeat, such as the situation categories and the codes: each
// distinct stored value is kept once with the text it shows, each distinct text once, and every
// cell refers to its text in as few bits as the number of texts allows.
class CategoryColumn
{
public:
    void appendNull();
    void appendInteger(qint64 value);
    void appendReal(double value);
    // A text cell: its type (Text or Utf16Text), its bytes, and what makes the text it shows
    // (asked only for bytes not met before).
    template <typename ShownText>
    void appendText(StoredValue::Type type, QByteArrayView stored, ShownText shown)
    {
        if (!appendKnown(type, stored))
            appendNew(shown());
    }
    void appendBlob(QByteArrayView bytes);
    // Drops the cells from the row on, and the texts only they held.
    void truncate(qsizetype rows);
    // Frees the storage of every cell and text.
    void release();
    qsizetype size() const { return qsizetype(cells.size()); }

    // The distinct texts in the order of their first appearance, each once (exact comparison).
    const QStringList &texts() const { return distinct; }
    // The position in texts() of the cell's text.
    qsizetype textIndex(qsizetype row) const { return cells[std::size_t(row)]; }
    const QString &text(qsizetype row) const { return distinct[textIndex(row)]; }
    // How many cells show each of texts(), in its order.
    std::vector<int> textCounts() const { return cells.counts(std::size_t(distinct.size())); }
    // The text as cellNumber() reads it; nothing for a missing value.
    std::optional<double> number(qsizetype row) const { return numbers[cells[std::size_t(row)]]; }
    // The text as QString::toInt() reads it; nothing when it is not a whole number in int range.
    std::optional<int> wholeNumber(qsizetype row) const
    {
        return wholeNumbers[cells[std::size_t(row)]];
    }
    // The values that the cells showing texts()[index] hold, in the order first read; NULL,
    // which shows as the empty text, is not among them.
    QList<StoredValue> storedValues(qsizetype index) const;
    // Every distinct value held, NULL among them, numbered in the order first read, and the
    // position in texts() of the text its cells show.
    qsizetype valueCount() const { return qsizetype(keys.size()); }
    StoredValue value(qsizetype key) const;
    qsizetype valueText(qsizetype key) const { return keyTexts[std::size_t(key)]; }

private:
    // A stored value of at most 16 bytes, whole: its type's letter, its size and its bytes as
    // two words (the first and last 8 bytes, overlapping, or fewer packed).
    struct ShortKey
    {
        std::uint64_t head = 0;
        std::uint64_t tail = 0;
        std::uint32_t size = 0;
        char letter = 0;
        friend bool operator==(const ShortKey &a, const ShortKey &b)
        {
            return a.head == b.head && a.tail == b.tail && a.size == b.size && a.letter == b.letter;
        }
    };
    // A value met lately, with its text; the slot of a value is found from its short key.
    struct Recent
    {
        ShortKey key{0, 0, ~std::uint32_t(0), 0}; // matches no value
        std::uint32_t text = 0;
    };

    // Adds a cell of a value met before (a recent one's first) and true, or false with the
    // value's key left in scratch for appendNew.
    bool appendKnown(StoredValue::Type type, QByteArrayView bytes);
    void appendNew(const QString &shown);
    static std::optional<ShortKey> shortKey(char letter, QByteArrayView bytes);
    static std::size_t recentSlot(const ShortKey &key);

    PackedIndexes cells;
    QStringList distinct;
    std::vector<qsizetype> textFirstRows;         // parallel to distinct
    std::vector<std::optional<double>> numbers;   // parallel to distinct
    std::vector<std::optional<int>> wholeNumbers; // parallel to distinct
    QHash<QString, std::uint32_t> indexOf;
    // Each distinct stored value as its type's letter and its bytes, with its text.
    std::vector<QByteArray> keys;
    std::vector<std::uint32_t> keyTexts;
    std::vector<qsizetype> keyFirstRows;
    QHash<QByteArrayView, std::uint32_t> keyIndex; // views into keys
    QByteArray scratch;
    std::vector<Recent> recent; // empty until a short value is met
};
