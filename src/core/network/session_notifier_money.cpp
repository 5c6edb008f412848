// Spending limits, wallet top-up and promo codes, payment verification, add-ons, the plan
// switch and invoice downloads.
#include "core/network/session_notifier.h"

#include "core/format/format.h"
#include "core/network/api_client.h"
#include "core/network/get_reads.h"

namespace {
// An absent amount becomes JSON null, so the key is still sent: nullopt gives null and 5000 gives
// 5000.
QJsonValue minorOrNull(const std::optional<qint64> &minor)
{
    return minor ? QJsonValue(*minor) : QJsonValue(QJsonValue::Null);
}

// The key is looked up on reply::wholeBody's object; a number, null or missing value gives
// nullopt, not text.
std::optional<QString> textKey(const QJsonValue &body, const QString &key)
{
    const QJsonValue value = reply::wholeBody(body).value(key);
    if (value.isString())
        return value.toString();
    return std::nullopt;
}
} // namespace

QCoro::Task<> SessionNotifier::setLimits(std::optional<qint64> dailySpendLimitMinor,
                                         std::optional<qint64> lowBalanceThresholdMinor)
{
    // Both limits always go, an unset one as null, so one call states both of them.
    const JsonBody body{{QStringLiteral("daily_spend_limit_minor"), minorOrNull(dailySpendLimitMinor)},
                        {QStringLiteral("low_balance_threshold_minor"), minorOrNull(lowBalanceThresholdMinor)}};
    auto request = _apiClient()->put(QStringLiteral("/wallet/limits"), body);
    co_await std::move(request);
    co_await refreshQuietly();
}

QCoro::Task<std::optional<QString>> SessionNotifier::startTopUp(qint64 amountMinor)
{
    const JsonBody body{{QStringLiteral("amount_minor"), amountMinor}};
    auto request = _apiClient()->post(QStringLiteral("/wallet/topup"), body);
    const QJsonValue result = co_await std::move(request);
    // Returns the checkout link, or nullopt when the reply holds no string `authorization_url`.
    co_return textKey(result, QStringLiteral("authorization_url"));
}

QCoro::Task<QString> SessionNotifier::redeemPromo(QString code)
{
    // Surrounding spaces are cut from the code before it is sent.
    const JsonBody body{{QStringLiteral("code"), code.trimmed()}};
    auto request = _apiClient()->post(QStringLiteral("/wallet/redeem-promo"), body);
    const QJsonValue result = co_await std::move(request);
    // Balances first, so the caller shows the result next to current figures.
    co_await refreshQuietly();

    const QJsonValue redeemed = reply::wholeBody(result).value(QStringLiteral("redeemed"));
    // A missing or null `redeemed` reads as an empty object and yields the plain message. Any
    // other non-object throws ShapeError, after the refresh above has already run.
    if (!redeemed.isUndefined() && !redeemed.isNull() && !redeemed.isObject())
        throw ShapeError(QStringLiteral("The reply's `redeemed` is not an object."));
    const QJsonObject details = redeemed.toObject();
    const QJsonValue amount = details.value(QStringLiteral("amount"));
    if (amount.isUndefined() || amount.isNull())
        co_return QStringLiteral("Promo applied");
    // Underscores become spaces: a `sub` of sms_credits shows as sms credits.
    const QString sub = jsonText(details.value(QStringLiteral("sub"))).replace(QLatin1Char('_'), QLatin1Char(' '));
    // A number shows as a credit balance does, so 1e308 is no 309-digit figure.
    const QString shown = amount.isDouble() ? fmt::plainCount(amount) : jsonText(amount);
    // A string amount is shown as sent: amount "5" with sub "sms_credits" gives "Applied: +5 sms
    // credits".
    co_return QStringLiteral("Applied: +") + shown + QLatin1Char(' ') + sub;
}

QCoro::Task<QString> SessionNotifier::verifyPayment(QString reference)
{
    const JsonBody body{{QStringLiteral("reference"), reference}};
    auto request = _apiClient()->post(QStringLiteral("/payments/verify"), body);
    const QJsonValue result = co_await std::move(request);
    // requiredUser reads the user record from the reply, and it is stored before the status is
    // returned. The status comes from the reply's top-level object, not through reply::wholeBody.
    const QJsonObject user = requiredUser(result);
    _setMemoryUser(user);
    co_return jsonText(result.toObject().value(QStringLiteral("status")));
}

// The whole reply body is returned; unlike cancelAddon, this does not update the session's user.
QCoro::Task<QJsonObject> SessionNotifier::startAddonCheckout(QString key)
{
    const JsonBody body{{QStringLiteral("key"), key}};
    auto request = _apiClient()->post(QStringLiteral("/addons/subscribe"), body);
    const QJsonValue result = co_await std::move(request);
    co_return reply::wholeBody(result);
}

QCoro::Task<> SessionNotifier::cancelAddon(QString key)
{
    const JsonBody body{{QStringLiteral("key"), key}};
    auto request = _apiClient()->post(QStringLiteral("/addons/cancel"), body);
    const QJsonValue result = co_await std::move(request);
    // The reply's user record replaces the one in memory, as in verifyPayment.
    _setMemoryUser(requiredUser(result));
}

QCoro::Task<> SessionNotifier::devSwitchPlan(QString key)
{
    const JsonBody body{{QStringLiteral("key"), key}};
    auto request = _apiClient()->post(QStringLiteral("/account/dev-plan"), body);
    const QJsonValue result = co_await std::move(request);
    _setMemoryUser(requiredUser(result));
}

QCoro::Task<QByteArray> SessionNotifier::invoicePdfBytes(QJsonValue invoiceId)
{
    const QString path = QStringLiteral("/billing/invoices/") + pathId(invoiceId) + QStringLiteral("/pdf");
    // The PDF comes back as raw bytes, not parsed as JSON.
    auto request = _apiClient()->getBytes(path);
    co_return co_await std::move(request);
}

QCoro::Task<QJsonObject> SessionNotifier::addons()
{
    return reads::wholeBody(_apiClient(), QStringLiteral("/addons"));
}

QCoro::Task<QJsonArray> SessionNotifier::billingHistory()
{
    return reads::list(_apiClient(), QStringLiteral("/billing/history"));
}

QCoro::Task<QJsonArray> SessionNotifier::plans()
{
    // Unlike the other list reads, plans and wallet activity pass a message for
    // reads::requiredList to use when the reply holds no list.
    return reads::requiredList(_apiClient(), QStringLiteral("/plans"), QStringLiteral("The plans reply holds no list."));
}

QCoro::Task<QJsonArray> SessionNotifier::walletActivity()
{
    return reads::requiredList(_apiClient(), QStringLiteral("/wallet/activity"), QStringLiteral("/wallet/activity: no data list"));
}
