#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QtGlobal>
#include <algorithm>
#include <chrono>
#include <exception>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <system_error>
#include <utility>
#include <vector>

// The event that tells a run's end; made before the run starts, so that a thread that ran out of
// memory can still post it.
class RunEndedEvent : public QEvent
{
public:
    explicit RunEndedEvent(std::function<void()> onEnd);
    static QEvent::Type eventType();
    const std::function<void()> ended;
};

// Calls the function of each RunEndedEvent posted to it.
class RunEndedReceiver : public QObject
{
protected:
    bool event(QEvent *event) override;
};

// Runs work on a thread of its own, or here where no thread can be started, for the owner's
// thread, one request at a time: a start replaces the run still running, whose result is dropped.
// The result (or what work threw) arrives through the event loop of the thread that made this
// object, as the future given to the function that start() was given, which must not throw. The
// destructor waits for the threads still running.
template <typename Result> class LatestRun
{
public:
    LatestRun() = default;
    ~LatestRun()
    {
        if (running.valid())
            running.wait();
        for (const std::future<Result> &run : replaced)
            run.wait();
    }
    LatestRun(const LatestRun &) = delete;
    LatestRun &operator=(const LatestRun &) = delete;

    // Whether a run is going on whose result has not yet arrived.
    bool isRunning() const { return running.valid(); }

    template <typename Work, typename Arrived> void start(Work work, Arrived arrived)
    {
        drop();
        const quint64 run = runs;
        auto told = std::make_unique<RunEndedEvent>([this, run, arrived = std::move(arrived)] {
            if (std::optional<std::future<Result>> ended = take(run))
                arrived(std::move(*ended));
        });
        auto task = [work = std::move(work), target = &receiver, told = told.get()]() mutable {
            std::optional<Result> result;
            std::exception_ptr failure;
            try {
                result.emplace(work());
            } catch (...) {
                failure = std::current_exception();
            }
            QCoreApplication::postEvent(target, told);
            if (failure)
                std::rethrow_exception(failure);
            return std::move(*result);
        };
        // Kept here as well, for the run here when no thread starts.
        auto shared = std::make_shared<decltype(task)>(std::move(task));
        try {
            running = std::async(std::launch::async, [shared] { return (*shared)(); });
        } catch (const std::system_error &) {
            std::promise<Result> here;
            try {
                here.set_value((*shared)());
            } catch (...) {
                here.set_exception(std::current_exception());
            }
            running = here.get_future();
        }
        told.release(); // posted by the task
    }

    // Drops the result of the run going on, if any; its thread ends on its own.
    void drop()
    {
        ++runs;
        if (running.valid())
            replaced.push_back(std::move(running));
        running = {};
    }

private:
    // The ended run numbered run, unless another was started or the run dropped since.
    std::optional<std::future<Result>> take(quint64 run)
    {
        const auto ended = [](const std::future<Result> &replacedRun) {
            return replacedRun.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
        };
        replaced.erase(std::remove_if(replaced.begin(), replaced.end(), ended), replaced.end());
        if (run != runs || !running.valid())
            return std::nullopt;
        return std::exchange(running, {});
    }

    RunEndedReceiver receiver;
    std::future<Result> running;
    quint64 runs = 0;
    std::vector<std::future<Result>> replaced;
};
