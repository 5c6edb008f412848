/*
 * Gives each scope one shared wallet-activity provider. It is found again by object name under the
 * scope's DataProviders, or else made there with a fetch that asks the session for walletActivity
 * each time it runs.
 */
#include "core/providers/activity_provider.h"

#include "core/network/session_notifier.h"
#include "core/provider_scope.h"
#include "core/providers/data_providers.h"

QCoro::Task<QJsonArray> fetchActivity(ProviderScope *scope)
{
    auto request = scope->session()->walletActivity();
    co_return co_await std::move(request);
}

AsyncProvider<QJsonArray> *activityProvider(ProviderScope *scope)
{
    // Lives under the scope's providers, which the scope drops before the client and session.
    QObject *owner = scope->providers();
    static const QString kName = QStringLiteral("activityProvider");
    // Only direct children are searched, so this name must stay unique among the providers'
    // children.
    if (auto *existing = owner->findChild<AsyncProviderBase *>(kName, Qt::FindDirectChildrenOnly))
        return static_cast<AsyncProvider<QJsonArray> *>(existing);
    auto *provider = new AsyncProvider<QJsonArray>([scope] { return fetchActivity(scope); }, owner);
    provider->setObjectName(kName);
    return provider;
}
