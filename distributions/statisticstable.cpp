/*
 * Lays the statistics of a chart's series out as a table of texts. statisticsTable first flattens
 * the request into columns, two for a pinned series and one otherwise, then appends row after row
 * by taking one cell from each column. statisticsColumnLabels walks the series separately, so
 * labels and cells match only while both branch on pinnedValues in the same way and order. A value
 * that does not exist becomes an empty cell, which keeps the rows equally long.
 */
#include "distributions/statisticstable.h"

#include "distributions/kolmogorovsmirnov.h"
#include "records/cformat.h"

#include <algorithm>
#include <limits>

namespace {

// A column of the table: the summary of its values, and what the current column adds.
struct Column
{
    // The pointers lead into the request, so a column is valid only while the request lives and
    // its series are not changed.
    const std::vector<double> *values;
    const StatisticsSeries *series; // null for a pinned column
    // The values the current column is tested against; null for a pinned column and for a series
    // without a pin.
    const std::vector<double> *pinned;
    std::size_t leftOut;
};

} // namespace

QString statisticsNumber(const std::optional<double> &value)
{
    return value ? cFormatted("%lf", *value) : QString();
}

// Six digits; below the smallest normal double the digits would be noise, so only the bound.
QString pValueText(double p)
{
    // A p of exactly 0 takes the bound as well; a NaN compares false and is formatted as a number.
    return p < std::numeric_limits<double>::min()
               ? cFormatted("<%.6g", std::numeric_limits<double>::min())
               : cFormatted("%.6g", p);
}

QList<QStringList> StatisticsTable::lines() const
{
    // The empty corner stands above the row labels, giving the header as many fields as the rows.
    QList<QStringList> result{QStringList{QString()} + columnLabels};
    result.append(rows);
    return result;
}

QStringList statisticsColumnLabels(const StatisticsRequest &request)
{
    QStringList labels;
    for (const StatisticsSeries &series : request.series) {
        if (series.pinnedValues) {
            labels.append(series.name + QStringLiteral(" (固定: ") + request.pinnedDescription +
                          u')');
            labels.append(series.name + QStringLiteral(" (現在: ") + request.currentDescription +
                          u')');
        } else {
            labels.append(series.name);
        }
    }
    return labels;
}

StatisticsTable statisticsTable(const StatisticsRequest &request)
{
    StatisticsTable table;
    table.columnLabels = statisticsColumnLabels(request);
    std::vector<Column> columns;
    for (const StatisticsSeries &series : request.series) {
        if (series.pinnedValues) {
            // Pinned before current, as in the labels. Without a series this column gets empty
            // mark cells, and without pinned values it gets no test.
            columns.push_back({&*series.pinnedValues, nullptr, nullptr, series.pinnedLeftOut});
            columns.push_back({&series.values, &series, &*series.pinnedValues, series.leftOut});
        } else {
            columns.push_back({&series.values, &series, nullptr, series.leftOut});
        }
    }
    const auto addRow = [&](const QString &label, auto cell) {
        QStringList row{label};
        for (const Column &column : columns)
            row.append(cell(column));
        table.rows.append(row);
    };

    // Each column is summarized once here; the rows below only pick fields from the results.
    std::vector<SampleSummary> summaries;
    for (const Column &column : columns)
        summaries.push_back(summarize(*column.values));
    // The pointer to member selects the statistic, so one function serves every row from the mean
    // to the maximum.
    const auto summaryRow = [&](const QString &label, std::optional<double> SampleSummary::*field) {
        QStringList row{label};
        for (const SampleSummary &summary : summaries)
            row.append(statisticsNumber(summary.*field));
        table.rows.append(row);
    };
    QStringList counts{QStringLiteral("件数")};
    for (const SampleSummary &summary : summaries)
        counts.append(QString::number(summary.count));
    table.rows.append(counts);
    addRow(QStringLiteral("除外"),
           [](const Column &column) { return QString::number(column.leftOut); });
    summaryRow(QStringLiteral("平均"), &SampleSummary::mean);
    summaryRow(QStringLiteral("標準偏差 (n-1)"), &SampleSummary::standardDeviation);
    summaryRow(QStringLiteral("最小"), &SampleSummary::minimum);
    summaryRow(QStringLiteral("第1四分位"), &SampleSummary::firstQuartile);
    summaryRow(QStringLiteral("中央値"), &SampleSummary::median);
    summaryRow(QStringLiteral("第3四分位"), &SampleSummary::thirdQuartile);
    summaryRow(QStringLiteral("最大"), &SampleSummary::maximum);

    if (request.percentile) {
        // A percentile of 50 is labelled "50パーセンタイル" and read from the values at fraction 0.5.
        const QString percent =
            QString::number(*request.percentile) + QStringLiteral("パーセンタイル");
        addRow(percent, [&](const Column &column) {
            return statisticsNumber(quantile(*column.values, *request.percentile / 100.0));
        });
        const auto markRow = [&](const QString &label,
                                 std::optional<double> CumulativeMarks::*mark) {
            addRow(label, [&](const Column &column) {
                // The marks come ready from the chart; this only chooses one of the three. A
                // column without marks, or with the chosen mark unset, gives an empty cell.
                return column.series && column.series->marks
                           ? statisticsNumber(*column.series->marks.*mark)
                           : QString();
            });
        };
        markRow(QStringLiteral("最小の階級"), &CumulativeMarks::smallest);
        markRow(QStringLiteral("最大の階級"), &CumulativeMarks::largest);
        markRow(percent + QStringLiteral("の階級"), &CumulativeMarks::percentile);
    }

    const bool anyPinned =
        std::any_of(request.series.begin(), request.series.end(),
                    [](const StatisticsSeries &s) { return bool(s.pinnedValues); });
    if (anyPinned) {
        std::vector<std::optional<KolmogorovSmirnov>> tests;
        // One entry per column, empty where there is no pin or the test gives no result, so the
        // cells of the three rows below stay under their columns.
        for (const Column &column : columns)
            tests.push_back(column.pinned ? kolmogorovSmirnov(*column.pinned, *column.values)
                                          : std::nullopt);
        QStringList d{QStringLiteral("KS D")};
        QStringList exact{QStringLiteral("KS p値 (正確)")};
        QStringList asymptotic{QStringLiteral("KS p値 (漸近)")};
        for (const std::optional<KolmogorovSmirnov> &test : tests) {
            d.append(test ? cFormatted("%lf", test->d) : QString());
            // A p-value goes into the row of its method, and the other row gets an empty cell in
            // that column.
            exact.append(test && test->exact ? pValueText(test->pValue) : QString());
            asymptotic.append(test && !test->exact ? pValueText(test->pValue) : QString());
        }
        table.rows.append(d);
        const auto anyTest = [&](bool exactTest) {
            return std::any_of(tests.begin(), tests.end(),
                               [&](const auto &test) { return test && test->exact == exactTest; });
        };
        // The second condition covers the case of no test at all: the exact row then stands with
        // empty cells, so a p-value row follows "KS D" in any case.
        if (anyTest(true) || !anyTest(false))
            table.rows.append(exact);
        if (anyTest(false))
            table.rows.append(asymptotic);
    }
    return table;
}
