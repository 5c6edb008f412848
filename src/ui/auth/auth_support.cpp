#include "ui/auth/auth_support.h"

#include "core/network/reply_number.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

namespace auth {

std::optional<QString> textOf(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::Undefined:
    case QJsonValue::Null:
        return std::nullopt;
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Double: {
        const double d = value.toDouble();
        if (const auto n = replynum::exact(d))
            return QString::number(*n);
        return QString::number(d, 'g', 17);
    }
    case QJsonValue::Array:
        return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
    case QJsonValue::Object:
        return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
    }
    return std::nullopt;
}

std::optional<QString> message(const ApiError &error)
{
    if (!error.body().isObject())
        return std::nullopt;
    return textOf(error.body().toObject().value(QStringLiteral("message")));
}

std::optional<QString> fieldError(const ApiError &error, const QString &field)
{
    const QJsonValue all = error.errors();
    if (!all.isObject())
        return std::nullopt;
    const QJsonValue list = all.toObject().value(field);
    if (!list.isArray() || list.toArray().isEmpty())
        return std::nullopt;
    return textOf(list.toArray().first());
}

std::optional<QString> firstFieldError(const ApiError &error)
{
    const QJsonValue all = error.errors();
    if (!all.isObject())
        return std::nullopt;
    const QJsonObject fields = all.toObject();
    for (auto it = fields.begin(); it != fields.end(); ++it) {
        // A field whose value is not a list adds nothing.
        if (!it.value().isArray())
            continue;
        const QJsonArray items = it.value().toArray();
        if (!items.isEmpty())
            return textOf(items.first());
    }
    return std::nullopt;
}

QString verifyError(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const ApiError &e) {
        return firstOf({message(e), fieldError(e, QStringLiteral("code"))},
                       QStringLiteral("That code is invalid or has expired."));
    } catch (...) {
        return QStringLiteral("Could not verify. Please try again.");
    }
}

QString digitsOnly(const QString &text, int maxLength)
{
    QString out;
    for (const QChar c : text) {
        if (out.size() >= maxLength)
            break;
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            out += c;
    }
    return out;
}

QString uriComponent(const QString &text)
{
    // The unreserved set of a URI component plus the marks JavaScript leaves alone.
    return QString::fromLatin1(QUrl::toPercentEncoding(text, "!'()*-._~"));
}

} // namespace auth
