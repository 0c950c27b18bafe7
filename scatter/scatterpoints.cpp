/*
 * Turns two columns of a listing into points, sorts the points into colour groups, works out their
 * line and correlations, and lays the numbers out as text for a table. Rows passed around here are
 * positions in the listing; numberAt and textAt map them through tableRow before they touch a
 * column. scatterPoints comes first: its rows feed pointCategories and pointDescription, its
 * coordinates feed relationFit, and relationLines reads points and fits through the pointers of
 * its columns, where a null fit stands for one still being worked out.
 */
#include "scatter/scatterpoints.h"

#include "distributions/statisticstable.h"
#include "inference/ranks.h"
#include "records/recordcolumns.h"

#include <algorithm>
#include <cmath>
#include <future>
#include <numeric>
#include <variant>

namespace {

// From this many points on, the ranks of x and y are worked out on two threads.
constexpr std::size_t parallelRanksPoints = 50000;

// The column is a variant, so the visit calls number() on whichever column type it holds. The row
// counts within the listing while the cells are indexed by the stored row, hence tableRow first.
std::optional<double> numberAt(const ListingView &listing, int column, int row)
{
    const int stored = listing.tableRow(row);
    return std::visit([stored](const auto &cells) { return cells.number(stored); },
                      listing.column(column));
}

QString textAt(const ListingView &listing, int column, int row)
{
    const int stored = listing.tableRow(row);
    // The explicit QString gives the visitor one return type for all column types, which
    // std::visit demands.
    return std::visit([stored](const auto &cells) { return QString(cells.text(stored)); },
                      listing.column(column));
}

} // namespace

ScatterPoints scatterPoints(const ListingView &listing, int xColumn, int yColumn)
{
    ScatterPoints points;
    for (int row = 0; row < listing.size(); ++row) {
        const std::optional<double> x = numberAt(listing, xColumn, row);
        const std::optional<double> y = numberAt(listing, yColumn, row);
        if (!x || !y || !std::isfinite(*x) || !std::isfinite(*y)) {
            // A record that lacks both values is still counted once: of five records, one without
            // x and one without either, three become points and leftOut is 2.
            ++points.leftOut;
            continue;
        }
        points.x.push_back(*x);
        points.y.push_back(*y);
        // The three vectors grow together, so one index p means the same point in x, y and rows.
        points.rows.push_back(row);
    }
    return points;
}

PointCategories pointCategories(const ListingView &listing, const std::vector<int> &rows,
                                int categoryColumn)
{
    PointCategories result;
    // For a column of another type get_if gives null and the result stays empty, which
    // ScatterWindow::pointGroups takes as a single group.
    const auto *categories = std::get_if<CategoryColumn>(&listing.column(categoryColumn));
    if (!categories)
        return result;
    const std::size_t texts = std::size_t(categories->texts().size());
    std::vector<std::size_t> counts(texts, 0);
    std::vector<int> firstSeen(texts, -1);
    std::vector<int> textOfPoint;
    textOfPoint.reserve(rows.size());
    for (std::size_t p = 0; p < rows.size(); ++p) {
        const auto text = std::size_t(categories->textIndex(listing.tableRow(rows[p])));
        // The count is zero only at a text's first point, so firstSeen keeps the lowest point
        // index of each text.
        if (counts[text]++ == 0)
            firstSeen[text] = int(p);
        textOfPoint.push_back(int(text));
    }
    std::vector<std::size_t> order;
    for (std::size_t t = 0; t < texts; ++t)
        if (counts[t] > 0)
            order.push_back(t);
    // Two texts cannot share a first point, so the tie-break leaves no equal elements and the
    // order is the same on each run: counts 5, 9, 5 come out as the second, then the two fives by
    // first appearance.
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return counts[a] != counts[b] ? counts[a] > counts[b] : firstSeen[a] < firstSeen[b];
    });
    // Eight texts keep their own groups; nine become seven named ones plus one that joins the last
    // two, so there are at most eight groups.
    const bool others = order.size() > 8;
    const std::size_t named = others ? 7 : order.size();
    // Texts start out in the group after the named ones, which is the index その他 gets below; the
    // loop then overwrites the entries of the named texts.
    std::vector<int> groupOfText(texts, int(named));
    std::size_t otherCount = 0;
    for (std::size_t g = 0; g < order.size(); ++g) {
        if (g < named) {
            groupOfText[order[g]] = int(g);
            const QString &name = categories->texts()[qsizetype(order[g])];
            result.texts.append(name.isEmpty() ? QStringLiteral("空欄") : name);
            result.counts.push_back(counts[order[g]]);
        } else {
            otherCount += counts[order[g]];
        }
    }
    if (others) {
        result.texts.append(QStringLiteral("その他"));
        result.counts.push_back(otherCount);
    }
    for (qsizetype g = 0; g < result.texts.size(); ++g)
        result.names.append(result.texts[g] +
                            QStringLiteral(" (n=%1)").arg(result.counts[std::size_t(g)]));
    result.groupOfPoint.reserve(rows.size());
    for (const int text : textOfPoint)
        result.groupOfPoint.push_back(groupOfText[std::size_t(text)]);
    return result;
}

