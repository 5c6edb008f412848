#include "ui/auth/verify_email_screen.h"

#include "core/log.h"
#include "ui/auth/auth_support.h"
#include "core/network/session_notifier.h"
#include "core/router/router.h"

#include <QJsonObject>

VerifyEmailScreenState::VerifyEmailScreenState(QObject *parent) : AuthCodeState(parent)
{
    // The resend line is inert for the first 45 seconds.
    startCooldown();
}

void VerifyEmailScreenState::back()
{
    if (Router *r = router(); r && r->canPop())
        r->pop();
    else
        go(QStringLiteral("/login"));
}

void VerifyEmailScreenState::codeEdited()
{
    // The sixth digit verifies by itself, but never while a verification is already on its way.
    if (code().size() == kCodeLength && !loading())
        verifyAsync();
}

QCoro::Task<QString> VerifyEmailScreenState::resendRequest()
{
    const QString address = email();
    QCoro::Task<QString> job = session()->resendCode(address);
    co_return co_await std::move(job);
}

QCoro::Task<> VerifyEmailScreenState::verifyAsync()
{
    // Enter while a check runs does nothing; a code retyped meanwhile is taken up when it ends.
    const QString tried = code().trimmed();
    return Detached(lcAuth(), "verify", this)
        .busy(&VerifyEmailScreenState::loading, &VerifyEmailScreenState::setLoading)
        .fails([this, tried](const ApiError *e) {
            setError(auth::verifyError(e));
            // Retyping starts another verification: a complete code that differs from the one
            // just refused is checked now.
            if (code().size() == kCodeLength && code() != tried && isCurrentRoute())
                verifyAsync();
        })
        .task(&VerifyEmailScreenState::verifySteps);
}

QCoro::Task<> VerifyEmailScreenState::verifySteps()
{
    QPointer<VerifyEmailScreenState> self(this);
    const QString code = this->code().trimmed();
    if (code.size() != kCodeLength) {
        setError(QStringLiteral("Enter the 6-digit code from your email."));
        co_return;
    }
    const QString address = email();
    setError({});
    QCoro::Task<QJsonObject> job = session()->verifyEmail(address, code);
    co_await std::move(job);
    // Signed in or not, the redirect rule decides where the user lands.
    if (self)
        self->goOnward(QStringLiteral("/dashboard"));
}
