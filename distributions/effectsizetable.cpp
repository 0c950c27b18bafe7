/*
 * Works out the effect sizes and intervals of each listing as text, one column at a time, and then
 * turns the columns into labelled rows. Labels and cells are built separately and matched by
 * position alone, so both must add the same entries in the same order, and both depend on whether
 * a percentile is set. A figure that does not exist becomes an empty cell, never a skipped one, or
 * the cells below it would move up under wrong labels.
 */
#include "distributions/effectsizetable.h"

#include "inference/orderinterval.h"
#include "inference/ranktests.h"
#include "records/cformat.h"

#include <algorithm>
#include <optional>

namespace {

QString number(const std::optional<double> &value)
{
    return value ? cFormatted("%lf", *value) : QString();
}

// A column: its values, and for a current column the pinned values it is compared with.
struct Column
{
    // Both pointers borrow from the request, which must outlive the column.
    const std::vector<double> *values;
    // Null for a pinned column and for a series without a pin; the comparison rows are then blank.
    const std::vector<double> *pinned;
};

// The rows of one column, in the order of the labels.
QStringList cells(const Column &column, const std::optional<double> &percentile)
{
    QStringList cells;
    std::optional<double> medianDifference;
    if (column.pinned) {
        const std::optional<double> current = quantile(*column.values, 0.5);
        const std::optional<double> pinned = quantile(*column.pinned, 0.5);
        // The difference needs both medians; without either it stays empty and still takes up its
        // row.
        if (current && pinned)
            medianDifference = *current - *pinned;
        // The pinned values go first because shiftCells measures its second argument against its
        // first, the same direction as current minus pinned: medians 3 now and 5 pinned give -2.
        cells << number(medianDifference) << shiftCells(*column.pinned, *column.values);
    } else {
        // The difference is still unset here, so this writes a blank, and the loop adds one for
        // each shift label.
        cells << number(medianDifference);
        for (qsizetype i = 0; i < shiftLabels().size(); ++i)
            cells << QString();
    }
    // Adds exactly three cells whatever is found. An end can be missing on its own while the other
    // end and the coverage are still shown.
    const auto interval = [&](double fraction) {
        const std::optional<QuantileInterval> found = quantileInterval(*column.values, fraction);
        cells << number(found ? found->lower : std::nullopt)
              << number(found ? found->upper : std::nullopt)
              << number(found ? std::optional(found->coverage) : std::nullopt);
    };
    interval(0.5);
    if (percentile)
        interval(*percentile / 100.0);
    return cells;
}

QStringList labels(const std::optional<double> &percentile)
{
    // One label, the six of the shift and three for the median make 10 rows; a percentile adds
    // three more for 13.
    QStringList labels = QStringList{QStringLiteral("中央値の差 (現在 - 固定)")} + shiftLabels();
    const auto interval = [&labels](const QString &of) {
        labels << of + QStringLiteral(" 95%信頼区間 下限")
               << of + QStringLiteral(" 95%信頼区間 上限")
               << of + QStringLiteral(" 信頼区間の被覆率");
    };
    interval(QStringLiteral("中央値"));
    if (percentile)
        interval(QString::number(*percentile) + QStringLiteral("パーセンタイル"));
    return labels;
}

} // namespace

QStringList shiftLabels()
{
    return {QStringLiteral("Hodges-Lehmann推定量"), QStringLiteral("HL 95%信頼区間 下限"),
            QStringLiteral("HL 95%信頼区間 上限"),  QStringLiteral("HL 信頼区間の被覆率"),
            QStringLiteral("HL 信頼区間の方法"),    QStringLiteral("Cliffのδ")};
}

QStringList shiftCells(const std::vector<double> &first, const std::vector<double> &second)
{
    const std::optional<ShiftEstimate> shift = hodgesLehmann(first, second);
    // The order must match shiftLabels. The method is named only when there is a coverage for it
    // to describe, so an estimate without an interval leaves that cell empty too.
    return {number(shift ? std::optional(shift->shift) : std::nullopt),
            number(shift ? shift->lower : std::nullopt),
            number(shift ? shift->upper : std::nullopt),
            number(shift ? shift->coverage : std::nullopt),
            shift && shift->coverage
                ? (shift->exact ? QStringLiteral("正確") : QStringLiteral("正規近似"))
                : QString(),
            number(cliffsDelta(first, second))};
}

StatisticsTable effectSizeTable(const StatisticsRequest &request)
{
    StatisticsTable table;
    if (std::none_of(request.series.begin(), request.series.end(),
                     [](const StatisticsSeries &s) { return bool(s.pinnedValues); }))
        return table;
    table.columnLabels = statisticsColumnLabels(request);
    std::vector<QStringList> columns;
    for (const StatisticsSeries &series : request.series) {
        // A pinned column comes just before the current one of its series, and gets no comparison
        // of its own.
        if (series.pinnedValues)
            columns.push_back(cells({&*series.pinnedValues, nullptr}, request.percentile));
        columns.push_back(
            cells({&series.values, series.pinnedValues ? &*series.pinnedValues : nullptr},
                  request.percentile));
    }
    const QStringList rowLabels = labels(request.percentile);
    for (int row = 0; row < rowLabels.size(); ++row) {
        QStringList line{rowLabels[row]};
        // value() gives an empty string for a row past the column's end, where indexing would be
        // out of bounds.
        for (const QStringList &column : columns)
            line.append(column.value(row));
        table.rows.append(line);
    }
    return table;
}
