/*
 * Builds the add-on cards the account screen shows and runs the subscribe, cancel and
 * payment-verification flows. Catalogue JSON from the addons provider becomes QVariantMap cards
 * that combine server fields with fixed icons, tones and bullet text for each key. Subscribing
 * asks the session for a checkout, opens its URL and then shows the payment sheet with the
 * checkout reference; PaymentVerifier asks the session for the payment's status. A change that
 * succeeds invalidates the addons provider so the catalogue reloads, and snack messages appear
 * only while the router is still on /addons.
 */
#include "ui/account/addons_screen.h"

#include "core/detached.h"
#include "core/feedback.h"
#include "core/format/format.h"
#include "core/network/session_notifier.h"
#include "core/provider_scope.h"
#include "core/providers/data_providers.h"
#include "core/router/router.h"
#include "core/sheets.h"
#include "core/theme/tone.h"
#include "core/web_io_stub/web_io.h"

#include <QJsonArray>
#include <QPointer>

namespace addons {

namespace {
// Presentation held in the client for a known add-on key; rate and note are byte literals that
// card() reads as UTF-8.
struct Fixed
{
    const char *icon;
    tone::Tone tone;
    QStringList bullets;
    const char *rate, *note;
};

Fixed fixedFor(const QString &key)
{
    if (key == QLatin1String("sms"))
        return {"sms",
                tone::Indigo,
                {QStringLiteral("Send SMS to one or thousands of numbers"), QStringLiteral("AI drafting + voice dictation"),
                 QStringLiteral("Scheduling & delivery tracking")},
                "From $0.01",
                "per SMS \u2014 pay only for what you send"};
    if (key == QLatin1String("email"))
        return {"alternate_email",
                tone::Violet,
                {QStringLiteral("Branded bulk email campaigns"), QStringLiteral("Custom logo, colours & reply-to"),
                 QStringLiteral("Full send history")},
                "$0.003",
                "per email \u2014 just $3 per 1,000"};
    // Unknown keys get a generic icon, no bullets and an empty note.
    return {"bolt", tone::Indigo, {}, "Pay-as-you-go", ""};
}

// Missing fields and JSON null both count as absent.
bool present(const QJsonValue &v)
{
    return !v.isUndefined() && !v.isNull();
}
} // namespace

// A display string from the server wins; otherwise price_minor is formatted as dollars.
QString priceText(const QJsonObject &addon)
{
    const QJsonValue display = addon.value(QStringLiteral("price_display"));
    if (present(display))
        return SessionNotifier::jsonText(display);
    return fmt::dollarsOf(addon.value(QStringLiteral("price_minor")));
}

QVariantMap card(const QJsonObject &addon, const QStringList &activeKeys)
{
    const QString key = SessionNotifier::jsonText(addon.value(QStringLiteral("key")));
    const Fixed f = fixedFor(key);
    const QString price = priceText(addon);
    const QJsonValue blurb = addon.value(QStringLiteral("blurb"));
    // With price "$5", priceLine becomes "$5 / month + usage" and subscribeLabel becomes
    // "Subscribe — $5/mo"; a card is active only when its key is non-empty and listed in
    // activeKeys.
    return {{QStringLiteral("key"), key},
            {QStringLiteral("name"), SessionNotifier::jsonText(addon.value(QStringLiteral("name")))},
            {QStringLiteral("price"), price},
            {QStringLiteral("priceLine"), price + QStringLiteral(" / month + usage")},
            {QStringLiteral("subscribeLabel"), QStringLiteral("Subscribe \u2014 ") + price + QStringLiteral("/mo")},
            {QStringLiteral("blurb"), present(blurb) ? SessionNotifier::jsonText(blurb) : QString()},
            {QStringLiteral("icon"), QString::fromLatin1(f.icon)},
            {QStringLiteral("tone"), int(f.tone)},
            {QStringLiteral("bullets"), f.bullets},
            {QStringLiteral("rate"), QString::fromUtf8(f.rate)},
            {QStringLiteral("note"), QString::fromUtf8(f.note)},
            {QStringLiteral("active"), !key.isEmpty() && activeKeys.contains(key)}};
}

QVariantList cards(const QJsonObject &catalogue)
{
    QStringList active;
    // Expects an "active" array of keys and a "data" array of add-on objects; a missing array
    // yields no entries.
    for (const QJsonValue &k : catalogue.value(QStringLiteral("active")).toArray())
        active << SessionNotifier::jsonText(k);
    QVariantList out;
    for (const QJsonValue &v : catalogue.value(QStringLiteral("data")).toArray())
        out << card(v.toObject(), active);
    return out;
}

} // namespace addons

// Only while the route is /addons, so a flow that ends after the user leaves stays silent.
void addonsSnack(ProviderScope *scope, const QString &text)
{
    if (scope->router()->path() == QLatin1String("/addons"))
        scope->feedback()->snack(text);
}

// The scope is taken from ProviderScope::current() at construction and kept for the object's
// lifetime.
AddonsScreenState::AddonsScreenState(QObject *parent)
    : QObject(parent),
      m_scope(ProviderScope::current()),
      m_catalogue(m_scope->providers()->addonsProvider())
{
    connect(m_catalogue, &AsyncProviderBase::changed, this, &AddonsScreenState::catalogueChanged);
    // The watch handle is kept until the destructor releases it.
    m_watch = m_catalogue->watch();
}

AddonsScreenState::~AddonsScreenState()
{
    // Releases the watch first, in the destructor body, before the members are destroyed.
    m_watch.reset();
}

listphase::Phase AddonsScreenState::phase() const
{
    return listphase::of(m_catalogue);
}

