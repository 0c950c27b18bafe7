#pragma once

#include <QByteArray>
#include <QLocale>

// The C library's name of the German locale, whose decimal point is a comma.
#ifdef Q_OS_WIN
inline constexpr char germanNumericLocale[] = "German_Germany.1252";
#else
inline constexpr char germanNumericLocale[] = "de_DE.UTF-8";
#endif

// Sets the toolkit's default locale and the C library's numeric locale while it lives, and puts
// back the ones it found, so that a failing check cannot leave them changed.
class LocaleGuard
{
public:
    LocaleGuard(const QLocale &locale, const char *numericLocaleName);
    ~LocaleGuard();
    LocaleGuard(const LocaleGuard &) = delete;
    LocaleGuard &operator=(const LocaleGuard &) = delete;

    // False when the C library does not have the numeric locale.
    bool numericLocaleSet() const { return numericSet; }

private:
    QLocale savedLocale;
    QByteArray savedNumericLocale;
    bool numericSet = false;
};
