/*
 * Filters the parent window's resize events and answers those arriving before the queued call runs
 * with a single cover(), which then gives the child the rectangle the window has by that time.
 */
#include "app/windowcover.h"

#include <QEvent>
#include <QWidget>

WindowCover::WindowCover(QWidget *coveringChild)
    : QObject(coveringChild->parentWidget()), window(coveringChild->parentWidget()),
      child(coveringChild)
{
    window->installEventFilter(this);
}

bool WindowCover::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == window && event->type() == QEvent::Resize && !coverPending) {
        coverPending = true;
        QMetaObject::invokeMethod(this, &WindowCover::cover, Qt::QueuedConnection);
    }
    return false;
}

void WindowCover::cover()
{
    coverPending = false;
    child->setGeometry(window->rect());
}
