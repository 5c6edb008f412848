#pragma once

#include <QFuture>
#include <QPromise>
#include <QThreadPool>
#include <QCoroFuture>
#include <QCoroTask>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

namespace offthread_detail {
// Starts `job` on the shared thread pool. Defined beside the process's heap setting, so that
// whatever hands work to a worker also links that setting in.
void run(std::function<void()> job);

// The work's result waits in `slot` and is moved out by the awaiting side: a result held in a
// QFuture is handed out only as a copy, and the future's own copy would then be freed on the
// caller's thread when the last future goes (for a decoded 20 MB reply, a long stall).
template<typename Result>
QCoro::Task<Result> take(QFuture<void> done, std::shared_ptr<std::optional<Result>> slot)
{
    co_await done; // rethrows what the work threw
    co_return std::move(**slot);
}

inline QCoro::Task<> wait(QFuture<void> done)
{
    co_await done;
}
} // namespace offthread_detail

// Runs `work` on the shared thread pool and hands its result (or what it threw) to whoever
// awaits the task, back on that caller's thread. The work owns everything it captures, so a
// large value moved in is also freed there, not on the UI thread, and the result is moved to
// the caller, nothing of it stays behind. It must touch no QObject of the caller's thread. The
// work starts at once, whether or not the task is awaited.
// In a coroutine, start it from a small named function: clang-tidy 16 takes the constructor of a
// lambda holding a moved-in value for a reference parameter of the coroutine around it.
template<typename Work>
auto offThread(Work work) -> QCoro::Task<std::invoke_result_t<Work &>>
{
    using Result = std::invoke_result_t<Work &>;
    auto promise = std::make_shared<QPromise<void>>();
    QFuture<void> done = promise->future();
    promise->start();
    std::shared_ptr<std::optional<Result>> slot;
    if constexpr (!std::is_void_v<Result>)
        slot = std::make_shared<std::optional<Result>>();
    offthread_detail::run([promise, slot, job = std::optional<Work>(std::move(work))]() mutable {
        try {
            if constexpr (std::is_void_v<Result>)
                (*job)();
            else
                slot->emplace((*job)());
        } catch (...) {
            promise->setException(std::current_exception());
        }
        // What the work captured goes here, before the caller hears of the result.
        job.reset();
        promise->finish();
    });
    if constexpr (std::is_void_v<Result>)
        return offthread_detail::wait(std::move(done));
    else
        return offthread_detail::take(std::move(done), std::move(slot));
}

// Lets a large value go on a worker thread: freeing a book of 100,000 contacts takes the UI
// thread longer than a frame. Whoever still shares it frees it when they let go.
template<typename T>
void freeOffThread(T value)
{
    offthread_detail::run([held = std::make_shared<T>(std::move(value))]() mutable { held.reset(); });
}
