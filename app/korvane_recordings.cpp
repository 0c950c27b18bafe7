// The window of a fall's recordings, opened from the result table.
#include "app/korvane.h"
#include "app/messages.h"
#include "export/timeseriescsv.h"
#include "recordings/fallrecordings.h"
#include "recordings/recordingswindow.h"
#include "records/fallidentifier.h"
#include "records/recordcolumns.h"
#include "records/recordtablemodel.h"

#include <QTableView>

// Does nothing further without a usable row, since chosenTableRow() has then told the user whether
// the table is empty or no row is current.
void Korvane::showRecordings()
{
    if (const std::optional<int> row = chosenTableRow())
        showRecordingsOfRow(*row);
}

void Korvane::showRecordingsOfRow(int row)
{
    // Also reached by a double click, which passes its own row instead of going through
    // chosenTableRow().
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
    // One window per fall: a later request brings the open one forward. An entry holding a null
    // pointer counts as closed, so the code goes on and overwrites it below.
    if (const auto open = recordingsWindows.find(key);
        open != recordingsWindows.end() && open->second) {
        open->second->show();
        open->second->raise();
        open->second->activateWindow();
        return;
    }

    // All recordings are checked before any window is built, so a single failed one means no
    // window, and the first failure found is the one reported.
    FallRecordings recordings = readFallRecordings(fall->subjectId, fall->fallNumber);
    for (const Recording &recording : recordings.recordings)
        if (!recording.failure.isEmpty()) {
            warnFileNotSaved(this, timeSeriesNotReadMessage(recording.table, recording.failure));
            return;
        }
    // Copied out now because a later search refills the model, and this row may then hold another
    // fall. Entry i belongs to kinds[i].
    std::array<QString, 6> tableTexts;
    const std::array<StripKind, 6> kinds = stripKinds();
    for (std::size_t i = 0; i < kinds.size(); ++i)
        tableTexts[i] = recordModel->text(row, kinds[i].tableColumn);
    auto *window = new RecordingsWindow(
        QStringLiteral("転倒の記録 - 個人ID %1, 転倒回数 %2").arg(subject, number),
        std::move(recordings), tableTexts);
    recordingsWindows[key] = window;
    window->show();
}
