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
    if (loading())
        return;
    setCodeSent(false);
    setCode({});
    setError({});
    setInfo({});
}

QCoro::Task<> OtpLoginScreenState::sendCodeAsync()
{
    // Enter while the request runs does nothing: one request per action.
    if (loading())
        co_return;
    QPointer<OtpLoginScreenState> self(this);
    const QString identifier = m_identifier.trimmed();
    if (identifier.isEmpty()) {
        setError(QStringLiteral("Enter your email or phone number."));
        co_return;
    }
    setLoading(true);
    setError({});
    setInfo({});
    try {
        QCoro::Task<QString> job = session()->otpRequest(identifier);
        const QString text = co_await std::move(job);
        if (self) {
            self->setCodeSent(true);
            self->setInfo(text);
        }
    } catch (const ApiError &e) {
        if (self)
            self->setError(auth::firstOf({auth::message(e)}, QStringLiteral("Could not send a code. Try again.")));
    } catch (...) {
        logFailure(lcAuth(), "send code");
        if (self)
            self->setError(QStringLiteral("Could not reach the server. Check your connection."));
    }
    if (self)
        self->setLoading(false);
}

QCoro::Task<> OtpLoginScreenState::verifyAsync()
{
    // Enter while the request runs does nothing: one request per action.
    if (loading())
        co_return;
    QPointer<OtpLoginScreenState> self(this);
    const QString identifier = m_identifier.trimmed();
    const QString code = m_code.trimmed();
    if (code.size() < 4) {
        setError(QStringLiteral("Enter the code we sent you."));
        co_return;
    }
    setLoading(true);
    setError({});
    try {
        QCoro::Task<bool> job = session()->otpLogin(identifier, code);
        const bool signedIn = co_await std::move(job);
        if (self) {
            if (!signedIn)
                self->setError(QStringLiteral(
                    "This account uses two-factor authentication — please sign in with your password."));
            else
                self->goOnward(QStringLiteral("/dashboard"));
        }
    } catch (const ApiError &e) {
        if (self)
            self->setError(auth::firstOf({auth::fieldError(e, QStringLiteral("code")), auth::message(e)},
                                         QStringLiteral("That code is invalid or has expired.")));
    } catch (...) {
        logFailure(lcAuth(), "verify");
        if (self)
            self->setError(QStringLiteral("Could not reach the server. Check your connection."));
    }
    if (self)
        self->setLoading(false);
}
