/*
 * Bulk email composer state: a recipient list built from pasted text, a subject and body, an AI
 * draft from keywords, an immediate send and a scheduled send. Free functions in bulkemail parse
 * addresses and format banners from server replies. The state takes its router, feedback, sheets
 * and session from the ProviderScope current at construction, and it watches the branding
 * provider. Each async action runs under Detached bound to m_page, and after each await it checks
 * the QPointer and m_page.current() before touching fields. Tests can replace the clock through
 * setClock.
 */
#include "ui/campaigns/bulk_email_screen.h"

#include "core/detached.h"
#include "core/feedback.h"
#include "core/network/api_error.h"
#include "core/network/session_notifier.h"
#include "core/provider_scope.h"
#include "core/providers/data_providers.h"
#include "core/router/router.h"
#include "widgets/date_time_picker/date_time_picker.h"
#include "widgets/tts_picker/tts_voices.h"

#include <QJsonArray>

namespace bulkemail {

const QRegularExpression &emailRe()
{
    // White space in the Unicode sense: a no-break or an em space is no part of an address.
    static const QRegularExpression kRe(QStringLiteral("^[^@\\s]+@[^@\\s]+\\.[^@\\s]+$"),
                                        QRegularExpression::UseUnicodePropertiesOption);
    return kRe;
}

QStringList splitPieces(const QString &text)
{
    static const QRegularExpression kSplit(QStringLiteral("[,\\s;]+"), QRegularExpression::UseUnicodePropertiesOption);
    QStringList out;
    for (const QString &piece : text.split(kSplit)) {
        const QString p = piece.trimmed();
        if (!p.isEmpty())
            out << p;
    }
    return out;
}

QString brandBannerText(const QJsonObject &b)
{
    // is_custom must be a real JSON true; the string "true" or the number 1 falls through to the
    // default text.
    if (b.value(QStringLiteral("is_custom")).toBool(false) && b.value(QStringLiteral("is_custom")).isBool()) {
        QString name = campaigns::text(b.value(QStringLiteral("brand_name")));
        // A missing or empty brand_name falls back to a generic phrase.
        if (name.isEmpty())
            name = QStringLiteral("your brand");
        return QStringLiteral("Sending as “") + name + QStringLiteral("” · tap to edit branding");
    }
    return QStringLiteral("Using default Orvinta branding · tap to customise");
}

namespace {
// A count as the server sent it; 0 when absent.
QString count(const QJsonObject &reply, const char *key)
{
    // An absent or null key shows "0"; otherwise the value is shown as sent, so "12" and 12 look
    // the same.
    const QJsonValue v = reply.value(QLatin1String(key));
    if (v.isUndefined() || v.isNull())
        return QStringLiteral("0");
    return campaigns::text(v);
}
double number(const QJsonObject &reply, const char *key)
{
    const QJsonValue v = reply.value(QLatin1String(key));
    // Only a JSON number counts; a string "failed" value reads as 0 and hides the failed part.
    return v.isDouble() ? v.toDouble() : 0;
}
} // namespace

QString sentBanner(const QJsonObject &reply)
{
    // For example, {sent: 9, recipients: 10, failed: 1} gives "Sent 9/10 emails · 1 failed.".
    QString text = QStringLiteral("Sent ") + count(reply, "sent") + QStringLiteral("/") + count(reply, "recipients")
                   + QStringLiteral(" emails");
    if (number(reply, "failed") > 0)
        text += QStringLiteral(" · ") + count(reply, "failed") + QStringLiteral(" failed");
    return text + QStringLiteral(".");
}

QString scheduledBanner(const QDateTime &at, const QJsonObject &reply)
{
    // The time is shown in local time at minute precision; the recipient count comes from the
    // reply, not the local list.
    return QStringLiteral("Scheduled for ") + at.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"))
           + QStringLiteral(" — ") + campaigns::text(reply.value(QStringLiteral("recipients")))
           + QStringLiteral(" recipient(s). We'll email you when it sends.");
}

} // namespace bulkemail

