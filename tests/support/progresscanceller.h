#pragma once

#include <QObject>
#include <QTimer>
#include <functional>

class QProgressDialog;

// Presses Cancel in an export's progress dialog with the mouse, as a user would, once the dialog
// shows and ready says so. Until the dialog shows, each poll holds the program up for a while, as
// a busy machine would, so that the export lasts until the toolkit shows its dialog.
class ProgressCanceller : public QObject
{
public:
    explicit ProgressCanceller(std::function<bool(const QProgressDialog &)> ready =
                                   [](const QProgressDialog &) { return true; });

    bool pressed() const { return wasPressed; }

private:
    void poll();

    QTimer timer;
    std::function<bool(const QProgressDialog &)> readyToPress;
    bool wasPressed = false;
};
