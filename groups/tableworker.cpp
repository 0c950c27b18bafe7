/*
 * Runs groupTableLines on a new thread for each start and reports the newest run alone. A Run
 * holds the thread, its stop flag and its result, which runEnded reads once the thread has
 * finished. Replaced runs stay in the list until they end, so start need not wait for them.
 */
#include "groups/tableworker.h"

#include "records/outofmemory.h"

#include <QThread>
#include <algorithm>

struct GroupTableWorker::Run
{
    std::atomic_bool stopped{false};
    bool fitted = false;
    GroupTableLines lines;
    QThread *thread = nullptr;
};

GroupTableWorker::GroupTableWorker(QObject *parent) : QObject(parent)
{
}

GroupTableWorker::~GroupTableWorker()
{
    // All flags are set before the first wait, so the runs wind down side by side.
    for (const std::unique_ptr<Run> &run : runs)
        run->stopped = true;
    for (const std::unique_ptr<Run> &run : runs) {
        run->thread->wait();
        delete run->thread;
    }
}

void GroupTableWorker::start(ListingGroups groups, double percentile)
{
    if (current)
        current->stopped = true;
    auto run = std::make_unique<Run>();
    Run *started = run.get();
    started->thread = QThread::create([started, groups = std::move(groups), percentile] {
        started->fitted = ranWithinMemory([&] {
            started->lines =
                groupTableLines(groups, percentile, [started] { return bool(started->stopped); });
        });
    });
    // Connected before the thread starts, so that even a very short run is noticed.
    connect(started->thread, &QThread::finished, this, [this, started] { runEnded(started); });
    runs.push_back(std::move(run));
    current = started;
    started->thread->start();
}

void GroupTableWorker::runEnded(Run *run)
{
    const auto found = std::find_if(
        runs.begin(), runs.end(), [run](const std::unique_ptr<Run> &r) { return r.get() == run; });
    if (found == runs.end())
        return;
    std::unique_ptr<Run> ended = std::move(*found);
    runs.erase(found);
    ended->thread->wait();
    delete ended->thread;
    // A replaced run is cleaned up without a signal.
    if (ended.get() != current)
        return;
    // Cleared first, so running() is already false in the slots.
    current = nullptr;
    if (ended->fitted)
        emit finished(ended->lines);
    else
        emit outOfMemory();
}
