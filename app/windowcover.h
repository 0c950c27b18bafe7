#pragma once

#include <QObject>

class QWidget;

// Keeps a child widget covering its window. A resize event may carry an older size than the
// window already has (the window system's geometry reports can overtake each other), so after
// each resize event has been handled the child takes the window's current rectangle.
class WindowCover : public QObject
{
    Q_OBJECT

public:
    // Owned by the child's parent window.
    explicit WindowCover(QWidget *coveringChild);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void cover();

    QWidget *const window;
    QWidget *const child;
    bool coverPending = false;
};
