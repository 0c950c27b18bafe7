#include "figures/figurefont.h"

#include <QFontDatabase>
#include <QGuiApplication>

QStringList figureFontFamilies(FigureLanguage language)
{
#ifdef Q_OS_WIN
    if (language == FigureLanguage::English)
        return {QStringLiteral("Arial"), QStringLiteral("Segoe UI")};
    return {QStringLiteral("Yu Gothic"), QStringLiteral("Meiryo")};
#else
    if (language == FigureLanguage::English)
        return {QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans")};
    return {QStringLiteral("Noto Sans CJK JP")};
#endif
}

QString figureFontFamily(FigureLanguage language)
{
    const QStringList present = QFontDatabase::families();
    for (const QString &family : figureFontFamilies(language))
        if (present.contains(family, Qt::CaseInsensitive))
            return family;
    return QGuiApplication::font().family();
}

QFont figureFont(FigureLanguage language, int pixelSize)
{
    QFont font;
    // Latin letters and digits of a Japanese figure in the Latin face: the CJK face's shaping
    // gives them glyphs that a PDF's text does not map back to characters.
    if (language == FigureLanguage::Japanese)
        font.setFamilies({figureFontFamily(FigureLanguage::English),
                          figureFontFamily(FigureLanguage::Japanese)});
    else
        font.setFamily(figureFontFamily(language));
    font.setPixelSize(pixelSize);
    font.setStyleStrategy(QFont::PreferOutline);
    return font;
}
