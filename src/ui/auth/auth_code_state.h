#pragma once

#include "core/detached.h"
#include "ui/auth/auth_cooldown.h"
#include "ui/auth/auth_form_state.h"

#include <QCoroTask>

// The part of a code-entry screen that e-mail verification and password reset share: the
// six-digit code, the resend busy mark and the 45-second resend cooldown.
class AuthCodeState : public AuthFormState
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(QString email READ email WRITE setEmail NOTIFY emailChanged)
    Q_PROPERTY(QString code READ code WRITE setCode NOTIFY codeChanged)
    Q_PROPERTY(bool resending READ resending NOTIFY resendingChanged)
    Q_PROPERTY(int cooldown READ cooldown NOTIFY cooldownChanged)
    Q_PROPERTY(QString mmss READ mmss NOTIFY cooldownChanged)
    Q_PROPERTY(int tickInterval READ tickInterval WRITE setTickInterval NOTIFY tickIntervalChanged)

public:
    static constexpr int kCodeLength = 6;

    explicit AuthCodeState(QObject *parent = nullptr);

    QString email() const { return m_email; }
    void setEmail(const QString &email);
    QString code() const { return m_code; }
    // Keeps digits only, at most six; a change clears the error.
    void setCode(const QString &code);
    bool resending() const { return m_resending; }
    int cooldown() const { return m_cooldown.seconds(); }
    QString mmss() const { return AuthCooldown::mmss(m_cooldown.seconds()); }
    int tickInterval() const { return m_cooldown.tickInterval(); }
    void setTickInterval(int ms);

    Q_INVOKABLE void startCooldown() { m_cooldown.start(); }
    // The resend line: reacts only while the count is at 0 and no resend runs.
    Q_INVOKABLE void resend() { resendAsync(); }
    QCoro::Task<> resendAsync();

signals:
    void emailChanged();
    void codeChanged();
    void resendingChanged();
    void cooldownChanged();
    void tickIntervalChanged();

protected:
    // Called after a change of the code, once the error is cleared.
    virtual void codeEdited() {}
    // The screen's resend request; returns the snack text of a success.
    virtual QCoro::Task<QString> resendRequest() = 0;
    void setResending(bool resending);

private:
    QCoro::Task<> resendSteps();
    QString m_email;
    QString m_code;
    bool m_resending = false;
    AuthCooldown m_cooldown;
};
