/*
 * Holds the state of a code-entry auth form: the email, the code kept as digits only, and a resend
 * action limited by a cooldown. Each real change to the code clears the error and calls
 * codeEdited. resendAsync sets resending while resendSteps runs; resendSteps sends only when the
 * cooldown is at zero, then shows the returned text and starts the cooldown.
 */
#include "ui/auth/auth_code_state.h"

#include "core/log.h"
#include "ui/auth/auth_support.h"
#include "core/feedback.h"

AuthCodeState::AuthCodeState(QObject *parent) : AuthFormState(parent)
{
    connect(&m_cooldown, &AuthCooldown::changed, this, &AuthCodeState::cooldownChanged);
}

void AuthCodeState::setEmail(const QString &email)
{
    if (m_email == email)
        return;
    m_email = email;
    emit emailChanged();
}

void AuthCodeState::setCode(const QString &code)
{
    // Comparing after auth::digitsOnly with kCodeLength means input that normalises to the current
    // code emits nothing and keeps the error.
    const QString digits = auth::digitsOnly(code, kCodeLength);
    if (m_code == digits)
        return;
    m_code = digits;
    setError({});
    emit codeChanged();
    codeEdited();
}

void AuthCodeState::setResending(bool resending)
{
    if (m_resending == resending)
        return;
    m_resending = resending;
    emit resendingChanged();
}

void AuthCodeState::setTickInterval(int ms)
{
    // Setting the current interval again emits nothing.
    if (ms == m_cooldown.tickInterval())
        return;
    m_cooldown.setTickInterval(ms);
    emit tickIntervalChanged();
}

QCoro::Task<> AuthCodeState::resendAsync()
{
    // Any failure: the count stays at 0, so the line is active again at once.
    return Detached(lcAuth(), "resend", this)
        .busy(&AuthCodeState::resending, &AuthCodeState::setResending)
        .fails([this](const ApiError *) {
            if (Feedback *f = feedback())
                f->snack(QStringLiteral("Could not resend the code."));
        })
        .task(&AuthCodeState::resendSteps);
}

QCoro::Task<> AuthCodeState::resendSteps()
{
    // During a cooldown nothing is sent, though the resending flag still goes on and off around
    // this call.
    if (cooldown() != 0)
        co_return;
    QPointer<AuthCodeState> self(this);
    QCoro::Task<QString> job = resendRequest();
    const QString text = co_await std::move(job);
    if (self) {
        if (Feedback *f = self->feedback())
            f->snack(text);
        // The cooldown starts only after the request answered and only while the object still
        // exists.
        self->m_cooldown.start();
    }
}