namespace {
// A function-local static, shared by every instance, stays empty until setClock installs a clock.
std::function<QDateTime()> &clockHook()
{
    static std::function<QDateTime()> hook;
    return hook;
}
} // namespace

void BulkEmailScreenState::setClock(std::function<QDateTime()> clock)
{
    clockHook() = std::move(clock);
}

QDateTime BulkEmailScreenState::now()
{
    // With no hook installed, the system's local clock is used.
    return clockHook() ? clockHook()() : QDateTime::currentDateTime();
}

// The scope is captured once; with no scope, m_page has no router, m_branding stays null, and
// every scope-based action returns early.
BulkEmailScreenState::BulkEmailScreenState(QObject *parent)
    : QObject(parent), m_scope(ProviderScope::current()), m_page(m_scope ? m_scope->router() : nullptr)
{
    if (m_scope) {
        m_branding = m_scope->providers()->emailBrandingProvider();
        connect(m_branding, &AsyncProviderBase::changed, this, &BulkEmailScreenState::brandingChanged);
        // The watch handle is kept for the object's lifetime; the destructor releases it
        // explicitly.
        m_brandingWatch = m_branding->watch();
    }
}

BulkEmailScreenState::~BulkEmailScreenState()
{
    m_brandingWatch.reset();
}

bool BulkEmailScreenState::brandingReady() const
{
    // A value that is still present after a failed load does not count as ready, so the banner
    // then hides.
    return m_branding && m_branding->status() != AsyncProviderBase::Failed && m_branding->value().has_value();
}

bool BulkEmailScreenState::brandingCustom() const
{
    if (!brandingReady())
        return false;
    const QJsonValue custom = m_branding->value()->value(QStringLiteral("is_custom"));
    return custom.isBool() && custom.toBool();
}

QString BulkEmailScreenState::brandingText() const
{
    return brandingReady() ? bulkemail::brandBannerText(*m_branding->value()) : QString();
}

QString BulkEmailScreenState::recipientCount() const
{
    const auto n = m_recipients.size();
    // The plural starts only at 2, so 0 and 1 both read "recipient".
    return QString::number(n) + QStringLiteral(" recipient") + (n >= 2 ? QStringLiteral("s") : QString());
}

void BulkEmailScreenState::setAddress(const QString &v)
{
    if (v == m_address)
        return;
    m_address = v;
    emit fieldsChanged();
}

void BulkEmailScreenState::setSubject(const QString &v)
{
    if (v == m_subject)
        return;
    m_subject = v;
    emit fieldsChanged();
}

void BulkEmailScreenState::setMessage(const QString &v)
{
    if (v == m_message)
        return;
    m_message = v;
    emit fieldsChanged();
}

void BulkEmailScreenState::setKeywords(const QString &v)
{
    if (v == m_keywords)
        return;
    m_keywords = v;
    emit fieldsChanged();
}

void BulkEmailScreenState::setBanner(std::optional<QString> text, bool ok)
{
    // This always emits, even for the same text, so repeating an error re-signals the view.
    m_banner = std::move(text);
    m_bannerOk = ok;
    emit stateChanged();
}

void BulkEmailScreenState::setBusy(bool on)
{
    if (m_busy == on)
        return;
    m_busy = on;
    emit stateChanged();
}

void BulkEmailScreenState::setDrafting(bool on)
{
    if (m_drafting == on)
        return;
    m_drafting = on;
    emit stateChanged();
}

void BulkEmailScreenState::snack(const QString &text)
{
    if (m_scope)
        m_scope->feedback()->snack(text);
}

