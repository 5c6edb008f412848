/*
 * Keeps the voice composer's schedule and call settings: an optional scheduled moment, the route's
 * schedule flag, recording, repeat frequency, and a caller ID read from the session user. The
 * date, time and button labels depend on whether a moment is set. Picking a moment, opening call
 * settings and choosing a frequency each open a sheet and await it. The moment and the frequency
 * are applied only if the object survives and the page is still shown, while call settings refresh
 * whenever the object survives. A clock hook shared by every instance lets tests fix "now".
 */
#include "ui/campaigns/voice_schedule.h"

#include "core/detached.h"
#include "core/network/session_notifier.h"
#include "core/provider_scope.h"
#include "core/router/router.h"
#include "core/sheets.h"
#include "ui/campaigns/campaign_support.h"
#include "ui/campaigns/voice_calls_screen.h"
#include "ui/campaigns/voice_page.h"
#include "widgets/date_time_picker/date_time_picker.h"

#include <QPointer>

namespace {
std::function<QDateTime()> &clockHook()
{
    // This one static hook is shared by all instances; while it is empty, now() uses the system
    // clock.
    static std::function<QDateTime()> hook;
    return hook;
}
} // namespace

void VoiceScheduleState::setClock(std::function<QDateTime()> clock)
{
    clockHook() = std::move(clock);
}

QDateTime VoiceScheduleState::now()
{
    return clockHook() ? clockHook()() : QDateTime::currentDateTime();
}

VoiceScheduleState::VoiceScheduleState(const VoicePage *page, QObject *parent) : QObject(parent), m_page(page)
{
    // A session change can change the user, so both the caller ID and the settings text are
    // re-read.
    if (ProviderScope *scope = m_page->scope())
        connect(scope->session(), &SessionNotifier::changed, this, [this] {
            emit callerIdChanged();
            emit settingsChanged();
        });
}

void VoiceScheduleState::setRouteSchedule(bool on)
{
    if (on == m_routeSchedule)
        return;
    m_routeSchedule = on;
    emit scheduleChanged();
}

QString VoiceScheduleState::dateText() const
{
    // With no moment set, the call is sent now, and the three labels below fall back to that
    // wording.
    return m_scheduledAt ? voicecalls::shortDate(*m_scheduledAt) : QStringLiteral("Send now");
}

QString VoiceScheduleState::timeText() const
{
    return m_scheduledAt ? voicecalls::shortTime(*m_scheduledAt) : QStringLiteral("Immediate");
}

QString VoiceScheduleState::summary() const
{
    return m_scheduledAt ? voicecalls::longFormat(*m_scheduledAt) : QStringLiteral("Send now");
}

QString VoiceScheduleState::submitLabel() const
{
    // The immediate label needs both scheduled() false and no moment; either one alone gives the
    // scheduling label.
    return !scheduled() && !m_scheduledAt ? QStringLiteral("Call Now") : QStringLiteral("Schedule Voice Call");
}

void VoiceScheduleState::setRecord(bool on)
{
    if (on == m_record)
        return;
    m_record = on;
    emit recordChanged();
    // Recording feeds settingsText, so settingsChanged is emitted as well as recordChanged.
    emit settingsChanged();
}

void VoiceScheduleState::setFrequency(const QString &f)
{
    if (f == m_frequency)
        return;
    m_frequency = f;
    emit frequencyChanged();
}

QString VoiceScheduleState::callerId() const
{
    ProviderScope *scope = m_page->scope();
    if (!scope)
        return {};
    const auto user = scope->session()->state().user();
    return user ? campaigns::text(user->value(QStringLiteral("caller_id"))) : QString();
}

QString VoiceScheduleState::settingsText() const
{
    // The text reads "Configured" as soon as there is a caller ID or recording is on.
    return !callerId().isEmpty() || m_record ? QStringLiteral("Configured") : QStringLiteral("Caller ID, recording…");
}

