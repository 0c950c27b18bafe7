#pragma once

#include <QString>
#include <QStringView>
#include <cstdint>
#include <optional>
#include <vector>

class QVariant;

// One column of listed cells, each kept as it was read: an integer, a real, a text or nothing.
// The texts of the column follow each other in one buffer.
class ValueColumn
{
public:
    void append(const QVariant &value);
    // Drops the cells from the row on; the cells before it stay.
    void truncate(qsizetype rows);
    // Frees the storage of every cell.
    void release();
    qsizetype size() const { return static_cast<qsizetype>(values.size()); }

    // What QVariant::toString() gives for the value read: integers in plain digits, reals in the
    // shortest exact notation, texts unchanged, nothing as the empty text.
    QString text(qsizetype row) const;
    // The text as QString::toDouble() reads it; 0 when it is not a number.
    double number(qsizetype row) const;
    // The same for every cell, row 0 first.
    std::vector<double> numbers() const;
    // The text as QString::toInt() reads it; nothing when it is not a whole number in int range.
    std::optional<int> wholeNumber(qsizetype row) const;

private:
    enum class Kind : std::uint8_t
    {
        Empty,
        Integer,
        Real,
        Text
    };
    union Value {
        qint64 integer;
        double real;
        std::size_t text; // index into textEnds
    };

    void appendText(const QString &text);
    QStringView storedText(std::size_t text) const;

    std::vector<Kind> kinds;
    std::vector<Value> values;
    QString texts;
    std::vector<qsizetype> textEnds;
    std::vector<double> textNumbers; // each text read as a number once
};
