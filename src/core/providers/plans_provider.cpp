/*
 * Gives each scope one plans provider, found again by object name under the scope's DataProviders
 * or else made there. It is kept alive so it survives having no watchers.
 */
#include "core/providers/plans_provider.h"

#include "core/network/api_error.h"
#include "core/network/session_notifier.h"
#include "core/provider_scope.h"
#include "core/providers/data_providers.h"

#include <QPointer>

namespace {
QCoro::Task<QJsonArray> fetchPlans(QPointer<ProviderScope> scope)
{
    if (!scope)
        throw RequestError(QStringLiteral("The application is closing."));
    auto request = scope->session()->plans();
    co_return co_await std::move(request);
}
} // namespace

AsyncProvider<QJsonArray> *plansProvider(ProviderScope *scope)
{
    // Lives under the scope's providers, which the scope drops before the client and session.
    QObject *owner = scope->providers();
    static const QString kName = QStringLiteral("plansProvider");
    if (auto *existing = owner->findChild<AsyncProviderBase *>(kName, Qt::FindDirectChildrenOnly))
        return static_cast<AsyncProvider<QJsonArray> *>(existing);
    // The fetch holds the scope through a QPointer. A fetch made after the scope is gone fails
    // with a RequestError instead of reading the scope.
    QPointer<ProviderScope> guarded(scope);
    auto *provider = new AsyncProvider<QJsonArray>([guarded] { return fetchPlans(guarded); }, owner);
    provider->setObjectName(kName);
    // Once fetched, the plans are neither queued for disposal nor dropped by invalidate();
    // invalidate() fetches them again instead.
    provider->setKeepAlive(true);
    return provider;
}
