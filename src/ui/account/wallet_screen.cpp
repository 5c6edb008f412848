/*
 * Builds the wallet page's view data and runs its money actions. The free functions in wallet turn
 * balance and movement JSON into carousel entries, dollar totals and list rows. WalletScreenState
 * reads balances from the session notifier and movements from the activity provider, and passes
 * their change signals on as its own. Each action runs through Detached; its Steps coroutine
 * awaits the session and then checks a QPointer to itself before touching the object, because the
 * page may be destroyed meanwhile. Snack messages appear only while the router's current location
 * is still /wallet.
 */
#include "ui/account/wallet_screen.h"

#include "core/detached.h"
#include "core/theme/tone.h"
#include "core/feedback.h"
#include "core/format/format.h"
#include "core/network/api_error.h"
#include "core/network/session_notifier.h"
#include "core/provider_scope.h"
#include "core/providers/activity_provider.h"
#include "core/providers/list_phase.h"
#include "core/router/router.h"
#include "core/sheets.h"
#include "core/web_io_stub/web_io.h"

#include <QPointer>

namespace wallet {

namespace {
QVariantMap entry(const QString &value, const QString &label)
{
    return {{QStringLiteral("value"), value}, {QStringLiteral("label"), label}};
}

double amountOf(const QJsonObject &r)
{
    const QJsonValue amount = r.value(QStringLiteral("amount"));
    // Amounts arrive in minor units and are divided by 100, so 1250 becomes 12.50; a missing or
    // non-numeric amount counts as 0 and does not fail.
    return amount.isDouble() ? amount.toDouble() / 100.0 : 0.0;
}

struct Kind
{
    const char *label, *icon;
    tone::Tone tone;
};

// The type, and for usage also the sub balance, picks the label, icon and tone. A usage on
// voice_credit is a voice call; any other usage, including one without a sub, is shown as an SMS.
// Unknown or missing types fall through to the generic Transaction row.
Kind kindOf(const QJsonObject &r)
{
    const QString type = r.value(QStringLiteral("type")).toString();
    if (type == QLatin1String("topup"))
        return {"Added Funds", "arrow_downward", tone::Positive};
    if (type == QLatin1String("purchase") || type == QLatin1String("conversion"))
        return {"Credit purchase", "swap_horiz", tone::Indigo};
    if (type == QLatin1String("usage")) {
        if (r.value(QStringLiteral("sub")) == QJsonValue(QStringLiteral("voice_credit")))
            return {"Voice call", "phone", tone::Cyan};
        return {"SMS sent", "sms", tone::Indigo};
    }
    if (type == QLatin1String("grant"))
        return {"Plan credits", "workspace_premium", tone::Orange};
    if (type == QLatin1String("reward"))
        return {"Reward", "stars", tone::Orange};
    if (type == QLatin1String("commission"))
        return {"Commission", "groups", tone::Violet};
    if (type == QLatin1String("refund") || type == QLatin1String("reversal"))
        return {"Refund", "undo", tone::Caution};
    if (type == QLatin1String("clawback"))
        return {"Adjustment", "report", tone::Negative};
    return {"Transaction", "receipt", tone::Neutral};
}
} // namespace

QVariantList balanceItems(const QJsonObject &b)
{
    // Always dollars for the money balances, whatever the user's currency.
    return {entry(fmt::dollarsOf(b.value(QStringLiteral("cash"))), QStringLiteral("WALLET BALANCE")),
            entry(fmt::plainCount(b.value(QStringLiteral("sms_credit"))), QStringLiteral("SMS CREDIT")),
            entry(fmt::dollarsOf(b.value(QStringLiteral("voice_credit"))), QStringLiteral("VOICE CREDIT")),
            entry(fmt::plainCount(b.value(QStringLiteral("reward_points"))), QStringLiteral("REWARD POINTS"))};
}

Totals totals(const QJsonArray &movements)
{
    Totals t;
    for (const QJsonValue &v : movements) {
        const QJsonObject r = v.toObject();
        // Only movements of the cash balance count. Any direction other than credit, including a
        // missing one, is added to debits. For example, a cash credit of 1000 and a cash debit of
        // 250 give credits 10.0 and debits 2.5.
        if (r.value(QStringLiteral("sub")) != QJsonValue(QStringLiteral("cash")))
            continue;
        if (r.value(QStringLiteral("direction")) == QJsonValue(QStringLiteral("credit")))
            t.credits += amountOf(r);
        else
            t.debits += amountOf(r);
    }
    return t;
}

QString longDate(const QJsonValue &at)
{
    // A non-string value is first turned into text through QVariant, then parsed; when parsing
    // fails the row reads "Earlier" instead of a date.
    const auto local = fmt::parseIso(at.isString() ? at.toString() : at.toVariant().toString());
    return local ? fmt::monthDayYearTime12(*local) : QStringLiteral("Earlier");
}

QVariantMap txRow(const QJsonObject &r)
{
    const Kind k = kindOf(r);
    // The amount's tone follows the direction alone, separate from the kind's tone: a refund
    // credit shows a Caution icon with a Positive amount.
    const bool credit = r.value(QStringLiteral("direction")) == QJsonValue(QStringLiteral("credit"));
    return {{QStringLiteral("label"), QString::fromLatin1(k.label)},
            {QStringLiteral("icon"), QString::fromLatin1(k.icon)},
            {QStringLiteral("tone"), int(k.tone)},
            {QStringLiteral("amount"), fmt::movementAmount(r)},
            {QStringLiteral("amountTone"), int(credit ? tone::Positive : tone::Negative)},
            {QStringLiteral("date"), longDate(r.value(QStringLiteral("at")))}};
}

QString payLabel(const SessionState &session, qint64 amountMinor)
{
    return QStringLiteral("Pay ") + session.money(amountMinor) + QStringLiteral(" with card");
}

} // namespace wallet

