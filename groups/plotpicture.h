#pragma once

#include "charts/chartimage.h"

class QCustomPlot;

// The plot as it shows now, as a picture to save or copy: drawn once into a vector picture of
// the plot's size, which the picture replays.
ChartPicture plotPicture(QCustomPlot &plot, const QString &title);
