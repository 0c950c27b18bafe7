#pragma once

#include <QSize>

// Fixed sizes of the main window's widgets, in pixels.
namespace MainWindowLayout {
// The splitter that fills the window, as built; from then on it follows the window.
constexpr QSize initialSplitterSize{1500, 1000};
// Minimum widths of the condition labels, the foot label next to the hand combo, the bin width
// labels and the percentile labels.
constexpr int conditionLabelWidth = 60;
constexpr int footLabelWidth = 40;
constexpr int stepLabelWidth = 80;
constexpr int percentileLabelWidth = 70;
// Maximum width of the range, bin width and percentile edits.
constexpr int narrowEditWidth = 50;
// Fixed width of the landing part, preceding action and cause combos.
constexpr int categoryComboWidth = 200;
// The chart row: each chart's minimum height, and the velocity chart area's maximum height.
constexpr int chartMinimumHeight = 345;
constexpr int velocityChartAreaMaximumHeight = 365;
} // namespace MainWindowLayout

// Fixed sizes of the situation window, in pixels.
namespace SituationWindowLayout {
constexpr QSize chartMinimumSize{480, 370};
constexpr int splitterMinimumWidth = 400;
constexpr QSize windowSize{520, 900};
// The window opens at windowSize, but never larger than the screen's available area.
constexpr QSize openingSize(QSize available)
{
    return windowSize.boundedTo(available);
}
} // namespace SituationWindowLayout
