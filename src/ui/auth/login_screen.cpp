/*
 * Signs in with e-mail and password through the session and goes to the dashboard on success.
 * submitAsync wraps submitSteps in a Detached that uses loading as its busy mark and routes
 * failures. With no ApiError it shows a connection message; a 403 with code email_unverified sends
 * the user to e-mail verification. Anything else shows the reply's message or a fallback.
 */
#include "ui/auth/login_screen.h"

#include "core/log.h"
#include "ui/auth/auth_support.h"
#include "core/network/session_notifier.h"

LoginScreenState::LoginScreenState(QObject *parent) : AuthFormState(parent) {}

void LoginScreenState::setEmail(const QString &email)
{
    if (m_email == email)
        return;
    m_email = email;
    emit emailChanged();
}

void LoginScreenState::setPassword(const QString &password)
{
    if (m_password == password)
        return;
    m_password = password;
    emit passwordChanged();
}

void LoginScreenState::setObscure(bool obscure)
{
    if (m_obscure == obscure)
        return;
    m_obscure = obscure;
    emit obscureChanged();
}

QCoro::Task<> LoginScreenState::submitAsync()
{
    // Enter while the request runs does nothing: one request per action.
    const QString email = m_email.trimmed();
    return Detached(lcAuth(), "submit", this)
        .busy(&LoginScreenState::loading, &LoginScreenState::setLoading)
        .fails([this, email](const ApiError *e) {
            if (!e)
                setError(QStringLiteral("Could not reach the server. Is the API running?"));
            else if (e->status() == 403 && e->code() == QStringLiteral("email_unverified"))
                goOnward(QStringLiteral("/verify-email?email=") + auth::uriComponent(email));
            else
                setError(auth::firstOf({auth::message(*e)}, QStringLiteral("Invalid email or password")));
        })
        .task(&LoginScreenState::submitSteps);
}

QCoro::Task<> LoginScreenState::submitSteps()
{
    QPointer<LoginScreenState> self(this);
    setError({});
    // The form checks nothing itself: the e-mail is trimmed, the password sent as typed.
    const QString email = m_email.trimmed();
    const QString password = m_password;
    QCoro::Task<> job = session()->login(email, password);
    co_await std::move(job);
    // The screen can be destroyed during the await, so the pointer is checked. goOnward also skips
    // navigation when a session change has already moved the route.
    if (self)
        self->goOnward(QStringLiteral("/dashboard"));
}
