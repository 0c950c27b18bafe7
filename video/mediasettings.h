#pragma once

#include <QObject>

class QMediaPlayer;

// The "settings" sub-object of a MediaControl.
class MediaSettings : public QObject
{
    Q_OBJECT
    // How many times the video plays in a row.
    Q_PROPERTY(int playCount READ playCount WRITE setPlayCount)

public:
    explicit MediaSettings(QMediaPlayer *mediaPlayer);

    int playCount() const;
    void setPlayCount(int count);

private:
    QMediaPlayer *player;
};
