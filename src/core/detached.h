#pragma once

#include "core/feedback.h"
#include "core/log.h"

#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <exception>
#include <functional>
#include <utility>

class Router;

// Starts an action nobody awaits, e.g.
//   Detached(lcAccount(), "switch plan", this).whileOn(router, "/plans")
//       .snack(feedback, "Could not switch plan.").start(&PlansScreenState::chooseAsync, key);
// The action starts only while its owner is alive. Whatever it still throws ends here: a client
// failure (ApiError, ShapeError, RequestError) shows the given text as a snack while the owner
// is alive and its page current; every failure leaves a debug line under the category.
class Detached
{
public:
    Detached(const QLoggingCategory &category, const char *action, QObject *owner)
        : m_guard{&category, action, owner, {}, {}, {}, {}}
    {
    }

    // A failure is shown only while this holds (typically: the owner's page is still current).
    Detached &whileCurrent(std::function<bool()> current)
    {
        m_guard.current = std::move(current);
        return *this;
    }
    // The same with the common rule: the router still shows `path`.
    Detached &whileOn(Router *router, QString path);

    // A client failure shows `text`; with a body key ("message", "error"), the reply's text under
    // that key when it has one.
    Detached &snack(Feedback *feedback, QString text, QString bodyKey = {})
    {
        m_guard.feedback = feedback;
        m_guard.text = std::move(text);
        m_guard.bodyKey = std::move(bodyKey);
        return *this;
    }

    // owner->*method(args...). The arguments are copied into the frame by value: no capturing
    // lambda or owning temporary sits inside a co_await (GCC 12 destroys those twice).
    template<typename C, typename R, typename... P, typename... A>
    void start(QCoro::Task<R> (C::*method)(P...), A... args)
    {
        if (C *object = dynamic_cast<C *>(m_guard.owner.data()))
            run(m_guard, (object->*method)(std::move(args)...));
    }
    template<typename C, typename R, typename... P, typename... A>
    void start(QCoro::Task<R> (C::*method)(P...) const, A... args)
    {
        if (const C *object = dynamic_cast<const C *>(m_guard.owner.data()))
            run(m_guard, (object->*method)(std::move(args)...));
    }
    // A task already running (a coroutine starts when it is called).
    template<typename R>
    void start(QCoro::Task<R> task)
    {
        run(m_guard, std::move(task));
    }

    struct Guard
    {
        const QLoggingCategory *category;
        const char *action;
        QPointer<QObject> owner;
        std::function<bool()> current;
        QPointer<Feedback> feedback;
        QString text;
        QString bodyKey;
    };

private:
    static void fail(const Guard &guard, std::exception_ptr error);

    template<typename R>
    static QCoro::Task<> run(Guard guard, QCoro::Task<R> task)
    {
        std::exception_ptr failure;
        try {
            co_await std::move(task);
        } catch (...) {
            failure = std::current_exception();
        }
        if (failure)
            fail(guard, failure);
    }

    Guard m_guard;
};
