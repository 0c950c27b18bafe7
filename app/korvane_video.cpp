// The main window's result table menu and video playback.
#include "app/actionguard.h"
#include "app/korvane.h"
#include "records/fallidentifier.h"
#include "records/recordtablemodel.h"
#include "video/fallvideopath.h"
#include "video/videoplayer.h"

#include <QMenu>
#include <QTableView>

void Korvane::contextMenuEvent1(const QPoint &pos)
{
    QMenu menu(this);
    QAction *videoAction = menu.addAction(QStringLiteral("動画再生"));
    // Offered only when the chosen fall's video is there; a row that names no fall has none.
    const int row = tableWidget->currentIndex().row();
    std::optional<FallIdentifier> fall;
    if (row >= 0 && row < recordModel->rowCount())
        fall = fallIdentifierOfRow(*recordModel, row);
    videoAction->setEnabled(fall && fallVideoExists(fall->subjectId, fall->fallNumber));
    connectGuarded(videoAction, this, [this] { setVideoRowColumn(); });
    connectGuarded(menu.addAction(QStringLiteral("転倒状況の確率分布出力")), this,
                   [this] { outputSitu(); });
    menu.addSeparator();
    connectGuarded(menu.addAction(QStringLiteral("時間変化データ出力")), this,
                   [this] { outputDatas(); });
    connectGuarded(menu.addAction(QStringLiteral("テーブルデータ出力")), this,
                   [this] { outputTable(); });
    menu.addSeparator();
    connectGuarded(menu.addAction(QStringLiteral("転倒の記録を表示")), this,
                   [this] { showRecordings(); });
    addTableRecipeAction(menu);
    // Mapped through the table itself, not its viewport.
    menu.exec(tableWidget->mapToGlobal(pos));
}

void Korvane::setVideoRowColumn()
{
    if (!tableWidget)
        return;
    const QModelIndex current = tableWidget->currentIndex();
    displayVideo(current.row(), current.column());
}

void Korvane::displayVideo(int row, int)
{
    if (!recordModel || row < 0 || row >= recordModel->rowCount())
        return;
    // A row that names no fall is looked up under Data/0/0, which holds no video.
    const FallIdentifier fall = fallIdentifierOfRow(*recordModel, row).value_or(FallIdentifier{});

    videoPlayer = std::make_unique<VideoPlayer>();
    videoPlayer->play(fallVideoPath(fall.subjectId, fall.fallNumber));
    if (QObject *settings = videoPlayer->axWidget->querySubObject("settings"))
        settings->setProperty("playCount", VideoWindow::playCount);
}

void Korvane::loop(int)
{
}
