#pragma once

#include "core/network/session_state.h"

#include <QObject>
#include <QVariantMap>
#include <QCoroTask>
#include <optional>

class ApiClient;

// The single owner of SessionState and the façade of every server operation.
// The frame lives in session_notifier.cpp; the operations are split by area into
// session_notifier_auth.cpp, _account.cpp, _money.cpp and _messaging.cpp.
class SessionNotifier : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool signedIn READ signedIn NOTIFY changed)
    Q_PROPERTY(QVariantMap user READ userMap NOTIFY changed)
    Q_PROPERTY(bool hasSms READ hasSms NOTIFY changed)
    Q_PROPERTY(bool hasEmail READ hasEmail NOTIFY changed)
    Q_PROPERTY(bool phoneVerified READ phoneVerified NOTIFY changed)
    Q_PROPERTY(QString avatarUrl READ avatarUrl NOTIFY changed)

public:
    explicit SessionNotifier(ApiClient *api, QObject *parent = nullptr);

    const SessionState &state() const { return m_state; }

    // The first state: what Store::boot read. Runs once, from the constructor.
    SessionState build();
    // Replaces the state and starts storing it; the write is not awaited.
    void _setSession(std::optional<QString> token, std::optional<QJsonObject> user);
    // Replaces the user in memory only, keeping the token; nothing is stored.
    void _setMemoryUser(QJsonObject user);
    // Local sign-out that also deletes the stored token and user.
    Q_INVOKABLE void clearSession();
    // Reads the user again from /me; no request while signed out.
    QCoro::Task<> refresh();

    ApiClient *_apiClient() const { return m_api; }

    Q_INVOKABLE QString money(qint64 minor) const { return m_state.money(minor); }

    bool signedIn() const { return m_state.signedIn(); }
    QVariantMap userMap() const;
    bool hasSms() const { return m_state.hasSms(); }
    bool hasEmail() const { return m_state.hasEmail(); }
    bool phoneVerified() const { return m_state.phoneVerified(); }
    QString avatarUrl() const { return m_state.avatarUrl().value_or(QString()); }

signals:
    // Every new state counts as a change, even when its contents equal the old one.
    void changed();

private:
    void setState(SessionState state);

    ApiClient *m_api;
    SessionState m_state;
};
