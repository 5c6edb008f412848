/*
 * Builds the plans screen from plansProvider and the plan the session reports for the user. The
 * plans namespace is pure: currentOf reads the user's plan out of SessionState, offered filters
 * and sorts the catalogue against it, nextPlan picks the upgrade target, and features, priceText,
 * stats and card shape the view data. PlansScreenState recomputes each property on every read and
 * emits plansChanged both when the provider changes and when the session changes, because cards,
 * stats and the upgrade label all depend on the current plan. choose and upgrade both end in
 * chooseAsync, which switches the plan on the session and then invalidates the provider so the
 * list is fetched again.
 */
#include "ui/account/plans_screen.h"

#include "core/detached.h"
#include "core/feedback.h"
#include "core/format/format.h"
#include "core/network/reply_number.h"
#include "core/network/session_notifier.h"
#include "core/provider_scope.h"
#include "core/providers/plans_provider.h"
#include "core/router/router.h"

#include <QDateTime>
#include <QPointer>
#include <algorithm>
#include <cmath>

namespace plans {

namespace {
// Absent and null both count as missing; any other value, false and 0 included, is present.
bool present(const QJsonValue &v)
{
    return !v.isUndefined() && !v.isNull();
}

// A price_minor that is not a JSON number reads as 0, so such a plan counts as free and sorts
// first in offered.
double priceMinor(const QJsonObject &plan)
{
    const QJsonValue p = plan.value(QStringLiteral("price_minor"));
    return p.isDouble() ? p.toDouble() : 0.0;
}

// A missing or non-object entitlements value gives an empty object, so each lookup on it reads as
// undefined.
QJsonObject entitlements(const QJsonObject &plan)
{
    return plan.value(QStringLiteral("entitlements")).toObject();
}

qint64 includedMinutes(const QJsonObject &plan)
{
    return fmt::wholeNumber(entitlements(plan).value(QStringLiteral("included_voice_min")));
}

QString nameOf(const QJsonObject &plan)
{
    return SessionNotifier::jsonText(plan.value(QStringLiteral("name")));
}

std::optional<QString> textOrNone(const QJsonValue &v)
{
    return present(v) ? std::optional<QString>(SessionNotifier::jsonText(v)) : std::nullopt;
}

QVariantMap stat(const char *icon, const char *label, const QString &value, const char *caption)
{
    return {{QStringLiteral("icon"), QString::fromLatin1(icon)},
            {QStringLiteral("label"), QString::fromLatin1(label)},
            {QStringLiteral("value"), value},
            {QStringLiteral("caption"), QString::fromLatin1(caption)}};
}
} // namespace

// With no plan in the session an empty object is read: key and market stay none, name "Free",
// minutes and price 0. A plan without a market falls back to the user's market; is_highest counts
// only when it is a JSON true.
Current currentOf(const SessionState &session)
{
    Current c;
    const QJsonObject plan = session.plan().value_or(QJsonObject{});
    c.key = textOrNone(plan.value(QStringLiteral("key")));
    if (const auto name = textOrNone(plan.value(QStringLiteral("name"))))
        c.name = *name;
    c.minutes = includedMinutes(plan);
    c.price = priceMinor(plan);
    c.market = textOrNone(plan.value(QStringLiteral("market")));
    if (!c.market && session.user())
        c.market = textOrNone(session.user()->value(QStringLiteral("market")));
    c.highest = plan.value(QStringLiteral("is_highest")).toBool(false);
    return c;
}

QString minutesLine(const QJsonObject &plan)
{
    const qint64 minutes = includedMinutes(plan);
    // The test uses the raw number while the text shows includedMinutes; a missing or non-numeric
    // value reads as 0 and gives "Pay-as-you-go".
    if (entitlements(plan).value(QStringLiteral("included_voice_min")).toDouble() > 0)
        return QString::number(minutes) + QStringLiteral(" Call Minutes");
    return QStringLiteral("Pay-as-you-go");
}

QStringList features(const QJsonObject &plan)
{
    const bool minutes = entitlements(plan).value(QStringLiteral("included_voice_min")).toDouble() > 0;
    QStringList out{minutes ? QString::number(includedMinutes(plan)) + QStringLiteral(" Call Minutes")
                            : QStringLiteral("Pay-as-you-go calling")};
    const QString name = nameOf(plan);
    // Names are matched exactly; only these three get fixed lists. Example: any other plan with
    // voice_recording true and no ads_enabled gets five entries, the minutes line, "Voice
    // Recording" and the three fixed ones.
    if (name == QLatin1String("Starter")) {
        out << QStringLiteral("Voice Recording") << QStringLiteral("Scheduled Calling") << QStringLiteral("Call History")
            << QStringLiteral("Basic Dashboard") << QStringLiteral("Email Support") << QStringLiteral("Text-to-Speech");
    } else if (name == QLatin1String("Pro")) {
        out << QStringLiteral("Everything in Starter") << QStringLiteral("Advanced Call Management")
            << QStringLiteral("Text-to-Speech") << QStringLiteral("Enhanced Analytics") << QStringLiteral("Priority Support");
    } else if (name == QLatin1String("Business")) {
        out << QStringLiteral("Everything in Pro") << QStringLiteral("Multi-User Access") << QStringLiteral("Team Management")
            << QStringLiteral("Advanced Reporting") << QStringLiteral("Dedicated Support");
    } else {
        const QJsonObject e = entitlements(plan);
        if (e.value(QStringLiteral("voice_recording")).toBool(false))
            out << QStringLiteral("Voice Recording");
        out << QStringLiteral("Basic Dashboard") << QStringLiteral("Contact Management") << QStringLiteral("Community Support");
        if (e.value(QStringLiteral("ads_enabled")).toBool(false))
            out << QStringLiteral("Ad-supported");
    }
    return out;
}

QString priceText(const QJsonObject &plan)
{
    const QJsonValue display = plan.value(QStringLiteral("price_display"));
    if (present(display))
        return SessionNotifier::jsonText(display);
    // Whole cents held inside qint64's range: a price of 1e21 must not wrap to a negative one.
    const qint64 minor = replynum::wholeOr(plan.value(QStringLiteral("price_minor")));
    // Example: 2900 gives "$29"; 2999 leaves a remainder and is formatted by fmt::dollars.
    if (minor % 100 == 0)
        return QLatin1Char('$') + QString::number(minor / 100);
    return fmt::dollars(minor);
}

bool perMonth(const QJsonObject &plan)
{
    // Dividing by 100 keeps the sign, so this is true exactly when price_minor is a number above
    // 0.
    return priceMinor(plan) / 100.0 > 0;
}

QJsonArray offered(const QJsonArray &all, const Current &current)
{
    QList<QJsonObject> list;
    for (const QJsonValue &v : all) {
        const QJsonObject plan = v.toObject();
        const auto market = textOrNone(plan.value(QStringLiteral("market")));
        // A plan without a market, or a user without one, counts as the same market. Plans priced
        // equal to the current one are kept, the current plan included.
        const bool sameMarket = !market || !current.market || *market == *current.market;
        if (sameMarket && priceMinor(plan) >= current.price)
            list << plan;
    }
    // stable_sort keeps catalogue order among equal prices. Example: current price 2900 in market
    // "US", catalogue [Pro 2900 US, Starter 900 US, Biz 9900 no market, X 4900 EU] gives [Pro,
    // Biz].
    std::stable_sort(list.begin(), list.end(),
                     [](const QJsonObject &a, const QJsonObject &b) { return priceMinor(a) < priceMinor(b); });
    QJsonArray out;
    for (const QJsonObject &p : list)
        out << p;
    return out;
}

std::optional<QJsonObject> nextPlan(const QJsonArray &offered, const Current &current)
{
    // A current plan without a key, or marked highest, has no next plan.
    if (current.highest || !current.key)
        return std::nullopt;
    for (qsizetype i = 0; i < offered.size(); ++i) {
        // Keys are compared as text. When the current key is last or not among the offered plans,
        // there is no next plan; in the example above, Pro leads to Biz.
        if (SessionNotifier::jsonText(offered.at(i).toObject().value(QStringLiteral("key"))) == *current.key) {
            if (i + 1 < offered.size())
                return offered.at(i + 1).toObject();
            return std::nullopt;
        }
    }
    return std::nullopt;
}

QVariantList stats(const Current &c, const QDate &today)
{
    // The renewal date is always today plus 30 days at noon, not a date read from the session.
    const QString renews = c.free() ? QStringLiteral("Free")
                                    : fmt::monthDayYear(QDateTime(today.addDays(30), QTime(12, 0)));
    return {stat("workspace_premium", "Current Plan", c.name, "Active Plan"),
            stat("phone", "Minutes Left", QString::number(c.minutes), "This Month"),
            stat("event_repeat", "Renews On", renews, c.free() ? "No billing" : "In 30 days"),
            stat("savings", "Savings", c.free() ? QStringLiteral("0%") : QStringLiteral("\u2014"), "Upgrade & Save")};
}

// padding is how many rows this card is short of the longest feature list, never below 0;
// isCurrent needs the current plan to have a key.
QVariantMap card(const QJsonObject &plan, const Current &current, int maxFeatures)
{
    const QString name = nameOf(plan);
    const QString key = SessionNotifier::jsonText(plan.value(QStringLiteral("key")));
    const QStringList list = features(plan);
    QString icon = QStringLiteral("card_giftcard");
    if (name == QLatin1String("Starter"))
        icon = QStringLiteral("send");
    else if (name == QLatin1String("Pro"))
        icon = QStringLiteral("star");
    else if (name == QLatin1String("Business"))
        icon = QStringLiteral("work");
    return {{QStringLiteral("key"), key},
            {QStringLiteral("name"), name},
            {QStringLiteral("icon"), icon},
            {QStringLiteral("price"), priceText(plan)},
            {QStringLiteral("perMonth"), perMonth(plan)},
            {QStringLiteral("minutes"), minutesLine(plan)},
            {QStringLiteral("features"), list},
            {QStringLiteral("padding"), std::max(0, maxFeatures - int(list.size()))},
            {QStringLiteral("isCurrent"), current.key && key == *current.key},
            {QStringLiteral("pro"), name == QLatin1String("Pro")}};
}

} // namespace plans

