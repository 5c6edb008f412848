/*
 * Derives typed values from the stored user record on demand. Each accessor first checks that a
 * record exists and that its key has the expected JSON type, and otherwise falls back to an empty
 * list, false, 1.0 or nullopt. text and object are the shared lookups, and money combines
 * currency, currencySymbol and fxRate.
 */
#include "core/network/session_state.h"

#include "core/network/reply_number.h"

#include <QJsonArray>
#include <cmath>

QStringList SessionState::addons() const
{
    QStringList out;
    if (!m_user)
        return out;
    const QJsonValue list = m_user->value(QStringLiteral("addons"));
    if (!list.isArray())
        return out;
    // Strings go as they are, numbers through QString::number, booleans and null as words, and
    // arrays and objects are dropped: ["sms", 2, true] gives sms, 2 and true.
    for (const QJsonValue &v : list.toArray()) {
        if (v.isString())
            out << v.toString();
        else if (v.isDouble())
            out << QString::number(v.toDouble());
        else if (v.isBool())
            out << (v.toBool() ? QStringLiteral("true") : QStringLiteral("false"));
        else if (v.isNull())
            out << QStringLiteral("null");
    }
    return out;
}

bool SessionState::phoneVerified() const
{
    // Only JSON true counts here; a string "true" or the number 1 does not.
    return m_user && m_user->value(QStringLiteral("phone_verified")) == QJsonValue(true);
}

bool SessionState::ownCallerId() const
{
    return m_user && m_user->value(QStringLiteral("own_caller_id")) == QJsonValue(true);
}

double SessionState::fxRate() const
{
    if (!m_user)
        return 1.0;
    const QJsonValue v = m_user->value(QStringLiteral("fx_rate"));
    if (!v.isDouble())
        return 1.0;
    // A rate of 0 or below, or past the range of any reply number, is no rate at all.
    const double rate = v.toDouble();
    // A rate of 0, -2 or 1e19 gives 1.0, while 1500.5 is kept.
    return std::isfinite(rate) && rate > 0 && rate < 9223372036854775808.0 ? rate : 1.0;
}

std::optional<QString> SessionState::avatarUrl() const
{
    const auto url = text(QStringLiteral("avatar_url"));
    if (!url || url->isEmpty())
        return std::nullopt;
    return url;
}

QString SessionState::money(qint64 minor) const
{
    // The match is exact, so a currency of usd takes the converted branch.
    if (currency() == QLatin1String("USD")) {
        // Unsigned, so the smallest qint64 has a magnitude too.
        const quint64 magnitude = minor < 0 ? quint64(0) - quint64(minor) : quint64(minor);
        // -123 gives $-1.23 and 5 gives $0.05, with the cents padded to two digits.
        return QStringLiteral("$%1%2.%3")
            .arg(minor < 0 ? QStringLiteral("-") : QString())
            .arg(magnitude / 100)
            .arg(magnitude % 100, 2, 10, QLatin1Char('0'));
    }
    // A huge amount at a high rate overflows: the figure saturates instead.
    const double converted = std::ceil(static_cast<double>(minor) / 100.0 * fxRate());
    return currencySymbol() + QString::number(replynum::saturated(converted));
}

std::optional<QString> SessionState::text(const QString &key) const
{
    if (!m_user)
        return std::nullopt;
    const QJsonValue v = m_user->value(key);
    if (!v.isString())
        return std::nullopt;
    return v.toString();
}

std::optional<QJsonObject> SessionState::object(const QString &key) const
{
    if (!m_user)
        return std::nullopt;
    const QJsonValue v = m_user->value(key);
    if (!v.isObject())
        return std::nullopt;
    return v.toObject();
}

QJsonObject SessionState::balances() const
{
    // A missing wallet is read as an empty object, so its balances also come out empty.
    const QJsonValue balances = wallet().value_or(QJsonObject{}).value(QStringLiteral("balances"));
    return balances.isObject() ? balances.toObject() : QJsonObject{};
}
