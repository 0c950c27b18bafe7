/*
 * Shows the save dialog and passes its answer to chartImageTarget.
 */
#include "charts/imagefiledialog.h"

#include <QFileDialog>

std::optional<ChartImageTarget> askChartImageFile(QWidget *parent, const QString &folder)
{
    QString chosenFilter;
    const QString name =
        QFileDialog::getSaveFileName(parent, QStringLiteral("画像の保存先を選択"), folder,
                                     chartImageFilters().join(QStringLiteral(";;")), &chosenFilter);
    // The dialog returns an empty name when cancelled.
    if (name.isEmpty())
        return std::nullopt;
    return chartImageTarget(name, chosenFilter);
}
