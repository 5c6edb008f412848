#pragma once

#include <QPointer>
#include <QCoroTask>
#include <utility>

// Runs a task nobody waits for. Each such task reports its own failures, so whatever it still
// throws is dropped here rather than lost inside QCoro's detached frame.
inline void detachTask(QCoro::Task<> task)
{
    [](QCoro::Task<> t) -> QCoro::Task<> {
        try {
            co_await std::move(t);
        } catch (...) {
        }
    }(std::move(task));
}

// Starts object->*method(args...) without waiting for it, only while the object is alive.
// The arguments are copied into the frame by value: no capturing lambda or owning temporary
// sits inside the co_await (GCC 12 destroys those twice).
template<typename T, typename Method, typename... Args>
void startDetached(T *object, Method method, Args... args)
{
    [](QPointer<T> self, Method m, Args... a) -> QCoro::Task<> {
        try {
            if (self)
                co_await (self.data()->*m)(std::move(a)...);
        } catch (...) {
        }
    }(QPointer<T>(object), method, std::move(args)...);
}
