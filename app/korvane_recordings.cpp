// The window of a fall's recordings, opened from the result table.
#include "app/actionguard.h"
#include "app/korvane.h"
#include "app/messages.h"
#include "charts/picturesource.h"
#include "export/timeseriescsv.h"
#include "recordings/fallrecordings.h"
#include "recordings/rangecsv.h"
#include "recordings/recordingswindow.h"
#include "records/fallidentifier.h"
#include "records/recordcolumns.h"
#include "records/recordtablemodel.h"
#include "video/fallvideopath.h"

#include <QItemSelectionModel>
#include <QMenu>
#include <QTableView>
#include <set>

void Korvane::showRecordings()
{
    std::set<int> selected;
    for (const QModelIndex &index : tableWidget->selectionModel()->selectedIndexes())
        selected.insert(index.row());
    if (selected.size() > 1) {
        showRecordingsOfRows(std::vector<int>(selected.begin(), selected.end()));
        return;
    }
    if (const std::optional<int> row = chosenTableRow())
        showRecordingsOfRow(*row);
}

std::optional<FallIdentifier> Korvane::identifiedFall(int row)
{
    const std::optional<FallIdentifier> fall = fallIdentifierOfRow(*recordModel, row);
    if (!fall)
        informFallNotIdentified(this, recordModel->text(row, RecordColumn::SubjectId),
                                recordModel->text(row, RecordColumn::FallNumber));
    return fall;
}

std::optional<ShownFall> Korvane::readShownFall(int row, const FallIdentifier &fall)
{
    ShownFall shown;
    shown.label = recordModel->text(row, RecordColumn::SubjectId) + QLatin1Char('-') +
                  recordModel->text(row, RecordColumn::FallNumber);
    shown.recordings = readFallRecordings(fall.subjectId, fall.fallNumber);
    for (const Recording &recording : shown.recordings.recordings)
        if (!recording.failure.isEmpty()) {
            warnFileNotSaved(this, timeSeriesNotReadMessage(recording.table, recording.failure));
            return std::nullopt;
        }
    const std::array<StripKind, 6> kinds = stripKinds();
    for (std::size_t i = 0; i < kinds.size(); ++i)
        shown.tableTexts[i] = recordModel->text(row, kinds[i].tableColumn);
    if (fallVideoExists(fall.subjectId, fall.fallNumber))
        shown.videoPath = fallVideoPath(fall.subjectId, fall.fallNumber);
    return shown;
}

void Korvane::showRecordingsOfRow(int row)
{
    if (row < 0 || row >= recordModel->rowCount())
        return;
    const std::optional<FallIdentifier> fall = identifiedFall(row);
    if (!fall)
        return;
    const std::pair<int, int> key{fall->subjectId, fall->fallNumber};
    if (const auto open = recordingsWindows.find(key);
        open != recordingsWindows.end() && open->second) {
        open->second->show();
        open->second->raise();
        open->second->activateWindow();
        return;
    }
    std::optional<ShownFall> shown = readShownFall(row, *fall);
    if (!shown)
        return;
    std::vector<ShownFall> falls;
    falls.push_back(std::move(*shown));
    auto *window = new RecordingsWindow(QStringLiteral("転倒の記録 - 個人ID %1, 転倒回数 %2")
                                            .arg(recordModel->text(row, RecordColumn::SubjectId),
                                                 recordModel->text(row, RecordColumn::FallNumber)),
                                        std::move(falls));
    recordingsWindows[key] = window;
    connectRecordingsMenu(window);
    window->show();
}

void Korvane::showRecordingsOfRows(const std::vector<int> &rows)
{
    if (rows.size() > maxShownFalls) {
        informTooManyFalls(this, int(rows.size()), int(maxShownFalls));
        return;
    }
    std::vector<ShownFall> falls;
    QStringList labels;
    for (int row : rows) {
        const std::optional<FallIdentifier> fall = identifiedFall(row);
        if (!fall)
            return;
        std::optional<ShownFall> shown = readShownFall(row, *fall);
        if (!shown)
            return;
        labels.append(shown->label);
        falls.push_back(std::move(*shown));
    }
    auto *window = new RecordingsWindow(
        QStringLiteral("転倒の記録 - ") + labels.join(QStringLiteral(", ")), std::move(falls));
    connectRecordingsMenu(window);
    window->show();
}

void Korvane::connectRecordingsMenu(RecordingsWindow *window)
{
    connect(window, &RecordingsWindow::menuRequested, window, [this, window](const QPoint &at) {
        runAction(window, menuActionName(), [&] {
            QMenu menu(window);
            // The picture names its falls as the window's title does.
            const QString falls = window->windowTitle().section(QStringLiteral(" - "), 1);
            addChartImageActions(menu, window, window->picture(),
                                 [this, falls] { return pictureSource(falls, std::nullopt); });
            menu.addSeparator();
            connectGuarded(menu.addAction(QStringLiteral("表示範囲をCSVファイルとして出力")),
                           window, [this, window] {
                               const double lower = window->viewLower();
                               const double upper = window->viewUpper();
                               saveCsvFile(
                                   window, 1,
                                   [&](LineWriter &out, const std::function<bool(int)> &done) {
                                       writeRecordingsRange(out, window->shownRecordings(),
                                                            window->shownShifts(), lower, upper);
                                       done(1);
                                   });
                           });
            menu.exec(at);
        });
    });
    connectChartCopyKey(window, [window] { return window->picture(); });
}
