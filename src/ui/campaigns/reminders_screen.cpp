/*
 * Lists reminders as cards, cancels them, and creates new ones from a sheet.
 * `RemindersScreenState` is a card list over the reminders provider with `reminders::card` as its
 * builder. `cancel` asks the session to cancel the card's reminder, and `openCreate` opens the
 * create sheet. `CreateReminderSheetState` holds the form, starting one hour after the time from
 * the clock set by `setClock` (or the system clock when none is set), and lets the user pick a new
 * time through the shared date-time picker. Its save sends the trimmed texts, marks the reminders
 * provider stale and emits `finished` so the sheet can close.
 */
#include "ui/campaigns/reminders_screen.h"

#include "core/detached.h"
#include "core/feedback.h"
#include "core/format/format.h"
#include "core/network/api_error.h"
#include "core/network/session_notifier.h"
#include "core/provider_scope.h"
#include "core/providers/data_providers.h"
#include "core/sheets.h"
#include "core/theme/tone.h"
#include "widgets/date_time_picker/date_time_picker.h"
#include "widgets/history_kit/history_kit.h"

namespace reminders {

namespace {
// Pads with zeros to two digits, so 5 becomes "05" and 12 stays "12".
QString two(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}
} // namespace

QString cardTime(const QJsonValue &remindAtUtc)
{
    if (remindAtUtc.isUndefined() || remindAtUtc.isNull())
        return {};
    const auto local = fmt::parseIso(SessionNotifier::jsonText(remindAtUtc));
    if (!local)
        return {};
    // Month and day are not padded, while hour and minute are. For example month 3, day 5, 9:07
    // gives "3/5 09:07".
    return QStringLiteral("%1/%2 %3:%4")
        .arg(local->date().month())
        .arg(local->date().day())
        .arg(two(local->time().hour()), two(local->time().minute()));
}

QVariantMap card(const QJsonObject &item)
{
    // The channel defaults to "sms". "voice" and "whatsapp" get their own icon and tone, and any
    // other text keeps the SMS icon with the violet tone.
    const QString channel = history::textOr(item.value(QStringLiteral("channel")), QStringLiteral("sms"));
    QString icon = QStringLiteral("sms");
    tone::Tone t = tone::Violet;
    if (channel == QLatin1String("voice"))
        icon = QStringLiteral("call"), t = tone::Indigo;
    else if (channel == QLatin1String("whatsapp"))
        icon = QStringLiteral("chat"), t = tone::Positive;
    // A missing status counts as "pending", and so does the `pending` flag below, which is set
    // only for that exact status.
    const QString status = history::textOr(item.value(QStringLiteral("status")), QStringLiteral("pending"));
    return {{QStringLiteral("id"), item.value(QStringLiteral("id")).toVariant()},
            {QStringLiteral("icon"), icon},
            {QStringLiteral("tone"), int(t)},
            {QStringLiteral("message"), history::textOr(item.value(QStringLiteral("message")), QString())},
            {QStringLiteral("time"), cardTime(item.value(QStringLiteral("remind_at_utc")))},
            {QStringLiteral("toNumber"), history::textOr(item.value(QStringLiteral("to_number")), QString())},
            {QStringLiteral("status"), status},
            {QStringLiteral("pending"), status == QLatin1String("pending")}};
}

QString timeRow(const QDateTime &local)
{
    const QDate d = local.date();
    const QTime t = local.time();
    // Gives a padded year-month-day, two spaces, then hour:minute. For example month 3, day 5,
    // 9:07 gives "…-03-05  09:07".
    return QStringLiteral("%1-%2-%3  %4:%5")
        .arg(d.year())
        .arg(two(d.month()), two(d.day()), two(t.hour()), two(t.minute()));
}

QString messageLabel(const QString &channel)
{
    return channel == QLatin1String("voice") ? QStringLiteral("What to say (text-to-speech)") : QStringLiteral("Message");
}

} // namespace reminders

// ---- RemindersScreenState

RemindersScreenState::RemindersScreenState(QObject *parent)
    : CardListState(&DataProviders::remindersProvider, reminders::card, parent)
{
}

void RemindersScreenState::cancel(int index)
{
    // A failed cancel is ignored without a message; the list stays as it was.
    cancelAsync(index);
}

QCoro::Task<> RemindersScreenState::cancelAsync(int index)
{
    // There is no `fails` handler here, which is how a failed cancel stays silent.
    return Detached(lcCampaigns(), "cancel", this).task(&RemindersScreenState::cancelSteps, index);
}

QCoro::Task<> RemindersScreenState::cancelSteps(int index)
{
    const QVariantList list = cards();
    // The cards are read once, so the index check and the id lookup use the same list.
    if (!scope() || index < 0 || index >= list.size())
        co_return;
    // This guard lets the step after the request run only if the scope still exists.
    QPointer<ProviderScope> scope(this->scope());
    const QJsonValue id = QJsonValue::fromVariant(list.at(index).toMap().value(QStringLiteral("id")));
    auto request = scope->session()->cancelReminder(id);
    co_await std::move(request);
    // The reminders provider behind the list is invalidated only after a successful cancel, so a
    // failed one leaves the list as it was.
    if (scope)
        scope->providers()->remindersProvider()->invalidate();
}

