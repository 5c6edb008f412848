/*
 * Builds the what() text of a failed request once, when the error is made, and reads the ErrorBody
 * keys from the decoded reply body. Each reader answers none or undefined, and never throws, when
 * the body is not an object or a key holds another type.
 */
#include "core/network/api_error.h"

#include <QJsonArray>
#include <QJsonObject>

ApiError::ApiError(Kind kind, std::optional<int> status, QJsonValue body, QString detail)
    : m_kind(kind), m_status(status), m_body(std::move(body))
{
    QString text;
    switch (kind) {
    case Kind::Http:
        // An Http error without a status reads as "HTTP 0".
        text = QStringLiteral("HTTP %1").arg(status.value_or(0));
        break;
    case Kind::Timeout:
        text = QStringLiteral("request timed out");
        break;
    case Kind::Connection:
        text = QStringLiteral("connection failed");
        break;
    }
    if (!detail.isEmpty())
        text += QStringLiteral(": ") + detail;
    // The text is kept as bytes because what() returns a pointer into them, which stays valid as
    // long as the error lives.
    m_what = text.toUtf8();
}

QJsonValue ApiError::errors() const
{
    if (!m_body.isObject())
        return QJsonValue(QJsonValue::Undefined);
    return m_body.toObject().value(QStringLiteral("errors"));
}

std::optional<QString> ApiError::fieldError(const QString &field) const
{
    const QJsonValue all = errors();
    if (!all.isObject())
        return std::nullopt;
    const QJsonValue list = all.toObject().value(field);
    if (!list.isArray() || list.toArray().isEmpty() || !list.toArray().first().isString())
        return std::nullopt;
    return list.toArray().first().toString();
}

std::optional<QString> ApiError::textKey(const QString &key) const
{
    if (!m_body.isObject())
        return std::nullopt;
    const QJsonValue v = m_body.toObject().value(key);
    if (!v.isString())
        return std::nullopt;
    return v.toString();
}
