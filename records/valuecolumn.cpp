#include "records/valuecolumn.h"

#include "records/cellnumber.h"

#include <QLocale>
#include <QVariant>
#include <algorithm>
#include <cmath>
#include <limits>

namespace {

QString realText(double real)
{
    return QString::number(real, 'g', QLocale::FloatingPointShortest);
}

// The shortest notation reads back as the same double, but negative zero shows as "0" and the
// infinities as Qt reads "inf" and "-inf".
double realNumber(double real)
{
    if (real == 0.0)
        return 0.0;
    return std::isfinite(real) ? real : cellNumber(realText(real));
}

} // namespace

void ValueColumn::append(const QVariant &value)
{
    Value stored{};
    Kind kind = Kind::Text;
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
        kind = Kind::Integer;
        stored.integer = value.toLongLong();
        break;
    case QMetaType::ULongLong:
        if (value.toULongLong() <= std::uint64_t(std::numeric_limits<qint64>::max())) {
            kind = Kind::Integer;
            stored.integer = value.toLongLong();
        }
        break;
    case QMetaType::Double:
        kind = Kind::Real;
        stored.real = value.toDouble();
        break;
    default:
        break;
    }
    if (kind == Kind::Text) {
        const QString text = value.toString();
        if (text.isEmpty()) {
            kind = Kind::Empty;
        } else {
            stored.text = textEnds.size();
            appendText(text);
        }
    }
    // Either both grow or, after a failed allocation, truncate() evens them out.
    kinds.push_back(kind);
    values.push_back(stored);
}

void ValueColumn::appendText(const QString &text)
{
    texts.append(text);
    textEnds.push_back(texts.size());
    textNumbers.push_back(cellNumber(text));
}

void ValueColumn::truncate(qsizetype rows)
{
    const auto kept = static_cast<std::size_t>(std::max<qsizetype>(rows, 0));
    kinds.resize(std::min(kinds.size(), kept));
    values.resize(std::min(values.size(), kinds.size()));
    kinds.resize(values.size());
    // The texts of the kept cells end with the last one among them.
    std::size_t keptTexts = 0;
    for (std::size_t row = kinds.size(); row-- > 0;) {
        if (kinds[row] == Kind::Text) {
            keptTexts = values[row].text + 1;
            break;
        }
    }
    textEnds.resize(std::min(textEnds.size(), keptTexts));
    textNumbers.resize(std::min(textNumbers.size(), textEnds.size()));
    textEnds.resize(textNumbers.size());
    texts.truncate(textEnds.empty() ? 0 : textEnds.back());
}

void ValueColumn::release()
{
    std::vector<Kind>().swap(kinds);
    std::vector<Value>().swap(values);
    texts = QString();
    std::vector<qsizetype>().swap(textEnds);
    std::vector<double>().swap(textNumbers);
}

QStringView ValueColumn::storedText(std::size_t text) const
{
    const qsizetype start = text == 0 ? 0 : textEnds[text - 1];
    return QStringView(texts).mid(start, textEnds[text] - start);
}

QString ValueColumn::text(qsizetype row) const
{
    const Value value = values[std::size_t(row)];
    switch (kinds[std::size_t(row)]) {
    case Kind::Integer:
        return QString::number(value.integer);
    case Kind::Real:
        return realText(value.real);
    case Kind::Text:
        return storedText(value.text).toString();
    case Kind::Empty:
        break;
    }
    return QString();
}

double ValueColumn::number(qsizetype row) const
{
    const Value value = values[std::size_t(row)];
    switch (kinds[std::size_t(row)]) {
    case Kind::Integer:
        // Correctly rounded, as reading its digits is.
        return double(value.integer);
    case Kind::Real:
        return realNumber(value.real);
    case Kind::Text:
        return textNumbers[value.text];
    case Kind::Empty:
        break;
    }
    return 0.0;
}

std::vector<double> ValueColumn::numbers() const
{
    std::vector<double> all(values.size());
    for (std::size_t row = 0; row < all.size(); ++row)
        all[row] = number(qsizetype(row));
    return all;
}

std::optional<int> ValueColumn::wholeNumber(qsizetype row) const
{
    const Value value = values[std::size_t(row)];
    bool whole = false;
    int number = 0;
    switch (kinds[std::size_t(row)]) {
    case Kind::Integer:
        whole = value.integer >= std::numeric_limits<int>::min() &&
                value.integer <= std::numeric_limits<int>::max();
        number = int(value.integer);
        break;
    case Kind::Real:
        number = realText(value.real).toInt(&whole);
        break;
    case Kind::Text:
        number = storedText(value.text).toInt(&whole);
        break;
    case Kind::Empty:
        break;
    }
    return whole ? std::optional<int>(number) : std::nullopt;
}
