#pragma once

#include "core/network/session_notifier.h"

#include <utility>

// Puts a session in place without signing in, for the tests and the gallery, which start from a
// given user; the app itself changes the session only through the notifier's operations.
struct SessionAccess
{
    static void setSession(SessionNotifier *session, std::optional<QString> token, std::optional<QJsonObject> user)
    {
        session->_setSession(std::move(token), std::move(user));
    }
    static void setMemoryUser(SessionNotifier *session, QJsonObject user) { session->_setMemoryUser(std::move(user)); }
};
