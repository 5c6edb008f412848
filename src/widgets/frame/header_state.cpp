/*
 * Works out the page header's texts from the session and the notification feed. The rules live as
 * pure functions in header; HeaderState reads the session and feed on each property read and
 * passes them through those functions. A change of session or feed calls redraw, which recomputes
 * the time greeting from the clock and emits changed, so every bound property is re-read. The
 * clock is a static hook shared by all instances, so tests can fix the time.
 */
#include "widgets/frame/header_state.h"

#include "widgets/kit/kit_logic.h"
#include "widgets/frame/notifications_feed.h"
#include "widgets/frame/notifications_sheet.h"

#include "core/network/reply_number.h"
#include "core/network/session_notifier.h"
#include "core/provider_scope.h"
#include "core/router/router.h"

#include <QJsonArray>
#include <cmath>

namespace header {

QString displayName(const std::optional<QJsonObject> &user)
{
    if (!user)
        return QStringLiteral("You");
    const QJsonValue name = user->value(QStringLiteral("name"));
    // A number is shown through its QVariant text and a boolean as "true" or "false". A null,
    // array, object or missing name gives "You".
    switch (name.type()) {
    case QJsonValue::String:
        return name.toString();
    case QJsonValue::Double:
        return name.toVariant().toString();
    case QJsonValue::Bool:
        return name.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    default:
        return QStringLiteral("You");
    }
}

QString firstWord(const QString &name)
{
    // Only a plain space splits the name; a name that starts with a space gives an empty first
    // word.
    const qsizetype space = name.indexOf(QLatin1Char(' '));
    return space < 0 ? name : name.left(space);
}

QString timeGreeting(const QTime &localTime)
{
    const int hour = localTime.hour();
    if (hour < 12)
        return QStringLiteral("Good morning");
    if (hour < 17)
        return QStringLiteral("Good afternoon");
    return QStringLiteral("Good evening");
}

int unreadCount(AsyncProviderBase::Status status, const std::optional<QJsonObject> &feed)
{
    if (status == AsyncProviderBase::Failed || !feed)
        return 0;
    const QJsonValue unread = feed->value(QStringLiteral("unread"));
    if (unread.isDouble()) {
        // A whole unread such as 3.0 gives 3 after saturation, bounded to 0 through 2^30, so a
        // negative count shows 0. A fraction such as 2.5 falls through to counting the data items.
        const double d = unread.toDouble();
        if (d == std::trunc(d)) // a whole count; a huge one saturates
            return int(qBound(qint64(0), replynum::saturated(d), qint64(1) << 30));
    }
    const QJsonValue data = feed->value(QStringLiteral("data"));
    if (!data.isArray())
        return 0;
    int count = 0;
    // Items that are not objects are skipped.
    for (const QJsonValue &item : data.toArray())
        if (item.isObject() && notificationIsUnread(item.toObject()))
            ++count;
    return count;
}

QString badgeText(int count)
{
    if (count <= 0)
        return {};
    // For example, 9 gives "9" and 10 gives "9+".
    return count < 10 ? QString::number(count) : QStringLiteral("9+");
}

bool upgradeShown(bool allowed, const std::optional<QJsonObject> &plan)
{
    if (!allowed)
        return false;
    return !kit::isHighest(plan);
}

} // namespace header

namespace {
HeaderState::Clock &clockHook()
{
    // A function-local static, created on first use and shared by every HeaderState.
    static HeaderState::Clock clock;
    return clock;
}
} // namespace

void HeaderState::setClock(Clock clock)
{
    clockHook() = std::move(clock);
}

QDateTime HeaderState::now()
{
    // An empty function means the system clock.
    return clockHook() ? clockHook()() : QDateTime::currentDateTime();
}

HeaderState::HeaderState(QObject *parent)
    : QObject(parent),
      m_scope(ProviderScope::current()),
      m_session(m_scope->session()),
      m_feed(notificationFeed(m_scope))
{
    // The greeting is worked out here and then only in redraw, so it does not change with the
    // clock between session or feed changes.
    m_timeGreeting = header::timeGreeting(now().time());
    connect(m_session, &SessionNotifier::changed, this, &HeaderState::redraw);
    connect(m_feed, &AsyncProviderBase::changed, this, &HeaderState::redraw);
    // The feed stays watched for this object's lifetime; the destructor drops the watch first.
    m_watch = m_feed->watch();
}

HeaderState::~HeaderState()
{
    m_watch.reset();
}

void HeaderState::redraw()
{
    // The greeting follows the clock at drawing time, like everything else here.
    m_timeGreeting = header::timeGreeting(now().time());
    emit changed();
}

void HeaderState::setShowUpgrade(bool show)
{
    if (show == m_showUpgrade)
        return;
    m_showUpgrade = show;
    // Both signals fire because upgradeVisible is notified through changed.
    emit showUpgradeChanged();
    emit changed();
}

QString HeaderState::displayName() const
{
    return header::displayName(m_session->state().user());
}

QString HeaderState::greetingLine() const
{
    // Built on greetingText, so the two lines never disagree.
    return greetingText() + QStringLiteral(" \U0001F44B");
}

QString HeaderState::greetingText() const
{
    // For example, the name "Jo Park" gives "Hi, Jo!", and no user gives "Hi, You!".
    return QStringLiteral("Hi, ") + header::firstWord(displayName()) + QLatin1Char('!');
}

QString HeaderState::initials() const
{
    return kit::initials(displayName());
}

QString HeaderState::avatarUrl() const
{
    // Without an avatar, the view gets empty text.
    return m_session->state().avatarUrl().value_or(QString());
}

bool HeaderState::upgradeVisible() const
{
    return header::upgradeShown(m_showUpgrade, m_session->state().plan());
}

int HeaderState::unread() const
{
    // Read from the feed on each call rather than cached, so it is current whenever changed fires.
    return header::unreadCount(m_feed->status(), m_feed->value());
}

void HeaderState::openAddons()
{
    m_scope->router()->go(QStringLiteral("/addons"));
}

void HeaderState::openPlans()
{
    m_scope->router()->go(QStringLiteral("/plans"));
}

void HeaderState::openNotifications()
{
    startShowNotifications(m_scope);
}
