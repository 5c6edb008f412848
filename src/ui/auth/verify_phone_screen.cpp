#include "ui/auth/verify_phone_screen.h"

#include "core/log.h"
#include "ui/auth/auth_support.h"
#include "core/countries/detect_country.h"
#include "core/countries/phone_rules.h"
#include "core/feedback.h"
#include "core/network/session_notifier.h"
#include "widgets/kit/country_picker.h"

#include <algorithm>
#include <utility>

VerifyPhoneScreenState::VerifyPhoneScreenState(bool detectNow, QObject *parent)
    : AuthFormState(parent), m_country(countryByCode(QStringLiteral("US")).value_or(countryTable().first()))
{
    connect(&m_cooldown, &AuthCooldown::changed, this, &VerifyPhoneScreenState::cooldownChanged);
    if (SessionNotifier *s = session())
        m_phone = s->state().phone().value_or(QString());
    if (detectNow)
        Detached(lcAuth(), "detect", this).repeatable().start(&VerifyPhoneScreenState::detect); // a failure changes nothing
}

QString VerifyPhoneScreenState::_composeE164(const QString &text, const QString &callingCode)
{
    return phone::composeE164(text, callingCode);
}

int VerifyPhoneScreenState::digitCount(const QString &number)
{
    return int(std::count_if(number.begin(), number.end(),
                             [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }));
}

void VerifyPhoneScreenState::setPhone(const QString &v)
{
    if (m_phone != v) {
        m_phone = v;
        emit phoneChanged();
    }
}

void VerifyPhoneScreenState::setCode(const QString &v)
{
    const QString digits = auth::digitsOnly(v, kCodeMaxLength);
    if (m_code == digits)
        return;
    m_code = digits;
    setError({});
    emit codeChanged();
}

void VerifyPhoneScreenState::setMethod(const QString &v)
{
    const QString m = v == QLatin1String("call") ? v : QStringLiteral("sms");
    if (m_method != m) {
        m_method = m;
        emit methodChanged();
    }
}

void VerifyPhoneScreenState::setCountry(const Country &country)
{
    m_country = country;
    emit countryChanged();
}

void VerifyPhoneScreenState::setTickInterval(int ms)
{
    if (ms == m_cooldown.tickInterval())
        return;
    m_cooldown.setTickInterval(ms);
    emit tickIntervalChanged();
}

void VerifyPhoneScreenState::setCodeSent(bool v)
{
    if (m_codeSent != v) {
        m_codeSent = v;
        emit codeSentChanged();
    }
}

void VerifyPhoneScreenState::setResending(bool v)
{
    if (m_resending != v) {
        m_resending = v;
        emit resendingChanged();
    }
}

void VerifyPhoneScreenState::setSentTo(const QString &v)
{
    if (m_sentTo != v) {
        m_sentTo = v;
        emit sentToChanged();
    }
}

void VerifyPhoneScreenState::resendWith(const QString &method)
{
    if (m_cooldown.seconds() != 0 || m_resending)
        return;
    Detached(lcAuth(), "resend", this).start(&VerifyPhoneScreenState::sendAsync, method, true);
}

void VerifyPhoneScreenState::change()
{
    ++m_phase;
    setCodeSent(false);
    setCode({});
    setError({});
}

void VerifyPhoneScreenState::logout()
{
    // Local only: no server call.
    if (SessionNotifier *s = session())
        s->clearSession();
    go(QStringLiteral("/login"));
}

