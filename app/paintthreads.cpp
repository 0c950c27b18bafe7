#include "app/paintthreads.h"

#include <QSemaphore>
#include <QThreadPool>
#include <memory>

namespace {

// The fills' own buffers take a few kilobytes.
constexpr uint paintThreadStack = 1 << 20;
// A thread that has not started by then never will.
constexpr int startWait = 10000; // ms

struct StartGate
{
    QSemaphore started;
    QSemaphore released;
};

} // namespace

void keepPaintThreadsRunning()
{
    QThreadPool &pool = *QThreadPool::globalInstance();
    pool.setExpiryTimeout(-1);
    pool.setStackSize(paintThreadStack);
    // Each task holds its thread until all have started, so that every one starts a thread.
    const int threads = pool.maxThreadCount() - pool.activeThreadCount();
    const auto gate = std::make_shared<StartGate>();
    for (int i = 0; i < threads; ++i) {
        pool.start([gate] {
            gate->started.release();
            gate->released.acquire();
        });
    }
    int running = 0;
    while (running < threads && gate->started.tryAcquire(1, startWait))
        ++running;
    gate->released.release(threads);
}
