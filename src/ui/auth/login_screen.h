/*
 * Declares the login screen's QML-facing state: e-mail, password and an obscure flag, each with a
 * setter that signals only on change. It also offers invokables for submitting, toggling the flag
 * and moving to the other sign-in routes.
 */
#pragma once

#include "core/detached.h"
#include "ui/auth/auth_form_state.h"

#include <QCoroTask>

// State of LoginScreen: e-mail and password sign-in.
class LoginScreenState : public AuthFormState
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString email READ email WRITE setEmail NOTIFY emailChanged)
    Q_PROPERTY(QString password READ password WRITE setPassword NOTIFY passwordChanged)
    Q_PROPERTY(bool obscure READ obscure WRITE setObscure NOTIFY obscureChanged)

public:
    explicit LoginScreenState(QObject *parent = nullptr);

    QString email() const { return m_email; }
    void setEmail(const QString &email);
    QString password() const { return m_password; }
    void setPassword(const QString &password);
    bool obscure() const { return m_obscure; }
    void setObscure(bool obscure);

    Q_INVOKABLE void submit() { submitAsync(); }
    Q_INVOKABLE void toggleObscure() { setObscure(!m_obscure); }
    // The links and the outlined button.
    Q_INVOKABLE void goForgotPassword() { go(QStringLiteral("/forgot-password")); }
    // These use plain go, not goOnward: they run on a press rather than after a request, so no
    // route check is needed.
    Q_INVOKABLE void goOtpLogin() { go(QStringLiteral("/otp-login")); }
    Q_INVOKABLE void goRegister() { go(QStringLiteral("/register")); }

    QCoro::Task<> submitAsync();

signals:
    void emailChanged();
    void passwordChanged();
    void obscureChanged();

private:
    QCoro::Task<> submitSteps();
    QString m_email;
    QString m_password;
    // This starts true; toggleObscure flips it through setObscure, which emits obscureChanged.
    bool m_obscure = true;
};
