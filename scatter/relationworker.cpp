/*
 * Fits relations on a background thread while the owner's thread keeps all the bookkeeping.
 * request() fills the one waiting slot, startWaiting() empties it into a thread, and the thread's
 * end either starts the next request or reports the result.
 */
#include "scatter/relationworker.h"

#include "records/outofmemory.h"

#include <QThread>

RelationFits relationFits(const ScatterPoints &current, const ScatterPoints *pinned)
{
    RelationFits fits;
    fits.current = relationFit(current);
    if (pinned)
        fits.pinned = relationFit(*pinned);
    return fits;
}

RelationWorker::RelationWorker(QObject *parent) : QObject(parent)
{
}

RelationWorker::~RelationWorker()
{
    // A QThread must not be destroyed while it runs, and this one is a child of the worker.
    if (running)
        running->wait();
}

void RelationWorker::request(std::shared_ptr<const ScatterPoints> current,
                             std::shared_ptr<const ScatterPoints> pinned)
{
    waiting = Request{std::move(current), std::move(pinned)};
    if (!running)
        startWaiting();
}

void RelationWorker::startWaiting()
{
    const Request next = std::move(*waiting);
    // Moving from an optional leaves it engaged; without the reset the same request would start
    // again.
    waiting.reset();
    // Written by the thread before it finishes, read here after.
    auto result = std::make_shared<std::optional<RelationFits>>();
    running = QThread::create([next, result] {
        ranWithinMemory([&] { *result = relationFits(*next.current, next.pinned.get()); });
    });
    running->setParent(this);
    connect(running, &QThread::finished, this, [this, result] {
        running->deleteLater();
        // Cleared before the signals, so a slot may call request() at once.
        running = nullptr;
        if (waiting)
            startWaiting();
        else if (*result)
            emit finished(**result);
        else
            emit outOfMemory();
    });
    running->start();
}