PlansScreenState::PlansScreenState(QObject *parent)
    : QObject(parent),
      m_scope(ProviderScope::current()),
      m_plans(plansProvider(m_scope))
{
    connect(m_plans, &AsyncProviderBase::changed, this, &PlansScreenState::plansChanged);
    // The session signal matters as much as the provider's: offered, stats and the upgrade label
    // all read the current plan.
    connect(m_scope->session(), &SessionNotifier::changed, this, &PlansScreenState::plansChanged);
    m_watch = m_plans->watch();
}

PlansScreenState::~PlansScreenState()
{
    m_watch.reset();
}

listphase::Phase PlansScreenState::phase() const
{
    return listphase::of(m_plans);
}

QString PlansScreenState::errorText() const
{
    // No stored error gives an empty text.
    if (!m_plans->error())
        return {};
    // Not an action: the provider's stored failure, read for its text.
    try {
        // The stored exception is thrown again only to read its message; a std::exception gives
        // what(), anything else "Unknown error".
        std::rethrow_exception(m_plans->error());
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
    }
    return QStringLiteral("Unknown error");
}

QJsonArray PlansScreenState::offeredPlans() const
{
    // Outside the List phase there are no offered plans, so cards and upgradeLabel come out empty.
    if (phase() != listphase::List)
        return {};
    return plans::offered(*m_plans->value(), plans::currentOf(m_scope->session()->state()));
}

