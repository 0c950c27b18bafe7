// The main window's distribution CSV export.
#include "app/korvane.h"

void Korvane::calculateData1() {}
void Korvane::calculateData2() {}
void Korvane::calculateData3() {}
void Korvane::outputCumulativeCsv(int) {}
void Korvane::outputHistogramCsv(int) {}
