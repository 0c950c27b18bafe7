#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

class QVariant;

// One column of listed texts that repeat, such as the situation categories and the codes:
// each distinct text is kept once and every cell refers to it.
class CategoryColumn
{
public:
    // Keeps the text QVariant::toString() gives for the value.
    void append(const QVariant &value);
    // Drops the cells from the row on, and the texts only they held.
    void truncate(qsizetype rows);
    // Frees the storage of every cell and text.
    void release();
    qsizetype size() const { return static_cast<qsizetype>(cells.size()); }

    // The distinct texts in the order of their first appearance, each once (exact comparison).
    const QStringList &texts() const { return distinct; }
    // The position in texts() of the cell's text.
    qsizetype textIndex(qsizetype row) const { return cells[std::size_t(row)]; }
    const QString &text(qsizetype row) const { return distinct[textIndex(row)]; }
    // The text as QString::toDouble() reads it; 0 when it is not a number.
    double number(qsizetype row) const { return numbers[cells[std::size_t(row)]]; }
    // The text as QString::toInt() reads it; nothing when it is not a whole number in int range.
    std::optional<int> wholeNumber(qsizetype row) const
    {
        return wholeNumbers[cells[std::size_t(row)]];
    }

private:
    std::vector<std::uint32_t> cells;
    QStringList distinct;
    std::vector<double> numbers;                  // parallel to distinct
    std::vector<std::optional<int>> wholeNumbers; // parallel to distinct
    QHash<QString, std::uint32_t> indexOf;
};
