/*
 * Runs controller actions that nobody awaits, wrapping each coroutine with a Guard. The guard
 * drops repeated pointer presses, keeps a busy mark, and reports failures only while the owner
 * lives and its page is still current. PressWatch, an application-wide event filter, stamps the
 * timestamp of the pointer or touch event being delivered. admit() compares that stamp with the
 * process-wide presses() list. A press is recorded only by began(), after the first suspension,
 * and ended() clears the busy mark and sorts each failure into a debug line or a warning.
 */
#include "core/detached.h"

#include "core/feedback.h"
#include "core/network/api_error.h"
#include "core/provider_scope.h"
#include "core/router/router.h"

#include <QGuiApplication>
#include <QInputEvent>
#include <QJsonObject>
#include <QStyleHints>
#include <algorithm>
#include <optional>

RoutePage::RoutePage(Router *router) : m_anywhere(router == nullptr), m_router(router)
{
    if (router) {
        // Remembers the top page's index, so a page with the same path later pushed at another
        // depth does not count.
        m_index = router->depth() - 1;
        m_path = router->path();
    }
}

// The index stays -1, so the path matches at any position in the stack.
RoutePage::RoutePage(Router *router, QString path) : m_router(router), m_path(std::move(path)) {}

RoutePage RoutePage::here()
{
    ProviderScope *scope = ProviderScope::current();
    return RoutePage(scope ? scope->router() : nullptr);
}

bool RoutePage::current() const
{
    if (m_anywhere)
        return true;
    if (!m_router)
        return false;
    const auto &pages = m_router->pages();
    if (m_index < 0)
        return std::any_of(pages.cbegin(), pages.cend(), [this](const RouteMatch &p) { return p.path == m_path; });
    // Both the index and the path must still agree; a page popped and replaced at that index by
    // another path is no longer current.
    return m_index < pages.size() && pages.at(m_index).path == m_path;
}

bool RoutePage::onTop() const
{
    if (m_anywhere)
        return true;
    return current() && m_router->path() == m_path && (m_index < 0 || m_index == m_router->depth() - 1);
}

namespace {
struct Press
{
    // The owner is weakly held, so presses of destroyed owners are pruned in admit().
    QPointer<QObject> owner;
    QByteArray key;
    quint64 at;
};

int doubleClickMs()
{
    // Without a GUI application there are no style hints, so 400 ms is assumed.
    return qobject_cast<QGuiApplication *>(QCoreApplication::instance())
               ? QGuiApplication::styleHints()->mouseDoubleClickInterval()
               : 400;
}

// While a pointer press or release is being delivered (until the event loop next runs), its
// timestamp: a double click is judged as the platform judges it, by the events' own times.
class PressWatch : public QObject
{
public:
    using QObject::QObject;
    static inline std::optional<quint64> s_pressAt;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::TouchBegin:
        case QEvent::TouchEnd:
            // Only the first such event since the loop last ran queues a reset, and later ones
            // just overwrite the stamp; a start made after the loop turns therefore sees no press.
            if (!s_pressAt)
                QMetaObject::invokeMethod(this, [] { s_pressAt.reset(); }, Qt::QueuedConnection);
            s_pressAt = static_cast<QInputEvent *>(event)->timestamp();
            break;
        default:
            break;
        }
        // Never consumes the event; it only observes.
        return QObject::eventFilter(watched, event);
    }
};

// The last counted press of each owner's buttons, within the interval.
QList<Press> &presses()
{
    static QList<Press> list;
    return list;
}
} // namespace

void Detached::watchPresses()
{
    // Installed once per application; the QPointer clears if the watcher dies with its
    // application, and a new application gets a new one.
    static QPointer<PressWatch> watch;
    QCoreApplication *app = QCoreApplication::instance();
    if (watch || !app)
        return;
    watch = new PressWatch(app);
    app->installEventFilter(watch);
}

Detached::Detached(const QLoggingCategory &category, const char *action, QObject *owner)
    : m_guard{&category, action, owner, RoutePage::here(), {}, {}, {}, QByteArray(action), false, std::nullopt, false}
{
}

