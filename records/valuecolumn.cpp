/*
 * Stores a column of mixed cells compactly and gives them back as text or numbers. The first
 * number appended chooses the layout, and later numbers that do not fit it widen the layout or go
 * aside. While a layout is chosen, its bare storage has one entry per row, so a row is also an
 * index; a marker there sends the reader to the list of cells kept aside, which is sorted by row.
 * Readers go through cell(), except numbers(), which converts the bare storage in bulk and then
 * merges the cells kept aside.
 */
#include "records/valuecolumn.h"

#include "records/cellnumber.h"

#include <QLocale>
#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Marks a cell of the bare values that is kept aside; no value read takes it.
constexpr std::int32_t asideNarrow = NarrowNumbers::marker;
constexpr qint64 asideWide = std::numeric_limits<qint64>::min();
// SQLite reads no real as NaN (it stores NULL for one).
const double asideReal = std::numeric_limits<double>::quiet_NaN();

constexpr int mostDigits = 9;
constexpr double powersOfTen[mostDigits + 1] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};
constexpr double narrowLimit = 2147483647.0;

// What scaled() gives for a real that no 32-bit whole number over the power of ten makes.
constexpr qint64 notScaled = std::numeric_limits<qint64>::min();

// The whole number whose quotient by 10^digits is the real; a plain number, which comes back in a
// register where an optional one would make a round trip through memory. The quotient is
// correctly rounded, so it gives back exactly the double read.
qint64 scaled(double real, int digits)
{
    // For 1.25, one digit gives 12.5, rounded to 13, and 13 / 10 is not 1.25; two digits give 125,
    // and 125 / 100 is.
    const double product = real * powersOfTen[digits];
    // Written as a negated comparison so that NaN, which compares false with everything, is
    // refused along with the infinities before the cast to an integer.
    if (!(std::fabs(product) < narrowLimit))
        return notScaled;
    // Any whole number that gives back the double will do; the quotient checks it.
    const auto whole = double(qint64(product + (product < 0.0 ? -0.5 : 0.5)));
    if (whole / powersOfTen[digits] != real)
        return notScaled;
    return qint64(whole);
}

// The shortest notation reads back as the same double, but the infinities as Qt reads "inf" and
// "-inf".
double realNumber(double real)
{
    if (real == 0.0)
        return 0.0;
    return std::isfinite(real) ? real : cellNumber(realCellText(real)).value_or(real);
}

} // namespace

QString realCellText(double real)
{
    return QString::number(real, 'g', QLocale::FloatingPointShortest);
}

void ValueColumn::putAside(Cell cell)
{
    // Rows are only appended at the end, so this keeps the list sorted by row, which the binary
    // searches in cell() and truncate() need. The marker pushed below keeps the bare storage in
    // step with the row numbers.
    aside.push_back({rows, cell});
    switch (layout) {
    case Layout::Integers32:
    case Layout::Scaled32:
        narrow.push_back(asideNarrow);
        break;
    case Layout::Integers64:
        wide.push_back(asideWide);
        break;
    case Layout::Reals:
        reals.push_back(asideReal);
        break;
    // No bare storage exists yet; startLayout() adds the markers for these rows later.
    case Layout::Undecided:
        break;
    }
    ++rows;
}

void ValueColumn::startLayout(Layout chosen)
{
    // Called only while every row so far is aside, so each gets a marker. Integers32 and Scaled32
    // share the narrow storage.
    if (chosen == Layout::Reals)
        reals.assign(std::size_t(rows), asideReal);
    else
        narrow.assignMarkers(std::size_t(rows));
    layout = chosen;
}

void ValueColumn::appendNull()
{
    putAside({Kind::Empty, {}});
}

void ValueColumn::appendInteger(qint64 value)
{
    if (layout == Layout::Undecided)
        startLayout(Layout::Integers32);
    // The cast there and back finds values outside 32 bits. A value equal to the marker must not
    // be stored bare either, since cell() would then look for it among the cells kept aside; it
    // widens the column instead.
    if (layout == Layout::Integers32 && value != asideNarrow &&
        value == qint64(std::int32_t(value))) {
        narrow.push_back(std::int32_t(value));
        ++rows;
        return;
    }
    if (layout == Layout::Integers32)
        widenToIntegers64();
    // What is left for the list aside is an integer in a column of reals, or the one value that
    // marks a wide cell.
    if (layout == Layout::Integers64 && value != asideWide) {
        wide.push_back(value);
        ++rows;
        return;
    }
    Cell cell{Kind::Integer, {}};
    cell.value.integer = value;
    putAside(cell);
}

