// The main window's result table menu and video playback.
#include "app/korvane.h"

void Korvane::contextMenuEvent1(const QPoint &) {}
void Korvane::setVideoRowColumn() {}
void Korvane::displayVideo(int, int) {}
void Korvane::loop(int) {}
