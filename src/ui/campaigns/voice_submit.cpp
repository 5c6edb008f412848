/*
 * Checks the composer, then either schedules the calls or places them, and turns the reply or
 * failure into the status banner. submit starts a busy-tracked detached task bound to the page
 * route. submitSteps adds any pending number, then checks recipients, source and schedule in that
 * order, and clears the banner before sending. A schedule request ends in scheduled(). Otherwise
 * call() places the calls and either builds the banner with placed() or follows one call in the
 * live calling screen. Request failures reach refused() through the fails handler.
 */
#include "ui/campaigns/voice_submit.h"

#include "core/detached.h"
#include "core/network/api_error.h"
#include "core/network/session_notifier.h"
#include "core/provider_scope.h"
#include "ui/campaigns/campaign_support.h"
#include "ui/campaigns/voice_calls_screen.h"
#include "ui/campaigns/voice_page.h"
#include "ui/campaigns/voice_schedule.h"
#include "ui/campaigns/voice_source.h"
#include "widgets/calling_overlay/calling_screen.h"
#include "widgets/recipient_picker/recipient_picker.h"

#include <QPointer>
#include <cmath>

namespace {
bool isTrue(const QJsonValue &v)
{
    return v.isBool() && v.toBool();
}

// A call id the live view can follow: a whole number in the range a double holds exactly.
std::optional<qint64> callId(const QJsonValue &id)
{
    const double d = id.toDouble();
    // 9007199254740992 is 2^53. The id must be a JSON number that is non-negative, below that
    // bound and whole. For example, 42 gives 42, while 42.5, -1 or a string give nothing.
    if (!id.isDouble() || d < 0 || d >= 9007199254740992.0 || d != std::floor(d))
        return std::nullopt;
    return qint64(d);
}
} // namespace

VoiceSubmitState::VoiceSubmitState(Form form, QObject *parent) : QObject(parent), m_form(form) {}

VoiceSubmitState::Outcome VoiceSubmitState::scheduled(const QJsonObject &reply, qsizetype phones, const QDateTime &at)
{
    const QJsonValue count = reply.value(QStringLiteral("recipients"));
    // The server's recipients count wins, and a missing or null one falls back to the local phone
    // count. Three phones with no count give "3 call(s) scheduled for …".
    return {(count.isUndefined() || count.isNull() ? QString::number(phones) : campaigns::text(count))
                + QStringLiteral(" call(s) scheduled for ") + voicecalls::longFormat(at) + QStringLiteral("."),
            true};
}

VoiceSubmitState::Outcome VoiceSubmitState::placed(const QJsonObject &reply)
{
    // A bulk reply reads like "Placed 2/5 calls.", and a missing placed shows 0. It is ok only
    // when placed is a number above zero.
    if (isTrue(reply.value(QStringLiteral("bulk")))) {
        const QJsonValue placed = reply.value(QStringLiteral("placed"));
        return {QStringLiteral("Placed ") + (placed.isUndefined() || placed.isNull() ? QStringLiteral("0") : campaigns::text(placed))
                    + QStringLiteral("/") + campaigns::text(reply.value(QStringLiteral("recipients"))) + QStringLiteral(" calls."),
                placed.isDouble() && placed.toDouble() > 0};
    }
    // A single call reads like "Call ringing · recording on.", and it is ok only for ringing or
    // completed.
    const QString status = campaigns::text(reply.value(QStringLiteral("status")));
    return {QStringLiteral("Call ") + status
                + (isTrue(reply.value(QStringLiteral("recorded"))) ? QStringLiteral(" · recording on") : QString())
                + QStringLiteral("."),
            status == QLatin1String("ringing") || status == QLatin1String("completed")};
}

VoiceSubmitState::Outcome VoiceSubmitState::refused(const QJsonValue &body)
{
    // The plan-upgrade code is checked first, then the server's message, then a generic text.
    // Every one of these is not ok.
    if (campaigns::bodyKey(body, QStringLiteral("code")) == QLatin1String("plan_upgrade_required"))
        return {QStringLiteral("Your plan doesn’t include voice calls — upgrade on the Plans tab."), false};
    if (const QString m = campaigns::bodyKey(body, QStringLiteral("message")); !m.isEmpty())
        return {m, false};
    return {QStringLiteral("Something went wrong."), false};
}

