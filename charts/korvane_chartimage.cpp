// The main window's chart pictures: saved as PNG, PDF or SVG, or copied.
#include "app/actionguard.h"
#include "app/korvane.h"
#include "app/messages.h"
#include "charts/chartimage.h"
#include "charts/imagefiledialog.h"
#include "export/textfilesaver.h"

#include <QMenu>
#include <QShortcut>

void Korvane::saveChartImage(QWidget *dialogParent, const ChartPicture &picture)
{
    const std::optional<ChartImageTarget> target = askChartImageFile(dialogParent);
    if (!target)
        return;
    const QByteArray bytes = chartImageBytes(picture, target->format);
    // Empty bytes mean a failed rendering: nothing is written then, and the user gets the same
    // warning as for a failed save.
    if (bytes.isEmpty() || !saveBytes(target->path, db.databaseName(), bytes))
        warnFileNotSaved(this, QStringLiteral("画像ファイルを作成できません"));
}

// Both actions keep their own copy of picture, but a draw function inside it may refer to the
// chart's widget, which must then still exist when an action runs.
void Korvane::addChartImageActions(QMenu &menu, QWidget *dialogParent, const ChartPicture &picture)
{
    menu.addSeparator();
    connectGuarded(menu.addAction(QStringLiteral("画像として保存...")), dialogParent,
                   [this, dialogParent, picture] { saveChartImage(dialogParent, picture); });
    QAction *copy = menu.addAction(QStringLiteral("画像をコピー"));
    copy->setShortcut(QKeySequence::Copy);
    connectGuarded(copy, dialogParent, [picture] { copyChartImage(picture); });
}

// Takes a function rather than a picture, so that the key copies the chart as it is when pressed.
void Korvane::connectChartCopyKey(QWidget *area, const std::function<ChartPicture()> &picture)
{
    auto *shortcut = new QShortcut(QKeySequence::Copy, area);
    // Limits the key to focus within area, leaving it to other widgets elsewhere.
    shortcut->setContext(Qt::WidgetWithChildrenShortcut);
    connect(shortcut, &QShortcut::activated, area,
            guardedAction(area, QStringLiteral("画像をコピー"),
                          [picture] { copyChartImage(picture()); }));
}
