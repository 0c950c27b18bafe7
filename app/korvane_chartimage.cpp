// The main window's chart pictures: saved as PNG, PDF or SVG, or copied.
#include "app/actionguard.h"
#include "app/korvane.h"
#include "app/messages.h"
#include "app/rememberedfolder.h"
#include "app/startup.h"
#include "charts/chartimage.h"
#include "charts/imagefiledialog.h"
#include "export/textfilesaver.h"

#include <QDir>
#include <QMenu>
#include <QSettings>
#include <QShortcut>

namespace {

// The folder of the latest picture saved, where the next one is asked for.
const QString pictureFolderKey = QStringLiteral("pictures/lastFolder");

} // namespace

void Korvane::saveChartImage(QWidget *dialogParent, const ChartPicture &picture)
{
    QSettings settings = programSettings();
    const std::optional<ChartImageTarget> target = askChartImageFile(
        dialogParent, rememberedFolder(settings, pictureFolderKey, QDir::homePath()));
    if (!target || !writeChartImage(target->path, picture))
        return;
    rememberFolderOf(settings, pictureFolderKey, target->path);
}

bool Korvane::writeChartImage(const QString &path, const ChartPicture &picture)
{
    const ChartImageTarget target = chartImageTarget(path, chartImageFilters().first());
    const QByteArray bytes =
        target.path == path ? chartImageBytes(picture, target.format) : QByteArray();
    if (bytes.isEmpty() || !saveBytes(path, db.databaseName(), bytes)) {
        warnFileNotSaved(this, QStringLiteral("画像ファイルを作成できません"));
        return false;
    }
    return true;
}

void Korvane::addChartImageActions(QMenu &menu, QWidget *dialogParent, const ChartPicture &picture)
{
    menu.addSeparator();
    connectGuarded(menu.addAction(QStringLiteral("画像として保存...")), dialogParent,
                   [this, dialogParent, picture] { saveChartImage(dialogParent, picture); });
    QAction *copy = menu.addAction(QStringLiteral("画像をコピー"));
    copy->setShortcut(QKeySequence::Copy);
    connectGuarded(copy, dialogParent, [picture] { copyChartImage(picture); });
}

void Korvane::connectChartCopyKey(QWidget *area, const std::function<ChartPicture()> &picture)
{
    auto *shortcut = new QShortcut(QKeySequence::Copy, area);
    shortcut->setContext(Qt::WidgetWithChildrenShortcut);
    connect(shortcut, &QShortcut::activated, area,
            guardedAction(area, QStringLiteral("画像をコピー"),
                          [picture] { copyChartImage(picture()); }));
}
