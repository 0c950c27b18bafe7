#pragma once

#include "charts/chartimage.h"

#include <optional>

class QString;
class QWidget;

// Asks for the name of a chart image to save (PNG, PDF or SVG) in the dialog "画像の保存先を選択",
// starting in folder; nothing when cancelled.
std::optional<ChartImageTarget> askChartImageFile(QWidget *parent, const QString &folder);
