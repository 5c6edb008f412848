/*
 * Backs the account and security page: it exposes the session's profile, two-factor and caller-ID
 * state as properties, keeps the texts of the editable fields, and runs each button's request as a
 * Detached task, most with a busy mark and a snack on failure. The session, device and calendar
 * lists are refetched through redraw, which only restarts a zero-interval single-shot timer, so
 * many triggers in one event-loop pass make one fetchLists call; generation numbers keep an older,
 * slower reply from replacing a newer one. Dialogs are made as dialog-state objects, opened as
 * sheets through showDialog and awaited for their result. Steps that resume after an await reach
 * the screen through a QPointer, since the page may be destroyed while a request runs.
 */
#include "ui/account/settings_screen.h"

#include "ui/account/settings_dialogs.h"
#include "ui/account/settings_rules.h"
#include "core/detached.h"
#include "core/feedback.h"
#include "core/network/api_error.h"
#include "core/network/session_notifier.h"
#include "core/provider_scope.h"
#include "core/router/router.h"
#include "core/sheets.h"
#include "core/theme/theme_mode.h"
#include "core/web_io_stub/web_io.h"

#include <QCoroSignal>

namespace {
// Picks which text of a request failure a snack shows: "error" reads the error field, any other
// key the message; when that is empty the caller's fixed text is used instead.
std::optional<QString> httpText(const ApiError &e, const QString &key)
{
    return key == QLatin1String("error") ? e.error() : e.message();
}
} // namespace

// Without a provider scope the object stays inert: the fields are blank, session() returns null,
// and nothing is connected or fetched.
SettingsScreenState::SettingsScreenState(QObject *parent) : QObject(parent), m_scope(ProviderScope::current())
{
    // Single shot with zero interval: redraw() calls within one event-loop pass collapse into a
    // single fetchLists.
    m_redraw.setSingleShot(true);
    m_redraw.setInterval(0);
    connect(&m_redraw, &QTimer::timeout, this, &SettingsScreenState::fetchLists);
    if (!m_scope)
        return;
    // The fields are filled once, from the session as it is now.
    const auto &user = session()->state().user();
    const QJsonObject record = user.value_or(QJsonObject{});
    // Only a present name key replaces the empty field; the limit fields get "" for absent or null
    // values through limitText.
    if (record.contains(QStringLiteral("name")))
        m_name = SessionNotifier::jsonText(record.value(QStringLiteral("name")));
    m_dailyLimit = settings::limitText(record.value(QStringLiteral("daily_spend_limit_minor")));
    m_lowBalance = settings::limitText(record.value(QStringLiteral("low_balance_threshold_minor")));

    // A session change clears the local two-factor mark, so twoFactorOn follows the session's own
    // record again, and schedules a list refetch.
    connect(session(), &SessionNotifier::changed, this, [this] {
        m_twoFactorAccepted = false;
        emit sessionChanged();
        redraw();
    });
    // A theme change also schedules a refetch of the lists.
    connect(m_scope->themeMode(), &ThemeModeState::modeChanged, this, &SettingsScreenState::redraw);
    // The first fetch runs on the next event-loop pass, after the constructor has returned.
    redraw();
}

SettingsScreenState::~SettingsScreenState() = default;

SessionNotifier *SettingsScreenState::session() const
{
    return m_scope ? m_scope->session() : nullptr;
}

bool SettingsScreenState::shown() const
{
    // True only while the settings route is the router's current page; snacks, list fetches and
    // the dialogs opened after a request all depend on it.
    return m_scope && RoutePage(m_scope->router(), QLatin1String(kRoute)).current();
}

void SettingsScreenState::snack(const QString &text) const
{
    // Snacks of requests that end after the user has left the page are dropped.
    if (shown())
        m_scope->feedback()->snack(text);
}

void SettingsScreenState::redraw()
{
    m_redraw.start();
}

// ---- fields and marks

void SettingsScreenState::setNameText(const QString &text)
{
    if (m_name == text)
        return;
    m_name = text;
    emit nameTextChanged();
}

void SettingsScreenState::setDailyLimitText(const QString &text)
{
    if (m_dailyLimit == text)
        return;
    m_dailyLimit = text;
    emit limitTextChanged();
}

void SettingsScreenState::setLowBalanceText(const QString &text)
{
    if (m_lowBalance == text)
        return;
    m_lowBalance = text;
    emit limitTextChanged();
}

