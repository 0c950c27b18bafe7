#include "export/exportprogress.h"

#include "records/maintable.h"

#include <QCoreApplication>

namespace {

// Often enough for a window to repaint smoothly and the button to answer at once.
constexpr qint64 eventInterval = 30; // ms

} // namespace

ExportProgressDialog::ExportProgressDialog(int maximum)
    : QProgressDialog(QStringLiteral("データの書出し中"), QStringLiteral("Cancel"), 0, maximum)
{
    setWindowTitle(programTitle());
    setWindowModality(Qt::ApplicationModal);
    // Stays at its end until the export is over, so that a late Cancel is not forgotten.
    setAutoReset(false);
    setAutoClose(false);
    sinceEvents.start();
}

bool ExportProgressDialog::advance(int done)
{
    if (done < maximum() && sinceEvents.elapsed() < eventInterval)
        return !wasCanceled();
    sinceEvents.start();
    // Once shown, a modal dialog handles the events itself when its value changes.
    const bool handlesEvents = isVisible() && value() != done;
    setValue(done);
    if (!handlesEvents)
        QCoreApplication::processEvents(isVisible() ? QEventLoop::AllEvents
                                                    : QEventLoop::ExcludeUserInputEvents);
    return !wasCanceled();
}