QString pointDescription(const ListingView &listing, int row, int xColumn, int yColumn)
{
    const QStringList labels = recordHeaderLabels();
    QStringList parts;
    for (const int column : {int(RecordColumn::FallId), int(RecordColumn::SubjectId),
                             int(RecordColumn::FallNumber), xColumn, yColumn})
        parts.append(labels[column] + u' ' + textAt(listing, column, row));
    return parts.join(QStringLiteral(", "));
}

RelationFit relationFit(const ScatterPoints &points)
{
    const Pairs pairs{points.x, points.y, points.leftOut};
    if (points.x.size() < parallelRanksPoints)
        return {leastSquares(pairs), pearson(pairs), spearman(pairs)};
    // Spearman's rho is Pearson's r of the ranks; the two rankings, most of the work, run side
    // by side.
    std::future<std::vector<double>> yRanks =
        std::async(std::launch::async, [&points] { return averagedRanks(points.y); });
    // This thread ranks x while the other ranks y. The reference to points held by the other
    // thread stays valid even if this line throws, because the destructor of a future from
    // std::async waits for its task.
    std::vector<double> xRanks = averagedRanks(points.x);
    // get() waits for the y ranks and rethrows an exception from that thread, so a failure there
    // reaches the caller like one here.
    const Pairs ranks{std::move(xRanks), yRanks.get(), points.leftOut};
    return {leastSquares(pairs), pearson(pairs), pearson(ranks)};
}

QList<QStringList> relationLines(const std::vector<PanelColumn> &columns)
{
    const auto p = [](const std::optional<Correlation> &c) {
        return c && c->pValue ? pValueText(*c->pValue) : QString();
    };
    // The first cell of each line is its label. The order must match that of cells below, since
    // the two are joined by index alone.
    QList<QStringList> lines{
        {QString()},
        {QStringLiteral("n")},
        {QStringLiteral("除外 (欠損)")},
        {QStringLiteral("傾き")},
        {QStringLiteral("傾き 95%下限")},
        {QStringLiteral("傾き 95%上限")},
        {QStringLiteral("切片")},
        {QStringLiteral("R²")},
        {QStringLiteral("Pearson r")},
        {QStringLiteral("Pearson p値")},
        {QStringLiteral("Spearman ρ")},
        {QStringLiteral("Spearman p値")},
    };
    for (const PanelColumn &column : columns) {
        // An empty fit stands in for a missing one, so a column still being worked out shows its n
        // and left-out count while the other cells come out empty.
        const RelationFit none;
        const RelationFit &fit = column.fit ? *column.fit : none;
        const std::optional<LeastSquares> &line = fit.line;
        // Takes a pointer to a member so that fields which are themselves optional are empty both
        // without a line and without a value; slope and intercept are plain numbers and are
        // wrapped below instead.
        const auto of = [&line](std::optional<double> LeastSquares::*field) {
            return line ? (*line).*field : std::nullopt;
        };
        const QStringList cells{
            column.title,
            QString::number(column.points->x.size()),
            QString::number(column.points->leftOut),
            statisticsNumber(line ? std::optional(line->slope) : std::nullopt),
            statisticsNumber(of(&LeastSquares::slopeLower)),
            statisticsNumber(of(&LeastSquares::slopeUpper)),
            statisticsNumber(line ? std::optional(line->intercept) : std::nullopt),
            statisticsNumber(of(&LeastSquares::rSquared)),
            statisticsNumber(fit.pearson ? std::optional(fit.pearson->r) : std::nullopt),
            p(fit.pearson),
            statisticsNumber(fit.spearman ? std::optional(fit.spearman->r) : std::nullopt),
            p(fit.spearman),
        };
        for (qsizetype i = 0; i < lines.size(); ++i)
            lines[i].append(cells[i]);
    }
    return lines;
}
