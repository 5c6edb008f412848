/*
 * Holds the state behind the settings screen's dialogs: a base that tracks the sheet showing it, a
 * busy flag and an error text, plus three dialogs for changing the password, confirming two-factor
 * set-up and verifying a caller-ID code. Each dialog is parented to its SettingsScreenState,
 * attached to one Sheets id, and finishes once, through the sheet's finished signal or through
 * close. Once finished it deletes itself, but only when no request marked busy is still running.
 * Each update or verify goes through Detached, which drives the busy flag and turns a failure into
 * the dialog's error text.
 */
#include "ui/account/settings_dialogs.h"

#include "ui/account/settings_rules.h"
#include "ui/account/settings_screen.h"
#include "core/detached.h"
#include "core/network/api_error.h"
#include "core/network/session_notifier.h"
#include "core/sheets.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTimer>
#include <algorithm>

// ---- SettingsDialogState

SettingsDialogState::SettingsDialogState(SettingsScreenState *screen) : QObject(screen), m_screen(screen) {}

SettingsDialogState::~SettingsDialogState()
{
    // Queued: whoever awaits the dialog resumes after the screen is gone, not inside its end.
    if (isOpen()) {
        const int id = m_sheetId;
        QPointer<Sheets> sheets = m_sheets;
        QTimer::singleShot(0, sheets, [sheets, id] {
            if (sheets)
                sheets->finish(id, QVariant());
        });
    }
}

// openChanged is emitted as soon as the id is known; the check below catches a sheet that finished
// before the connection was made.
void SettingsDialogState::attach(Sheets *sheets, int id)
{
    m_sheets = sheets;
    m_sheetId = id;
    connect(sheets, &Sheets::finished, this, &SettingsDialogState::sheetFinished);
    emit openChanged();
    if (!sheets->isOpen(id)) // answered while it opened
        sheetFinished(id);
}

void SettingsDialogState::close(const QVariant &result)
{
    // While open, finishing goes through the sheet so there is one path to closed(); m_finished
    // stops a second direct finish.
    if (isOpen()) {
        m_sheets->finish(m_sheetId, result); // reaches sheetFinished
    } else if (!m_finished) {
        // Never shown through a sheet (an answer given without a view).
        m_finished = true;
        closed();
        releaseWhenDone();
    }
}

void SettingsDialogState::sheetFinished(int id)
{
    // Signals for other sheets and repeats after the first finish are ignored.
    if (id != m_sheetId || m_finished)
        return;
    m_finished = true;
    m_sheetId = 0;
    emit openChanged();
    closed();
    releaseWhenDone();
}

void SettingsDialogState::releaseWhenDone()
{
    // A request still running keeps the state until it has answered.
    if (m_finished && !m_busy)
        deleteLater();
}

// Clearing busy after the dialog finished is what triggers the deferred deleteLater.
void SettingsDialogState::setBusy(bool busy)
{
    if (m_busy == busy)
        return;
    m_busy = busy;
    emit busyChanged();
    releaseWhenDone();
}

void SettingsDialogState::setError(const QString &error)
{
    if (m_error == error)
        return;
    m_error = error;
    emit errorChanged();
}

// ---- change password

void SettingsPasswordDialogState::setCurrentPassword(const QString &text)
{
    if (m_current == text)
        return;
    m_current = text;
    emit fieldsChanged();
}

void SettingsPasswordDialogState::setNewPassword(const QString &text)
{
    if (m_new == text)
        return;
    m_new = text;
    emit fieldsChanged();
}

void SettingsPasswordDialogState::setConfirmPassword(const QString &text)
{
    if (m_confirm == text)
        return;
    m_confirm = text;
    emit fieldsChanged();
}

void SettingsPasswordDialogState::update()
{
    updateAsync();
}

QCoro::Task<> SettingsPasswordDialogState::updateAsync()
{
    // The busy mark's release may release the state too.
    return Detached(lcAccount(), "update", this)
        .busy(&SettingsPasswordDialogState::busy, &SettingsPasswordDialogState::setBusy)
        .fails([this](const ApiError *e) {
            // A null error, meaning a failure that is not an ApiError, gives status 0 and the
            // fallback text; 401, 403 and 422 are all read as a wrong current password.
            const auto status = e ? e->status().value_or(0) : 0;
            if (status == 401 || status == 403 || status == 422)
                setError(QStringLiteral("Current password is incorrect"));
            else
                setError((e ? e->message() : std::nullopt).value_or(QStringLiteral("Couldn't update password \u2014 please try again.")));
        })
        .task(&SettingsPasswordDialogState::updateSteps);
}

