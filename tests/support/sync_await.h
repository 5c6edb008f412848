#pragma once

#include <QEventLoop>
#include <QTimer>
#include <QCoroTask>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>

// Runs a task to its end on a local event loop and rethrows what it threw.
// (QCoro::waitFor hangs when a task throws.)
namespace detail {
template<typename T>
struct AwaitState
{
    std::optional<T> value;
    std::exception_ptr error;
    bool done = false;
    QEventLoop loop;
};
template<>
struct AwaitState<void>
{
    std::exception_ptr error;
    bool done = false;
    QEventLoop loop;
};
} // namespace detail

template<typename T>
T syncAwait(QCoro::Task<T> task, int timeoutMs = 10000)
{
    auto state = std::make_shared<detail::AwaitState<T>>();
    auto runner = [](QCoro::Task<T> t, std::shared_ptr<detail::AwaitState<T>> s) -> QCoro::Task<> {
        try {
            if constexpr (std::is_void_v<T>)
                co_await std::move(t);
            else
                s->value.emplace(co_await std::move(t));
        } catch (...) {
            s->error = std::current_exception();
        }
        s->done = true;
        s->loop.quit();
    };
    auto running = runner(std::move(task), state);
    if (!state->done) {
        QTimer::singleShot(timeoutMs, &state->loop, &QEventLoop::quit);
        state->loop.exec();
    }
    if (!state->done)
        throw std::runtime_error("syncAwait: timed out");
    if (state->error)
        std::rethrow_exception(state->error);
    if constexpr (!std::is_void_v<T>)
        return std::move(*state->value);
}

// Spins the event loop until the condition holds or the time runs out.
template<typename Pred>
bool spinUntil(Pred pred, int timeoutMs = 5000)
{
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (pred())
            loop.quit();
    });
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    poll.start(2);
    if (!pred())
        loop.exec();
    return pred();
}
