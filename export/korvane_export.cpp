// The main window's table and time-series exports.
#include "app/korvane.h"

void Korvane::outputData() {}
void Korvane::outputTable() {}
void Korvane::outputDatas() {}
