#include "distributions/distributioncsv.h"

#include "distributions/quantity.h"

#include <algorithm>
#include <cmath>

QuantityTexts quantityTexts(int kind)
{
    switch (kind) {
    case Quantity::Velocity:
        return {QStringLiteral("鉛直方向速度"), QStringLiteral("合成速度"),
                QStringLiteral("[m/s]")};
    case Quantity::Acceleration:
        return {QStringLiteral("鉛直方向加速度"), QStringLiteral("合成加速度"),
                QStringLiteral("[m/s^2]")};
    default:
        return {QStringLiteral("体軸角度"), QStringLiteral("頭部角度"), QStringLiteral("[deg]")};
    }
}

namespace {

const QString title = QStringLiteral("累積相対度数分布");

} // namespace

QStringList cumulativeCsvHeader(int kind)
{
    const QuantityTexts texts = quantityTexts(kind);
    return {title, QStringLiteral(" ,") + texts.firstLabel + u',' + texts.secondLabel,
            texts.unit + QStringLiteral(",[%],[%]")};
}

QString cumulativeCsvLine(double classValue, double firstFraction, double secondFraction)
{
    return QString::asprintf("%lf,%lf,%lf", classValue, firstFraction * 100, secondFraction * 100);
}

QStringList histogramCsvHeader(int kind, bool firstSeries)
{
    const QuantityTexts texts = quantityTexts(kind);
    return {title, QStringLiteral(" ,") + (firstSeries ? texts.firstLabel : texts.secondLabel),
            texts.unit + QStringLiteral(",度数")};
}

QString histogramCsvLine(double edge, double frequency)
{
    return QString::asprintf("%lf,%lf", edge, frequency);
}

QString histogramCsvLastLine(double edge)
{
    return QString::asprintf("%lf,", edge);
}

QList<double> cumulativeFractionsAt(const std::vector<double> &values, int rows,
                                    const QList<double> &classValues)
{
    std::vector<float> sorted;
    sorted.reserve(values.size());
    for (const double value : values) {
        const float single = static_cast<float>(value);
        if (!std::isnan(single))
            sorted.push_back(single);
    }
    std::sort(sorted.begin(), sorted.end());
    QList<double> fractions;
    fractions.reserve(classValues.size());
    for (const double classValue : classValues) {
        const auto counted =
            std::upper_bound(sorted.begin(), sorted.end(), static_cast<float>(classValue)) -
            sorted.begin();
        fractions.append(static_cast<double>(counted) / rows);
    }
    return fractions;
}
