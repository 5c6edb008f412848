#pragma once

#include "core/feedback.h"
#include "core/log.h"

#include <QByteArray>
#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <exception>
#include <functional>
#include <optional>
#include <utility>

class ApiError;
class Router;

// The page a controller acts for. Current while the router's stack still holds that page:
// also under a page pushed over it (the e-mail composer under its branding).
class RoutePage
{
public:
    // The page on top of `router` now; without a router every place is current.
    explicit RoutePage(Router *router);
    // Wherever the stack holds `path`.
    RoutePage(Router *router, QString path);
    // The page on top of the current scope's router now.
    static RoutePage here();

    bool current() const;
    // Current and the top page.
    bool onTop() const;

private:
    bool m_anywhere = false;
    QPointer<Router> m_router;
    int m_index = -1;
    QString m_path;
};

// The one runner of the actions nobody awaits. A screen's xAsync() is the runner around its steps,
//   return Detached(lcCampaigns(), "submit", this).busy(&S::busy, &S::setBusy)
//       .fails([this](const ApiError *e) { setBanner(textOf(e)); }).task(&S::submitSteps);
// which its Q_INVOKABLE starts without awaiting; the steps only check, send and show the result.
// - One press, one request: a start made by a pointer press (while its event is delivered) that
//   comes within the double-click interval of the same button's last counted press, by the
//   events' own times as the platform judges a double click, does nothing, whether that one has
//   finished or not. A start that ends before its first suspension (a client-side check failed,
//   nothing was sent) does not count. Keys press once per press already (ButtonKeys).
// - The busy mark: a start while it is on does nothing; it is set while the action runs and
//   cleared at its end while the owner lives.
// - Failures: while the owner lives and its page is current, `fails` gets the HTTP client's
//   ApiError, or nullptr for any other failure. A client failure (ApiError, ShapeError,
//   RequestError) leaves a debug line; anything else a warning.
// The action's frame ends when its task ends: tearing the scope down fails the requests it owns.
class Detached
{
public:
    Detached(const QLoggingCategory &category, const char *action, QObject *owner);

    // Watches the application's input events, to tell a press from a call; once per application.
    static void watchPresses();

    template<typename C>
    Detached &busy(bool (C::*get)() const, void (C::*set)(bool))
    {
        m_guard.isBusy = [get](QObject *o) { return (static_cast<C *>(o)->*get)(); };
        m_guard.setBusy = [set](QObject *o, bool on) { (static_cast<C *>(o)->*set)(on); };
        return *this;
    }
    // Refuses to start while `get` says busy, without owning that mark.
    template<typename C>
    Detached &notWhile(bool (C::*get)() const)
    {
        m_guard.isBusy = [get](QObject *o) { return (static_cast<C *>(o)->*get)(); };
        return *this;
    }
    // One button, one key (by default the action's name): a button whose action changes when
    // its request ends gives both actions the same key, so the end of a double click acts on nothing.
    Detached &button(QByteArray key)
    {
        m_guard.key = std::move(key);
        return *this;
    }
    // Started by the program, not by a press (a load, a refetch): no repeated-press rule.
    Detached &repeatable()
    {
        m_guard.repeatable = true;
        return *this;
    }
    // The page check; by default the page on top when the action starts.
    Detached &on(RoutePage page)
    {
        m_guard.page = std::move(page);
        return *this;
    }
    Detached &fails(std::function<void(const ApiError *)> show)
    {
        m_guard.show = std::move(show);
        return *this;
    }
    // A failure shows `text` as a snack; with a body key ("message", "error"), the reply's text
    // under that key when it has one.
    Detached &snack(Feedback *feedback, QString text, QString bodyKey = {});

    // owner->*method(args...), not awaited. The arguments are copied into the frame by value: no
    // capturing lambda or owning temporary sits inside a co_await (GCC 12 destroys those twice).
    template<typename M, typename... A>
    void start(M method, A... args)
    {
        task(method, std::move(args)...);
    }
    // The same as a task that ends when the action has ended, its failure shown and its busy mark
    // cleared: the owner's xAsync(); a refused start ends at once.
    template<typename C, typename R, typename... P, typename... A>
    QCoro::Task<> task(QCoro::Task<R> (C::*method)(P...), A... args)
    {
        C *object = dynamic_cast<C *>(m_guard.owner.data());
        if (!object || !admit())
            return nothing();
        return run(m_guard, (object->*method)(std::move(args)...));
    }
    template<typename C, typename R, typename... P, typename... A>
    QCoro::Task<> task(QCoro::Task<R> (C::*method)(P...) const, A... args)
    {
        const C *object = dynamic_cast<const C *>(m_guard.owner.data());
        if (!object || !admit())
            return nothing();
        return run(m_guard, (object->*method)(std::move(args)...));
    }
    // A task already running (a coroutine starts when it is called): too late for the press
    // rule and the busy mark, so only for work the program starts itself.
    template<typename R>
    void start(QCoro::Task<R> task)
    {
        m_guard.repeatable = true;
        m_guard.isBusy = {};
        m_guard.setBusy = {};
        run(m_guard, std::move(task));
    }

    struct Guard
    {
        const QLoggingCategory *category;
        const char *action;
        QPointer<QObject> owner;
        RoutePage page;
        std::function<bool(QObject *)> isBusy;
        std::function<void(QObject *, bool)> setBusy;
        std::function<void(const ApiError *)> show;
        QByteArray key;
        bool repeatable = false;
        std::optional<quint64> pressAt; // the pointer press that started it
        bool busySet = false;
    };

private:
    static QCoro::Task<> nothing() { co_return; }
    // Whether the repeated-press rule and the busy mark let the action start.
    bool admit();
    // After the first suspension: the press counts and the busy mark goes on.
    static void began(Guard &guard);
    static void ended(const Guard &guard, std::exception_ptr error);

    template<typename R>
    static QCoro::Task<> run(Guard guard, QCoro::Task<R> task)
    {
        if (!task.isReady())
            began(guard);
        std::exception_ptr failure;
        try {
            co_await std::move(task);
        } catch (...) {
            failure = std::current_exception();
        }
        ended(guard, failure);
    }

    Guard m_guard;
};