// One setter for every busy mark, picked by a pointer to a bool member; all marks share
// busyChanged, and each change also schedules a list refetch.
void SettingsScreenState::setBusy(bool SettingsScreenState::*mark, bool on)
{
    if (this->*mark == on)
        return;
    this->*mark = on;
    emit busyChanged();
    redraw();
}

void SettingsScreenState::setCallerIdMethod(const QString &method)
{
    // Only "sms" and "call" are accepted; any other text leaves the method unchanged and emits
    // nothing.
    if (method != QLatin1String("sms") && method != QLatin1String("call"))
        return;
    if (m_callerIdMethod == method)
        return;
    m_callerIdMethod = method;
    emit callerIdMethodChanged();
    redraw();
}

QString SettingsScreenState::callerIdSendLabel() const
{
    return settings::callerIdSendLabel(m_callerIdMethod);
}

// ---- from the session

QString SettingsScreenState::displayName() const
{
    // Without a session the name is "You", the same fallback settings::displayName uses for a
    // missing record.
    return session() ? settings::displayName(session()->state().user()) : QStringLiteral("You");
}

QString SettingsScreenState::email() const
{
    if (!session() || !session()->state().user())
        return {};
    const QJsonValue v = session()->state().user()->value(QStringLiteral("email"));
    return SessionNotifier::jsonText(v);
}

QString SettingsScreenState::avatarUrl() const
{
    return session() ? session()->state().avatarUrl().value_or(QString()) : QString();
}

QString SettingsScreenState::initials() const
{
    return settings::initials(displayName());
}

bool SettingsScreenState::twoFactorOn() const
{
    // True as soon as the set-up dialog reported success, before the session record says so; the
    // mark is dropped on the next session change or after disabling.
    return m_twoFactorAccepted
           || (session() && session()->state().user()
               && session()->state().user()->value(QStringLiteral("two_factor_enabled")) == QJsonValue(true));
}

settings::CallerIdState SettingsScreenState::callerIdState() const
{
    // Without a session the card shows the shared state, and callerIdText gives an empty text.
    if (!session())
        return settings::Shared;
    const SessionState &s = session()->state();
    return settings::callerIdView(s.ownCallerId(), s.callerId(), s.phone()).state;
}

QString SettingsScreenState::callerIdText() const
{
    if (!session())
        return {};
    const SessionState &s = session()->state();
    return settings::callerIdView(s.ownCallerId(), s.callerId(), s.phone()).text;
}

// ---- the lists

QVariantList SettingsScreenState::sessionRows() const
{
    QVariantList rows;
    // Before the first reply, or after a failed fetch, the list is empty rather than showing stale
    // rows.
    if (m_sessions)
        for (const QJsonValue &v : *m_sessions)
            rows << settings::sessionRow(v.toObject());
    return rows;
}

QVariantList SettingsScreenState::deviceRows() const
{
    QVariantList rows;
    if (m_devices)
        for (const QJsonValue &v : *m_devices)
            rows << settings::deviceRow(v.toObject());
    return rows;
}

bool SettingsScreenState::calendarConnected() const
{
    return settings::calendarConnected(m_calendar);
}

void SettingsScreenState::fetchLists()
{
    // A page on its way out (signed out, moved on) asks for nothing more.
    if (!shown() || !session()->signedIn())
        return;
    // All three fetches share one generation number; each list then accepts only a reply whose
    // generation is at least the one it last stored, so fetch 3 answering after fetch 4 is
    // dropped.
    const quint64 generation = ++m_generation;
    Detached(lcAccount(), "fetch sessions", this).start(fetchSessions(generation));
    // Each list has its own Detached task, so one failing fetch does not stop the other two lists
    // from updating.
    Detached(lcAccount(), "fetch devices", this).start(fetchDevices(generation));
    Detached(lcAccount(), "fetch calendar", this).start(fetchCalendar(generation));
}

QCoro::Task<> SettingsScreenState::fetchSessions(quint64 generation)
{
    QPointer<SettingsScreenState> self(this);
    std::optional<QJsonArray> value;
    auto request = Detached(lcAccount(), "fetch sessions", this).repeatable().task(&SettingsScreenState::fetchSessionsSteps, &value);
    co_await std::move(request); // a failure leaves no value
    // The QPointer is checked before touching any member: if the page was destroyed during the
    // request, nothing is stored or emitted.
    if (!self || generation < self->m_sessionsGen)
        co_return;
    self->m_sessionsGen = generation;
    self->m_sessions = std::move(value); // a failure falls back to the spinner
    emit self->listsChanged();
}