namespace {
// Always a dollar sign and two decimals, so 2.5 gives "$2.50" and 0.0 gives "$0.00".
QString dollarText(double value)
{
    return QLatin1Char('$') + QString::number(value, 'f', 2);
}
} // namespace

// The scope comes from ProviderScope::current() and is dereferenced at once, so the object must be
// built while a scope is current.
WalletScreenState::WalletScreenState(QObject *parent)
    : QObject(parent),
      m_scope(ProviderScope::current()),
      m_session(m_scope->session()),
      m_activity(activityProvider(m_scope))
{
    connect(m_session, &SessionNotifier::changed, this, &WalletScreenState::sessionChanged);
    connect(m_activity, &AsyncProviderBase::changed, this, &WalletScreenState::activityChanged);
    // The watch is kept in a member for the object's lifetime; the destructor resets it explicitly
    // first.
    m_activityWatch = m_activity->watch();
}

WalletScreenState::~WalletScreenState()
{
    m_activityWatch.reset();
}

QVariantList WalletScreenState::balances() const
{
    return wallet::balanceItems(m_session->state().balances());
}

QString WalletScreenState::mainBalance() const
{
    return fmt::dollarsOf(m_session->state().balances().value(QStringLiteral("cash")));
}

QString WalletScreenState::totalCredits() const
{
    // Loading for the first time or failed: counted as an empty list.
    const bool usable = m_activity->value() && m_activity->status() != AsyncProviderBase::Failed;
    // A value kept from an earlier load is still used while the status is not Failed. With no
    // value, or after a failure, the total shows $0.00.
    return dollarText(usable ? wallet::totals(*m_activity->value()).credits : 0.0);
}

QString WalletScreenState::totalDebits() const
{
    const bool usable = m_activity->value() && m_activity->status() != AsyncProviderBase::Failed;
    return dollarText(usable ? wallet::totals(*m_activity->value()).debits : 0.0);
}

listphase::Phase WalletScreenState::txPhase() const
{
    return listphase::of(*m_activity);
}

QVariantList WalletScreenState::txRows() const
{
    // At most kRecentRows (5) movements become rows; listphase decides what is shown while loading
    // or after a failure.
    return listphase::rowsOf(*m_activity, kRecentRows, [](const QJsonObject &tx) { return wallet::txRow(tx); });
}

void WalletScreenState::setCode(const QString &code)
{
    // An equal code is skipped, so codeChanged fires only on a real change; redeemSteps clears the
    // field through this setter.
    if (code == m_code)
        return;
    m_code = code;
    emit codeChanged();
}

bool WalletScreenState::shown() const
{
    return RoutePage(m_scope->router(), QStringLiteral("/wallet")).current();
}

void WalletScreenState::snack(const QString &text)
{
    if (shown())
        m_scope->feedback()->snack(text);
}

void WalletScreenState::openAddFunds()
{
    Detached(lcAccount(), "open add funds", this).start(&WalletScreenState::openAddFundsAsync);
}

