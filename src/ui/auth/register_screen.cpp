/*
 * Holds the sign-up form as Qt properties, checks the password rules and runs one registration
 * request. Each setter stores its value and signals only when the value changes. submitAsync wraps
 * submitSteps in a Detached runner that drives the loading flag and turns a failure into one error
 * line. submitSteps checks the inputs in a fixed order, clears the error, awaits the session's
 * registerAccount, and then opens email verification with the address URI-encoded.
 */
#include "ui/auth/register_screen.h"

#include "core/log.h"
#include "ui/auth/auth_support.h"
#include "core/network/session_notifier.h"

#include <QJsonObject>
#include <algorithm>

namespace {
// These compare against ASCII ranges only, so an accented letter such as 'É' counts as neither
// upper nor lower case.
bool isAsciiUpper(QChar c) { return c >= QLatin1Char('A') && c <= QLatin1Char('Z'); }
bool isAsciiLower(QChar c) { return c >= QLatin1Char('a') && c <= QLatin1Char('z'); }
bool isAsciiDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }
} // namespace

RegisterScreenState::RegisterScreenState(QObject *parent) : AuthFormState(parent) {}

bool RegisterScreenState::hasLength8(const QString &password)
{
    return password.size() >= 8;
}

bool RegisterScreenState::hasUpper(const QString &password)
{
    // std::any_of stops at the first match and returns false for an empty password, so an empty
    // field leaves every checklist item unticked.
    return std::any_of(password.begin(), password.end(), isAsciiUpper);
}

bool RegisterScreenState::hasLower(const QString &password)
{
    return std::any_of(password.begin(), password.end(), isAsciiLower);
}

bool RegisterScreenState::hasNumSpecial(const QString &password)
{
    // Anything that is not an ASCII letter counts here, so "abcDEF!x" passes through '!', and a
    // space or 'é' passes as well.
    return std::any_of(password.begin(), password.end(),
                       [](QChar c) { return isAsciiDigit(c) || !(isAsciiUpper(c) || isAsciiLower(c)); });
}

bool RegisterScreenState::passwordOk(const QString &password)
{
    // All four rules must hold: "Abcdefg1" passes with 8 units, 'A', 'b' and '1', while "abcdefg1"
    // fails on the missing upper-case letter.
    return hasLength8(password) && hasLower(password) && hasUpper(password) && hasNumSpecial(password);
}

void RegisterScreenState::setName(const QString &v)
{
    // Comparing before assigning keeps QML bindings from re-evaluating when the same text is
    // written again; the other setters follow the same pattern.
    if (m_name != v) {
        m_name = v;
        emit nameChanged();
    }
}

void RegisterScreenState::setEmail(const QString &v)
{
    if (m_email != v) {
        m_email = v;
        emit emailChanged();
    }
}

void RegisterScreenState::setPhone(const QString &v)
{
    if (m_phone != v) {
        m_phone = v;
        emit phoneChanged();
    }
}

void RegisterScreenState::setPassword(const QString &v)
{
    if (m_password != v) {
        m_password = v;
        emit passwordChanged();
    }
}

void RegisterScreenState::setConfirm(const QString &v)
{
    if (m_confirm != v) {
        m_confirm = v;
        emit confirmChanged();
    }
}

void RegisterScreenState::setObscurePassword(bool v)
{
    if (m_obscurePassword != v) {
        m_obscurePassword = v;
        // Both visibility toggles emit obscureChanged, so changing either one makes QML re-read
        // both properties.
        emit obscureChanged();
    }
}

void RegisterScreenState::setObscureConfirm(bool v)
{
    if (m_obscureConfirm != v) {
        m_obscureConfirm = v;
        emit obscureChanged();
    }
}

QCoro::Task<> RegisterScreenState::submitAsync()
{
    // Enter while the request runs does nothing: one request per action.
    return Detached(lcAuth(), "submit", this)
        .busy(&RegisterScreenState::loading, &RegisterScreenState::setLoading)
        .fails([this](const ApiError *e) {
            // A field error wins over the message.
            setError(e ? auth::firstOf({auth::firstFieldError(*e), auth::message(*e)}, QStringLiteral("Registration failed"))
                       : QStringLiteral("Could not reach the server. Is the API running?"));
        })
        .task(&RegisterScreenState::submitSteps);
}

QCoro::Task<> RegisterScreenState::submitSteps()
{
    // After the co_await the object may already be destroyed; the QPointer is the only thing
    // checked before navigating.
    QPointer<RegisterScreenState> self(this);
    const QString name = m_name.trimmed();
    const QString email = m_email.trimmed();
    const QString phone = m_phone.trimmed();
    // The password is not trimmed, so leading or trailing spaces count, the same as in the live
    // checklist.
    const QString password = m_password;
    // Client checks, in this order; the first that fails is shown and nothing is sent.
    if (name.isEmpty()) {
        setError(QStringLiteral("Enter your full name."));
        co_return;
    }
    if (!email.contains(QLatin1Char('@'))) {
        setError(QStringLiteral("Enter a valid email address."));
        co_return;
    }
    // This reads the raw phone field, and the limit is the field's own length, so no digit is cut
    // off. "+1 (555) 01" gives 8 digits and passes.
    if (auth::digitsOnly(m_phone, int(m_phone.size())).size() < 8) {
        setError(QStringLiteral("Enter a valid phone number with country code (e.g. +233…). We’ll text you a code."));
        co_return;
    }
    if (!passwordOk(password)) {
        setError(QStringLiteral("Your password doesn’t meet all the requirements below."));
        co_return;
    }
    // The confirmation is compared exactly and untrimmed against the password.
    if (m_confirm != password) {
        setError(QStringLiteral("Passwords don’t match."));
        co_return;
    }
    // Clearing the error before the request keeps an old message from showing while loading.
    setError({});
    QCoro::Task<QJsonObject> job = session()->registerAccount(name, email, password, phone);
    // A failure leaves here and reaches the runner's fails handler, so the navigation below is
    // skipped; the returned JSON is not used.
    co_await std::move(job);
    if (self)
        self->goOnward(QStringLiteral("/verify-email?email=") + auth::uriComponent(email));
}
