// The main window's graph panel.
#include "app/korvane.h"

void Korvane::createGraphPanel() {}
void Korvane::updateGraph() {}
void Korvane::checkBoxControl1() {}
void Korvane::checkBoxControl2() {}
void Korvane::zzikuselect() {}
void Korvane::gouseiselect() {}
void Korvane::contextMenuEvent2(const QPoint &) {}
void Korvane::contextMenuEvent3(const QPoint &) {}
void Korvane::contextMenuEvent4(const QPoint &) {}