Detached &Detached::snack(Feedback *feedback, QString text, QString bodyKey)
{
    QPointer<Feedback> f(feedback);
    // The Feedback is weakly held, so a failure after it is destroyed shows nothing.
    m_guard.show = [f, text = std::move(text), bodyKey = std::move(bodyKey)](const ApiError *e) {
        QString shown = text;
        // Example: a body {"message": "Quota reached"} with bodyKey "message" shows "Quota
        // reached"; a missing or non-string value keeps the fixed text.
        if (e && !bodyKey.isEmpty() && e->body().isObject()) {
            const QJsonValue v = e->body().toObject().value(bodyKey);
            if (v.isString())
                shown = v.toString();
        }
        if (f && !shown.isEmpty())
            f->snack(shown);
    };
    return *this;
}

bool Detached::admit()
{
    QObject *owner = m_guard.owner.data();
    if (!owner)
        return false;
    // Repeatable actions ignore the press entirely, so they are neither checked nor recorded.
    m_guard.pressAt = m_guard.repeatable ? std::nullopt : PressWatch::s_pressAt;
    if (m_guard.pressAt) {
        const quint64 t = *m_guard.pressAt;
        // Example: with a 400 ms interval, a press at 1000 followed by one at 1300 falls within
        // and is dropped, while one at 1500 is not. The t >= p.at check keeps the unsigned
        // subtraction from wrapping when times go backwards.
        const auto within = [t](const Press &p) { return t >= p.at && t - p.at < quint64(doubleClickMs()); };
        auto &list = presses();
        // Pruning happens on each pressed start, so the list holds only live owners' recent
        // presses.
        list.removeIf([&within](const Press &p) { return !p.owner || !within(p); });
        for (const Press &p : std::as_const(list))
            if (p.owner == owner && p.key == m_guard.key) {
                qCDebug(*m_guard.category).noquote() << QString::fromUtf8(m_guard.action) + QStringLiteral(": a repeated press, dropped");
                return false;
            }
    }
    // The busy check comes after the press check, so a repeated press is refused even when idle.
    return !(m_guard.isBusy && m_guard.isBusy(owner));
}

void Detached::began(Guard &guard)
{
    QObject *owner = guard.owner.data();
    if (!owner)
        return;
    // Reached only when the task suspended, so a start that fails a local check before sending
    // anything never counts as a press.
    if (guard.pressAt)
        presses().append(Press{owner, guard.key, *guard.pressAt});
    if (guard.setBusy) {
        guard.setBusy(owner, true);
        // Recorded so that ended() clears only a mark this guard set itself.
        guard.busySet = true;
    }
}

namespace {
void report(const Detached::Guard &guard, const ApiError *api, bool expected, std::exception_ptr error)
{
    if (expected) {
        logFailure(*guard.category, guard.action, error);
    } else {
        const QString line = QString::fromUtf8(guard.action) + QStringLiteral(": ") + describeFailure(error);
        qCWarning(*guard.category).noquote() << line;
    }
    if (!guard.show)
        return;
    // The failure is still logged above, but it is shown only on a page that is still in the
    // stack.
    if (!guard.owner || !guard.page.current()) {
        qCDebug(*guard.category).noquote() << QString::fromUtf8(guard.action) + QStringLiteral(": not shown, the page is gone");
        return;
    }
    guard.show(api);
}
} // namespace

void Detached::ended(const Guard &guard, std::exception_ptr error)
{
    // Cleared on success and on failure alike, but never on an owner that is already gone.
    if (guard.busySet && guard.owner)
        guard.setBusy(guard.owner.data(), false);
    if (!error)
        return;
    try {
        // Rethrown only to sort the failure by type: the three client error types are expected,
        // and anything else is logged as a warning.
        std::rethrow_exception(error);
    } catch (const ApiError &e) {
        report(guard, &e, true, error);
    } catch (const ShapeError &) {
        report(guard, nullptr, true, error);
    } catch (const RequestError &) {
        report(guard, nullptr, true, error);
    } catch (...) {
        report(guard, nullptr, false, error);
    }
}
