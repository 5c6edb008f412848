/*
 * Makes the notification feed's provider lazily for a scope and marks one notification read. The
 * provider becomes a named direct child of the scope's providers object, so later calls find the
 * same one instead of making another. Its fetch runs only through the provider, which calls the
 * scope's API client.
 */
#include "notifications_feed.h"

#include "core/network/api_client.h"
#include "core/provider_scope.h"
#include "core/providers/data_providers.h"

// Local until the scope's data providers carry the feed.
AsyncProvider<QJsonObject> *notificationFeed(ProviderScope *scope)
{
    QObject *owner = scope->providers();
    static const QString kName = QStringLiteral("notificationFeed");
    // A lookup by name among direct children alone makes the provider once per owner. A second
    // call returns the first provider unchanged.
    if (auto *existing = owner->findChild<AsyncProviderBase *>(kName, Qt::FindDirectChildrenOnly))
        return static_cast<AsyncProvider<QJsonObject> *>(existing);
    auto *provider = new AsyncProvider<QJsonObject>(
        [scope]() -> QCoro::Task<QJsonObject> {
            const QJsonValue body = co_await scope->apiClient()->get(QStringLiteral("/notifications"));
            co_return reply::wholeBody(body);
        },
        owner);
    provider->setObjectName(kName);
    return provider;
}

QCoro::Task<> markNotificationRead(ProviderScope *scope, qint64 id)
{
    co_await scope->apiClient()->post(QStringLiteral("/notifications/") + pathId(id) + QStringLiteral("/read"));
}