void BulkEmailScreenState::addManual()
{
    const QString text = m_address;
    int added = 0;
    for (const QString &piece : bulkemail::splitPieces(text)) {
        // Invalid pieces and duplicates are skipped silently; the duplicate test compares exact
        // strings, so different letter case counts as a new address.
        if (!bulkemail::emailRe().match(piece).hasMatch() || m_recipients.contains(piece))
            continue;
        m_recipients << piece;
        ++added;
    }
    // The snack appears only when nothing was added and the field was not blank; partly valid
    // input gets no warning.
    if (added == 0 && !text.trimmed().isEmpty())
        snack(QStringLiteral("Enter a valid email address."));
    // The field is cleared in every case, so invalid text is discarded rather than left for
    // editing.
    m_address.clear();
    emit fieldsChanged();
    if (added)
        emit recipientsChanged();
}

void BulkEmailScreenState::remove(const QString &address)
{
    // The list holds no duplicates because addManual skips them, so removing one match removes the
    // address.
    if (m_recipients.removeOne(address))
        emit recipientsChanged();
}

void BulkEmailScreenState::insertSaved(const QVariant &message)
{
    // The picked saved message arrives as a variant map and is inserted into the body with the
    // email separator.
    setMessage(tts::insertPicked(m_message, QJsonObject::fromVariantMap(message.toMap()), tts::kEmailSeparator));
}

void BulkEmailScreenState::openBranding()
{
    // The push happens only when there is a scope and m_page reports onTop.
    if (m_scope && m_page.onTop())
        m_scope->router()->push(QStringLiteral("/email-branding"));
}

// ---- AI draft ----

void BulkEmailScreenState::draftFromKeywords()
{
    draftAsync();
}

QCoro::Task<> BulkEmailScreenState::draftAsync()
{
    // The runner uses drafting as its flag, not busy, and bad-key advice is the only failure
    // message.
    return Detached(lcCampaigns(), "draft", this)
        .busy(&BulkEmailScreenState::drafting, &BulkEmailScreenState::setDrafting)
        .on(m_page)
        .fails([this](const ApiError *) { snack(QStringLiteral("AI draft failed. Check the OpenAI key.")); })
        .task(&BulkEmailScreenState::draftSteps);
}

QCoro::Task<> BulkEmailScreenState::draftSteps()
{
    // Blank keywords show a hint and send no request.
    const QString keywords = m_keywords.trimmed();
    if (keywords.isEmpty()) {
        snack(QStringLiteral("Type keywords for the email (e.g. “monthly newsletter, product update”)."));
        co_return;
    }
    if (!m_scope)
        co_return;
    QPointer<BulkEmailScreenState> self(this);
    QPointer<ProviderScope> scope = m_scope;
    const EmailDraft draft = co_await scope->session()->aiDraftEmail(QStringLiteral("Write an email about: ") + keywords);
    // If the page is no longer current, the draft is dropped.
    if (!self || !self->m_page.current())
        co_return;
    // The draft subject fills only an empty subject, while a non-empty draft body always replaces
    // the message.
    if (!draft.subject.isEmpty() && m_subject.trimmed().isEmpty())
        setSubject(draft.subject);
    if (!draft.body.isEmpty())
        setMessage(draft.body);
}

// ---- send and schedule ----

bool BulkEmailScreenState::commonChecks(QString *subject, QString *body)
{
    // Text still in the address field is added first, so a typed but unadded address counts as a
    // recipient.
    if (!m_address.trimmed().isEmpty())
        addManual();
    *subject = m_subject.trimmed();
    *body = m_message.trimmed();
    // Recipients are checked before subject and body; the first failing check sets the banner and
    // stops.
    if (m_recipients.isEmpty()) {
        setBanner(QStringLiteral("Add at least one recipient email."), false);
        return false;
    }
    if (subject->isEmpty() || body->isEmpty()) {
        setBanner(QStringLiteral("Add a subject and message body."), false);
        return false;
    }
    return true;
}

void BulkEmailScreenState::submit()
{
    submitAsync();
}

