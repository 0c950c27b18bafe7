/*
 * Builds the result table's header labels, whose list positions must match the RecordColumn
 * values.
 */
#include "records/recordcolumns.h"

QStringList recordHeaderLabels()
{
    // There are 18 labels, as many as RecordColumn::Count; index 5, for example, labels
    // VerticalVelocity.
    return {QStringLiteral("転倒ID"),     QStringLiteral("個人ID"),
            QStringLiteral("着地部位"),   QStringLiteral("直前行動"),
            QStringLiteral("転倒原因"),   QStringLiteral("鉛直方向速度"),
            QStringLiteral("合成速度"),   QStringLiteral("鉛直方向加速度"),
            QStringLiteral("合成加速度"), QStringLiteral("体軸角度"),
            QStringLiteral("頭部角度"),   QStringLiteral("月齢"),
            QStringLiteral("性別"),       QStringLiteral("身長"),
            QStringLiteral("体重"),       QStringLiteral("利き手"),
            QStringLiteral("利き足"),     QStringLiteral("転倒回数")};
}
