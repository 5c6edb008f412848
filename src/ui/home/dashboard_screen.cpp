/*
 * Turns the session, plan, statistics and activity JSON into the plain maps and lists the home
 * view binds to, and holds the providers those values come from. DashboardScreen takes its scope's
 * session notifier and two async providers, forwards each one's changed signal as its own notify
 * signal, and keeps a watch on both providers until it is destroyed. Every getter rebuilds its
 * value from the current provider state on each read; nothing is cached. Pull-to-refresh re-reads
 * the session first and invalidates the activity and statistics providers only when that read
 * succeeded.
 */
#include "ui/home/dashboard_screen.h"

#include "core/detached.h"
#include "core/format/format.h"
#include "core/network/session_notifier.h"
#include "core/provider_scope.h"
#include "core/providers/activity_provider.h"
#include "core/providers/data_providers.h"
#include "core/providers/list_phase.h"
#include "core/router/router.h"
#include "core/theme/tone.h"

#include <QPointer>

namespace dashboard {

namespace {
// A carousel entry: the formatted text under "value" and the caption under "label".
QVariantMap entry(const QString &value, const QString &label)
{
    return {{QStringLiteral("value"), value}, {QStringLiteral("label"), label}};
}

// Strings pass through as they are; other JSON values go through QVariant's text, so the number 3
// becomes "3" and true becomes "true".
QString asText(const QJsonValue &v)
{
    return v.isString() ? v.toString() : v.toVariant().toString();
}
} // namespace

// The order is fixed (ACCOUNT, SMS, VOICE, POINTS), whatever keys the object has.
QVariantList balanceItems(const QJsonObject &b)
{
    // Always dollars for the money balances, whatever the user's currency.
    return {entry(fmt::dollarsOf(b.value(QStringLiteral("cash"))), QStringLiteral("ACCOUNT")),
            entry(fmt::plainCount(b.value(QStringLiteral("sms_credit"))), QStringLiteral("SMS")),
            entry(fmt::dollarsOf(b.value(QStringLiteral("voice_credit"))), QStringLiteral("VOICE")),
            entry(fmt::plainCount(b.value(QStringLiteral("reward_points"))), QStringLiteral("POINTS"))};
}

// The balances are read by SessionState's own rule, with only the user given and the first
// argument left empty.
QJsonObject balancesOf(const std::optional<QJsonObject> &user)
{
    return SessionState(std::nullopt, user).balances();
}

// A missing plan, or a plan whose name is absent or null, reads "Free"; any other value goes
// through asText, so a numeric name 2 reads "2".
QString planName(const std::optional<QJsonObject> &plan)
{
    const QJsonValue name = plan ? plan->value(QStringLiteral("name")) : QJsonValue();
    if (name.isUndefined() || name.isNull())
        return QStringLiteral("Free");
    return asText(name);
}

// Example: a subscription whose renews_at is an unparseable string gives "Pro plan" for planName
// "Pro", because current_period_end is only consulted when renews_at is absent or null. A
// subscription that is not a JSON object gives "Pro plan" as well.
QString validity(const QJsonObject &user, const QString &planName)
{
    const QJsonValue subscription = user.value(QStringLiteral("subscription"));
    if (subscription.isObject()) {
        const QJsonObject s = subscription.toObject();
        QJsonValue when = s.value(QStringLiteral("renews_at"));
        // Only an absent renews_at falls back; an unreadable one does not.
        if (when.isUndefined() || when.isNull())
            when = s.value(QStringLiteral("current_period_end"));
        if (!when.isUndefined() && !when.isNull()) {
            if (const auto local = fmt::parseIso(asText(when)))
                return QStringLiteral("Valid until ") + fmt::monthDayYear(*local);
        }
    }
    return planName + QStringLiteral(" plan");
}

// Voice and Text to Speech always come first; SMS and then Email are appended only for their
// add-on. For add-ons ["email"] that is three cards: Voice Calls, Text to Speech, Bulk Emails. The
// tone goes out as an int so the view can read it from a QVariantMap.
QVariantList featureCards(const QStringList &addons)
{
    auto card = [](const char *title, const char *subtitle, const char *icon, tone::Tone t, const char *route) {
        return QVariantMap{{QStringLiteral("title"), QString::fromUtf8(title)},
                           {QStringLiteral("subtitle"), QString::fromUtf8(subtitle)},
                           {QStringLiteral("icon"), QString::fromUtf8(icon)},
                           {QStringLiteral("tone"), int(t)},
                           {QStringLiteral("route"), QString::fromUtf8(route)}};
    };
    QVariantList out{card("Voice Calls", "Make crystal clear calls", "campaign", tone::Indigo, "/voice"),
                     card("Text to Speech", "Convert text to voice", "record_voice_over", tone::Magenta, "/tts")};
    if (addons.contains(QStringLiteral("sms")))
        out << card("Bulk SMS", "Send messages in bulk", "sms", tone::Cyan, "/sms");
    if (addons.contains(QStringLiteral("email")))
        out << card("Bulk Emails", "Send emails in bulk", "alternate_email", tone::Positive, "/email");
    return out;
}

// Always four entries, in the order of kStats, so the view's layout does not depend on which keys
// the reply has.
QVariantList statistics(const std::optional<QJsonObject> &stats)
{
    struct Stat
    {
        const char *label, *key, *icon;
        tone::Tone tone;
    };
    static constexpr Stat kStats[] = {{"Voice Calls", "voice_calls", "phone", tone::Cyan},
                                      {"SMS Sent", "sms_sent", "sms", tone::Positive},
                                      {"Emails Sent", "emails_sent", "email", tone::Violet},
                                      {"TTS Used", "tts_used", "graphic_eq", tone::Orange}};
    QVariantList out;
    for (const Stat &s : kStats) {
        // Without a stats object every counter is 0.
        const qint64 value = stats ? fmt::wholeNumber(stats->value(QLatin1String(s.key))) : 0;
        out << QVariantMap{{QStringLiteral("label"), QString::fromLatin1(s.label)},
                           {QStringLiteral("icon"), QString::fromLatin1(s.icon)},
                           {QStringLiteral("tone"), int(s.tone)},
                           {QStringLiteral("value"), fmt::thousands(value)}};
    }
    return out;
}

QString activityAmount(const QJsonObject &r)
{
    return fmt::movementAmount(r);
}

// Absent, null and unparseable times all read "Earlier".
QString longDate(const QJsonValue &at)
{
    if (at.isUndefined() || at.isNull())
        return QStringLiteral("Earlier");
    const auto local = fmt::parseIso(asText(at));
    return local ? fmt::monthDayYearTime24(*local) : QStringLiteral("Earlier");
}

// An unknown or missing type keeps the defaults "Transaction", receipt and Neutral. The comma
// expressions set label, icon and tone together in each branch.
QVariantMap activityRow(const QJsonObject &r)
{
    const QString type = r.value(QStringLiteral("type")).toString();
    QString label = QStringLiteral("Transaction"), icon = QStringLiteral("receipt");
    tone::Tone t = tone::Neutral;
    if (type == QLatin1String("topup")) {
        label = QStringLiteral("Top-up"), icon = QStringLiteral("add_card"), t = tone::Positive;
    } else if (type == QLatin1String("purchase") || type == QLatin1String("conversion")) {
        label = QStringLiteral("Credit purchase"), icon = QStringLiteral("swap_horiz"), t = tone::Indigo;
    } else if (type == QLatin1String("usage")) {
        // Only a sub equal to the string "voice_credit" is a call; any other sub, absent included,
        // is shown as an SMS campaign.
        if (r.value(QStringLiteral("sub")) == QJsonValue(QStringLiteral("voice_credit")))
            label = QStringLiteral("Voice Call"), icon = QStringLiteral("phone"), t = tone::Cyan;
        else
            label = QStringLiteral("SMS Campaign"), icon = QStringLiteral("sms"), t = tone::Positive;
    } else if (type == QLatin1String("grant")) {
        label = QStringLiteral("Plan credits"), icon = QStringLiteral("workspace_premium"), t = tone::Orange;
    } else if (type == QLatin1String("reward")) {
        label = QStringLiteral("Reward"), icon = QStringLiteral("stars"), t = tone::Orange;
    } else if (type == QLatin1String("commission")) {
        label = QStringLiteral("Commission"), icon = QStringLiteral("groups"), t = tone::Violet;
    } else if (type == QLatin1String("refund") || type == QLatin1String("reversal")) {
        label = QStringLiteral("Refund"), icon = QStringLiteral("undo"), t = tone::Caution;
    }
    return {{QStringLiteral("label"), label},
            {QStringLiteral("icon"), icon},
            {QStringLiteral("tone"), int(t)},
            {QStringLiteral("amount"), activityAmount(r)},
            {QStringLiteral("date"), longDate(r.value(QStringLiteral("at")))}};
}

} // namespace dashboard

