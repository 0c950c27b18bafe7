#include "records/cformat.h"

#include <clocale>
#include <cstdio>
#include <cstring>
#include <string>

QString cFormatted(const char *format, double value)
{
    char buffer[64];
    const int length = std::snprintf(buffer, sizeof buffer, format, value);
    if (length < 0)
        return {};
    std::string large;
    char *text = buffer;
    if (length >= int(sizeof buffer)) {
        // Large values in fixed notation have hundreds of digits.
        large.resize(std::size_t(length) + 1);
        std::snprintf(large.data(), large.size(), format, value);
        text = large.data();
    }
    QString result = QString::fromLatin1(text, length);
    // The C library writes the decimal point of its locale, which Qt takes from the environment.
    const char *point = std::localeconv()->decimal_point;
    if (std::strcmp(point, ".") != 0)
        result.replace(QString::fromLatin1(point), QStringLiteral("."));
    return result;
}
