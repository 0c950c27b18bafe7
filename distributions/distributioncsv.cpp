/*
 * Builds finished CSV lines as text, with fields already joined by commas and no line ends;
 * writing them out is left to the caller. The header functions take column labels and unit from
 * the quantity's rule, and the line functions share one number format, so the files agree in
 * layout.
 */
#include "distributions/distributioncsv.h"

#include "records/cformat.h"
#include "records/quantity.h"
#include "records/recordcolumns.h"

#include <cmath>

namespace {

const QString title = QStringLiteral("累積相対度数分布");

QString csvNumber(double value)
{
    return cFormatted("%lf", value);
}

// A series label: the header label of the series' column.
QString seriesLabel(int column)
{
    return recordHeaderLabels().at(column);
}

} // namespace

QStringList cumulativeCsvHeader(int kind)
{
    const QuantityRule &rule = quantityRule(kind);
    // The blank before the first comma fills the field above the class values, which has no series
    // label.
    return {title,
            QStringLiteral(" ,") + seriesLabel(rule.firstColumn) + u',' +
                seriesLabel(rule.secondColumn),
            rule.unit.toString() + QStringLiteral(",[%],[%]")};
}

QString cumulativeCsvLine(double classValue, double firstFraction, double secondFraction)
{
    const auto percent = [](double fraction) {
        // 0.25 becomes 25.000000. A NaN loses only its text, not its comma, so the later fields
        // stay in place.
        return std::isnan(fraction) ? QString() : csvNumber(fraction * 100);
    };
    return csvNumber(classValue) + u',' + percent(firstFraction) + u',' + percent(secondFraction);
}

QStringList histogramCsvHeader(int kind, bool firstSeries)
{
    const QuantityRule &rule = quantityRule(kind);
    return {title,
            QStringLiteral(" ,") + seriesLabel(firstSeries ? rule.firstColumn : rule.secondColumn),
            rule.unit.toString() + QStringLiteral(",度数")};
}

QString histogramCsvLine(double edge, double frequency)
{
    return csvNumber(edge) + u',' + csvNumber(frequency);
}

QString histogramCsvLastLine(double edge)
{
    // N classes have N + 1 edges, so the last edge has no frequency and its second field stays
    // empty.
    return csvNumber(edge) + u',';
}
