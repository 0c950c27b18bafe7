#pragma once

#include "video/mediacontrol.h"

#include <QPointer>
#include <QSize>
#include <QString>

// The player window's size, and how many times a video plays in a row.
namespace VideoWindow {
constexpr QSize size{500, 400};
constexpr int playCount = 100000;
} // namespace VideoWindow

// Plays a fall's skeleton video in a window of its own.
class VideoPlayer
{
public:
    // Opens a new player window for the video file; returns at once.
    void play(const QString &path);

    // The window of the latest play(); null once that window is gone.
    QPointer<MediaControl> axWidget;
};
