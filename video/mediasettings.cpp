#include "video/mediasettings.h"

#include <QMediaPlayer>

MediaSettings::MediaSettings(QMediaPlayer *mediaPlayer) : QObject(mediaPlayer), player(mediaPlayer)
{
}

int MediaSettings::playCount() const
{
    return player->loops();
}

void MediaSettings::setPlayCount(int count)
{
    // The player would read a count below one as "forever".
    player->setLoops(qMax(1, count));
}
