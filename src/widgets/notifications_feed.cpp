/*
 * Exposes the shared notifications provider of a scope and posts a read mark for one notification
 * id to the API.
 */
#include "notifications_feed.h"

#include "core/network/api_client.h"
#include "core/provider_scope.h"
#include "core/providers/data_providers.h"

AsyncProvider<QJsonObject> *notificationFeed(ProviderScope *scope)
{
    return scope->providers()->notificationsProvider();
}

// Local until the session carries the operation.
QCoro::Task<> markNotificationRead(ProviderScope *scope, QJsonValue id)
{
    // The request is awaited, but its reply is not read.
    co_await scope->apiClient()->post(QStringLiteral("/notifications/") + pathId(id) + QStringLiteral("/read"));
}
