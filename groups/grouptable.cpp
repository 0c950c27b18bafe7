/*
 * Turns a set of groups into lines of text cells, one column per group for the statistics,
 * intervals and tests, and one line per pair of groups for the effect sizes. groupTableLines
 * summarizes each group once, and the summaries feed both the statistics rows and the pairs'
 * median differences. The pairs are shared out among a few threads that write to separate slots;
 * only when all have ended are the p-values adjusted together and the lines put in order. In the
 * groups' lines cell 0 is the label and cell i + 1 belongs to group i.
 */
#include "groups/grouptable.h"

#include "distributions/effectsizetable.h"
#include "distributions/kolmogorovsmirnov.h"
#include "distributions/statistics.h"
#include "distributions/statisticstable.h"
#include "inference/groups.h"
#include "inference/orderinterval.h"
#include "records/cformat.h"

#include <algorithm>
#include <atomic>
#include <future>
#include <optional>
#include <thread>
#include <utility>

namespace {

// A row of the label and one empty cell per group.
QStringList emptyRow(const QString &label, std::size_t groups)
{
    QStringList row{label};
    for (std::size_t i = 0; i < groups; ++i)
        row.append(QString());
    return row;
}

// A missing value becomes an empty cell and not a zero, so the two stay apart in the table.
QString number(const std::optional<double> &value)
{
    return value ? cFormatted("%lf", *value) : QString();
}

// Each group's interval of the quantile at fraction: its ends' rows and its coverage's.
QList<QStringList> intervalRows(const std::vector<ListingGroup> &list, const QString &of,
                                double fraction)
{
    // The rows start with their label alone and grow by one cell per group, so they line up with
    // the header.
    QList<QStringList> rows{{of + QStringLiteral(" 95%信頼区間 下限")},
                            {of + QStringLiteral(" 95%信頼区間 上限")},
                            {of + QStringLiteral(" 信頼区間の被覆率")}};
    for (const ListingGroup &group : list) {
        // The values must be ascending, as the functions that build the groups leave them. An
        // empty group gives no interval and three empty cells; an open end empties its own cell
        // only. Five values at the median leave both ends open with coverage 1, while six give the
        // smallest and the largest value with coverage 0.96875.
        const std::optional<QuantileInterval> found = quantileInterval(group.values, fraction);
        rows[0].append(number(found ? found->lower : std::nullopt));
        rows[1].append(number(found ? found->upper : std::nullopt));
        rows[2].append(number(found ? std::optional(found->coverage) : std::nullopt));
    }
    return rows;
}

// The effect sizes of later against earlier.
QStringList pairLine(const ListingGroup &earlier, const ListingGroup &later,
                     const std::optional<double> &earlierMedian,
                     const std::optional<double> &laterMedian)
{
    // Without a median on either side there is no difference, and the cell stays empty.
    const std::optional<double> difference =
        earlierMedian && laterMedian ? std::optional(*laterMedian - *earlierMedian) : std::nullopt;
    // The name and the difference take the first two cells, as the corner and the difference label
    // do in the pairs' header, where shiftLabels follows in the place of these shiftCells.
    return QStringList{later.name + QStringLiteral(" / ") + earlier.name, number(difference)} +
           shiftCells(earlier.values, later.values);
}

} // namespace

QString groupLegendName(const ListingGroup &group)
{
    // The count is of the finite values, not of the records: ten records of which two lack a value
    // read n=8.
    return group.name + QStringLiteral(" (n=") + QString::number(group.values.size()) + u')';
}

