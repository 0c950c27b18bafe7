/*
 * Changes both locales on construction and puts the saved ones back on destruction.
 */
#include "localeguard.h"

#include <clocale>

// savedLocale, default-constructed, already holds the old default. setlocale() with null only
// queries, and its text is copied because later calls may overwrite it.
LocaleGuard::LocaleGuard(const QLocale &locale, const char *numericLocaleName)
    : savedNumericLocale(std::setlocale(LC_NUMERIC, nullptr))
{
    QLocale::setDefault(locale);
    numericSet = std::setlocale(LC_NUMERIC, numericLocaleName) != nullptr;
}

LocaleGuard::~LocaleGuard()
{
    std::setlocale(LC_NUMERIC, savedNumericLocale.constData());
    QLocale::setDefault(savedLocale);
}
