#include "core/providers/activity_provider.h"

#include "core/network/api_client.h"
#include "core/network/api_error.h"
#include "core/provider_scope.h"
#include "core/providers/data_providers.h"

QCoro::Task<QJsonArray> fetchActivity(ProviderScope *scope)
{
    const QJsonValue body = co_await scope->apiClient()->get(QStringLiteral("/wallet/activity"));
    const QJsonValue data = body.isObject() ? body.toObject().value(QStringLiteral("data")) : QJsonValue();
    if (!data.isArray())
        throw ShapeError(QStringLiteral("/wallet/activity: no data list"));
    co_return data.toArray();
}

AsyncProvider<QJsonArray> *activityProvider(ProviderScope *scope)
{
    // Lives under the scope's providers, which the scope drops before the client and session.
    QObject *owner = scope->providers();
    static const QString kName = QStringLiteral("activityProvider");
    if (auto *existing = owner->findChild<AsyncProviderBase *>(kName, Qt::FindDirectChildrenOnly))
        return static_cast<AsyncProvider<QJsonArray> *>(existing);
    auto *provider = new AsyncProvider<QJsonArray>([scope] { return fetchActivity(scope); }, owner);
    provider->setObjectName(kName);
    return provider;
}
