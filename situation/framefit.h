#pragma once

#include <QObject>

class QWidget;

// Once the window manager has framed a new top-level window, shrinks and moves the window as far
// as needed for its frame to lie within the screen's available area; then leaves the window to
// the user.
class FrameFit : public QObject
{
    Q_OBJECT

public:
    // Owned by the window.
    explicit FrameFit(QWidget *topLevel);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fit();

    QWidget *const window;
    bool fitPending = false;
};
