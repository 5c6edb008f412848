#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <optional>

// The session: a bearer token (absent when signed out) and the user record as the server sent it.
// Every derived value is read from `user` on each call.
class SessionState
{
public:
    SessionState() = default;
    SessionState(std::optional<QString> token, std::optional<QJsonObject> user)
        : m_token(std::move(token)), m_user(std::move(user)) {}

    const std::optional<QString> &token() const { return m_token; }
    const std::optional<QJsonObject> &user() const { return m_user; }
    bool signedIn() const { return m_token.has_value(); }

    QStringList addons() const;
    bool hasSms() const { return addons().contains(QStringLiteral("sms")); }
    bool hasEmail() const { return addons().contains(QStringLiteral("email")); }
    bool phoneVerified() const;
    std::optional<QString> phone() const { return text(QStringLiteral("phone")); }
    std::optional<QString> callerId() const { return text(QStringLiteral("caller_id")); }
    bool ownCallerId() const;
    QString currency() const { return text(QStringLiteral("currency")).value_or(QStringLiteral("USD")); }
    QString currencySymbol() const { return text(QStringLiteral("currency_symbol")).value_or(QStringLiteral("$")); }
    double fxRate() const;
    std::optional<QString> avatarUrl() const;
    std::optional<QJsonObject> wallet() const { return object(QStringLiteral("wallet")); }
    std::optional<QJsonObject> plan() const { return object(QStringLiteral("plan")); }
    // The wallet's `balances`; an empty object when the wallet or its balances are absent.
    QJsonObject balances() const;

    // An amount in minor units: "$1.23" in USD, else the symbol and the converted amount rounded up.
    QString money(qint64 minor) const;

private:
    std::optional<QString> text(const QString &key) const;
    std::optional<QJsonObject> object(const QString &key) const;

    std::optional<QString> m_token;
    std::optional<QJsonObject> m_user;
};
