#include "records/cellnumber.h"

#include <QString>
#include <charconv>
#include <cmath>
#include <limits>

namespace {

// The words Qt's conversion leaves out.
std::optional<double> wordNumber(const QString &text)
{
    QStringView word = QStringView(text).trimmed();
    const bool negative = word.startsWith(u'-');
    if (negative || word.startsWith(u'+'))
        word = word.mid(1);
    if (word.compare(u"infinity", Qt::CaseInsensitive) == 0)
        return negative ? -std::numeric_limits<double>::infinity()
                        : std::numeric_limits<double>::infinity();
    if (word.compare(u"nan", Qt::CaseInsensitive) == 0)
        return std::numeric_limits<double>::quiet_NaN();
    return std::nullopt;
}

} // namespace

std::optional<double> cellNumber(const QString &text)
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
    // Qt gives an infinity for an overflow, but says that it read no number.
    if (ok || std::isinf(value))
        return value;
    return wordNumber(text);
}
