/*
 * Opens the notifications sheet and backs it with a model that mirrors the scope's notification
 * provider. items() pulls the `data` array out of the provider's value, tiles() turns each entry
 * into a map through notifications::tile, and the provider's changed signal is re-emitted as the
 * model's own. A tap runs detached: it marks an unread entry read through the session, then
 * invalidates the provider so the refetch updates the tiles.
 */
#include "widgets/frame/notifications_sheet.h"

#include "widgets/frame/notifications_feed.h"

#include "core/detached.h"
#include "core/provider_scope.h"
#include "core/sheets.h"
#include "core/theme/tone.h"

#include <QJsonArray>
#include <QPointer>

QCoro::Task<> showNotifications(ProviderScope *scope)
{
    co_await scope->sheets()->show(Sheets::Sheet::Notifications);
}

void startShowNotifications(ProviderScope *scope)
{
    // Nothing to report when it closes; the sheet's own failures stay inside it.
    Detached(lcFrame(), "start show notifications", scope).start(showNotifications(scope));
}

namespace notifications {

QVariantMap tile(const QJsonObject &n)
{
    const QJsonValue type = n.value(QStringLiteral("type"));
    QString icon = QStringLiteral("notifications");
    tone::Tone t = tone::Indigo;
    // Only low_balance and reward get their own icon and tone; any other or missing type keeps the
    // generic icon with Indigo.
    if (type == QJsonValue(QStringLiteral("low_balance"))) {
        icon = QStringLiteral("account_balance_wallet");
        t = tone::Caution;
    } else if (type == QJsonValue(QStringLiteral("reward"))) {
        icon = QStringLiteral("card_giftcard");
        t = tone::Positive;
    }
    QString text;
    const QJsonValue payload = n.value(QStringLiteral("payload"));
    // The text comes from payload.message, else from the type, else from a fixed word; for example
    // {type: "reward"} with no payload reads "reward".
    const QJsonValue message = payload.isObject() ? payload.toObject().value(QStringLiteral("message")) : QJsonValue();
    if (!message.isUndefined() && !message.isNull())
        text = message.isString() ? message.toString() : message.toVariant().toString();
    else if (!type.isUndefined() && !type.isNull())
        text = type.isString() ? type.toString() : type.toVariant().toString();
    else
        text = QStringLiteral("Notification");
    return {{QStringLiteral("id"), n.value(QStringLiteral("id")).toVariant()},
            {QStringLiteral("icon"), icon},
            {QStringLiteral("tone"), int(t)},
            {QStringLiteral("text"), text},
            {QStringLiteral("unread"), notificationIsUnread(n)}};
}

} // namespace notifications

NotificationsSheetModel::NotificationsSheetModel(QObject *parent)
    : QObject(parent), m_scope(ProviderScope::current()), m_feed(notificationFeed(m_scope))
{
    connect(m_feed, &AsyncProviderBase::changed, this, &NotificationsSheetModel::changed);
    m_watch = m_feed->watch();
}

NotificationsSheetModel::~NotificationsSheetModel()
{
    m_watch.reset();
}

listphase::Phase NotificationsSheetModel::phase() const
{
    // A re-fetch after marking one read keeps the list on screen.
    return listphase::of(m_feed, [this] { return items().isEmpty(); });
}

QJsonArray NotificationsSheetModel::items() const
{
    if (!m_feed->value())
        return {};
    return m_feed->value()->value(QStringLiteral("data")).toArray();
}

QVariantList NotificationsSheetModel::tiles() const
{
    // A failed fetch shows no tiles, even if an older value is still held.
    if (m_feed->status() == AsyncProviderBase::Failed)
        return {};
    QVariantList out;
    for (const QJsonValue &item : items())
        out << notifications::tile(item.toObject());
    return out;
}

void NotificationsSheetModel::tap(int index)
{
    // On failure no message: the tile simply stays unread.
    Detached(lcFrame(), "tap", this).start(&NotificationsSheetModel::tapAsync, index);
}

QCoro::Task<> NotificationsSheetModel::tapAsync(int index)
{
    const QJsonArray list = items();
    // The index is checked against a fresh read of the list, so a tap on a tile that vanished in a
    // refetch does nothing.
    if (index < 0 || index >= list.size())
        co_return;
    const QJsonObject n = list.at(index).toObject();
    if (!notificationIsUnread(n))
        co_return;
    // Copied before the await: the model may be destroyed while the request runs, and the guarded
    // pointer shows whether the provider still exists to be invalidated.
    QPointer<AsyncProvider<QJsonObject>> feed(m_feed);
    ProviderScope *scope = m_scope;
    co_await markNotificationRead(scope, n.value(QStringLiteral("id")));
    if (feed)
        feed->invalidate();
}