void RemindersScreenState::openCreate()
{
    if (scope())
        scope()->sheets()->open(Sheets::Sheet::CreateReminder);
}

// ---- CreateReminderSheetState

namespace {
// Shared by every create sheet. When empty, the system clock is used.
std::function<QDateTime()> s_clock;
}

// Affects only sheets built after the call, because the clock is read once in the constructor.
void CreateReminderSheetState::setClock(std::function<QDateTime()> clock)
{
    s_clock = std::move(clock);
}

// The form starts one hour ahead: a clock at 14:20 gives a reminder at 15:20.
CreateReminderSheetState::CreateReminderSheetState(QObject *parent)
    : QObject(parent),
      m_scope(ProviderScope::current()),
      // Set once, when the sheet opens; then only by a pick.
      m_remindAt((s_clock ? s_clock() : QDateTime::currentDateTime()).addSecs(3600))
{
}

// Each form setter emits `formChanged` only when the value really changes.
void CreateReminderSheetState::setChannel(const QString &channel)
{
    if (channel == m_channel)
        return;
    m_channel = channel;
    emit formChanged();
}

void CreateReminderSheetState::setToNumber(const QString &to)
{
    if (to == m_to)
        return;
    m_to = to;
    emit formChanged();
}

void CreateReminderSheetState::setMessage(const QString &message)
{
    if (message == m_message)
        return;
    m_message = message;
    emit formChanged();
}

// This is the busy setter used by `saveAsync`. It emits `savingChanged` only on a real change.
void CreateReminderSheetState::setSaving(bool on)
{
    if (on == m_saving)
        return;
    m_saving = on;
    emit savingChanged();
}

void CreateReminderSheetState::pick()
{
    // A second tap while the picker is open is dropped here, before any task starts.
    if (m_picking)
        return;
    Detached(lcCampaigns(), "pick", this).start(&CreateReminderSheetState::pickAsync);
}

QCoro::Task<> CreateReminderSheetState::pickAsync()
{
    // This is checked again, because a task may start before the first one sets the flag.
    if (!m_scope || m_picking)
        co_return;
    QPointer<CreateReminderSheetState> self(this);
    m_picking = true;
    // The picker covers a year from today and opens at the current reminder time.
    auto shown = showDateTimePicker(DateTimePickerOptions::aYearFrom(QDate::currentDate(), m_remindAt), m_scope->sheets());
    const std::optional<QDateTime> picked = co_await std::move(shown);
    if (!self)
        co_return; // the sheet is gone
    // The flag is cleared only while the sheet still exists. Cancelled and picked both end here.
    m_picking = false;
    // A dismissed picker leaves the reminder time unchanged.
    if (!picked)
        co_return;
    // Past times are allowed.
    m_remindAt = *picked;
    emit formChanged();
}

void CreateReminderSheetState::save()
{
    saveAsync();
}

QCoro::Task<> CreateReminderSheetState::saveAsync()
{
    return Detached(lcCampaigns(), "save", this)
        .busy(&CreateReminderSheetState::saving, &CreateReminderSheetState::setSaving)
        .fails([this](const ApiError *e) {
            // Only a request failure is told, and only a non-empty text (not a number, "" or an object).
            if (!e || !m_scope)
                return;
            // An error with an empty or absent message gets the fixed text instead.
            const std::optional<QString> m = e->message();
            m_scope->feedback()->snack(m && !m->isEmpty() ? *m : QStringLiteral("Could not schedule reminder."));
        })
        .task(&CreateReminderSheetState::saveSteps);
}

QCoro::Task<> CreateReminderSheetState::saveSteps()
{
    if (!m_scope)
        co_return;
    QPointer<CreateReminderSheetState> self(this);
    QPointer<ProviderScope> scope(m_scope);
    // Sent as typed (trimmed): the number's form is not checked.
    const QString to = m_to.trimmed();
    const QString message = m_message.trimmed();
    // A text of only spaces counts as empty. This path ends normally with its own snack, so the
    // `fails` handler says nothing.
    if (to.isEmpty() || message.isEmpty()) {
        m_scope->feedback()->snack(QStringLiteral("Add a recipient and a message."));
        co_return;
    }
    // The time is sent as it is held, in local time, whether it came from the default or a pick.
    auto request = m_scope->session()->createReminder(m_channel, message, m_remindAt, to);
    co_await std::move(request);
    // The list provider is invalidated even if the sheet closed during the request, as long as the
    // scope still exists.
    if (scope)
        scope->providers()->remindersProvider()->invalidate();
    // A sheet that is already gone shows no snack and emits no `finished`.
    if (!self)
        co_return;
    m_scope->feedback()->snack(QStringLiteral("Reminder scheduled \U0001F514"));
    // The sheet closes; on its way out it takes no press (SheetFrame), though no longer busy.
    emit finished();
}
