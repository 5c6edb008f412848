/*
 * Reads text out of reply bodies for the composers, always through SessionNotifier::jsonText.
 */
#include "ui/campaigns/campaign_support.h"

#include "core/network/session_notifier.h"

#include <QJsonArray>
#include <QJsonObject>

namespace campaigns {

QString text(const QJsonValue &value)
{
    return SessionNotifier::jsonText(value);
}

QString bodyKey(const QJsonValue &body, const QString &key)
{
    // A body that is not an object (a list, a string, null) yields "" without looking up the key.
    if (!body.isObject())
        return {};
    return text(body.toObject().value(key));
}

QString firstListError(const QJsonValue &body)
{
    if (!body.isObject())
        return {};
    const QJsonValue errors = body.toObject().value(QStringLiteral("errors"));
    // A missing `errors`, one that is not a list, or an empty list all yield ""; otherwise only
    // the first entry is read.
    if (!errors.isArray() || errors.toArray().isEmpty())
        return {};
    return text(errors.toArray().first());
}

} // namespace campaigns
