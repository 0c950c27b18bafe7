#include "records/cellnumber.h"

#include <QString>
#include <charconv>

double cellNumber(const QString &text)
{
    char ascii[64];
    const qsizetype length = text.size();
    bool plain = length > 0 && length < qsizetype(sizeof ascii);
    for (qsizetype i = 0; plain && i < length; ++i) {
        const char16_t c = text[i].unicode();
        plain = (c >= u'0' && c <= u'9') || c == u'.' || c == u'-' || c == u'e' || c == u'E';
        ascii[i] = char(c);
    }
    if (plain) {
        // Correctly rounded and locale independent, as Qt's own conversion.
        double value = 0.0;
        const auto [end, error] = std::from_chars(ascii, ascii + length, value);
        if (error == std::errc() && end == ascii + length)
            return value;
    }
    bool ok = false;
    const double value = text.toDouble(&ok);
    return ok ? value : 0.0;
}
