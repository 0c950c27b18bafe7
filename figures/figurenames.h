#pragma once

#include "charts/painter2geometry.h"

#include <QString>

// The language a figure's own texts are written in; listings' descriptions and category texts
// stay as they are stored.
enum class FigureLanguage
{
    Japanese,
    English
};

// The quantity of a result table column (5 to 10): "頭部鉛直方向速度" / "Head vertical velocity".
QString figureQuantityName(int column, FigureLanguage language);
// Both columns of a quantity kind (1 to 3) together: "頭部速度" / "Head velocity".
QString figureQuantityPairName(int kind, FigureLanguage language);
// The series of a column within its pair: "鉛直方向" / "Vertical".
QString figureSeriesName(int column, FigureLanguage language);
// The unit of a quantity kind in print: "[m/s]", "[m/s²]", "[deg]".
QString figureUnit(int kind);

QString figureCumulativeTitle(FigureLanguage language);
QString figureCountTitle(FigureLanguage language);
// "着地部位" / "Landing part" and the other two situation columns.
QString figureSituationName(SituationCategory category, FigureLanguage language);

// A listing's description as a legend names it: "全件" is "All falls" in English.
QString figureListingName(const QString &description, FigureLanguage language);
// "全件 (n = 1,200)": the name and its number of values with thousands separated by commas.
QString figureLegendText(const QString &name, qint64 count);
// "95パーセンタイル: 1.23" / "95th percentile: 1.23".
QString figurePercentileText(double percentile, double value, FigureLanguage language);
