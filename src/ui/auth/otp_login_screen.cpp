/*
 * Drives one-time-code sign-in in two phases. sendCodeSteps asks the session to send a code and
 * sets codeSent; verifySteps then submits the identifier and code and goes to the dashboard. Every
 * request runs through step, which builds a Detached with a shared button name and the loading
 * mark. step picks the error text by whether the action sends or verifies. useDifferent returns to
 * the first phase.
 */
#include "ui/auth/otp_login_screen.h"

#include "core/log.h"
#include "ui/auth/auth_support.h"
#include "core/network/session_notifier.h"

OtpLoginScreenState::OtpLoginScreenState(QObject *parent) : AuthFormState(parent) {}

void OtpLoginScreenState::setIdentifier(const QString &identifier)
{
    if (m_identifier == identifier)
        return;
    m_identifier = identifier;
    emit identifierChanged();
}

void OtpLoginScreenState::setCode(const QString &code)
{
    // Non-digits are dropped before comparing, so pasting "12 34 56 7" stores "123456", and a
    // paste that yields the same digits emits nothing.
    const QString digits = auth::digitsOnly(code, kCodeLength);
    if (m_code == digits)
        return;
    m_code = digits;
    emit codeChanged();
}

void OtpLoginScreenState::setCodeSent(bool sent)
{
    if (m_codeSent == sent)
        return;
    m_codeSent = sent;
    emit codeSentChanged();
}

void OtpLoginScreenState::setInfo(const QString &info)
{
    if (m_info == info)
        return;
    m_info = info;
    emit infoChanged();
}

QString OtpLoginScreenState::sentToText() const
{
    return QStringLiteral("We sent a 6-digit code to ") + m_identifier.trimmed() + QStringLiteral(". Enter it below.");
}

void OtpLoginScreenState::useDifferent()
{
    // This is ignored while busy, so a send still running cannot turn codeSent back on after the
    // reset.
    if (loading())
        return;
    setCodeSent(false);
    setCode({});
    setError({});
    setInfo({});
}

Detached OtpLoginScreenState::step(const char *action)
{
    // Any action other than "verify" counts as sending, so "resend" gets the send-failure text.
    const bool sending = qstrcmp(action, "verify") != 0;
    return std::move(Detached(lcAuth(), action, this)
                         .button("code step")
                         .busy(&OtpLoginScreenState::loading, &OtpLoginScreenState::setLoading)
                         .fails([this, sending](const ApiError *e) {
                             // For verify, a field error on code takes precedence over the body
                             // message; sends use the message alone.
                             if (!e)
                                 setError(QStringLiteral("Could not reach the server. Check your connection."));
                             else if (sending)
                                 setError(auth::firstOf({auth::message(*e)}, QStringLiteral("Could not send a code. Try again.")));
                             else
                                 setError(auth::firstOf({auth::fieldError(*e, QStringLiteral("code")), auth::message(*e)},
                                                        QStringLiteral("That code is invalid or has expired.")));
                         }));
}

QCoro::Task<> OtpLoginScreenState::sendCodeAsync()
{
    return step("send code").task(&OtpLoginScreenState::sendCodeSteps);
}

QCoro::Task<> OtpLoginScreenState::verifyAsync()
{
    return step("verify").task(&OtpLoginScreenState::verifySteps);
}

QCoro::Task<> OtpLoginScreenState::sendCodeSteps()
{
    QPointer<OtpLoginScreenState> self(this);
    const QString identifier = m_identifier.trimmed();
    if (identifier.isEmpty()) {
        setError(QStringLiteral("Enter your email or phone number."));
        co_return;
    }
    setError({});
    setInfo({});
    QCoro::Task<QString> job = session()->otpRequest(identifier);
    const QString text = co_await std::move(job);
    if (self) {
        self->setCodeSent(true);
        self->setInfo(text);
    }
}

QCoro::Task<> OtpLoginScreenState::verifySteps()
{
    QPointer<OtpLoginScreenState> self(this);
    const QString identifier = m_identifier.trimmed();
    const QString code = m_code.trimmed();
    // Fewer than four digits are rejected locally; four or five digits are still sent, even though
    // the field holds up to six.
    if (code.size() < 4) {
        setError(QStringLiteral("Enter the code we sent you."));
        co_return;
    }
    setError({});
    QCoro::Task<bool> job = session()->otpLogin(identifier, code);
    const bool signedIn = co_await std::move(job);
    if (!self)
        co_return;
    // When otpLogin resolves false, the screen shows the two-factor hint and the user stays here.
    if (!signedIn)
        self->setError(QStringLiteral("This account uses two-factor authentication — please sign in with your password."));
    else
        self->goOnward(QStringLiteral("/dashboard"));
}
