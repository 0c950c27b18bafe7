#pragma once

#include "records/cellnumber.h"
#include "records/mappedvector.h"
#include "records/narrownumbers.h"

#include <QString>
#include <QStringView>
#include <cstdint>
#include <optional>
#include <vector>

// What QVariant::toString() gives for a real read from the database: the shortest notation that
// reads back as the same double.
QString realCellText(double real);

// One column of listed cells, each shown as it was read: an integer, a real, a text or nothing.
// The cells of the column's own kind of number are kept bare, as 16- or 32-bit integers while
// every integer fits, as such integers over a power of ten while every real is exactly such a
// quotient, else as 64-bit integers or doubles; the other cells are kept aside, the texts of the
// column following each other in one buffer.
class ValueColumn
{
public:
    void appendNull();
    void appendInteger(qint64 value);
    void appendReal(double value);
    // A text cell, as it shows.
    void appendText(const QString &shown);
    // Drops the cells from the row on; the cells before it stay.
    void truncate(qsizetype rows);
    // Frees the storage of every cell.
    void release();
    qsizetype size() const { return rows; }

    // What QVariant::toString() gives for the value read: integers in plain digits, reals in the
    // shortest exact notation, texts unchanged, nothing as the empty text.
    QString text(qsizetype row) const;
    // The text as cellNumber() reads it; nothing for a missing value.
    std::optional<double> number(qsizetype row) const;
    // The same for every cell, row 0 first, the missing values left out and counted.
    ColumnNumbers numbers() const;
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
    struct Cell
    {
        Kind kind;
        Value value;
    };
    struct Aside
    {
        qsizetype row;
        Cell cell;
    };
    enum class Layout : std::uint8_t
    {
        Undecided, // every cell so far is aside
        Integers32,
        Integers64,
        Scaled32, // narrow[row] / 10^digits
        Reals
    };

    Cell cell(qsizetype row) const;
    std::optional<double> numberOf(const Cell &stored) const;
    void putAside(Cell cell);
    void startLayout(Layout chosen);
    bool scaleTo(int wider);
    void widenToIntegers64();
    void widenToReals();
    QStringView storedText(std::size_t text) const;

    Layout layout = Layout::Undecided;
    int digits = 0;
    std::int32_t largest = 0; // the largest magnitude in narrow, for Scaled32
    NarrowNumbers narrow;
    MappedVector<qint64> wide;
    MappedVector<double> reals;
    std::vector<Aside> aside; // by row
    qsizetype rows = 0;
    QString texts;
    std::vector<qsizetype> textEnds;
    std::vector<std::optional<double>> textNumbers; // each text read as a number once
};
