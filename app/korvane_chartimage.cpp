// The main window's chart pictures: saved as PNG, PDF or SVG, or copied.
#include "app/actionguard.h"
#include "app/commandline.h"
#include "app/korvane.h"
#include "app/messages.h"
#include "app/rememberedfolder.h"
#include "app/startup.h"
#include "charts/chartimage.h"
#include "charts/imagefiledialog.h"
#include "charts/picturesource.h"
#include "export/textfilesaver.h"
#include "records/filedigest.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>
#include <QSettings>
#include <QShortcut>

namespace {

// The folder of the latest picture saved, where the next one is asked for.
const QString pictureFolderKey = QStringLiteral("pictures/lastFolder");

} // namespace

// Gathers what a saved picture tells of its origin: program, database file name, conditions,
// creation time in UTC, and the database's size and SHA-256. Without a databaseDigest the last two
// keep the defaults of PictureSource. The digest is refreshed first, so that the result describes
// the file as it is at saving.
PictureSource Korvane::pictureSource(const QString &conditions,
                                     const std::optional<QString> &pinnedConditions)
{
    PictureSource source;
    source.program = programVersionText();
    source.database = QFileInfo(openedFile).fileName();
    source.conditions = conditions;
    source.pinnedConditions = pinnedConditions;
    source.created = QDateTime::currentDateTimeUtc();
    if (databaseDigest) {
        databaseDigest->refresh();
        const bool waits = !databaseDigest->isReady();
        // The busy cursor shows only where the digest is not ready yet. waits is kept in a
        // variable because the digest may be ready by the second test, and setting and restoring
        // the override cursor must stay paired.
        if (waits)
            QGuiApplication::setOverrideCursor(Qt::BusyCursor);
        const FileDigest::Result digest = databaseDigest->current();
        if (waits)
            QGuiApplication::restoreOverrideCursor();
        source.databaseSize = digest.stamp.size;
        source.databaseSha256 = digest.sha256;
    }
    return source;
}

// The conditions and the pinned description are copied now, so they stay those of the moment the
// menu was built. The digest and the creation time are worked out only when the returned function
// is called. It holds this window's pointer and must not be called after the window is gone.
std::function<PictureSource()> Korvane::distributionPictureSource()
{
    const std::optional<QString> pinned =
        pinnedListing ? std::optional<QString>(pinnedListing->description) : std::nullopt;
    return
        [this, conditions = listedConditions, pinned] { return pictureSource(conditions, pinned); };
}

void Korvane::saveChartImage(QWidget *dialogParent, const ChartPicture &picture,
                             const std::function<PictureSource()> &source)
{
    QSettings settings = programSettings();
    const std::optional<ChartImageTarget> target = askChartImageFile(
        dialogParent, rememberedFolder(settings, pictureFolderKey, QDir::homePath()));
    // source() runs only once a file has been chosen, so a cancelled dialog never waits for the
    // digest. The folder is remembered only after a successful save.
    if (!target || !writeChartImage(target->path, picture, source()))
        return;
    rememberFolderOf(settings, pictureFolderKey, target->path);
}

bool Korvane::writeChartImage(const QString &path, const ChartPicture &picture,
                              const PictureSource &source)
{
    // The format follows from the path's ending, with the first filter as the fallback. Where that
    // would change the path, no bytes are made and the save is reported as failed, so no file
    // appears under a name other than the one given.
    const ChartImageTarget target = chartImageTarget(path, chartImageFilters().first());
    const QByteArray bytes =
        target.path == path ? chartImageBytes(picture, target.format, source) : QByteArray();
    if (bytes.isEmpty() || !saveBytes(path, db.databaseName(), bytes)) {
        warnFileNotSaved(this, QStringLiteral("画像ファイルを作成できません"));
        return false;
    }
    return true;
}

void Korvane::addChartImageActions(QMenu &menu, QWidget *dialogParent, const ChartPicture &picture,
                                   const std::function<PictureSource()> &source)
{
    menu.addSeparator();
    // The picture and the source function are captured by value, because the references passed in
    // need not live until the entry is chosen.
    connectGuarded(
        menu.addAction(QStringLiteral("画像として保存...")), dialogParent,
        [this, dialogParent, picture, source] { saveChartImage(dialogParent, picture, source); });
    QAction *copy = menu.addAction(QStringLiteral("画像をコピー"));
    copy->setShortcut(QKeySequence::Copy);
    connectGuarded(copy, dialogParent, [picture] { copyChartImage(picture); });
}

void Korvane::connectChartCopyKey(QWidget *area, const std::function<ChartPicture()> &picture)
{
    auto *shortcut = new QShortcut(QKeySequence::Copy, area);
    // The key acts only while the focus is in this area or one of its children, so several chart
    // areas in one window can each have their own copy key without making it ambiguous.
    shortcut->setContext(Qt::WidgetWithChildrenShortcut);
    connect(shortcut, &QShortcut::activated, area,
            guardedAction(area, QStringLiteral("画像をコピー"),
                          [picture] { copyChartImage(picture()); }));
}
