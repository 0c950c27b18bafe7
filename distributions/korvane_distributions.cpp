// The main window's distribution computation.
#include "app/korvane.h"

bool Korvane::calculateCumulative(int, int) { return false; }
bool Korvane::calculateHistogram(int, int) { return false; }
