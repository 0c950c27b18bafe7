#include "records/listedcount.h"

#include <QLocale>

namespace {

QString countText(qint64 count)
{
    // Grouped by thousands with commas, as Japanese texts write counts.
    return QLocale(QLocale::Japanese, QLocale::Japan).toString(count) + QStringLiteral("件");
}

} // namespace

QString listedCountText(qint64 listed, qint64 total)
{
    if (listed == total)
        return countText(total);
    return countText(listed) + QStringLiteral(" / ") + countText(total);
}