QString VoiceScheduleState::timezone() const
{
    return voicecalls::timezoneName();
}

std::optional<QString> VoiceScheduleState::problem() const
{
    // Scheduling asked for without a moment is the only problem reported here.
    if (scheduled() && !m_scheduledAt)
        return QStringLiteral("Pick a date & time to schedule.");
    return std::nullopt;
}

void VoiceScheduleState::pickDateTime()
{
    Detached(lcCampaigns(), "voice: pick the moment", this).start(&VoiceScheduleState::pickDateTimeAsync);
}

QCoro::Task<> VoiceScheduleState::pickDateTimeAsync()
{
    QPointer<VoiceScheduleState> self(this);
    QPointer<ProviderScope> scope(m_page->scope());
    if (!scope)
        co_return;
    const QDateTime start = now();
    // An empty moment opens one hour after now; for example, 14:20 opens at 15:20.
    const QDateTime initial = m_scheduledAt.value_or(start.addSecs(3600));
    // A moment left on an earlier day opens on the first selectable day, at its hour and minute.
    const QDateTime opening = initial.date() < start.date() ? QDateTime(start.date(), initial.time(), Qt::LocalTime) : initial;
    // For example, a moment kept from 5 March 09:00, opened on 7 March, starts at 7 March 09:00.
    // The first argument is today's date.
    auto shown = showDateTimePicker(DateTimePickerOptions::aYearFrom(start.date(), opening), scope->sheets());
    const auto picked = co_await std::move(shown);
    // Dismissing the sheet leaves the moment unchanged. Picking one also turns scheduling on
    // through m_scheduleOn.
    if (!picked || !self || !m_page->shown())
        co_return;
    m_scheduledAt = picked;
    m_scheduleOn = true;
    emit scheduleChanged();
}

void VoiceScheduleState::openCallSettings()
{
    Detached(lcCampaigns(), "voice: call settings", this).start(&VoiceScheduleState::callSettingsAsync);
}

QCoro::Task<> VoiceScheduleState::callSettingsAsync()
{
    QPointer<VoiceScheduleState> self(this);
    QPointer<ProviderScope> scope(m_page->scope());
    if (!scope)
        co_return;
    // The sheet receives this object and the caller ID as it is now.
    const QVariantMap props{{QStringLiteral("composer"), QVariant::fromValue<QObject *>(this)},
                            {QStringLiteral("callerId"), callerId()}};
    // The sheet's result is not used.
    co_await scope->sheets()->show(Sheets::Sheet::VoiceCallSettings, props);
    // However the sheet closed, the page shows what it left.
    if (self)
        emit settingsChanged();
}

void VoiceScheduleState::goSettings()
{
    if (m_page->shown())
        m_page->scope()->router()->go(QStringLiteral("/settings"));
}

void VoiceScheduleState::pickFrequency()
{
    Detached(lcCampaigns(), "voice: repeat", this).start(&VoiceScheduleState::pickFrequencyAsync);
}

QCoro::Task<> VoiceScheduleState::pickFrequencyAsync()
{
    QPointer<VoiceScheduleState> self(this);
    QPointer<ProviderScope> scope(m_page->scope());
    if (!scope)
        co_return;
    // The current frequency is passed in as "current".
    const QVariantMap props{{QStringLiteral("current"), m_frequency}};
    const QVariant choice =
        co_await scope->sheets()->show(Sheets::Sheet::VoiceFrequency, props);
    if (!self || !m_page->shown())
        co_return;
    // Only the three listed labels are accepted, so any other value, including an empty one, keeps
    // the frequency. Choosing the same value again emits nothing, because setFrequency ignores an
    // equal value.
    static const QStringList kChoices{QStringLiteral("One-time"), QStringLiteral("Daily"), QStringLiteral("Weekly")};
    if (kChoices.contains(choice.toString()))
        setFrequency(choice.toString());
}