// The runner is shared by send and schedule: it uses the busy flag and the page binding, and on
// failure it shows, in order, a list error if listFirst, then the body's message, then the
// fallback.
Detached BulkEmailScreenState::sending(const char *action, QString fallback, bool listFirst)
{
    return std::move(Detached(lcCampaigns(), action, this)
                         .busy(&BulkEmailScreenState::busy, &BulkEmailScreenState::setBusy)
                         .on(m_page)
                         .fails([this, fallback, listFirst](const ApiError *e) {
                             // Failures that are not API errors leave the banner unchanged.
                             if (!e)
                                 return; // not a request failure: nothing to show
                             QString text = listFirst ? campaigns::firstListError(e->body()) : QString();
                             if (text.isEmpty())
                                 text = campaigns::bodyKey(e->body(), QStringLiteral("message"));
                             setBanner(text.isEmpty() ? fallback : text, false);
                         }));
}

QCoro::Task<> BulkEmailScreenState::submitAsync()
{
    return sending("submit", QStringLiteral("Send failed. Check the Brevo SMTP settings."), true)
        .task(&BulkEmailScreenState::submitSteps);
}

QCoro::Task<> BulkEmailScreenState::submitSteps()
{
    if (!m_scope)
        co_return;
    QString subject, body;
    if (!commonChecks(&subject, &body))
        co_return;
    QPointer<BulkEmailScreenState> self(this);
    QPointer<ProviderScope> scope = m_scope;
    // The banner is cleared before the request while its ok flag is kept.
    setBanner(std::nullopt, m_bannerOk);
    const QJsonObject reply = co_await scope->session()->sendBulkEmail(m_recipients, subject, body);
    // The banner counts as ok only when the reply reports more than zero sent.
    if (self && self->m_page.current())
        setBanner(bulkemail::sentBanner(reply), reply.value(QStringLiteral("sent")).toDouble(0) > 0);
}

void BulkEmailScreenState::scheduleSubmit()
{
    scheduleAsync();
}

QCoro::Task<> BulkEmailScreenState::scheduleAsync()
{
    // Busy only once the moment is picked: the picker is a step of its own.
    return Detached(lcCampaigns(), "schedule", this)
        .notWhile(&BulkEmailScreenState::busy)
        .on(m_page)
        .task(&BulkEmailScreenState::pickMomentSteps);
}

QCoro::Task<> BulkEmailScreenState::pickMomentSteps()
{
    if (!m_scope)
        co_return;
    QString subject, body;
    if (!commonChecks(&subject, &body))
        co_return;
    QPointer<BulkEmailScreenState> self(this);
    QPointer<ProviderScope> scope = m_scope;
    // The picker offers a year from today and starts one hour from now.
    const QDateTime start = now();
    const QDateTime inAnHour = start.addSecs(3600);
    auto shown = showDateTimePicker(DateTimePickerOptions::aYearFrom(start.date(), inAnHour), scope->sheets());
    const auto picked = co_await std::move(shown);
    // A cancelled picker gives an empty result and ends the action quietly.
    if (!picked || !self || !self->m_page.current())
        co_return;
    const QDateTime at = *picked;
    // The clock is read again because time passes while the picker is open.
    if (at < now()) {
        setBanner(QStringLiteral("Pick a time in the future."), false);
        co_return;
    }
    // The fields may have changed while the pickers were open; the checked texts are sent.
    auto request = sending("schedule", QStringLiteral("Could not schedule."), false)
                       .repeatable() // the press was the one that opened the picker
                       .task(&BulkEmailScreenState::scheduleSteps, subject, body, at);
    co_await std::move(request);
}

QCoro::Task<> BulkEmailScreenState::scheduleSteps(QString subject, QString body, QDateTime at)
{
    QPointer<BulkEmailScreenState> self(this);
    QPointer<ProviderScope> scope = m_scope;
    if (!scope)
        co_return;
    // The recipient list is read at this point, while subject and body are the copies checked
    // before the picker opened.
    setBanner(std::nullopt, m_bannerOk);
    const QJsonObject reply = co_await scope->session()->scheduleEmail(m_recipients, subject, body, at);
    // A successful schedule always shows an ok banner.
    if (self && self->m_page.current())
        setBanner(bulkemail::scheduledBanner(at, reply), true);
}