// ---- DashboardScreen

AsyncProvider<QJsonObject> *dashboardStats(ProviderScope *scope)
{
    // The stats provider as the scope's provider set holds it.
    return scope->providers()->dashboardStatsProvider();
}

// m_scope must be set before the other members read it; that holds because it is declared first in
// the header and members are initialised in declaration order.
DashboardScreen::DashboardScreen(QObject *parent)
    : QObject(parent),
      m_scope(ProviderScope::current()),
      m_session(m_scope->session()),
      m_activity(activityProvider(m_scope)),
      m_stats(dashboardStats(m_scope))
{
    connect(m_session, &SessionNotifier::changed, this, &DashboardScreen::sessionChanged);
    connect(m_activity, &AsyncProviderBase::changed, this, &DashboardScreen::activityChanged);
    connect(m_stats, &AsyncProviderBase::changed, this, &DashboardScreen::statisticsChanged);
    // Each provider's watch handle is kept in a member until the destructor releases it.
    m_activityWatch = m_activity->watch();
    m_statsWatch = m_stats->watch();
}

DashboardScreen::~DashboardScreen()
{
    // The watches are released explicitly, activity first, before the members and the QObject base
    // are torn down.
    m_activityWatch.reset();
    m_statsWatch.reset();
}

QVariantList DashboardScreen::balances() const
{
    // Without a user, balancesOf gives an empty object, so the four entries are built from absent
    // keys.
    return dashboard::balanceItems(dashboard::balancesOf(m_session->state().user()));
}