QCoro::Task<> VerifyPhoneScreenState::sendAsync(QString method, bool resend)
{
    // A first send, by text or by call, is one request at a time: each may cost the user.
    if (!resend && loading())
        co_return;
    QPointer<VerifyPhoneScreenState> self(this);
    const QString number = _composeE164(m_phone, m_country.dial);
    if (digitCount(number) < 8) {
        setError(QStringLiteral("Enter a valid phone number for ") + m_country.name + QLatin1Char('.'));
        co_return;
    }
    if (!resend && m_resending) {
        // "Change" was pressed while a resend runs: the first send waits for it, and is answered
        // by it when it goes to the same number the same way.
        m_waiting = WaitingSend{method, number};
        setLoading(true);
        setError({});
        co_return;
    }
    const bool announce = resend || method == QLatin1String("call");
    if (announce)
        setResending(true);
    if (!resend)
        setLoading(true);
    setError({});
    const int phase = m_phase;
    // Caught here, not by the runner: both marks and the send that waited go on after a failure too.
    try {
        QCoro::Task<QString> job = session()->phoneSend(method, number);
        const QString text = co_await std::move(job);
        if (!self)
            co_return;
        const bool answersWaiting =
            self->m_waiting && self->m_waiting->number == number && self->m_waiting->method == method;
        // After "Change" an older send no longer moves the screen back to the code.
        if (phase == self->m_phase || answersWaiting) {
            self->m_waiting.reset();
            self->setCodeSent(true);
            self->setSentTo(number);
        }
        self->m_cooldown.start();
        if (announce)
            if (Feedback *f = self->feedback())
                f->snack(text);
    } catch (const ApiError &e) {
        if (self)
            self->setError(auth::firstOf({auth::message(e), auth::fieldError(e, QStringLiteral("phone"))},
                                         QStringLiteral("Could not send the code. Please try again.")));
    } catch (...) {
        logFailure(lcAuth(), "send");
        if (self)
            self->setError(QStringLiteral("Could not reach the server. Is the API running?"));
    }
    if (!self)
        co_return;
    self->setLoading(false);
    self->setResending(false);
    // A first send that waited on another number or way goes out now.
    if (const auto next = std::exchange(self->m_waiting, std::nullopt))
        self->sendAsync(next->method, false);
}

QCoro::Task<> VerifyPhoneScreenState::verifyAsync()
{
    // Enter while the request runs does nothing: one request per action.
    return Detached(lcAuth(), "verify", this)
        .button("code step")
        .busy(&VerifyPhoneScreenState::loading, &VerifyPhoneScreenState::setLoading)
        .fails([this](const ApiError *e) { setError(auth::verifyError(e)); })
        .task(&VerifyPhoneScreenState::verifySteps);
}

QCoro::Task<> VerifyPhoneScreenState::verifySteps()
{
    QPointer<VerifyPhoneScreenState> self(this);
    const QString code = m_code.trimmed();
    if (code.size() < 4) {
        setError(QStringLiteral("Enter the code from the message."));
        co_return;
    }
    setError({});
    QCoro::Task<> job = session()->phoneVerify(code);
    co_await std::move(job);
    if (self)
        self->goOnward(QStringLiteral("/dashboard"));
}

QCoro::Task<> VerifyPhoneScreenState::pickCountryAsync()
{
    // A sheet that cannot open leaves the country as it was.
    return Detached(lcAuth(), "pick country", this).task(&VerifyPhoneScreenState::pickCountrySteps);
}

QCoro::Task<> VerifyPhoneScreenState::pickCountrySteps()
{
    QPointer<VerifyPhoneScreenState> self(this);
    QCoro::Task<QVariant> job = showCountryPicker(sheets());
    const QVariant picked = co_await std::move(job);
    if (!self)
        co_return;
    if (auto country = Country::fromVariant(picked)) {
        self->m_countryPicked = true;
        self->setCountry(*country);
    }
}

QCoro::Task<> VerifyPhoneScreenState::detect()
{
    QPointer<VerifyPhoneScreenState> self(this);
    QPointer<SessionNotifier> reporter = session();
    QCoro::Task<std::optional<Country>> job = detectCountry();
    const std::optional<Country> found = co_await std::move(job);
    if (!found)
        co_return;
    if (reporter)
        reporter->reportCountry(found->code); // started, not awaited; never fails
    // A country the user chose wins over the guess.
    if (self && !self->m_countryPicked)
        self->setCountry(*found);
}