QCoro::Task<> SettingsScreenState::fetchSessionsSteps(std::optional<QJsonArray> *value)
{
    // The reply is written through the pointer into the caller's local value, which the caller
    // reads after its own await.
    auto request = session()->sessions();
    *value = co_await std::move(request);
}

QCoro::Task<> SettingsScreenState::fetchDevices(quint64 generation)
{
    QPointer<SettingsScreenState> self(this);
    std::optional<QJsonArray> value;
    auto request = Detached(lcAccount(), "fetch devices", this).repeatable().task(&SettingsScreenState::fetchDevicesSteps, &value);
    co_await std::move(request); // a failure leaves no value
    if (!self || generation < self->m_devicesGen)
        co_return;
    self->m_devicesGen = generation;
    // Same rule as the sessions list: a failure stores no value and the device list reads as
    // empty.
    self->m_devices = std::move(value);
    emit self->listsChanged();
}

QCoro::Task<> SettingsScreenState::fetchDevicesSteps(std::optional<QJsonArray> *value)
{
    auto request = session()->devices();
    *value = co_await std::move(request);
}

QCoro::Task<> SettingsScreenState::fetchCalendar(quint64 generation)
{
    QPointer<SettingsScreenState> self(this);
    std::optional<QJsonObject> value;
    auto request = Detached(lcAccount(), "fetch calendar", this).repeatable().task(&SettingsScreenState::fetchCalendarSteps, &value);
    co_await std::move(request); // a failure leaves no value
    if (!self || generation < self->m_calendarGen)
        co_return;
    self->m_calendarGen = generation;
    self->m_calendar = std::move(value); // a failure reads as not connected
    emit self->listsChanged();
}

QCoro::Task<> SettingsScreenState::fetchCalendarSteps(std::optional<QJsonObject> *value)
{
    auto request = session()->calendarStatus();
    *value = co_await std::move(request);
}

// ---- dialogs

QCoro::Task<QVariant> SettingsScreenState::showDialog(SettingsDialogState *state, Sheets::Sheet sheet)
{
    // The sheets are reached through the scope, so every caller checks m_scope before getting
    // here.
    QPointer<Sheets> sheets = m_scope->sheets();
    const QVariantMap props{{QStringLiteral("dialog"), QVariant::fromValue<QObject *>(state)}};
    // The state goes to the sheet as its "dialog" property; attach runs after open so the state
    // knows the sheet id whose finish closes it.
    const int id = sheets->open(sheet, props);
    state->attach(sheets, id);
    // Resumes with whatever the sheet finished with; the dialog state is not deleted here, since
    // it goes on its own once the dialog has closed.
    co_return co_await sheets->result(id);
}

// ---- profile

void SettingsScreenState::changeAvatar()
{
    Detached(lcAccount(), "change avatar", this).start(&SettingsScreenState::changeAvatarAsync);
}

QCoro::Task<> SettingsScreenState::changeAvatarAsync()
{
    // While m_avatarBusy is set a second tap returns at once.
    if (m_avatarBusy)
        co_return;
    // The desktop form has no image picker and the service no upload: the hook yields nothing.
    auto pick = webio::pickImageFile();
    const auto picked = co_await std::move(pick);
    Q_UNUSED(picked);
}

void SettingsScreenState::saveName()
{
    saveNameAsync();
}

QCoro::Task<> SettingsScreenState::saveNameAsync()
{
    // The busy mark covers the whole step, the length check included; any failure shows one fixed
    // text.
    return Detached(lcAccount(), "save name", this)
        .busy(&SettingsScreenState::nameBusy, &SettingsScreenState::setNameBusy)
        .fails([this](const ApiError *) { snack(QStringLiteral("Could not update profile.")); })
        .task(&SettingsScreenState::saveNameSteps);
}

QCoro::Task<> SettingsScreenState::saveNameSteps()
{
    if (!m_scope)
        co_return;
    QPointer<SettingsScreenState> self(this);
    // The trimmed name is checked and sent while the field keeps the text as typed; fewer than two
    // characters after trimming, such as " A ", is refused before any request.
    const QString name = m_name.trimmed();
    if (name.size() < 2) {
        snack(QStringLiteral("Enter your name."));
        co_return;
    }
    auto request = session()->updateProfile(name);
    co_await std::move(request);
    // If the page was destroyed during the request, no snack is attempted.
    if (self)
        self->snack(QStringLiteral("Profile updated."));
}

