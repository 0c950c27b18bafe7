#pragma once

#include "charts/picturesource.h"
#include "figures/figuredialog.h"

#include <functional>

class QString;
class QWidget;

// Opens the figure dialog with the settings last used, then asks where to save the figure in the
// chosen format and writes it there as every export is written (never over keptFile), carrying
// source, asked for once the file is chosen. The settings are remembered once the dialog is
// accepted.
void saveFigure(QWidget *parent, const FigureChoices &choices, const FigureDialog::Model &model,
                const QString &keptFile, const std::function<PictureSource()> &source);
