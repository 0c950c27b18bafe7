/*
 * Carries the end of a run to the receiver's thread as a Qt event, whose function the receiver
 * calls when the event is delivered.
 */
#include "records/threadrun.h"

RunEndedEvent::RunEndedEvent(std::function<void()> onEnd)
    : QEvent(eventType()), ended(std::move(onEnd))
{
}

QEvent::Type RunEndedEvent::eventType()
{
    // Registered once, at the first call, so posting and receiving compare the same number.
    static const auto type = QEvent::Type(QEvent::registerEventType());
    return type;
}

bool RunEndedReceiver::event(QEvent *event)
{
    if (event->type() != RunEndedEvent::eventType())
        return QObject::event(event);
    static_cast<RunEndedEvent *>(event)->ended();
    return true;
}
