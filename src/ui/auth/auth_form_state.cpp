/*
 * Holds a sign-in screen's busy mark and error text, and reaches the session, router, feedback and
 * sheets through the provider scope captured at construction; each accessor yields null when that
 * scope is absent or gone. The router location and depth recorded at construction let goOnward
 * navigate only while this screen is still the one on top.
 */
#include "ui/auth/auth_form_state.h"

#include "core/feedback.h"
#include "core/provider_scope.h"
#include "core/router/router.h"
#include "core/sheets.h"

AuthFormState::AuthFormState(QObject *parent) : QObject(parent), m_scope(ProviderScope::current())
{
    // A page is built while its location is the top of the router's history.
    if (Router *r = router()) {
        m_route = r->location();
        m_routeDepth = r->depth();
    }
}

void AuthFormState::setLoading(bool loading)
{
    // Equal values return early, so a repeat fires no change signal.
    if (m_loading == loading)
        return;
    m_loading = loading;
    emit loadingChanged();
}

void AuthFormState::setError(const QString &error)
{
    if (m_error == error)
        return;
    m_error = error;
    emit errorChanged();
}

SessionNotifier *AuthFormState::session() const
{
    return m_scope ? m_scope->session() : nullptr;
}

Router *AuthFormState::router() const
{
    return m_scope ? m_scope->router() : nullptr;
}

Feedback *AuthFormState::feedback() const
{
    return m_scope ? m_scope->feedback() : nullptr;
}

Sheets *AuthFormState::sheets() const
{
    return m_scope ? m_scope->sheets() : nullptr;
}

void AuthFormState::go(const QString &location) const
{
    if (Router *r = router())
        r->go(location);
}

bool AuthFormState::isCurrentRoute() const
{
    const Router *r = router();
    return r && r->location() == m_route && r->depth() == m_routeDepth;
}

void AuthFormState::goOnward(const QString &location) const
{
    if (isCurrentRoute())
        go(location);
}
