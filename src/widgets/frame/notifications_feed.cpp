/*
 * Thin wrappers that give the frame widgets the scope's notification provider, the session's
 * mark-read call and the unread test for one notification.
 */
#include "widgets/frame/notifications_feed.h"

#include "core/network/session_notifier.h"
#include "core/provider_scope.h"
#include "core/providers/data_providers.h"

AsyncProvider<QJsonObject> *notificationFeed(ProviderScope *scope)
{
    return scope->providers()->notificationsProvider();
}

QCoro::Task<> markNotificationRead(ProviderScope *scope, QJsonValue id)
{
    co_await scope->session()->markNotificationRead(std::move(id));
}

bool notificationIsUnread(const QJsonObject &notification)
{
    const QJsonValue readAt = notification.value(QStringLiteral("read_at"));
    // Any other read_at value, whether a timestamp or anything else, means read.
    return readAt.isUndefined() || readAt.isNull();
}
