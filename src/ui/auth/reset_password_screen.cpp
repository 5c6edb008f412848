/*
 * Reset-password form state built on the shared code-entry state. It starts the resend cooldown
 * when created, adds a new password with its confirmation, and sends resends through the
 * forgotten-password request. Submitting checks the code length, the password length and the match
 * in that order, then resets the password, shows the server's text as a snack and goes to sign-in.
 */
#include "ui/auth/reset_password_screen.h"

#include "core/log.h"
#include "ui/auth/auth_support.h"
#include "core/feedback.h"
#include "core/network/session_notifier.h"
#include "core/router/router.h"

ResetPasswordScreenState::ResetPasswordScreenState(QObject *parent) : AuthCodeState(parent)
{
    // The cooldown runs from construction, so resend is held off as soon as the screen opens.
    startCooldown();
}

void ResetPasswordScreenState::setPassword(const QString &v)
{
    if (m_password != v) {
        m_password = v;
        emit passwordChanged();
    }
}

void ResetPasswordScreenState::setConfirm(const QString &v)
{
    if (m_confirm != v) {
        m_confirm = v;
        emit confirmChanged();
    }
}

void ResetPasswordScreenState::setShowPassword(bool v)
{
    if (m_showPassword != v) {
        m_showPassword = v;
        emit showPasswordChanged();
    }
}

void ResetPasswordScreenState::back()
{
    // The pop happens only when a router exists and has a page beneath; otherwise the
    // forgotten-password route is opened with go.
    if (Router *r = router(); r && r->canPop())
        r->pop();
    else
        go(QStringLiteral("/forgot-password"));
}

QCoro::Task<QString> ResetPasswordScreenState::resendRequest()
{
    const QString address = email();
    QCoro::Task<QString> job = session()->forgotPassword(address);
    // The reply string is awaited only so that a failure propagates; its text is replaced by the
    // fixed message below.
    co_await std::move(job);
    // Whatever the reply said.
    co_return QStringLiteral("A new code has been sent.");
}

QCoro::Task<> ResetPasswordScreenState::submitAsync()
{
    // Enter while the request runs does nothing: one request per action.
    return Detached(lcAuth(), "submit", this)
        .busy(&ResetPasswordScreenState::loading, &ResetPasswordScreenState::setLoading)
        .fails([this](const ApiError *e) {
            // Unlike registration, the server message comes first here, then the code field error,
            // then the password field error, then the fixed fallback.
            setError(e ? auth::firstOf({auth::message(*e), auth::fieldError(*e, QStringLiteral("code")),
                                        auth::fieldError(*e, QStringLiteral("password"))},
                                       QStringLiteral("That code is invalid or has expired."))
                       : QStringLiteral("Could not reset your password. Please try again."));
        })
        .task(&ResetPasswordScreenState::submitSteps);
}

QCoro::Task<> ResetPasswordScreenState::submitSteps()
{
    QPointer<ResetPasswordScreenState> self(this);
    const QString code = this->code().trimmed();
    // Only the length is checked here, not the sign-up rules, so "aaaaaaaa" is accepted.
    const QString password = m_password;
    // Trimming removes spaces only at the ends, so "123 456" is 7 units long and is rejected.
    if (code.size() != kCodeLength) {
        setError(QStringLiteral("Enter the 6-digit code from your email."));
        co_return;
    }
    if (password.size() < 8) {
        setError(QStringLiteral("Password must be at least 8 characters."));
        co_return;
    }
    if (m_confirm != password) {
        setError(QStringLiteral("Passwords do not match."));
        co_return;
    }
    const QString address = email();
    setError({});
    QCoro::Task<QString> job = session()->resetPassword(address, code, password);
    // The server's reply text becomes the snack shown on success.
    const QString text = co_await std::move(job);
    if (self) {
        // Feedback may be absent; in that case the navigation to sign-in still happens.
        if (Feedback *f = self->feedback())
            f->snack(text);
        self->goOnward(QStringLiteral("/login"));
    }
}
