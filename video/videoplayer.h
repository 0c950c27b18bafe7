#pragma once

// Plays a fall's skeleton video in a window of its own.
class VideoPlayer
{
};