void ValueColumn::appendReal(double value)
{
    // Negative zero shows and reads as zero.
    if (value == 0.0)
        value = 0.0;
    if (layout == Layout::Undecided) {
        // Takes the fewest digits that give the first real exactly: 1.25 starts the column with
        // two digits, stored as 125. When none up to mostDigits do, the loop ends one past the
        // last index of powersOfTen, and digits is brought back below.
        for (digits = 0; digits <= mostDigits && scaled(value, digits) == notScaled; ++digits) {
        }
        startLayout(digits <= mostDigits ? Layout::Scaled32 : Layout::Reals);
        digits = std::min(digits, mostDigits);
    }
    if (layout == Layout::Scaled32) {
        qint64 fitted = scaled(value, digits);
        // Tries more digits for the whole column: with 1.25 held as 125, a new 0.125 needs three
        // digits, so the column becomes 1250 and the new cell 125. The real is checked before
        // scaleTo(), so the column is not rescaled for a value that would not fit anyway.
        for (int wider = digits + 1; fitted == notScaled && wider <= mostDigits; ++wider) {
            if (const qint64 widened = scaled(value, wider); widened != notScaled && scaleTo(wider))
                fitted = widened;
        }
        if (fitted != notScaled) {
            narrow.push_back(std::int32_t(fitted));
            largest = std::max(largest, std::int32_t(std::abs(fitted)));
            ++rows;
            return;
        }
        widenToReals();
    }
    // A NaN would read as the marker, so it goes aside as a real cell; so does any real in a
    // column of integers, whose layout stays as it is.
    if (layout == Layout::Reals && !std::isnan(value)) {
        reals.push_back(value);
        ++rows;
        return;
    }
    Cell cell{Kind::Real, {}};
    cell.value.real = value;
    putAside(cell);
}

bool ValueColumn::scaleTo(int wider)
{
    const double factor = powersOfTen[wider - digits];
    // The largest magnitude stands for all cells: if it stays within the limit after multiplying,
    // the others do too. With 250000000 held, one more digit would give 2500000000, so the column
    // is left unchanged. truncate() does not lower it, so it may exceed what is still stored,
    // which only makes this check stricter.
    if (!(double(largest) * factor < narrowLimit))
        return false;
    const auto multiplier = std::int32_t(factor);
    // Multiplying the number and its divisor by the same power of ten leaves the quotient the
    // same, so the cells already stored still read back as the same doubles.
    largest *= multiplier;
    narrow.multiply(multiplier, largest);
    digits = wider;
    return true;
}

void ValueColumn::widenToIntegers64()
{
    // The two widths have different markers, so a marker has to be translated rather than
    // converted as a number; otherwise cell() would return it as a value.
    MappedVector<qint64> widened(narrow.size());
    narrow.transform(widened.begin(), [](std::int32_t value) {
        return value == asideNarrow ? asideWide : qint64(value);
    });
    wide.swap(widened);
    narrow = NarrowNumbers();
    layout = Layout::Integers64;
}

void ValueColumn::widenToReals()
{
    MappedVector<double> widened(narrow.size());
    // These are the quotients that scaled() compared with the reals read, so widening loses
    // nothing.
    const double divisor = powersOfTen[digits];
    narrow.transform(widened.begin(), [divisor](std::int32_t value) {
        return value == asideNarrow ? asideReal : value / divisor;
    });
    reals.swap(widened);
    narrow = NarrowNumbers();
    layout = Layout::Reals;
}

void ValueColumn::appendText(const QString &shown)
{
    // An empty text shows the same as a missing value, so it is stored as one and takes no space
    // in the text buffer.
    if (shown.isEmpty()) {
        appendNull();
        return;
    }
    Cell cell{Kind::Text, {}};
    // The index this text is about to get. After "ab" and "cde" the buffer is "abcde" and the ends
    // are 2 and 5, so text 1 runs from 2 to 5.
    cell.value.text = textEnds.size();
    texts.append(shown);
    textEnds.push_back(texts.size());
    textNumbers.push_back(cellNumber(shown));
    putAside(cell);
}

void ValueColumn::truncate(qsizetype kept)
{
    // A negative count drops every cell, and one beyond the size drops none. The layout stays
    // chosen even when no row is left.
    rows = std::clamp<qsizetype>(kept, 0, rows);
    const auto keptRows = std::size_t(rows);
    narrow.truncate(keptRows);
    // Storage that the layout does not use is empty, and the minimum keeps it from growing.
    wide.resize(std::min(wide.size(), keptRows));
    reals.resize(std::min(reals.size(), keptRows));
    aside.erase(std::lower_bound(aside.begin(), aside.end(), rows,
                                 [](const Aside &cell, qsizetype row) { return cell.row < row; }),
                aside.end());
    // The texts of the kept cells end with the last one among them.
    std::size_t keptTexts = 0;
    // Texts are numbered in row order, so the last text cell still kept has the highest index, and
    // one more than that is the number of texts to keep.
    for (auto cell = aside.rbegin(); cell != aside.rend(); ++cell) {
        if (cell->cell.kind == Kind::Text) {
            keptTexts = cell->cell.value.text + 1;
            break;
        }
    }
    // An append that ran out of memory midway can leave one end without its number; the three
    // steps bring both lists to the same length.
    textEnds.resize(std::min(textEnds.size(), keptTexts));
    textNumbers.resize(std::min(textNumbers.size(), textEnds.size()));
    textEnds.resize(textNumbers.size());
    texts.truncate(textEnds.empty() ? 0 : textEnds.back());
}

void ValueColumn::release()
{
    *this = ValueColumn();
}

