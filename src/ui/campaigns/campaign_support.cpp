#include "ui/campaigns/campaign_support.h"

#include "core/network/session_notifier.h"
#include "core/provider_scope.h"
#include "core/router/router.h"

#include <QJsonArray>
#include <QJsonObject>

namespace campaigns {

PageGuard::PageGuard(ProviderScope *scope) : m_router(scope ? scope->router() : nullptr)
{
    if (m_router) {
        m_index = m_router->depth() - 1;
        m_path = m_router->path();
    }
}

bool PageGuard::shown() const
{
    if (!m_router || m_index < 0)
        return false;
    const auto &pages = m_router->pages();
    return m_index < pages.size() && pages.at(m_index).path == m_path;
}

bool PageGuard::onTop() const
{
    return shown() && m_router->depth() - 1 == m_index;
}

QString text(const QJsonValue &value)
{
    return SessionNotifier::jsonText(value);
}

QString bodyKey(const QJsonValue &body, const QString &key)
{
    if (!body.isObject())
        return {};
    return text(body.toObject().value(key));
}

QString firstListError(const QJsonValue &body)
{
    if (!body.isObject())
        return {};
    const QJsonValue errors = body.toObject().value(QStringLiteral("errors"));
    if (!errors.isArray() || errors.toArray().isEmpty())
        return {};
    return text(errors.toArray().first());
}

} // namespace campaigns