void SettingsScreenState::changePassword()
{
    Detached(lcAccount(), "change password dialog", this).start(&SettingsScreenState::changePasswordAsync);
}

QCoro::Task<> SettingsScreenState::changePasswordAsync()
{
    if (!m_scope)
        co_return;
    // The password dialog runs its own update request; the screen only waits for the sheet to
    // finish.
    auto *state = new SettingsPasswordDialogState(this);
    auto dialog = showDialog(state, Sheets::Sheet::SettingsPassword);
    co_await std::move(dialog);
}

// ---- two-factor sign-in

void SettingsScreenState::enable2fa()
{
    enable2faAsync();
}

QCoro::Task<> SettingsScreenState::enable2faAsync()
{
    // A failure that is not a request failure says nothing.
    return Detached(lcAccount(), "enable2fa", this)
        .busy(&SettingsScreenState::twoFactorBusy, &SettingsScreenState::setTwoFactorBusy)
        .fails([this](const ApiError *e) {
            // Only request failures name a reason, preferring the service's error text over the
            // fixed one.
            if (e)
                snack(httpText(*e, QStringLiteral("error")).value_or(QStringLiteral("Could not start 2FA.")));
        })
        .task(&SettingsScreenState::enable2faSteps);
}

QCoro::Task<> SettingsScreenState::enable2faSteps()
{
    if (!m_scope)
        co_return;
    QPointer<SettingsScreenState> self(this);
    auto request = session()->enable2fa();
    QJsonObject reply = co_await std::move(request);
    // If the user left the page while the request ran, no set-up dialog opens.
    if (!self || !self->shown())
        co_return;
    const QJsonValue secret = reply.value(QStringLiteral("secret"));
    QPointer<SettingsTwoFactorDialogState> setup = new SettingsTwoFactorDialogState(
        self, secret.isUndefined() || secret.isNull() ? QString() : SessionNotifier::jsonText(secret));
    reply = QJsonObject(); // the set-up data goes no further than the dialog
    auto dialog = self->showDialog(setup, Sheets::Sheet::SettingsTwoFactor);
    const QVariant result = co_await std::move(dialog);
    // Only the boolean true counts as success; closing with no result, or any other value, leaves
    // the mark as it was.
    if (self && result.typeId() == QMetaType::Bool && result.toBool()) {
        self->m_twoFactorAccepted = true;
        emit self->sessionChanged();
        self->snack(QStringLiteral("Two-factor authentication enabled."));
    }
}

void SettingsScreenState::disable2fa()
{
    disable2faAsync();
}

QCoro::Task<> SettingsScreenState::disable2faAsync()
{
    return Detached(lcAccount(), "disable2fa", this)
        .fails([this](const ApiError *e) {
            if (e)
                snack(httpText(*e, QStringLiteral("error")).value_or(QStringLiteral("Could not disable 2FA.")));
        })
        .task(&SettingsScreenState::disable2faSteps);
}

QCoro::Task<> SettingsScreenState::disable2faSteps()
{
    if (!m_scope)
        co_return;
    QPointer<SettingsScreenState> self(this);
    // Opened through the sheets directly, without a dialog-state object; the answer itself carries
    // the password.
    auto dialog = m_scope->sheets()->show(Sheets::Sheet::SettingsDisableTwoFactor);
    const QVariant answer = co_await std::move(dialog);
    // Only "Disable" answers with the password (a text, maybe empty); anything else cancels.
    if (!self || !self->shown() || answer.typeId() != QMetaType::QString)
        co_return;
    // An empty password text is still passed to disable2fa.
    auto request = self->session()->disable2fa(answer.toString());
    co_await std::move(request);
    if (self) {
        // Clearing the local mark makes twoFactorOn follow the session record alone.
        self->m_twoFactorAccepted = false;
        emit self->sessionChanged();
        self->snack(QStringLiteral("Two-factor disabled."));
    }
}

// ---- caller ID

void SettingsScreenState::viewPlans()
{
    // Without a scope there is no router, so the tap does nothing.
    if (m_scope)
        m_scope->router()->go(QStringLiteral("/plans"));
}

void SettingsScreenState::startCallerIdVerify()
{
    startCallerIdVerifyAsync();
}

