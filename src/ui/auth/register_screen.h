/*
 * Declares the sign-up form state for QML: five editable text fields, two visibility toggles, and
 * four read-only checklist flags. The checklist flags share passwordChanged, so they refresh
 * together whenever the password changes. submit starts submitAsync and discards the task.
 * submitSteps is private, so a submission can only go through the runner and its loading guard.
 */
#pragma once

#include "core/detached.h"
#include "ui/auth/auth_form_state.h"

#include <QCoroTask>

// State of RegisterScreen: a new account, with the live checklist of the password rules.
class RegisterScreenState : public AuthFormState
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    Q_PROPERTY(QString email READ email WRITE setEmail NOTIFY emailChanged)
    Q_PROPERTY(QString phone READ phone WRITE setPhone NOTIFY phoneChanged)
    Q_PROPERTY(QString password READ password WRITE setPassword NOTIFY passwordChanged)
    Q_PROPERTY(QString confirm READ confirm WRITE setConfirm NOTIFY confirmChanged)
    Q_PROPERTY(bool obscurePassword READ obscurePassword WRITE setObscurePassword NOTIFY obscureChanged)
    Q_PROPERTY(bool obscureConfirm READ obscureConfirm WRITE setObscureConfirm NOTIFY obscureChanged)
    // The checklist follows the password as typed.
    Q_PROPERTY(bool len8 READ len8 NOTIFY passwordChanged)
    Q_PROPERTY(bool upper READ upper NOTIFY passwordChanged)
    Q_PROPERTY(bool lower READ lower NOTIFY passwordChanged)
    Q_PROPERTY(bool numSpecial READ numSpecial NOTIFY passwordChanged)

public:
    explicit RegisterScreenState(QObject *parent = nullptr);

    // The password rules, on the text exactly as typed.
    static bool hasLength8(const QString &password);   // UTF-16 code units
    static bool hasUpper(const QString &password);     // A-Z
    static bool hasLower(const QString &password);     // a-z
    static bool hasNumSpecial(const QString &password); // 0-9 or anything not an ASCII letter or digit
    // This is the conjunction of the four rules above; submitSteps uses it to reject a password
    // before any request is made.
    static bool passwordOk(const QString &password);

    QString name() const { return m_name; }
    void setName(const QString &v);
    QString email() const { return m_email; }
    void setEmail(const QString &v);
    QString phone() const { return m_phone; }
    void setPhone(const QString &v);
    QString password() const { return m_password; }
    void setPassword(const QString &v);
    QString confirm() const { return m_confirm; }
    void setConfirm(const QString &v);
    bool obscurePassword() const { return m_obscurePassword; }
    void setObscurePassword(bool v);
    bool obscureConfirm() const { return m_obscureConfirm; }
    void setObscureConfirm(bool v);

    // Each flag is recomputed on every read with no cache, so it always matches m_password at that
    // moment.
    bool len8() const { return hasLength8(m_password); }
    bool upper() const { return hasUpper(m_password); }
    bool lower() const { return hasLower(m_password); }
    bool numSpecial() const { return hasNumSpecial(m_password); }

    // The returned task is dropped; loading and errors are reported through the inherited
    // properties, not to the caller.
    Q_INVOKABLE void submit() { submitAsync(); }
    // Navigation happens directly, even while a submission is still loading.
    Q_INVOKABLE void goLogin() { go(QStringLiteral("/login")); }

    QCoro::Task<> submitAsync();

signals:
    void nameChanged();
    void emailChanged();
    void phoneChanged();
    void passwordChanged();
    void confirmChanged();
    void obscureChanged();

private:
    // The validation and the request live here; only submitAsync's runner calls it.
    QCoro::Task<> submitSteps();
    QString m_name;
    QString m_email;
    QString m_phone;
    QString m_password;
    QString m_confirm;
    // Both password fields start hidden.
    bool m_obscurePassword = true;
    bool m_obscureConfirm = true;
};
