// The window of a fall's recordings, opened from the result table.
#include "app/actionguard.h"
#include "app/korvane.h"
#include "app/messages.h"
#include "export/timeseriescsv.h"
#include "recordings/fallrecordings.h"
#include "recordings/rangecsv.h"
#include "recordings/recordingswindow.h"
#include "records/fallidentifier.h"
#include "records/recordcolumns.h"
#include "records/recordtablemodel.h"

#include <QMenu>
#include <QTableView>

void Korvane::showRecordings()
{
    if (recordModel->rowCount() == 0) {
        informNoListedRecords(this);
        return;
    }
    const int row = tableWidget->currentIndex().row();
    if (row < 0) {
        informNoCurrentRow(this);
        return;
    }
    showRecordingsOfRow(row);
}

void Korvane::showRecordingsOfRow(int row)
{
    if (row < 0 || row >= recordModel->rowCount())
        return;
    const QString subject = recordModel->text(row, RecordColumn::SubjectId);
    const QString number = recordModel->text(row, RecordColumn::FallNumber);
    const std::optional<FallIdentifier> fall = fallIdentifierOfRow(*recordModel, row);
    if (!fall) {
        informFallNotIdentified(this, subject, number);
        return;
    }
    const std::pair<int, int> key{fall->subjectId, fall->fallNumber};
    if (const auto open = recordingsWindows.find(key);
        open != recordingsWindows.end() && open->second) {
        open->second->show();
        open->second->raise();
        open->second->activateWindow();
        return;
    }

    FallRecordings recordings = readFallRecordings(fall->subjectId, fall->fallNumber);
    for (const Recording &recording : recordings.recordings)
        if (!recording.failure.isEmpty()) {
            warnFileNotSaved(this, timeSeriesNotReadMessage(recording.table, recording.failure));
            return;
        }
    std::array<QString, 6> tableTexts;
    const std::array<StripKind, 6> kinds = stripKinds();
    for (std::size_t i = 0; i < kinds.size(); ++i)
        tableTexts[i] = recordModel->text(row, kinds[i].tableColumn);
    auto *window = new RecordingsWindow(
        QStringLiteral("転倒の記録 - 個人ID %1, 転倒回数 %2").arg(subject, number),
        std::move(recordings), tableTexts);
    recordingsWindows[key] = window;
    connectRecordingsMenu(window);
    window->show();
}

void Korvane::connectRecordingsMenu(RecordingsWindow *window)
{
    connect(window, &RecordingsWindow::menuRequested, window, [this, window](const QPoint &at) {
        runAction(window, menuActionName(), [&] {
            QMenu menu(window);
            addChartImageActions(menu, window, window->picture());
            menu.addSeparator();
            connectGuarded(
                menu.addAction(QStringLiteral("表示範囲をCSVファイルとして出力")), window,
                [this, window] {
                    const double lower = window->viewLower();
                    const double upper = window->viewUpper();
                    saveCsvFile(
                        window, 1, [&](LineWriter &out, const std::function<bool(int)> &done) {
                            writeRecordingsRange(out, window->shownRecordings(), lower, upper);
                            done(1);
                        });
                });
            menu.exec(at);
        });
    });
    connectChartCopyKey(window, [window] { return window->picture(); });
}
