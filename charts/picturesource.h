#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <optional>

// Where a saved picture came from: the program, the database file as it was at the save, and the
// search conditions of the listing drawn (and of the pinned one, where the picture draws it), in
// the words of the listing's description ("月齢 6～12, 着地部位 頭部", or "全件").
struct PictureSource
{
    QString program;  // its name and version
    QString database; // the file's name, without its folder
    qint64 databaseSize = -1;
    std::optional<QByteArray> databaseSha256; // nothing when the file could not be read
    QString conditions;
    std::optional<QString> pinnedConditions;
    QDateTime created;

    // A source that names nothing: the picture carries no metadata (a copy, say).
    bool isEmpty() const { return program.isEmpty(); }
};

// "Korvane.db, 123456 バイト, SHA-256 <64 hex digits>".
QString pictureDatabaseText(const PictureSource &source);

// "検索条件: <conditions>", and on a second line "固定した比較用の検索条件: <pinned>".
QString pictureConditionsText(const PictureSource &source);

// The database line and the conditions' lines together.
QString pictureSourceText(const PictureSource &source);

// The creation time in ISO 8601, UTC ("2027-01-01T01:24:32Z").
QString pictureCreationText(const PictureSource &source);
