#pragma once

#include <QFuture>
#include <QPromise>
#include <QThreadPool>
#include <QCoroFuture>
#include <exception>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

// Runs `work` on the shared thread pool and hands its result (or what it threw) to whoever
// awaits the future, back on that caller's thread. The work owns everything it captures, so a
// large value moved in is also freed there, not on the UI thread. It must touch no QObject of
// the caller's thread. Results are copied out of a QFuture: hand over large values by pointer.
// In a coroutine, start it from a small named function: clang-tidy 16 takes the constructor of a
// lambda holding a moved-in value for a reference parameter of the coroutine around it.
template<typename Work>
auto offThread(Work work) -> QFuture<std::invoke_result_t<Work &>>
{
    using Result = std::invoke_result_t<Work &>;
    auto promise = std::make_shared<QPromise<Result>>();
    QFuture<Result> future = promise->future();
    promise->start();
    QThreadPool::globalInstance()->start([promise, job = std::optional<Work>(std::move(work))]() mutable {
        try {
            if constexpr (std::is_void_v<Result>)
                (*job)();
            else
                promise->addResult((*job)());
        } catch (...) {
            promise->setException(std::current_exception());
        }
        // What the work captured goes here, before the caller hears of the result.
        job.reset();
        promise->finish();
    });
    return future;
}

// Hands memory that large transient values left free back to the system (glibc keeps it for
// reuse otherwise, and a 20 MB reply's decoding leaves much). Slow enough to run off the UI thread.
void returnFreedMemory();
