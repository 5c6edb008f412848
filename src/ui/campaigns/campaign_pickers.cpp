#include "ui/campaigns/campaign_pickers.h"

#include "core/provider_scope.h"
#include "core/sheets.h"

#include <QPointer>

namespace campaigns {

QCoro::Task<std::optional<QDate>> pickDate(ProviderScope *scope, QDate first, QDate initial, QDate last)
{
    QPointer<ProviderScope> s(scope);
    if (!s)
        co_return std::nullopt;
    const QVariantMap props{{QStringLiteral("firstDate"), first},
                            {QStringLiteral("initialDate"), initial},
                            {QStringLiteral("lastDate"), last}};
    const QVariant picked = co_await s->sheets()->show(QStringLiteral("qrc:/Orvinta/ui/campaigns/CampaignDateSheet.qml"),
                                                       props, Sheets::Dialog);
    if (!picked.canConvert<QDate>() || !picked.toDate().isValid())
        co_return std::nullopt;
    co_return picked.toDate();
}

QCoro::Task<std::optional<QTime>> pickTime(ProviderScope *scope, QTime initial)
{
    QPointer<ProviderScope> s(scope);
    if (!s)
        co_return std::nullopt;
    const QVariantMap props{{QStringLiteral("initialTime"), initial}};
    const QVariant picked = co_await s->sheets()->show(QStringLiteral("qrc:/Orvinta/ui/campaigns/CampaignTimeSheet.qml"),
                                                       props, Sheets::Dialog);
    if (!picked.canConvert<QTime>() || !picked.toTime().isValid())
        co_return std::nullopt;
    co_return picked.toTime();
}

} // namespace campaigns
