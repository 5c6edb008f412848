/*
 * Takes an e-mail, asks the session for a reset code, and moves to the reset screen with the
 * address in its query. submitAsync wraps submitSteps in a Detached that uses loading as its busy
 * mark and turns a failure into error text. back pops the router when it can, else goes to
 * sign-in.
 */
#include "ui/auth/forgot_password_screen.h"

#include "core/log.h"
#include "ui/auth/auth_support.h"
#include "core/network/session_notifier.h"
#include "core/router/router.h"

ForgotPasswordScreenState::ForgotPasswordScreenState(QObject *parent) : AuthFormState(parent) {}

void ForgotPasswordScreenState::setEmail(const QString &email)
{
    if (m_email == email)
        return;
    m_email = email;
    emit emailChanged();
}

void ForgotPasswordScreenState::back()
{
    if (Router *r = router(); r && r->canPop())
        r->pop();
    else
        go(QStringLiteral("/login"));
}

QCoro::Task<> ForgotPasswordScreenState::submitAsync()
{
    // Enter while the request runs does nothing: one request per action.
    return Detached(lcAuth(), "submit", this)
        .busy(&ForgotPasswordScreenState::loading, &ForgotPasswordScreenState::setLoading)
        .fails([this](const ApiError *e) {
            setError(e ? auth::firstOf({auth::message(*e)}, QStringLiteral("Please enter a valid email."))
                       : QStringLiteral("Could not reach the server. Is the API running?"));
        })
        .task(&ForgotPasswordScreenState::submitSteps);
}

QCoro::Task<> ForgotPasswordScreenState::submitSteps()
{
    QPointer<ForgotPasswordScreenState> self(this);
    const QString email = m_email.trimmed();
    // Only a non-empty trimmed address containing '@' is sent: "   " is rejected, while "x@"
    // passes.
    if (email.isEmpty() || !email.contains(QLatin1Char('@'))) {
        setError(QStringLiteral("Please enter a valid email."));
        co_return;
    }
    setError({});
    // The reply's text is not shown: an unknown address goes on to the reset screen too.
    QCoro::Task<QString> job = session()->forgotPassword(email);
    co_await std::move(job);
    if (self)
        self->goOnward(QStringLiteral("/reset-password?email=") + auth::uriComponent(email));
}