QCoro::Task<> SettingsPasswordDialogState::updateSteps()
{
    // Without the screen nothing is sent and no error is set.
    if (!screen())
        co_return;
    // Counted as typed, not trimmed; the current password has no rule of its own.
    if (m_new.size() < 8) {
        setError(QStringLiteral("At least 8 characters"));
        co_return;
    }
    if (m_confirm != m_new) {
        setError(QStringLiteral("Passwords do not match"));
        co_return;
    }
    // After the await the dialog may already be deleted, so only self is used from there on.
    QPointer<SettingsPasswordDialogState> self(this);
    setError({});
    auto request = screen()->session()->changePassword(m_current, m_new);
    co_await std::move(request);
    if (!self)
        co_return;
    // The dialog is closed before the snack, and the screen is looked up again through self.
    self->close(true);
    if (SettingsScreenState *s = self->screen())
        s->snack(QStringLiteral("Password updated."));
}

// ---- two-factor set-up

SettingsTwoFactorDialogState::SettingsTwoFactorDialogState(SettingsScreenState *screen, QString secret)
    : SettingsDialogState(screen), m_secret(std::move(secret))
{
}

SettingsTwoFactorDialogState::~SettingsTwoFactorDialogState()
{
    wipe();
}

void SettingsTwoFactorDialogState::wipe()
{
    // A null secret means wipe already ran, so a second call does nothing.
    if (m_secret.isNull())
        return;
    // Let the view drop its copy first, then overwrite ours where no one else shares it.
    QString secret = std::exchange(m_secret, QString());
    emit secretChanged();
    // While the buffer is still shared, nothing is overwritten; only this reference is dropped.
    if (secret.isDetached())
        std::fill(secret.data(), secret.data() + secret.size(), QChar(u'\0'));
}

void SettingsTwoFactorDialogState::setCode(const QString &code)
{
    if (m_code == code)
        return;
    m_code = code;
    emit codeChanged();
}

void SettingsTwoFactorDialogState::copySecret()
{
    // After wipe there is nothing to copy; the clipboard may also be unavailable.
    if (m_secret.isNull())
        return;
    if (QClipboard *clipboard = QGuiApplication::clipboard())
        clipboard->setText(m_secret);
    if (SettingsScreenState *s = screen())
        s->snack(QStringLiteral("Secret copied"));
}

void SettingsTwoFactorDialogState::verify()
{
    verifyAsync();
}

QCoro::Task<> SettingsTwoFactorDialogState::verifyAsync()
{
    return Detached(lcAccount(), "verify", this)
        .busy(&SettingsTwoFactorDialogState::busy, &SettingsTwoFactorDialogState::setBusy)
        .fails([this](const ApiError *) { setError(QStringLiteral("Invalid code")); })
        .task(&SettingsTwoFactorDialogState::verifySteps);
}

QCoro::Task<> SettingsTwoFactorDialogState::verifySteps()
{
    // Unlike the caller-ID dialog, this one also needs to be open; a closed dialog sends nothing.
    if (!screen() || !isOpen())
        co_return;
    QPointer<SettingsTwoFactorDialogState> self(this);
    setError({});
    // No length check: an empty code is sent as it is.
    auto request = screen()->session()->confirm2fa(m_code.trimmed());
    co_await std::move(request);
    if (self)
        self->close(true);
}

// ---- caller-ID code

SettingsCallerIdDialogState::SettingsCallerIdDialogState(SettingsScreenState *screen, QString method)
    : SettingsDialogState(screen), m_method(std::move(method))
{
}

QString SettingsCallerIdDialogState::prompt() const
{
    return settings::callerIdPrompt(m_method);
}

void SettingsCallerIdDialogState::setCode(const QString &code)
{
    if (m_code == code)
        return;
    m_code = code;
    emit codeChanged();
}

void SettingsCallerIdDialogState::verify()
{
    verifyAsync();
}

QCoro::Task<> SettingsCallerIdDialogState::verifyAsync()
{
    return Detached(lcAccount(), "verify", this)
        .busy(&SettingsCallerIdDialogState::busy, &SettingsCallerIdDialogState::setBusy)
        .fails([this](const ApiError *) { setError(QStringLiteral("Invalid or expired code")); })
        .task(&SettingsCallerIdDialogState::verifySteps);
}

QCoro::Task<> SettingsCallerIdDialogState::verifySteps()
{
    // Only the screen is required here; the code is trimmed and sent with no length check.
    if (!screen())
        co_return;
    QPointer<SettingsCallerIdDialogState> self(this);
    setError({});
    auto request = screen()->session()->callerIdVerify(m_code.trimmed());
    co_await std::move(request);
    if (!self)
        co_return;
    self->close(true);
    // The snack goes through the screen, since this dialog has just closed and will release
    // itself.
    if (SettingsScreenState *s = self->screen())
        s->snack(QStringLiteral("Your number is now your caller ID."));
}