void VoiceSubmitState::setBusy(bool on)
{
    if (m_busy == on)
        return;
    m_busy = on;
    emit busyChanged();
}

void VoiceSubmitState::setOutcome(Outcome outcome)
{
    // Each outcome replaces the whole banner. A default Outcome clears the text and sets ok to
    // false.
    m_banner = std::move(outcome.banner);
    m_bannerOk = outcome.ok;
    emit bannerChanged();
}

std::optional<QString> VoiceSubmitState::problem(const QStringList &phones) const
{
    // An empty list is reported before any source or schedule problem.
    if (phones.isEmpty())
        return QStringLiteral("Add at least one recipient.");
    if (auto p = m_form.source->problem())
        return p;
    return m_form.schedule->problem();
}

void VoiceSubmitState::submit()
{
    // The returned task is not kept, and the work runs detached.
    submitAsync();
}

QCoro::Task<> VoiceSubmitState::submitAsync()
{
    // Nothing is written once the composer is gone or no longer shown; a failure that is not a
    // request failure leaves the banner empty.
    return Detached(lcCampaigns(), "voice: submit", this)
        .busy(&VoiceSubmitState::busy, &VoiceSubmitState::setBusy)
        .on(m_form.page->route())
        .fails([this](const ApiError *e) { setOutcome(e ? refused(e->body()) : Outcome{}); })
        .task(&VoiceSubmitState::submitSteps);
}

QCoro::Task<> VoiceSubmitState::submitSteps()
{
    QPointer<VoiceSubmitState> self(this);
    QPointer<ProviderScope> scope(m_form.page->scope());
    // Without a scope nothing runs, and the old banner stays.
    if (!scope)
        co_return;
    // A ready number still in the field counts, as if its plus had been pressed.
    m_form.recipients->addCurrent();
    // A missing recipient list counts as no phones, so the first check fails.
    const QStringList phones = m_form.recipients->recipients() ? m_form.recipients->recipients()->phones() : QStringList();
    if (const auto p = problem(phones)) {
        setOutcome({p, false});
        co_return;
    }

    // The old banner is cleared before the request, so it does not show while waiting.
    setOutcome({});
    Outcome outcome;
    // Scheduling is on through either the toggle or the route query, and then the schedule request
    // is sent.
    if (const auto at = m_form.schedule->scheduledAt(); m_form.schedule->scheduled()) {
        auto request = scope->session()->scheduleVoice(phones, m_form.source->message(), m_form.source->voice(),
                                                       m_form.schedule->record(), *at, m_form.source->clip());
        const QJsonObject reply = co_await std::move(request);
        outcome = scheduled(reply, phones.size(), *at);
    } else {
        auto placing = call(phones);
        outcome = co_await std::move(placing);
    }
    // Nothing is written once the composer is gone or hidden. Failures arrive through the fails
    // handler instead.
    if (self && m_form.page->shown())
        setOutcome(std::move(outcome));
}

QCoro::Task<VoiceSubmitState::Outcome> VoiceSubmitState::call(QStringList phones)
{
    QPointer<VoiceSubmitState> self(this);
    QPointer<ProviderScope> scope(m_form.page->scope());
    auto request = scope->session()->voiceCall(phones, m_form.source->message(), m_form.source->voice(),
                                               m_form.schedule->record(), m_form.source->clip());
    const QJsonObject reply = co_await std::move(request);
    const auto id = callId(reply.value(QStringLiteral("id")));
    // Only a non-bulk reply with a numeric id is followed. A numeric id outside callId's range
    // still drops busy and ends with no banner, but no live view opens.
    const bool follow = !isTrue(reply.value(QStringLiteral("bulk"))) && reply.value(QStringLiteral("id")).isDouble();
    if (!follow || !self || !scope || !m_form.page->shown())
        co_return placed(reply);
    // Busy is turned off before the live view opens and stays off while it is open.
    setBusy(false);
    if (id) {
        const QString caller = m_form.schedule->callerId();
        // An empty caller ID is passed as nothing.
        std::optional<QString> callerId;
        if (!caller.isEmpty())
            callerId = caller;
        // Named first: GCC 12 destroys temporaries inside a co_await expression twice.
        auto live = showCallingScreen(scope, *id, std::move(callerId), phones.first());
        co_await std::move(live);
    }
    // There is no text but the result is ok, so setOutcome clears the banner.
    co_return Outcome{std::nullopt, true};
}