QVariantList AddonsScreenState::cards() const
{
    // Cards are built only in the List phase; every other phase yields an empty list.
    if (phase() != listphase::List)
        return {};
    return addons::cards(*m_catalogue->value());
}

void AddonsScreenState::toggle(QString key, bool active)
{
    // active is the card's current state, so an active add-on is cancelled and an inactive one
    // starts a subscription.
    if (active)
        cancelAsync(key);
    else
        subscribeAsync(key);
}

QCoro::Task<> AddonsScreenState::subscribeAsync(QString key)
{
    // A card's one button: "Subscribe" turns into "Cancel" when its request ends.
    QPointer<ProviderScope> scope(m_scope);
    // The failure handler holds a QPointer, so it skips the snack when the scope has been
    // destroyed first.
    return Detached(lcAccount(), "subscribe", this)
        .button("addon " + key.toUtf8())
        .fails([scope](const ApiError *) {
            if (scope)
                addonsSnack(scope, QStringLiteral("Could not start checkout. Please try again."));
        })
        .task(&AddonsScreenState::subscribeSteps, key);
}

QCoro::Task<> AddonsScreenState::subscribeSteps(QString key)
{
    // self guards uses of this after awaits; scope is copied before the first await and used
    // directly from then on.
    QPointer<AddonsScreenState> self(this);
    ProviderScope *scope = m_scope;
    const QString failed = QStringLiteral("Could not start checkout. Please try again.");
    const QJsonObject start = co_await scope->session()->startAddonCheckout(key);
    // "already" means the server already holds the add-on active; the catalogue reloads instead of
    // a checkout starting.
    if (start.value(QStringLiteral("already")).toBool(false)) {
        scope->providers()->addonsProvider()->invalidate();
        addonsSnack(scope, QStringLiteral("This add-on is already active."));
        co_return;
    }
    const QString address = SessionNotifier::jsonText(start.value(QStringLiteral("authorization_url")));
    const QString reference = SessionNotifier::jsonText(start.value(QStringLiteral("reference")));
    // Both are required: the URL to open and the reference the payment sheet needs.
    if (address.isEmpty() || reference.isEmpty()) {
        addonsSnack(scope, failed);
        co_return;
    }
    // The checkout page is meant for a browser tab; the desktop form opens nothing.
    co_await webio::openUrl(address);
    // After the await this object may be gone or the user may have navigated away; the sheet opens
    // only while both hold.
    if (!self || scope->router()->path() != QLatin1String("/addons"))
        co_return;
    auto dialog = scope->sheets()->show(Sheets::Sheet::AddonsPayment, {{QStringLiteral("reference"), reference}});
    // Awaiting keeps this task alive until the sheet's task completes.
    co_await std::move(dialog);
}

QCoro::Task<> AddonsScreenState::cancelAsync(QString key)
{
    QPointer<ProviderScope> scope(m_scope);
    return Detached(lcAccount(), "cancel", this)
        .button("addon " + key.toUtf8())
        .fails([scope](const ApiError *) {
            if (scope)
                addonsSnack(scope, QStringLiteral("Something went wrong. Please try again."));
        })
        .task(&AddonsScreenState::cancelSteps, key);
}

QCoro::Task<> AddonsScreenState::cancelSteps(QString key)
{
    ProviderScope *scope = m_scope;
    // If this throws, the invalidate and the snack below are skipped.
    co_await scope->session()->cancelAddon(key);
    scope->providers()->addonsProvider()->invalidate();
    addonsSnack(scope, QStringLiteral("Add-on cancelled."));
}

// ---- PaymentVerifier

PaymentVerifier::PaymentVerifier(QObject *parent) : QObject(parent), m_scope(ProviderScope::current()) {}

// Both setters emit only when the value actually changes.
void PaymentVerifier::setReference(const QString &reference)
{
    if (reference == m_reference)
        return;
    m_reference = reference;
    emit referenceChanged();
}

void PaymentVerifier::setVerifying(bool on)
{
    if (on == m_verifying)
        return;
    m_verifying = on;
    emit verifyingChanged();
}

void PaymentVerifier::verify()
{
    // While a verification runs, further calls return at once, so repeated taps send a single
    // request.
    if (m_verifying)
        return;
    Detached(lcAccount(), "verify", this).start(&PaymentVerifier::verifyAsync);
}

QCoro::Task<> PaymentVerifier::verifyAsync()
{
    QPointer<PaymentVerifier> self(this);
    ProviderScope *scope = m_scope;
    // verifying is cleared on failure and on a status other than success; on success it stays true
    // and confirmed is emitted instead.
    setVerifying(true);
    QString status;
    bool failed = false;
    // Caught here, not by the runner: the message is shown even when the dialog has gone.
    try {
        // m_reference is read when the call starts, before the coroutine suspends.
        status = co_await scope->session()->verifyPayment(m_reference);
    } catch (...) {
        logFailure(lcAccount(), "verify");
        failed = true;
    }
    if (failed) {
        if (self)
            self->setVerifying(false);
        addonsSnack(scope, QStringLiteral("Could not verify yet. Please try again in a moment."));
        co_return;
    }
    // Only the status "success" unlocks the add-on; any other status asks the user to finish and
    // verify again.
    if (status == QLatin1String("success")) {
        scope->providers()->addonsProvider()->invalidate();
        if (self)
            emit self->confirmed();
        addonsSnack(scope, QStringLiteral("Payment confirmed \u2014 add-on unlocked! \U0001F389"));
        co_return;
    }
    if (self)
        self->setVerifying(false);
    addonsSnack(scope, QStringLiteral("Payment not completed yet. Finish in the opened tab, then tap Verify."));
}