GroupTableLines groupTableLines(const ListingGroups &groups, double percentile,
                                const std::function<bool()> &stopped)
{
    // An empty function means the work is never stopped. The pairs' threads call this side by
    // side, so stopped must bear calls from several threads at once.
    const auto stop = [&stopped] { return stopped && stopped(); };
    const std::vector<ListingGroup> &list = groups.groups;
    const std::size_t k = list.size();
    QStringList header{QString()};
    for (const ListingGroup &group : list)
        header.append(groupLegendName(group));
    QList<QStringList> lines{header};

    std::vector<SampleSummary> summaries;
    for (const ListingGroup &group : list)
        summaries.push_back(summarize(group.values));
    // The rows appear in the order of these calls; cell gets the group's index from 0 and returns
    // its text.
    const auto addRow = [&](const QString &label, auto cell) {
        QStringList row{label};
        for (std::size_t i = 0; i < k; ++i)
            row.append(cell(i));
        lines.append(row);
    };
    addRow(QStringLiteral("件数"),
           [&](std::size_t i) { return QString::number(list[i].values.size()); });
    // The unsigned difference cannot wrap, since a group counts a record before it keeps that
    // record's value.
    addRow(QStringLiteral("除外"),
           [&](std::size_t i) { return QString::number(list[i].records - list[i].values.size()); });
    addRow(QStringLiteral("平均"),
           [&](std::size_t i) { return statisticsNumber(summaries[i].mean); });
    addRow(QStringLiteral("標準偏差 (n-1)"),
           [&](std::size_t i) { return statisticsNumber(summaries[i].standardDeviation); });
    addRow(QStringLiteral("最小"),
           [&](std::size_t i) { return statisticsNumber(summaries[i].minimum); });
    addRow(QStringLiteral("第1四分位"),
           [&](std::size_t i) { return statisticsNumber(summaries[i].firstQuartile); });
    addRow(QStringLiteral("中央値"),
           [&](std::size_t i) { return statisticsNumber(summaries[i].median); });
    addRow(QStringLiteral("第3四分位"),
           [&](std::size_t i) { return statisticsNumber(summaries[i].thirdQuartile); });
    addRow(QStringLiteral("最大"),
           [&](std::size_t i) { return statisticsNumber(summaries[i].maximum); });
    lines.append(intervalRows(list, QStringLiteral("中央値"), 0.5));
    // The label takes the percentile as given and the interval takes it as a fraction: 95 and
    // 0.95.
    lines.append(intervalRows(list, QString::number(percentile) + QStringLiteral("パーセンタイル"),
                              percentile / 100.0));

    std::vector<std::vector<double>> samples;
    for (const ListingGroup &group : list)
        samples.push_back(group.values);
    const std::optional<KruskalWallis> test = kruskalWallis(samples);
    QStringList h = emptyRow(QStringLiteral("Kruskal-Wallis H"), k);
    QStringList df = emptyRow(QStringLiteral("自由度"), k);
    QStringList p = emptyRow(QStringLiteral("Kruskal-Wallis p値"), k);
    // The test covers all groups at once, so its numbers stand once, in the first group's column.
    // Without a test the three rows keep their empty cells.
    if (test && k > 0) {
        h[1] = cFormatted("%lf", test->h);
        df[1] = QString::number(test->degreesOfFreedom);
        p[1] = pValueText(test->pValue);
    }
    lines.append({h, df, p});

    // The pairs (i, j), j < i, with a test, and their p-values for Holm's correction.
    struct Pair
    {
        std::size_t later;
        std::size_t earlier;
        KolmogorovSmirnov test;
    };
    std::vector<Pair> pairs;
    std::vector<double> pValues;
    QList<QStringList> pairLines{QStringList{QString(), QStringLiteral("中央値の差 (後 - 前)")} +
                                 shiftLabels()};
    // Each pair on its own is worked out by a few threads side by side, taking the next pair in
    // turn; the lines keep the pairs' order.
    std::vector<std::pair<std::size_t, std::size_t>> order;
    // Three groups give (1, 0), (2, 0), (2, 1), the later group first.
    for (std::size_t i = 1; i < k; ++i)
        for (std::size_t j = 0; j < i; ++j)
            order.emplace_back(i, j);
    struct PairResult
    {
        // Empty when the pair has no test; its line of effect sizes is shown all the same.
        std::optional<KolmogorovSmirnov> test;
        QStringList line;
    };
    // Sized before a thread starts and not resized after, so each slot is written by one thread
    // without a lock.
    std::vector<PairResult> results(order.size());
    std::atomic<std::size_t> nextPair{0};
    const auto work = [&] {
        // The atomic increment hands each index to one thread only. Stopping is asked after an
        // index is taken, so that slot stays unfilled.
        for (std::size_t n = nextPair++; n < order.size() && !stop(); n = nextPair++) {
            const auto [i, j] = order[n];
            results[n] = {kolmogorovSmirnov(list[j].values, list[i].values),
                          pairLine(list[j], list[i], summaries[j].median, summaries[i].median)};
        }
    };
    // At most four: an exact interval's counts take up to some 60 MB for a pair.
    const std::size_t helpers =
        std::min<std::size_t>(std::clamp(std::thread::hardware_concurrency(), 1U, 4U) - 1,
                              order.size() > 0 ? order.size() - 1 : 0);
    // The helpers come on top of the calling thread: eight cores and three pairs give min(4 - 1, 3
    // - 1) = 2 helpers, one thread per pair. An unknown core count is reported as 0, which the
    // clamp turns into 1, so no helper starts.
    std::vector<std::future<void>> running;
    for (std::size_t helper = 0; helper < helpers; ++helper)
        running.push_back(std::async(std::launch::async, work));
    // Should this throw, the futures wait for their helpers as they are destroyed. They are
    // declared after the order, the results and the counter, so these outlive the helpers.
    work();
    // A helper's exception, as running out of memory, is the table's.
    for (std::future<void> &helper : running)
        helper.get();
    // A stopped run has gaps among its results, so it returns empty tables instead of partial
    // ones.
    if (stop())
        return {};
    for (std::size_t n = 0; n < order.size(); ++n) {
        if (results[n].test) {
            // pairs and pValues grow together, so the adjusted p-value n belongs to pair n. A pair
            // without a test does not count towards Holm's correction.
            pairs.push_back({order[n].first, order[n].second, *results[n].test});
            pValues.push_back(results[n].test->pValue);
        }
        pairLines.append(results[n].line);
    }
    const std::vector<double> adjusted = holmAdjusted(pValues);
    QList<QStringList> dRows;
    QList<QStringList> pRows;
    for (std::size_t i = 0; i < k; ++i) {
        dRows.append(emptyRow(QStringLiteral("KS D: ") + list[i].name, k));
        pRows.append(emptyRow(QStringLiteral("KS p値 (Holm): ") + list[i].name, k));
    }
    for (std::size_t n = 0; n < pairs.size(); ++n) {
        const Pair &pair = pairs[n];
        // The column is shifted by one past the label: the pair (2, 0) goes to row 2, cell 1.
        dRows[qsizetype(pair.later)][qsizetype(pair.earlier + 1)] = cFormatted("%lf", pair.test.d);
        pRows[qsizetype(pair.later)][qsizetype(pair.earlier + 1)] = pValueText(adjusted[n]);
    }
    // The first group's rows of the triangles stay empty; they are left out.
    lines.append(dRows.mid(1));
    lines.append(pRows.mid(1));
    // With the header alone there are no pairs; clearing it lets joinedLines leave the pairs' part
    // out.
    if (pairLines.size() == 1)
        pairLines.clear();
    return {lines, pairLines};
}

QList<QStringList> joinedLines(const GroupTableLines &lines)
{
    QList<QStringList> joined = lines.groups;
    if (!lines.pairs.isEmpty()) {
        joined.append(QStringList{});
        joined.append(lines.pairs);
    }
    return joined;
}