QCoro::Task<> SettingsScreenState::startCallerIdVerifyAsync()
{
    // Failures show the message field here, not the error field as the two-factor calls do.
    return Detached(lcAccount(), "start caller id verify", this)
        .busy(&SettingsScreenState::callerIdBusy, &SettingsScreenState::setCallerIdBusy)
        .fails([this](const ApiError *e) {
            if (e)
                snack(httpText(*e, QStringLiteral("message")).value_or(QStringLiteral("Could not send the code.")));
        })
        .task(&SettingsScreenState::startCallerIdVerifySteps);
}

QCoro::Task<> SettingsScreenState::startCallerIdVerifySteps()
{
    if (!m_scope)
        co_return;
    QPointer<SettingsScreenState> self(this);
    // The method is copied before the request, so the dialog prompts for the way the code was sent
    // even if the choice changes meanwhile.
    const QString method = m_callerIdMethod;
    auto request = session()->callerIdSend(method);
    const QString text = co_await std::move(request);
    if (!self || !self->shown())
        co_return;
    // The service's reply text is shown as is, then the code dialog opens.
    self->snack(text);
    auto *state = new SettingsCallerIdDialogState(self, method);
    auto dialog = self->showDialog(state, Sheets::Sheet::SettingsCallerId);
    co_await std::move(dialog);
}

void SettingsScreenState::removeCallerId()
{
    removeCallerIdAsync();
}

QCoro::Task<> SettingsScreenState::removeCallerIdAsync()
{
    // Shares the caller-ID busy mark with sending a code, so the view shows one busy state for
    // both.
    return Detached(lcAccount(), "remove caller id", this)
        .busy(&SettingsScreenState::callerIdBusy, &SettingsScreenState::setCallerIdBusy)
        .fails([this](const ApiError *) { snack(QStringLiteral("Could not update caller ID.")); })
        .task(&SettingsScreenState::removeCallerIdSteps);
}

QCoro::Task<> SettingsScreenState::removeCallerIdSteps()
{
    if (!m_scope)
        co_return;
    QPointer<SettingsScreenState> self(this);
    auto request = session()->callerIdRemove();
    co_await std::move(request);
    if (self)
        self->snack(QStringLiteral("Caller ID reset to the shared number."));
}

// ---- spending limits

void SettingsScreenState::saveLimits()
{
    saveLimitsAsync();
}

QCoro::Task<> SettingsScreenState::saveLimitsAsync()
{
    return Detached(lcAccount(), "save limits", this)
        .busy(&SettingsScreenState::limitsBusy, &SettingsScreenState::setLimitsBusy)
        .fails([this](const ApiError *) { snack(QStringLiteral("Could not save limits.")); })
        .task(&SettingsScreenState::saveLimitsSteps);
}

QCoro::Task<> SettingsScreenState::saveLimitsSteps()
{
    if (!m_scope)
        co_return;
    QPointer<SettingsScreenState> self(this);
    using settings::MinorAmount;
    // Both fields are parsed before anything is sent, so one bad field blocks saving either: "15"
    // gives 1500, blank gives no limit, "ten" is refused.
    const MinorAmount daily = settings::_toMinor(m_dailyLimit);
    const MinorAmount low = settings::_toMinor(m_lowBalance);
    // A text that is no number is refused: sending it as "no limit" would drop the limit.
    if (daily.kind == MinorAmount::NotANumber) {
        snack(QStringLiteral("Daily spend cap: enter an amount such as 10.50, or leave it blank for no limit."));
        co_return;
    }
    // Checks run daily before low and not-a-number before too-large, so with both fields wrong
    // only the first message shows.
    if (low.kind == MinorAmount::NotANumber) {
        snack(QStringLiteral("Low-balance alert: enter an amount such as 10.50, or leave it blank for no alert."));
        co_return;
    }
    if (daily.kind == MinorAmount::TooLarge || low.kind == MinorAmount::TooLarge) {
        snack(QStringLiteral("Could not save limits."));
        co_return;
    }
    // Blank becomes nullopt, which setLimits receives as no limit; only an Amount carries a
    // number.
    auto value = [](MinorAmount a) {
        return a.kind == MinorAmount::Amount ? std::optional<qint64>(a.minor) : std::nullopt;
    };
    auto request = session()->setLimits(value(daily), value(low));
    co_await std::move(request);
    if (self)
        self->snack(QStringLiteral("Limits saved."));
}

// ---- sessions and devices (no busy marks: each tap sends)

void SettingsScreenState::revokeOthers()
{
    revokeOthersAsync();
}

