/*
 * Turns a PictureSource into the lines of text that a picture's metadata carries, each piece
 * available alone or joined by newlines.
 */
#include "charts/picturesource.h"

#include <QLocale>

QString pictureDatabaseText(const PictureSource &source)
{
    const QString sha256 = source.databaseSha256
                               ? QString::fromLatin1(source.databaseSha256->toHex())
                               : QStringLiteral("不明 (ファイルを読めません)");
    // The C locale writes the size without group separators, whatever the user's locale.
    return QStringLiteral("%1, %2 バイト, SHA-256 %3")
        .arg(source.database, QLocale::c().toString(source.databaseSize), sha256);
}

QString pictureConditionsText(const PictureSource &source)
{
    QString text = QStringLiteral("検索条件: ") + source.conditions;
    // The optional is tested, not its text, so an empty pinned description still gets its line.
    if (source.pinnedConditions)
        text += QStringLiteral("\n固定した比較用の検索条件: ") + *source.pinnedConditions;
    return text;
}

QString pictureSourceText(const PictureSource &source)
{
    return pictureDatabaseText(source) + u'\n' + pictureConditionsText(source);
}

QString pictureCreationText(const PictureSource &source)
{
    return source.created.toUTC().toString(Qt::ISODate);
}
