#pragma once

#include "core/detached.h"
#include "ui/auth/auth_form_state.h"

#include <QCoroTask>

// State of OtpLoginScreen: sign-in with a one-time code, in two phases (identifier, then code).
class OtpLoginScreenState : public AuthFormState
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString identifier READ identifier WRITE setIdentifier NOTIFY identifierChanged)
    Q_PROPERTY(QString code READ code WRITE setCode NOTIFY codeChanged)
    Q_PROPERTY(bool codeSent READ codeSent NOTIFY codeSentChanged)
    Q_PROPERTY(QString info READ info NOTIFY infoChanged)
    // The subtitle of the code phase.
    Q_PROPERTY(QString sentToText READ sentToText NOTIFY identifierChanged)

public:
    static constexpr int kCodeLength = 6;

    explicit OtpLoginScreenState(QObject *parent = nullptr);

    QString identifier() const { return m_identifier; }
    void setIdentifier(const QString &identifier);
    QString code() const { return m_code; }
    // Keeps digits only, at most six.
    void setCode(const QString &code);
    bool codeSent() const { return m_codeSent; }
    QString info() const { return m_info; }
    QString sentToText() const;

    // The main button turns from "Send me a code" into "Verify & sign in": both share its presses.
    Q_INVOKABLE void sendCode() { sendCodeAsync(); }
    Q_INVOKABLE void verify() { verifyAsync(); }
    // "Resend code": inert while a request runs.
    Q_INVOKABLE void resend() { step("resend").button("resend").start(&OtpLoginScreenState::sendCodeSteps); }
    // "Use a different email or phone": back to the first phase; inert while a request runs.
    Q_INVOKABLE void useDifferent();
    Q_INVOKABLE void goLogin() { go(QStringLiteral("/login")); }

    QCoro::Task<> sendCodeAsync();
    QCoro::Task<> verifyAsync();

signals:
    void identifierChanged();
    void codeChanged();
    void codeSentChanged();
    void infoChanged();

private:
    Detached step(const char *action);
    QCoro::Task<> sendCodeSteps();
    QCoro::Task<> verifySteps();
    void setCodeSent(bool sent);
    void setInfo(const QString &info);

    QString m_identifier;
    QString m_code;
    bool m_codeSent = false;
    QString m_info;
};