ValueColumn::Cell ValueColumn::cell(qsizetype row) const
{
    // The row must lie within the column; it is not checked here.
    const auto at = std::size_t(row);
    Cell bare{Kind::Integer, {}};
    switch (layout) {
    case Layout::Integers32:
        bare.value.integer = narrow[at];
        if (narrow[at] != asideNarrow)
            return bare;
        break;
    case Layout::Integers64:
        bare.value.integer = wide[at];
        if (wide[at] != asideWide)
            return bare;
        break;
    case Layout::Scaled32:
        bare.kind = Kind::Real;
        bare.value.real = narrow[at] / powersOfTen[digits];
        if (narrow[at] != asideNarrow)
            return bare;
        break;
    case Layout::Reals:
        bare.kind = Kind::Real;
        bare.value.real = reals[at];
        if (!std::isnan(reals[at]))
            return bare;
        break;
    case Layout::Undecided:
        break;
    }
    // The search result is used without a check for the end. That holds because each marker, and
    // each row of an undecided column, has its entry in the list.
    return std::lower_bound(aside.begin(), aside.end(), row,
                            [](const Aside &cell, qsizetype wanted) { return cell.row < wanted; })
        ->cell;
}

QStringView ValueColumn::storedText(std::size_t text) const
{
    // A text starts where the one before it ends. The view points into the shared buffer, so it
    // must not outlive a change to the texts.
    const qsizetype start = text == 0 ? 0 : textEnds[text - 1];
    return QStringView(texts).mid(start, textEnds[text] - start);
}

QString ValueColumn::text(qsizetype row) const
{
    const Cell stored = cell(row);
    switch (stored.kind) {
    case Kind::Integer:
        return QString::number(stored.value.integer);
    case Kind::Real:
        return realCellText(stored.value.real);
    case Kind::Text:
        return storedText(stored.value.text).toString();
    case Kind::Empty:
        break;
    }
    return QString();
}

std::optional<double> ValueColumn::numberOf(const Cell &stored) const
{
    switch (stored.kind) {
    case Kind::Integer:
        // Correctly rounded, as reading its digits is.
        return double(stored.value.integer);
    case Kind::Real:
        return realNumber(stored.value.real);
    case Kind::Text:
        return textNumbers[stored.value.text];
    case Kind::Empty:
        break;
    }
    return std::nullopt;
}

std::optional<double> ValueColumn::number(qsizetype row) const
{
    return numberOf(cell(row));
}

ColumnNumbers ValueColumn::numbers() const
{
    // The bare values read as themselves (negative zero was stored as zero); then the cells
    // kept aside, the missing ones left out.
    ColumnNumbers result;
    std::vector<double> &all = result.values;
    all.resize(static_cast<std::size_t>(rows));
    switch (layout) {
    case Layout::Integers32:
        narrow.transformUnmarked(all.begin(), [](auto value) { return double(value); });
        break;
    case Layout::Integers64:
        std::copy(wide.begin(), wide.end(), all.begin());
        break;
    case Layout::Scaled32: {
        const double divisor = powersOfTen[digits];
        narrow.transformUnmarked(all.begin(), [divisor](auto value) { return value / divisor; });
        break;
    }
    case Layout::Reals:
        std::copy(reals.begin(), reals.end(), all.begin());
        break;
    case Layout::Undecided:
        break;
    }
    // Each value moves down by the number of missing cells before it.
    std::size_t kept = 0;
    // Compacts in place: next is the row to read, kept the place to write, and kept never passes
    // next, so no unread value is overwritten. For five rows with row 1 missing and row 3 the text
    // "7", row 2 moves to place 1, 7 goes to place 2 and row 4 to place 3, leaving four values and
    // one missing.
    std::size_t next = 0;
    const auto keepUpTo = [&](std::size_t end) {
        if (kept != next)
            std::copy(all.begin() + std::ptrdiff_t(next), all.begin() + std::ptrdiff_t(end),
                      all.begin() + std::ptrdiff_t(kept));
        kept += end - next;
        next = end;
    };
    for (const Aside &cell : aside) {
        keepUpTo(std::size_t(cell.row));
        // Steps over the marker's place in the bare values, which holds no value of its own.
        ++next;
        if (const std::optional<double> value = numberOf(cell.cell))
            all[kept++] = *value;
        else
            ++result.missing;
    }
    keepUpTo(all.size());
    all.resize(kept);
    return result;
}

std::optional<int> ValueColumn::wholeNumber(qsizetype row) const
{
    const Cell stored = cell(row);
    bool whole = false;
    int number = 0;
    switch (stored.kind) {
    case Kind::Integer:
        whole = stored.value.integer >= std::numeric_limits<int>::min() &&
                stored.value.integer <= std::numeric_limits<int>::max();
        number = int(stored.value.integer);
        break;
    case Kind::Real:
        // Goes through the shown text, so 3.0, shown as "3", counts as whole, and 3.5 does not.
        number = realCellText(stored.value.real).toInt(&whole);
        break;
    case Kind::Text:
        number = storedText(stored.value.text).toInt(&whole);
        break;
    case Kind::Empty:
        break;
    }
    return whole ? std::optional<int>(number) : std::nullopt;
}
