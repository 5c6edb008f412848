#pragma once

#include "core/detached.h"
#include "ui/auth/auth_code_state.h"

// State of ResetPasswordScreen: the reset code and a new password twice.
class ResetPasswordScreenState : public AuthCodeState
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString password READ password WRITE setPassword NOTIFY passwordChanged)
    Q_PROPERTY(QString confirm READ confirm WRITE setConfirm NOTIFY confirmChanged)
    // One flag for both password fields.
    Q_PROPERTY(bool showPassword READ showPassword WRITE setShowPassword NOTIFY showPasswordChanged)

public:
    explicit ResetPasswordScreenState(QObject *parent = nullptr);

    QString password() const { return m_password; }
    void setPassword(const QString &v);
    QString confirm() const { return m_confirm; }
    void setConfirm(const QString &v);
    bool showPassword() const { return m_showPassword; }
    void setShowPassword(bool v);

    Q_INVOKABLE void submit() { submitAsync(); }
    Q_INVOKABLE void toggleShowPassword() { setShowPassword(!m_showPassword); }
    // The corner back button: pops when there is a page beneath, else the forgotten-password screen.
    Q_INVOKABLE void back();
    // "Change".
    Q_INVOKABLE void goForgotPassword() { go(QStringLiteral("/forgot-password")); }
    Q_INVOKABLE void goLogin() { go(QStringLiteral("/login")); }

    QCoro::Task<> submitAsync();

signals:
    void passwordChanged();
    void confirmChanged();
    void showPasswordChanged();

protected:
    QCoro::Task<QString> resendRequest() override;

private:
    QCoro::Task<> submitSteps();
    QString m_password;
    QString m_confirm;
    bool m_showPassword = false;
};
