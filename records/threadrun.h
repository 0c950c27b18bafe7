#pragma once

#include <QMetaObject>
#include <QObject>
#include <chrono>
#include <exception>
#include <future>
#include <system_error>
#include <utility>

// Runs work on a thread of its own, or here where no thread can be started, and then calls
// arrived on context's thread, through its event loop, once the result (or what work threw) can
// be taken from the future. Whoever destroys context waits for the future first.
template <typename Result, typename Work, typename Arrived>
std::future<Result> startOnThread(QObject *context, Work work, Arrived arrived)
{
    auto run = [context, work = std::move(work), arrived = std::move(arrived)] {
        std::exception_ptr failure;
        Result result;
        try {
            result = work();
        } catch (...) {
            failure = std::current_exception();
        }
        QMetaObject::invokeMethod(context, arrived, Qt::QueuedConnection);
        if (failure)
            std::rethrow_exception(failure);
        return result;
    };
    try {
        return std::async(std::launch::async, run);
    } catch (const std::system_error &) {
        std::promise<Result> here;
        try {
            here.set_value(run());
        } catch (...) {
            here.set_exception(std::current_exception());
        }
        return here.get_future();
    }
}

// Whether the run has ended (or was never started).
template <typename Result> bool hasEnded(const std::future<Result> &run)
{
    return !run.valid() || run.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}
