#pragma once

#include "records/recordcolumns.h"

#include <QStringView>
#include <array>

// The three fall-dynamics quantities, each a pair of result table columns.
namespace Quantity {
enum : int
{
    Velocity = 1,
    Acceleration = 2,
    Angle = 3
};

// Which series a histogram counts: 0 the first column, 1 the second.
constexpr int histogramSeries(bool verticalOrBodyAxis, bool resultantOrHead)
{
    return verticalOrBodyAxis && !resultantOrHead ? 0 : 1;
}
} // namespace Quantity

// What sets one quantity apart from the others. The series labels of its files are the header
// labels of its two columns.
struct QuantityRule
{
    int kind;
    int firstColumn;
    int secondColumn;
    // As the warnings and the chart titles call it.
    QStringView name;
    QStringView unit;
    // Chart legend of the first series, of the first series in a histogram, of the second series.
    QStringView firstCaption;
    QStringView histogramFirstCaption;
    QStringView secondCaption;
    // The bin width that choosing the histogram puts into the quantity's edit.
    QStringView histogramBinWidth;
};

// The bin width of every quantity at start-up and whenever the cumulative kind is chosen.
inline constexpr QStringView cumulativeBinWidth = u"0.1";

// The quantities in kind order, which is also the order of the chart row.
inline constexpr std::array<QuantityRule, 3> quantityRules{{
    {Quantity::Velocity, RecordColumn::VerticalVelocity, RecordColumn::ResultantVelocity, u"速度",
     u"[m/s]", u"鉛直方向", u"z方向", u"合成", u"0.1"},
    {Quantity::Acceleration, RecordColumn::VerticalAcceleration,
     RecordColumn::ResultantAcceleration, u"加速度", u"[m/s^2]", u"鉛直方向", u"z方向", u"合成",
     u"1"},
    {Quantity::Angle, RecordColumn::BodyAxisAngle, RecordColumn::HeadAngle, u"角度", u"[deg]",
     u"体軸", u"体軸", u"頭部", u"1"},
}};

static_assert(quantityRules[0].kind == Quantity::Velocity &&
                  quantityRules[1].kind == Quantity::Acceleration &&
                  quantityRules[2].kind == Quantity::Angle,
              "the chart row and the tables of its widgets follow the kind order");

// The rule of kind 1, 2 or 3; null for any other kind.
constexpr const QuantityRule *findQuantity(int kind)
{
    for (const QuantityRule &rule : quantityRules)
        if (rule.kind == kind)
            return &rule;
    return nullptr;
}

// The rule of kind 1, 2 or 3; any other kind is a programming error and ends the program.
const QuantityRule &quantityRule(int kind);

// The rule of the pair that starts at firstColumn (5, 7 or 9); any other column is a programming
// error and ends the program.
const QuantityRule &quantityStartingAt(int firstColumn);