QCoro::Task<> SettingsScreenState::revokeOthersAsync()
{
    // No busy mark: each tap sends.
    return Detached(lcAccount(), "revoke others", this)
        .fails([this](const ApiError *) { snack(QStringLiteral("Could not revoke sessions.")); })
        .task(&SettingsScreenState::revokeOthersSteps);
}

QCoro::Task<> SettingsScreenState::revokeOthersSteps()
{
    if (!m_scope)
        co_return;
    QPointer<SettingsScreenState> self(this);
    auto request = session()->revokeOtherSessions();
    co_await std::move(request);
    if (!self)
        co_return;
    // Revoking changes the sessions list, so it is refetched before the snack.
    self->redraw();
    self->snack(QStringLiteral("Signed out of other devices."));
}

void SettingsScreenState::revokeDevice(const QVariant &id)
{
    // The id from the view goes back to JSON, so deleteDevice gets the number or string the device
    // record held.
    revokeDeviceAsync(QJsonValue::fromVariant(id));
}

QCoro::Task<> SettingsScreenState::revokeDeviceAsync(QJsonValue id)
{
    // No busy mark: each tap sends.
    return Detached(lcAccount(), "revoke device", this)
        .fails([this](const ApiError *) { snack(QStringLiteral("Could not remove device.")); })
        .task(&SettingsScreenState::revokeDeviceSteps, std::move(id));
}

QCoro::Task<> SettingsScreenState::revokeDeviceSteps(QJsonValue id)
{
    if (!m_scope)
        co_return;
    QPointer<SettingsScreenState> self(this);
    auto request = session()->deleteDevice(id);
    co_await std::move(request);
    if (!self)
        co_return;
    // Refetches the lists so the removed device leaves the device list.
    self->redraw();
    self->snack(QStringLiteral("Device removed."));
}

// ---- calendar

void SettingsScreenState::calendarConnect()
{
    calendarConnectAsync();
}

QCoro::Task<> SettingsScreenState::calendarConnectAsync()
{
    // No busy mark: each tap sends.
    return Detached(lcAccount(), "calendar connect", this)
        .fails([this](const ApiError *) { snack(QStringLiteral("Google is not configured yet.")); })
        .task(&SettingsScreenState::calendarConnectSteps);
}

QCoro::Task<> SettingsScreenState::calendarConnectSteps()
{
    if (!m_scope)
        co_return;
    QPointer<SettingsScreenState> self(this);
    auto request = session()->calendarConnectUrl();
    const std::optional<QString> url = co_await std::move(request);
    // An empty reply ends the step with no snack and no tab opened.
    if (!self || !url)
        co_return;
    self->snack(QStringLiteral("Authorize in the opened tab, then tap Sync."));
    // The browser hook: the desktop form opens nothing, and the address goes no further.
    auto open = webio::openUrl(*url);
    co_await std::move(open);
}

void SettingsScreenState::calendarSync()
{
    calendarSyncAsync();
}

QCoro::Task<> SettingsScreenState::calendarSyncAsync()
{
    // No busy mark: each tap sends.
    return Detached(lcAccount(), "calendar sync", this)
        .fails([this](const ApiError *) { snack(QStringLiteral("Sync failed. Connect your calendar first.")); })
        .task(&SettingsScreenState::calendarSyncSteps);
}

QCoro::Task<> SettingsScreenState::calendarSyncSteps()
{
    if (!m_scope)
        co_return;
    QPointer<SettingsScreenState> self(this);
    auto request = session()->calendarSync();
    // The reply's count goes into the snack, and the refetch updates the calendar status.
    const qint64 created = co_await std::move(request);
    if (!self)
        co_return;
    self->redraw();
    self->snack(settings::syncMessage(created));
}

void SettingsScreenState::calendarDisconnect()
{
    calendarDisconnectAsync();
}

QCoro::Task<> SettingsScreenState::calendarDisconnectAsync()
{
    // No busy mark: each tap sends.
    return Detached(lcAccount(), "calendar disconnect", this)
        .task(&SettingsScreenState::calendarDisconnectSteps); // a failure is ignored without a message
}

QCoro::Task<> SettingsScreenState::calendarDisconnectSteps()
{
    if (!m_scope)
        co_return;
    QPointer<SettingsScreenState> self(this);
    auto request = session()->calendarDisconnect();
    co_await std::move(request);
    if (!self)
        co_return;
    // Refetches the lists so the calendar card reads the new status.
    self->redraw();
    self->snack(QStringLiteral("Calendar disconnected."));
}