QString DashboardScreen::validity() const
{
    const SessionState &s = m_session->state();
    // A missing user becomes an empty object, so validity falls through to "<plan> plan".
    return dashboard::validity(s.user().value_or(QJsonObject{}), dashboard::planName(s.plan()));
}

QVariantList DashboardScreen::features() const
{
    return dashboard::featureCards(m_session->state().addons());
}

QVariantList DashboardScreen::statistics() const
{
    // A failed stats read shows all four counters as 0 instead of whatever value the provider
    // still holds.
    if (m_stats->status() == AsyncProviderBase::Failed)
        return dashboard::statistics(std::nullopt);
    return dashboard::statistics(m_stats->value());
}

listphase::Phase DashboardScreen::activityPhase() const
{
    return listphase::of(*m_activity);
}

QVariantList DashboardScreen::activityRows() const
{
    // kActivityRows (4) is handed to rowsOf, and each item is mapped through activityRow.
    return listphase::rowsOf(*m_activity, kActivityRows, [](const QJsonObject &item) { return dashboard::activityRow(item); });
}

void DashboardScreen::setRefreshing(bool on)
{
    // Emits only on a real change, so repeated calls with the same value stay silent.
    if (on == m_refreshing)
        return;
    m_refreshing = on;
    emit refreshingChanged();
}

void DashboardScreen::refresh()
{
    // A second pull while one is running is ignored.
    if (m_refreshing)
        return;
    Detached(lcHome(), "refresh", this).repeatable().start(&DashboardScreen::refreshAsync);
}

QCoro::Task<> DashboardScreen::refreshAsync()
{
    // The screen can be deleted while the session read is awaited; self tells the code below
    // whether it is still there.
    QPointer<DashboardScreen> self(this);
    setRefreshing(true);
    // Silent on failure: the lists are left as they are.
    const bool read = co_await m_session->refreshQuietly();
    if (!self)
        co_return;
    // A failed read leaves the providers alone and only clears the refreshing flag.
    if (read) {
        m_activity->invalidate();
        m_stats->invalidate();
    }
    setRefreshing(false);
}

void DashboardScreen::go(const QString &route)
{
    m_scope->router()->go(route);
}