QVariantList PlansScreenState::stats() const
{
    // Stats do not depend on the provider's phase and are shown while the list loads; the date is
    // read on each call.
    return plans::stats(plans::currentOf(m_scope->session()->state()), QDate::currentDate());
}

QVariantList PlansScreenState::cards() const
{
    const QJsonArray list = offeredPlans();
    const plans::Current current = plans::currentOf(m_scope->session()->state());
    // The longest feature list is measured over all offered plans first, so every card's padding
    // is against the same maximum.
    int maxFeatures = 0;
    for (const QJsonValue &v : list)
        maxFeatures = std::max(maxFeatures, int(plans::features(v.toObject()).size()));
    QVariantList out;
    for (qsizetype i = 0; i < list.size(); ++i) {
        QVariantMap c = plans::card(list.at(i).toObject(), current, maxFeatures);
        c.insert(QStringLiteral("position"), int(i));
        out << c;
    }
    return out;
}

QString PlansScreenState::upgradeLabel() const
{
    const auto next = plans::nextPlan(offeredPlans(), plans::currentOf(m_scope->session()->state()));
    return next ? QStringLiteral("Upgrade to ") + SessionNotifier::jsonText(next->value(QStringLiteral("name")))
                : QString();
}

void PlansScreenState::choose(const QString &key)
{
    chooseAsync(key);
}

QCoro::Task<> PlansScreenState::chooseAsync(QString key)
{
    // The failure handler may run later; the QPointer lets it skip the snack when the scope is
    // gone.
    QPointer<ProviderScope> scope(m_scope);
    return Detached(lcAccount(), "choose", this)
        .button("choose " + key.toUtf8())
        .on(RoutePage(scope->router(), QStringLiteral("/plans")))
        .fails([scope](const ApiError *) {
            if (scope)
                scope->feedback()->snack(QStringLiteral("Could not switch plan."));
        })
        .task(&PlansScreenState::chooseSteps, key);
}

QCoro::Task<> PlansScreenState::chooseSteps(QString key)
{
    // Reached through locals after the await: self may be deleted while the switch is pending.
    QPointer<PlansScreenState> self(this);
    ProviderScope *scope = m_scope;
    co_await scope->session()->devSwitchPlan(key);
    // Taken through scope rather than m_plans, so it does not depend on this object surviving the
    // await; the list is fetched again against the new plan.
    plansProvider(scope)->invalidate();
    // The success snack needs both a live screen state and the router still at /plans.
    if (self && scope->router()->path() == QLatin1String("/plans"))
        scope->feedback()->snack(QStringLiteral("Plan updated \u2014 features unlocked"));
}

void PlansScreenState::upgrade()
{
    // Same computation as upgradeLabel, so the button switches to the plan it names; with no next
    // plan nothing happens.
    const auto next = plans::nextPlan(offeredPlans(), plans::currentOf(m_scope->session()->state()));
    if (next)
        choose(SessionNotifier::jsonText(next->value(QStringLiteral("key"))));
}

void PlansScreenState::refresh()
{
    m_plans->invalidate();
}
