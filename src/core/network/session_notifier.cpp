/*
 * Holds the session state, loaded from Store in the constructor, and replaces it whole on each
 * change, emitting changed every time. _setSession also starts the stored write; _setMemoryUser
 * does not.
 */
#include "core/network/session_notifier.h"

#include "core/network/api_client.h"
#include "core/storage/store.h"

SessionNotifier::SessionNotifier(ApiClient *api, QObject *parent)
    : QObject(parent), m_api(api), m_state(build())
{
}

SessionState SessionNotifier::build()
{
    return Store::bootSession();
}

void SessionNotifier::setState(SessionState state)
{
    m_state = std::move(state);
    emit changed();
}

void SessionNotifier::_setSession(std::optional<QString> token, std::optional<QJsonObject> user)
{
    setState(SessionState(std::move(token), std::move(user)));
    Store::saveSession(m_state); // started, not awaited
}

void SessionNotifier::_setMemoryUser(QJsonObject user)
{
    // The token is copied from the current state, so only the user changes.
    setState(SessionState(m_state.token(), std::move(user)));
}

void SessionNotifier::clearSession()
{
    _setSession(std::nullopt, std::nullopt);
}

QCoro::Task<> SessionNotifier::refresh()
{
    // Without a token nothing is sent and the state is left as it is.
    if (!m_state.token())
        co_return;
    const QJsonValue body = co_await m_api->get(QStringLiteral("/me"));
    const QJsonObject user = reply::wholeBody(body);
    // The token is taken after the wait: a sign-out meanwhile is not undone.
    _setSession(m_state.token(), user);
}

QVariantMap SessionNotifier::userMap() const
{
    return m_state.user() ? m_state.user()->toVariantMap() : QVariantMap{};
}
