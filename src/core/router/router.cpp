/*
 * Keeps a stack of resolved pages for navigation. Each location passes through resolve, which
 * follows redirects until one sticks or a limit or loop is hit. go replaces the stack, push
 * appends, pop removes pages down to one, and refresh re-checks the top page whenever the session
 * changes. Every change emits locationChanged and then pagesChanged with the new top page.
 */
#include "core/router/router.h"

#include "core/network/session_notifier.h"
#include "core/storage/store.h"

#include <QSet>

Router::Router(SessionNotifier *session, QString initialLocation, QObject *parent)
    : QObject(parent), m_session(session)
{
    // The session's changes re-run the rule for the current location.
    connect(m_session, &SessionNotifier::changed, this, &Router::refresh);
    // The starting page is resolved here without emitting any signal.
    m_pages.append(resolve(initialLocation));
}

RouteMatch Router::resolve(const QString &start)
{
    QString location = start;
    // seen holds every location visited during this resolve, so a redirect back to any of them is
    // caught as a loop.
    QSet<QString> seen{location};
    for (int redirects = 0;; ++redirects) {
        const auto next = redirectFor(m_session->state(), QUrl(location),
                                      RedirectFlags{Store::onboardingSeen, Store::wantsAddons},
                                      [] { Store::setWantsAddons(false); });
        if (!next)
            return matchRoute(QUrl(location));
        // The failure page keeps the start location and carries only an error, so its screen is
        // empty.
        if (redirects + 1 > kMaxRedirects || seen.contains(*next)) {
            RouteMatch failure;
            failure.location = start;
            failure.path = QUrl(start).path();
            failure.error = QStringLiteral("Too many redirects from %1").arg(start);
            return failure;
        }
        seen.insert(*next);
        location = *next;
    }
}

void Router::go(const QString &location)
{
    m_pages = {resolve(location)};
    emitChange(Change::Replace);
}

void Router::push(const QString &location)
{
    m_pages.append(resolve(location));
    emitChange(Change::Push);
}

void Router::pop()
{
    // The last page is never popped, so the stack always keeps one page.
    if (m_pages.size() <= 1)
        return;
    m_pages.removeLast();
    emitChange(Change::Pop);
}

void Router::refresh()
{
    if (m_pages.isEmpty())
        return;
    const QString current = m_pages.last().location;
    RouteMatch match = resolve(current);
    // After a logout, for example, /wallet resolves to /login or /onboarding. The location then
    // differs, so the stack is reset to that single page.
    if (match.location == current && match.error == m_pages.last().error)
        return; // still allowed: stay, keeping the page and its state
    m_pages = {match};
    emitChange(Change::Replace);
}

QVariantMap Router::currentPage() const
{
    if (m_pages.isEmpty())
        return {};
    const RouteMatch &page = m_pages.last();
    return {{QStringLiteral("location"), page.location},
            {QStringLiteral("path"), page.path},
            {QStringLiteral("screen"), page.screen},
            {QStringLiteral("params"), page.params},
            {QStringLiteral("error"), page.error}};
}

void Router::emitChange(Change change)
{
    // locationChanged comes first; pagesChanged then carries the same map that currentPage()
    // returns.
    emit locationChanged();
    emit pagesChanged(change, currentPage());
}
