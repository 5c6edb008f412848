#pragma once

#include "core/detached.h"
#include "ui/auth/auth_code_state.h"

// State of VerifyEmailScreen: the e-mailed code, sent by itself on the sixth digit.
class VerifyEmailScreenState : public AuthCodeState
{
    Q_OBJECT
    QML_ELEMENT

public:
    explicit VerifyEmailScreenState(QObject *parent = nullptr);

    Q_INVOKABLE void verify() { verifyAsync(); }
    // The corner back button: pops when there is a page beneath, else sign-in.
    Q_INVOKABLE void back();
    // "Change" and "Login".
    Q_INVOKABLE void goLogin() { go(QStringLiteral("/login")); }

    QCoro::Task<> verifyAsync();

protected:
    void codeEdited() override;

private:
    QCoro::Task<> verifySteps();

protected:
    QCoro::Task<QString> resendRequest() override;
};
