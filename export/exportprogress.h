#pragma once

#include <QElapsedTimer>
#include <QProgressDialog>

// The progress window of an export: "データの書出し中" with "Cancel", range 0 to maximum, no
// parent. It shows itself once the export takes long (the toolkit's minimum duration); while it
// shows, it takes all input, so that nothing the export reads changes under it.
class ExportProgressDialog : public QProgressDialog
{
public:
    explicit ExportProgressDialog(int maximum);

    // Shows that done steps are finished and lets the windows repaint and the dialog answer, at
    // most every few hundredths of a second; user input waits until the dialog shows. False once
    // Cancel has been pressed or the dialog closed: the export then stops.
    bool advance(int done);

private:
    QElapsedTimer sinceEvents;
};
