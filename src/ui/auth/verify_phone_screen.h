#pragma once

#include "core/detached.h"
#include "ui/auth/auth_cooldown.h"
#include "ui/auth/auth_form_state.h"
#include "core/countries/countries.h"

#include <QCoroTask>
#include <optional>

// State of VerifyPhoneScreen: the number and delivery method, then the code.
class VerifyPhoneScreenState : public AuthFormState
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString phone READ phone WRITE setPhone NOTIFY phoneChanged)
    Q_PROPERTY(QString code READ code WRITE setCode NOTIFY codeChanged)
    Q_PROPERTY(bool codeSent READ codeSent NOTIFY codeSentChanged)
    Q_PROPERTY(bool resending READ resending NOTIFY resendingChanged)
    Q_PROPERTY(QString sentTo READ sentTo NOTIFY sentToChanged)
    Q_PROPERTY(QString method READ method WRITE setMethod NOTIFY methodChanged)
    Q_PROPERTY(QString countryCode READ countryCode NOTIFY countryChanged)
    Q_PROPERTY(QString countryName READ countryName NOTIFY countryChanged)
    Q_PROPERTY(QString countryDial READ countryDial NOTIFY countryChanged)
    Q_PROPERTY(QString countryFlag READ countryFlag NOTIFY countryChanged)
    Q_PROPERTY(bool countryPicked READ countryPicked NOTIFY countryChanged)
    Q_PROPERTY(int cooldown READ cooldown NOTIFY cooldownChanged)
    Q_PROPERTY(QString mmss READ mmss NOTIFY cooldownChanged)
    Q_PROPERTY(int tickInterval READ tickInterval WRITE setTickInterval NOTIFY tickIntervalChanged)

public:
    static constexpr int kCodeMaxLength = 8;

    // Creating the state starts the country detection unless told not to (tests).
    explicit VerifyPhoneScreenState(QObject *parent = nullptr) : VerifyPhoneScreenState(true, parent) {}
    VerifyPhoneScreenState(bool detect, QObject *parent);

    // Digits in a composed number; fewer than 8 is not a phone number.
    static int digitCount(const QString &number);

    QString phone() const { return m_phone; }
    void setPhone(const QString &v);
    QString code() const { return m_code; }
    // Digits only, at most eight; a change clears the error.
    void setCode(const QString &v);
    bool codeSent() const { return m_codeSent; }
    bool resending() const { return m_resending; }
    QString sentTo() const { return m_sentTo; }
    QString method() const { return m_method; }
    void setMethod(const QString &v);
    const Country &country() const { return m_country; }
    void setCountry(const Country &country);
    QString countryCode() const { return m_country.code; }
    QString countryName() const { return m_country.name; }
    QString countryDial() const { return m_country.dial; }
    QString countryFlag() const { return m_country.flag(); }
    bool countryPicked() const { return m_countryPicked; }
    int cooldown() const { return m_cooldown.seconds(); }
    QString mmss() const { return AuthCooldown::mmss(m_cooldown.seconds()); }
    int tickInterval() const { return m_cooldown.tickInterval(); }
    void setTickInterval(int ms);

    // The main button and Enter in the phone field: a first send with the selected method.
    // It turns into "Verify Phone" when the code is sent: both share its presses.
    Q_INVOKABLE void sendSelected() { Detached(lcAuth(), "send", this).button("code step").start(&VerifyPhoneScreenState::sendAsync, m_method, false); }
    // The resend line (selected method) and "Call me with the code instead".
    Q_INVOKABLE void resend() { resendWith(m_method); }
    Q_INVOKABLE void callInstead() { resendWith(QStringLiteral("call")); }
    Q_INVOKABLE void verify() { verifyAsync(); }
    Q_INVOKABLE void pickCountry() { pickCountryAsync(); }
    // "Change": back to the first phase; the cooldown keeps running.
    Q_INVOKABLE void change();
    Q_INVOKABLE void logout();
    Q_INVOKABLE void startCooldown() { m_cooldown.start(); }

    QCoro::Task<> sendAsync(QString method, bool resend);
    QCoro::Task<> verifyAsync();
    QCoro::Task<> pickCountryAsync();
    QCoro::Task<> detect();

signals:
    void phoneChanged();
    void codeChanged();
    void codeSentChanged();
    void resendingChanged();
    void sentToChanged();
    void methodChanged();
    void countryChanged();
    void cooldownChanged();
    void tickIntervalChanged();

private:
    friend struct TestAccess;

    // The number as sent: a leading "+" keeps its own calling code (white space, hyphens and
    // brackets removed); anything else is reduced to digits, loses leading zeros and gets
    // "+" and `callingCode` in front.
    static QString _composeE164(const QString &text, const QString &callingCode);
    QCoro::Task<> verifySteps();
    QCoro::Task<> pickCountrySteps();
    void resendWith(const QString &method);
    void setCodeSent(bool v);
    void setResending(bool v);
    void setSentTo(const QString &v);

    QString m_phone;
    QString m_code;
    bool m_codeSent = false;
    bool m_resending = false;
    QString m_sentTo;
    QString m_method = QStringLiteral("sms");
    Country m_country;
    bool m_countryPicked = false;
    AuthCooldown m_cooldown;
    int m_phase = 0; // counts "Change": a send started before it no longer opens the code phase
    struct WaitingSend
    {
        QString method;
        QString number;
    };
    std::optional<WaitingSend> m_waiting; // a first send held back while a resend runs
};
