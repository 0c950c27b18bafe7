// The main window's fall-situation window.
#include "app/korvane.h"

void Korvane::calculateSitu() {}
void Korvane::outputSitu() {}
