#pragma once

#include "core/providers/async_provider.h"

#include <QDateTime>
#include <QJsonObject>
#include <QObject>
#include <QQmlEngine>
#include <QTime>
#include <functional>
#include <optional>

class ProviderScope;
class SessionNotifier;

// The rules of the page header, free of any view.
namespace header {
// The user's `name` as text, or "You" without a user or a name.
QString displayName(const std::optional<QJsonObject> &user);
// The text before the first space (the whole name when it has none).
QString firstWord(const QString &name);
// "Good morning" before 12, "Good afternoon" from 12 to 16, "Good evening" from 17.
QString timeGreeting(const QTime &localTime);
// The bell's count: 0 while loading or failed; an integer `unread` wins; else the unread items.
int unreadCount(AsyncProviderBase::Status status, const std::optional<QJsonObject> &feed);
// The badge text: empty for 0, the count below 10, "9+" from 10.
QString badgeText(int count);
// The "Upgrade" pill shows when the screen allows it and the plan is not the top one.
bool upgradeShown(bool allowed, const std::optional<QJsonObject> &plan);
} // namespace header

// The state the StickyHeader view draws: the session's name, avatar and plan, the bell's
// count and the greeting of the local clock. Holds the notification feed while it lives.
class HeaderState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool showUpgrade READ showUpgrade WRITE setShowUpgrade NOTIFY showUpgradeChanged)
    Q_PROPERTY(QString displayName READ displayName NOTIFY changed)
    Q_PROPERTY(QString greetingLine READ greetingLine NOTIFY changed)
    // The line without its waving hand, which the header draws in a text of its own.
    Q_PROPERTY(QString greetingText READ greetingText NOTIFY changed)
    Q_PROPERTY(QString timeGreeting READ timeGreeting NOTIFY changed)
    Q_PROPERTY(QString initials READ initials NOTIFY changed)
    Q_PROPERTY(QString avatarUrl READ avatarUrl NOTIFY changed)
    Q_PROPERTY(bool upgradeVisible READ upgradeVisible NOTIFY changed)
    Q_PROPERTY(int unread READ unread NOTIFY changed)
    Q_PROPERTY(QString badge READ badge NOTIFY changed)

public:
    using Clock = std::function<QDateTime()>;

    explicit HeaderState(QObject *parent = nullptr);
    ~HeaderState() override;

    // Tests set a fixed local clock; an empty one restores the system clock.
    static void setClock(Clock clock);
    static QDateTime now();

    bool showUpgrade() const { return m_showUpgrade; }
    void setShowUpgrade(bool show);

    QString displayName() const;
    QString greetingLine() const;
    QString greetingText() const;
    QString timeGreeting() const { return m_timeGreeting; }
    QString initials() const;
    QString avatarUrl() const;
    bool upgradeVisible() const;
    int unread() const;
    QString badge() const { return header::badgeText(unread()); }

    Q_INVOKABLE void openAddons();
    Q_INVOKABLE void openPlans();
    Q_INVOKABLE void openNotifications();

signals:
    void changed();
    void showUpgradeChanged();

private:
    void redraw();

    ProviderScope *m_scope;
    SessionNotifier *m_session;
    AsyncProvider<QJsonObject> *m_feed;
    AsyncProviderBase::Watch m_watch;
    bool m_showUpgrade = false;
    QString m_timeGreeting;
};
