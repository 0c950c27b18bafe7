#pragma once

#include "charts/chartimage.h"

#include <optional>

class QWidget;

// Asks for the name of a chart image to save (PNG, PDF or SVG), starting in the home folder;
// nothing when cancelled.
std::optional<ChartImageTarget> askChartImageFile(QWidget *parent);
