/*
 * Runs the save dialog and pairs the chosen name with the filter picked there to get the target; a
 * cancelled dialog gives an empty name and so no target.
 */
#include "charts/imagefiledialog.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>

std::optional<ChartImageTarget> askChartImageFile(QWidget *parent)
{
    QString chosenFilter;
    const QString name = QFileDialog::getSaveFileName(
        parent, QCoreApplication::translate("Korvane", "Choose a filename to save under"),
        QDir::homePath(), chartImageFilters().join(QStringLiteral(";;")), &chosenFilter);
    if (name.isEmpty())
        return std::nullopt;
    return chartImageTarget(name, chosenFilter);
}
