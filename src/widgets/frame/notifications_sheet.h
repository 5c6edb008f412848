#pragma once

#include "core/providers/async_provider.h"
#include "core/providers/list_phase.h"

#include <QJsonObject>
#include <QObject>
#include <QQmlEngine>
#include <QVariantList>
#include <QCoroTask>

class ProviderScope;

// Opens the notifications sheet; completes, with no result, when it closes.
QCoro::Task<> showNotifications(ProviderScope *scope);
// The same without waiting, for taps.
void startShowNotifications(ProviderScope *scope);

namespace notifications {
// One tile as the sheet draws it: {id, icon, color, text, unread}.
QVariantMap tile(const QJsonObject &notification);
} // namespace notifications

// The state of the notifications sheet: it follows the feed and marks a tapped unread tile read.
class NotificationsSheetModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(listphase::Phase phase READ phase NOTIFY changed)
    Q_PROPERTY(QVariantList tiles READ tiles NOTIFY changed)

public:
    explicit NotificationsSheetModel(QObject *parent = nullptr);
    ~NotificationsSheetModel() override;

    listphase::Phase phase() const;
    QVariantList tiles() const;

    // A tap on the tile at `index`: an unread one is marked read, then the feed is fetched
    // again; a read one does nothing. A failure changes nothing and shows nothing.
    Q_INVOKABLE void tap(int index);
    QCoro::Task<> tapAsync(int index);

signals:
    void changed();

private:
    QJsonArray items() const;

    ProviderScope *m_scope;
    AsyncProvider<QJsonObject> *m_feed;
    AsyncProviderBase::Watch m_watch;
};
