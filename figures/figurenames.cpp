/*
 * Supplies the words a figure prints for quantities, series, units, situations, listings and
 * percentiles, in Japanese or English. The functions that take a column look it up in one constant
 * table through namesOf and then choose the language through pick; others switch on a kind or a
 * category. Nothing here keeps state, so the calls can come in any order.
 */
#include "figures/figurenames.h"

#include "distributions/comparison.h"
#include "records/quantity.h"

#include <QLocale>
#include <array>

namespace {

struct QuantityNames
{
    int column;
    const char *japanese;
    const char *english;
    const char *seriesJapanese;
    const char *seriesEnglish;
};

// Rows are found by their column, not by position, but the first one also serves as the fallback
// in namesOf.
constexpr std::array<QuantityNames, 6> quantityNames{{
    {RecordColumn::VerticalVelocity, "頭部鉛直方向速度", "Head vertical velocity", "鉛直方向",
     "Vertical"},
    {RecordColumn::ResultantVelocity, "頭部合成速度", "Head resultant velocity", "合成",
     "Resultant"},
    {RecordColumn::VerticalAcceleration, "頭部鉛直方向加速度", "Head vertical acceleration",
     "鉛直方向", "Vertical"},
    {RecordColumn::ResultantAcceleration, "頭部合成加速度", "Head resultant acceleration", "合成",
     "Resultant"},
    {RecordColumn::BodyAxisAngle, "体軸角度", "Body-axis angle", "体軸", "Body axis"},
    {RecordColumn::HeadAngle, "頭部角度", "Head angle", "頭部", "Head"},
}};

// The reference points into the constant table and so stays valid; a column without a row gets the
// first row's names.
const QuantityNames &namesOf(int column)
{
    for (const QuantityNames &names : quantityNames)
        if (names.column == column)
            return names;
    return quantityNames.front();
}

// The literals are decoded as UTF-8, and a language other than Japanese gives the English one.
QString pick(FigureLanguage language, const char *japanese, const char *english)
{
    return QString::fromUtf8(language == FigureLanguage::Japanese ? japanese : english);
}

} // namespace

QString figureQuantityName(int column, FigureLanguage language)
{
    const QuantityNames &names = namesOf(column);
    return pick(language, names.japanese, names.english);
}

// A kind that is neither velocity nor acceleration counts as an angle, here as in figureUnit, so
// that name and unit agree.
QString figureQuantityPairName(int kind, FigureLanguage language)
{
    switch (kind) {
    case Quantity::Velocity:
        return pick(language, "頭部速度", "Head velocity");
    case Quantity::Acceleration:
        return pick(language, "頭部加速度", "Head acceleration");
    default:
        return pick(language, "角度", "Angle");
    }
}

QString figureSeriesName(int column, FigureLanguage language)
{
    const QuantityNames &names = namesOf(column);
    return pick(language, names.seriesJapanese, names.seriesEnglish);
}

QString figureUnit(int kind)
{
    switch (kind) {
    case Quantity::Velocity:
        return QStringLiteral("[m/s]");
    case Quantity::Acceleration:
        return QStringLiteral("[m/s²]");
    default:
        return QStringLiteral("[deg]");
    }
}

QString figureCumulativeTitle(FigureLanguage language)
{
    return pick(language, "累積相対度数 [%]", "Cumulative relative frequency [%]");
}

QString figureCountTitle(FigureLanguage language)
{
    return pick(language, "度数", "Count");
}

QString figureSituationName(SituationCategory category, FigureLanguage language)
{
    switch (category) {
    case SituationCategory::LandingPart:
        return pick(language, "着地部位", "Landing body part");
    case SituationCategory::PrecedingAction:
        return pick(language, "直前行動", "Preceding action");
    case SituationCategory::Cause:
        return pick(language, "転倒原因", "Cause of fall");
    }
    return {};
}

QString figureListingName(const QString &description, FigureLanguage language)
{
    if (language == FigureLanguage::English && description == noConditions)
        return QStringLiteral("All falls");
    return description;
}

QString figureLegendText(const QString &name, qint64 count)
{
    // Both arguments go into one arg call, so a "%2" inside a listing's name is not taken for the
    // count's place. The fixed English locale keeps the commas whatever the system's locale is.
    return QStringLiteral("%1 (n = %2)").arg(name, QLocale(QLocale::English).toString(count));
}

QString figurePercentileText(double percentile, double value, FigureLanguage language)
{
    const QString p = QString::number(percentile, 'g', 6);
    // Four significant digits turn 1.23456 into 1.235.
    const QString v = QString::number(value, 'g', 4);
    if (language == FigureLanguage::Japanese)
        return QStringLiteral("%1パーセンタイル: %2").arg(p, v);
    const int whole = int(percentile);
    QString suffix = QStringLiteral("th");
    // A whole percentile takes its suffix from the last digit, except that 11 to 13 keep "th": 21
    // gives 21st, 12 gives 12th. For 97.5 whole is 97, which differs from it, so it stays 97.5th.
    if (double(whole) == percentile && (whole % 100 < 11 || whole % 100 > 13)) {
        if (whole % 10 == 1)
            suffix = QStringLiteral("st");
        else if (whole % 10 == 2)
            suffix = QStringLiteral("nd");
        else if (whole % 10 == 3)
            suffix = QStringLiteral("rd");
    }
    return QStringLiteral("%1%2 percentile: %3").arg(p, suffix, v);
}
