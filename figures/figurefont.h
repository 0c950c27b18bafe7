#pragma once

#include "figures/figurenames.h"

#include <QFont>
#include <QStringList>

// The families a figure's texts are set in, in order of preference: for English a sans-serif
// face journals take (DejaVu Sans or Liberation Sans; Arial or Segoe UI on Windows), for Japanese
// a CJK face (Noto Sans CJK JP; Yu Gothic or Meiryo on Windows).
QStringList figureFontFamilies(FigureLanguage language);

// The first of those families the system has, else the application's font's family.
QString figureFontFamily(FigureLanguage language);

// The figure's font at pixelSize in its units: a Japanese figure's Latin letters and digits in
// the English family, its Japanese in the CJK one.
QFont figureFont(FigureLanguage language, int pixelSize);
