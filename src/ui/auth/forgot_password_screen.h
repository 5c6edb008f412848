#pragma once

#include "core/detached.h"
#include "ui/auth/auth_form_state.h"

#include <QCoroTask>

// State of ForgotPasswordScreen: asks for a reset code by e-mail.
class ForgotPasswordScreenState : public AuthFormState
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString email READ email WRITE setEmail NOTIFY emailChanged)

public:
    explicit ForgotPasswordScreenState(QObject *parent = nullptr);

    QString email() const { return m_email; }
    void setEmail(const QString &email);

    Q_INVOKABLE void submit() { submitAsync(); }
    // The corner back button: pops when there is a page beneath, else sign-in.
    Q_INVOKABLE void back();
    Q_INVOKABLE void goLogin() { go(QStringLiteral("/login")); }

    QCoro::Task<> submitAsync();

signals:
    void emailChanged();

private:
    QCoro::Task<> submitSteps();
    QString m_email;
};
