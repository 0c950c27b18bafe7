#include "distributions/distributioncsv.h"

#include "charts/cformat.h"
#include "distributions/quantity.h"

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

QString csvNumber(double value)
{
    return cFormatted("%lf", value);
}

} // namespace

QStringList cumulativeCsvHeader(int kind)
{
    const QuantityTexts texts = quantityTexts(kind);
    return {title, QStringLiteral(" ,") + texts.firstLabel + u',' + texts.secondLabel,
            texts.unit + QStringLiteral(",[%],[%]")};
}

QString cumulativeCsvLine(double classValue, double firstFraction, double secondFraction)
{
    return csvNumber(classValue) + u',' + csvNumber(firstFraction * 100) + u',' +
           csvNumber(secondFraction * 100);
}

QStringList histogramCsvHeader(int kind, bool firstSeries)
{
    const QuantityTexts texts = quantityTexts(kind);
    return {title, QStringLiteral(" ,") + (firstSeries ? texts.firstLabel : texts.secondLabel),
            texts.unit + QStringLiteral(",度数")};
}

QString histogramCsvLine(double edge, double frequency)
{
    return csvNumber(edge) + u',' + csvNumber(frequency);
}

QString histogramCsvLastLine(double edge)
{
    return csvNumber(edge) + u',';
}
