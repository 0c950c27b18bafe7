/*
 * Runs fit() once from the event loop after the window moves or is resized. While the frame has no
 * margins yet, fit() waits for the next such event; otherwise it places the window and deletes the
 * object.
 */
#include "situation/framefit.h"

#include <QEvent>
#include <QScreen>
#include <QWidget>
#include <algorithm>

FrameFit::FrameFit(QWidget *topLevel) : QObject(topLevel), window(topLevel)
{
    window->installEventFilter(this);
}

bool FrameFit::eventFilter(QObject *watched, QEvent *event)
{
    const bool placed = event->type() == QEvent::Move || event->type() == QEvent::Resize;
    if (watched == window && placed && !fitPending) {
        fitPending = true;
        QMetaObject::invokeMethod(this, &FrameFit::fit, Qt::QueuedConnection);
    }
    return false;
}

void FrameFit::fit()
{
    fitPending = false;
    const QRect frame = window->frameGeometry();
    const QSize margins = frame.size() - window->size();
    if (margins.isNull())
        return; // not framed yet
    const QRect available = window->screen()->availableGeometry();
    const QSize size = window->size().boundedTo(available.size() - margins);
    window->resize(size);
    const QSize framed = size + margins;
    // The size was bounded first so that no upper limit falls below its lower one, as std::clamp
    // requires; right() is left + width - 1.
    window->move(std::clamp(frame.x(), available.left(), available.right() + 1 - framed.width()),
                 std::clamp(frame.y(), available.top(), available.bottom() + 1 - framed.height()));
    deleteLater();
}