QCoro::Task<> WalletScreenState::openAddFundsAsync()
{
    QPointer<WalletScreenState> self(this);
    const QVariantMap props{{QStringLiteral("amount"), kDefaultTopUpMinor}};
    // The sheet opens with kDefaultTopUpMinor (1000 minor units) preset and the result is awaited;
    // the QPointer is checked after the await.
    auto shown = m_scope->sheets()->show(Sheets::Sheet::WalletAddFunds, props);
    const QVariant chosen = co_await std::move(shown);
    // Dismissed by a swipe, Escape or a tap outside: no request.
    if (!self || !chosen.isValid() || chosen.isNull())
        co_return;
    bool ok = false;
    // A result that is not a number, or is zero or negative, ends without any request.
    const qint64 amount = chosen.toLongLong(&ok);
    if (!ok || amount <= 0)
        co_return;
    co_await payWithCardAsync(amount);
}

void WalletScreenState::openRedeem()
{
    Detached(lcAccount(), "open redeem", this).start(&WalletScreenState::openRedeemAsync);
}

QCoro::Task<> WalletScreenState::openRedeemAsync()
{
    QPointer<WalletScreenState> self(this);
    // The sheet receives this object as its screen property. Only a result that converts to true
    // starts the redeem.
    const QVariantMap props{{QStringLiteral("screen"), QVariant::fromValue<QObject *>(this)}};
    auto shown = m_scope->sheets()->show(Sheets::Sheet::WalletRedeem, props);
    const QVariant result = co_await std::move(shown);
    if (!self || result.toBool() != true)
        co_return;
    co_await redeemAsync();
}

void WalletScreenState::payWithCard(qint64 amountMinor)
{
    // The returned task is not awaited here.
    payWithCardAsync(amountMinor);
}

QCoro::Task<> WalletScreenState::payWithCardAsync(qint64 amountMinor)
{
    return Detached(lcAccount(), "pay with card", this)
        .fails([this](const ApiError *e) {
            // An ApiError's own message wins, then the checkout fallback text; a failure without
            // an ApiError gets the short generic message.
            snack(e ? e->error().value_or(QStringLiteral("Checkout failed. Paystack may not be configured yet."))
                    : QStringLiteral("Checkout failed."));
        })
        .task(&WalletScreenState::payWithCardSteps, amountMinor);
}

QCoro::Task<> WalletScreenState::payWithCardSteps(qint64 amountMinor)
{
    QPointer<WalletScreenState> self(this);
    QString message;
    // A missing or empty checkout address yields the unavailable message rather than a failure.
    // The message is chosen even if the page is gone, but it is only shown while self is alive.
    const std::optional<QString> address = co_await m_session->startTopUp(amountMinor);
    if (address && !address->isEmpty()) {
        // The checkout page is meant for a browser tab; the desktop form opens nothing.
        co_await webio::openUrl(*address);
        message = QStringLiteral("Complete your payment in the opened tab.");
    } else {
        message = QStringLiteral("Checkout is unavailable right now.");
    }
    if (self)
        self->snack(message);
}

void WalletScreenState::redeem()
{
    redeemAsync();
}

QCoro::Task<> WalletScreenState::redeemAsync()
{
    return Detached(lcAccount(), "redeem", this)
        .fails([this](const ApiError *e) {
            snack(e ? e->error().value_or(QStringLiteral("Invalid or expired promo code")) : QStringLiteral("Could not redeem code."));
        })
        .task(&WalletScreenState::redeemSteps);
}

QCoro::Task<> WalletScreenState::redeemSteps()
{
    QPointer<WalletScreenState> self(this);
    // The code is trimmed, and a blank code ends without any request.
    const QString code = m_code.trimmed();
    if (code.isEmpty())
        co_return;
    const QString message = co_await m_session->redeemPromo(code);
    if (!self)
        co_return;
    // After a successful redeem the movements are invalidated so the list loads again, the field
    // is cleared and the server's message is shown.
    m_activity->invalidate();
    setCode(QString());
    snack(message);
}

void WalletScreenState::setRefreshing(bool on)
{
    if (on == m_refreshing)
        return;
    m_refreshing = on;
    emit refreshingChanged();
}

void WalletScreenState::refresh()
{
    // While a refresh is running, further calls are ignored.
    if (m_refreshing)
        return;
    Detached(lcAccount(), "refresh", this).repeatable().start(&WalletScreenState::refreshAsync);
}

QCoro::Task<> WalletScreenState::refreshAsync()
{
    QPointer<WalletScreenState> self(this);
    setRefreshing(true);
    // Silent on failure: the movements are left as they are.
    const bool read = co_await m_session->refreshQuietly();
    if (!self)
        co_return;
    if (read)
        m_activity->invalidate();
    setRefreshing(false);
}

void WalletScreenState::go(const QString &route)
{
    // The route is handed to the router unchanged.
    m_scope->router()->go(route);
}
