#include "records/categorycolumn.h"

#include "records/cellnumber.h"

#include <QVariant>
#include <algorithm>

void CategoryColumn::append(const QVariant &value)
{
    const QString text = value.toString();
    auto found = indexOf.constFind(text);
    if (found == indexOf.constEnd()) {
        const auto index = static_cast<std::uint32_t>(distinct.size());
        numbers.push_back(cellNumber(text));
        bool whole = false;
        const int number = text.toInt(&whole);
        wholeNumbers.push_back(whole ? std::optional<int>(number) : std::nullopt);
        distinct.append(text);
        found = indexOf.insert(text, index);
    }
    cells.push_back(*found);
}

void CategoryColumn::truncate(qsizetype rows)
{
    cells.resize(std::min(cells.size(), static_cast<std::size_t>(std::max<qsizetype>(rows, 0))));
    // Texts are numbered in the order of first appearance, so the dropped ones come last.
    std::size_t kept = 0;
    for (const std::uint32_t index : cells)
        kept = std::max<std::size_t>(kept, index + 1);
    for (qsizetype index = distinct.size(); index-- > qsizetype(kept);)
        indexOf.remove(distinct[index]);
    distinct.resize(qsizetype(kept));
    numbers.resize(kept);
    wholeNumbers.resize(kept);
}

void CategoryColumn::release()
{
    std::vector<std::uint32_t>().swap(cells);
    distinct = QStringList();
    std::vector<double>().swap(numbers);
    std::vector<std::optional<int>>().swap(wholeNumbers);
    indexOf = QHash<QString, std::uint32_t>();
}
