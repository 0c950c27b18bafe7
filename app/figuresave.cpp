/*
 * Takes a figure from its settings dialog to a saved file. The accepted settings are bounded and
 * stored, the figure is made from them, and only then is a file name asked for. Cancelling either
 * dialog ends quietly, while a figure that cannot be made or written brings up a warning.
 */
#include "app/figuresave.h"

#include "app/messages.h"
#include "app/rememberedfolder.h"
#include "app/startup.h"
#include "export/textfilesaver.h"
#include "figures/figureplot.h"

#include <QDir>
#include <QFileDialog>
#include <QSettings>

namespace {

// The folder of the latest figure saved, where the next one is asked for.
const QString figureFolderKey = QStringLiteral("figures/lastFolder");

} // namespace

void saveFigure(QWidget *parent, const FigureChoices &choices, const FigureDialog::Model &model,
                const QString &keptFile, const std::function<PictureSource()> &source)
{
    QSettings stored = programSettings();
    FigureDialog dialog(choices, model, readFigureSettings(stored), parent);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const FigureSettings settings = boundedFigureSettings(dialog.settings());
    // Stored before the later steps, so the settings are kept even if no file is written.
    writeFigureSettings(stored, settings);
    const std::optional<FigureModel> figure = model(settings);
    if (!figure) {
        warnFileNotSaved(parent, QStringLiteral("この設定では図を描けません"));
        return;
    }
    const QString name =
        QFileDialog::getSaveFileName(parent, QStringLiteral("図の保存先を選択"),
                                     rememberedFolder(stored, figureFolderKey, QDir::homePath()),
                                     figureFormatName(settings.format));
    if (name.isEmpty())
        return;
    const QString path = figureFilePath(name, settings.format);
    // source is called only here, after both dialogs, so cancelling never asks for it.
    const QByteArray bytes = figureBytes(*figure, settings, source());
    if (bytes.isEmpty() || !saveBytes(path, keptFile, bytes)) {
        warnFileNotSaved(parent, QStringLiteral("図のファイルを作成できません"));
        return;
    }
    // Reached only after a successful save; a failed one leaves the remembered folder alone.
    rememberFolderOf(stored, figureFolderKey, path);
}
