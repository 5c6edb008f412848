/*
 * Backs the bulk SMS composer. The bulksms helpers count grapheme characters, turn them into
 * 160-character segments and build the banner texts from send and schedule replies.
 * BulkSmsScreenState keeps the recipients, message, keywords, schedule choice, cost estimate and
 * banner that the QML page binds to. Each long action (estimate, AI draft, date pick, submit) runs
 * as a Detached task. Its steps capture a QPointer to the state and the current RoutePage before
 * awaiting, and apply the result only if both still hold afterwards. Most setters emit only on a
 * real change; setScheduledAt and setBanner always emit.
 */
#include "ui/campaigns/bulk_sms_screen.h"

#include "core/feedback.h"
#include "core/format/format.h"
#include "core/log.h"
#include "core/network/api_error.h"
#include "core/network/reply_number.h"
#include "core/network/session_notifier.h"
#include "core/provider_scope.h"
#include "core/router/router.h"
#include "core/web_io_stub/web_io.h"
#include "widgets/date_time_picker/date_time_picker.h"
#include "widgets/tts_picker/tts_voices.h"

#include <QJSValue>
#include <QJsonObject>
#include <QPointer>
#include <QTextBoundaryFinder>
#include <cmath>

namespace bulksms {

int charCount(const QString &text)
{
    // Empty text is zero characters without building a boundary finder.
    if (text.isEmpty())
        return 0;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    // Each boundary after the start closes one grapheme cluster, so "ok" gives boundaries at 1 and
    // 2 and counts 2, while a letter followed by a combining accent counts once.
    int n = 0;
    while (finder.toNextBoundary() != -1)
        ++n;
    return n;
}

int segments(int chars)
{
    // Ceiling division by 160: 0 chars gives 0, raised to 1 by the bound; 160 gives 1; 161 gives
    // 2. The result is capped at 999.
    const int s = (chars + 159) / 160;
    return qBound(1, s, 999);
}

QString counterLine(const QString &text)
{
    const int c = charCount(text);
    const int s = segments(c);
    // The plural suffix applies only from two segments: "161 chars · 2 segments", but "0 chars · 1
    // segment".
    return QStringLiteral("%1 chars · %2 segment%3").arg(c).arg(s).arg(s >= 2 ? QStringLiteral("s") : QString());
}

QString fmt(const QDateTime &local)
{
    return fmt::monthDayYearTime12(local);
}

namespace {
// Turns a reply value into display text: absent or null becomes "", a whole number is printed as
// an integer, a string is used as it is, and anything else goes through QVariant's text
// conversion.
QString asText(const QJsonValue &v)
{
    if (v.isUndefined() || v.isNull())
        return {};
    if (v.isDouble()) {
        // A whole number as an integer, held inside qint64's range ({"recipients":1e308}).
        const double d = v.toDouble();
        if (d == std::trunc(d))
            return QString::number(replynum::saturated(d));
    }
    return v.isString() ? v.toString() : v.toVariant().toString();
}
} // namespace

QString scheduleBanner(const QJsonObject &reply, int sentCount, const QDateTime &at)
{
    const QJsonValue count = reply.value(QStringLiteral("recipients"));
    // An absent or null `recipients` falls back to the number of phones sent, so a reply of {} for
    // 3 phones reads "3 message(s) scheduled for …".
    const QString n = count.isUndefined() || count.isNull() ? QString::number(sentCount) : asText(count);
    return n + QStringLiteral(" message(s) scheduled for ") + fmt(at) + QLatin1Char('.');
}

std::pair<QString, bool> sendBanner(const QJsonObject &reply)
{
    const QJsonValue bulk = reply.value(QStringLiteral("bulk"));
    // Only a true boolean `bulk` takes the bulk path; a string "true" or the number 1 is read as a
    // single-message reply.
    if (bulk.isBool() && bulk.toBool()) {
        const QJsonValue sent = reply.value(QStringLiteral("sent"));
        // ok needs a numeric `sent` above zero: {"bulk":true,"sent":3,"recipients":4} gives "Sent
        // 3/4 messages." with ok true, and "sent":0 gives ok false.
        const bool ok = sent.isDouble() && sent.toDouble() > 0;
        const QString sentText = sent.isUndefined() || sent.isNull() ? QStringLiteral("0") : asText(sent);
        return {QStringLiteral("Sent ") + sentText + QLatin1Char('/') + asText(reply.value(QStringLiteral("recipients")))
                    + QStringLiteral(" messages."),
                ok};
    }
    // Single-message path: ok only when the status text is exactly "sent";
    // {"status":"queued","credit_charged":1} gives "Message queued · charged 1." with ok false.
    const QString status = asText(reply.value(QStringLiteral("status")));
    return {QStringLiteral("Message ") + status + QStringLiteral(" · charged ")
                + asText(reply.value(QStringLiteral("credit_charged"))) + QLatin1Char('.'),
            status == QLatin1String("sent")};
}

} // namespace bulksms

// The scope current at construction is kept for the object's lifetime; session, feedback and
// sheets are all reached through it.
BulkSmsScreenState::BulkSmsScreenState(QObject *parent) : QObject(parent), m_scope(ProviderScope::current())
{
    // Row changes in the recipient list are forwarded as recipientsChanged so recipientLine
    // refreshes.
    connect(&m_recipients, &RecipientList::rowsChanged, this, &BulkSmsScreenState::recipientsChanged);
}

void BulkSmsScreenState::setScheduleParam(bool on)
{
    if (m_scheduleParam != on) {
        m_scheduleParam = on;
        emit scheduleChanged();
    }
}

// Returns "" for an empty list so the line can be hidden; otherwise "1 recipient" or "2
// recipients".
QString BulkSmsScreenState::recipientLine() const
{
    const int n = m_recipients.count();
    if (n == 0)
        return {};
    return QStringLiteral("%1 recipient%2").arg(n).arg(n >= 2 ? QStringLiteral("s") : QString());
}

void BulkSmsScreenState::setMessage(const QString &v)
{
    if (m_message != v) {
        m_message = v;
        emit messageChanged();
    }
}

void BulkSmsScreenState::setKeywords(const QString &v)
{
    if (m_keywords != v) {
        m_keywords = v;
        emit keywordsChanged();
    }
}

// Once the user has toggled, m_schedule wins; until then the page's `schedule` parameter decides.
bool BulkSmsScreenState::scheduleOn() const
{
    return m_schedule.value_or(m_scheduleParam);
}

void BulkSmsScreenState::setScheduleOn(bool on)
{
    // Compares against the effective value, so toggling to what the parameter already gives stores
    // the override but emits nothing.
    const bool before = scheduleOn();
    m_schedule = on;
    if (before != on)
        emit scheduleChanged();
}

QString BulkSmsScreenState::scheduledAtText() const
{
    return m_scheduledAt ? bulksms::fmt(*m_scheduledAt) : QStringLiteral("Pick date & time");
}

// Always emits, even for the same moment; nullopt clears it and the text returns to "Pick date &
// time".
void BulkSmsScreenState::setScheduledAt(std::optional<QDateTime> at)
{
    m_scheduledAt = at;
    emit scheduledAtChanged();
}

QString BulkSmsScreenState::estimateText() const
{
    // The estimate is held in minor units and formatted by fmt::dollars; "" while there is none.
    return m_estimateMinor ? fmt::dollars(*m_estimateMinor) : QString();
}

void BulkSmsScreenState::setBusy(bool on)
{
    if (m_busy != on) {
        m_busy = on;
        emit busyChanged();
    }
}

void BulkSmsScreenState::setDrafting(bool on)
{
    if (m_drafting != on) {
        m_drafting = on;
        emit draftingChanged();
    }
}

// Always emits; nullopt hides the banner, while banner() then reads "".
void BulkSmsScreenState::setBanner(std::optional<QString> text, bool ok)
{
    m_banner = std::move(text);
    m_bannerOk = ok;
    emit bannerChanged();
}

void BulkSmsScreenState::setEstimate(std::optional<qint64> minor)
{
    if (m_estimateMinor != minor) {
        m_estimateMinor = minor;
        emit estimateChanged();
    }
}

// Refreshes recipientLine and starts a fresh estimate; the returned task is not awaited.
void BulkSmsScreenState::pickerChanged()
{
    emit recipientsChanged();
    estimate();
}

// No busy flag guards this, so several estimates may be in flight; the count check in
// estimateSteps keeps only the matching answer.
QCoro::Task<> BulkSmsScreenState::estimate()
{
    // A failed estimate leaves the previous one.
    return Detached(lcCampaigns(), "estimate", this).repeatable().task(&BulkSmsScreenState::estimateSteps);
}

QCoro::Task<> BulkSmsScreenState::estimateSteps()
{
    const int count = m_recipients.count();
    // An empty list clears the estimate instead of asking the session about zero recipients.
    if (count == 0) {
        setEstimate(std::nullopt);
        co_return;
    }
    QPointer<BulkSmsScreenState> self(this);
    const RoutePage page = RoutePage::here();
    const qint64 minor = co_await m_scope->session()->estimateSms(count);
    // Only the answer for the list as it stands now: a late one for an older count is dropped.
    if (self && page.current() && self->m_recipients.count() == count)
        self->setEstimate(minor);
}

QCoro::Task<> BulkSmsScreenState::draftFromKeywordsAsync()
{
    // The drafting flag is set through Detached's busy hooks, and any failure ends in a snack
    // about the OpenAI key.
    return Detached(lcCampaigns(), "draft from keywords", this)
        .busy(&BulkSmsScreenState::drafting, &BulkSmsScreenState::setDrafting)
        .fails([this](const ApiError *) { m_scope->feedback()->snack(QStringLiteral("AI draft failed. Check the OpenAI key.")); })
        .task(&BulkSmsScreenState::draftSteps);
}

QCoro::Task<> BulkSmsScreenState::draftSteps()
{
    // Whitespace-only keywords count as empty and only show a hint; no request is made.
    const QString keywords = m_keywords.trimmed();
    if (keywords.isEmpty()) {
        m_scope->feedback()->snack(QStringLiteral("Type a few keywords first (e.g. “flash sale 20% off this weekend”)."));
        co_return;
    }
    QPointer<BulkSmsScreenState> self(this);
    const RoutePage page = RoutePage::here();
    // The prompt is the keywords behind a fixed lead-in, in a "friendly" tone. An empty draft, a
    // destroyed state or a page left during the await leaves the message untouched.
    const QString text = co_await m_scope->session()->aiDraftSms(
        QStringLiteral("Write a marketing/notification SMS about: ") + keywords, QStringLiteral("friendly"));
    if (self && page.current() && !text.isEmpty())
        self->setMessage(text);
}

void BulkSmsScreenState::toggleRecord()
{
    // Only shows a snack; nothing is recorded.
    m_scope->feedback()->snack(QStringLiteral("Recording needs microphone access in a supported browser."));
}

QCoro::Task<> BulkSmsScreenState::importAudioAsync()
{
    const auto file = co_await webio::pickAudioFile();
    Q_UNUSED(file); // no file on the desktop: nothing happens
}

void BulkSmsScreenState::insertSaved(const QVariant &message)
{
    QVariant m = message;
    // QML may hand over a QJSValue wrapping a JS object; it is converted first so toMap sees a
    // real map.
    if (m.typeId() == qMetaTypeId<QJSValue>())
        m = m.value<QJSValue>().toVariant();
    setMessage(tts::insertPicked(m_message, QJsonObject::fromVariantMap(m.toMap()), tts::kSmsSeparator));
}

QCoro::Task<> BulkSmsScreenState::pickDateTimeAsync()
{
    return Detached(lcCampaigns(), "pick date time", this).task(&BulkSmsScreenState::pickDateTimeSteps);
}

QCoro::Task<> BulkSmsScreenState::pickDateTimeSteps()
{
    QPointer<BulkSmsScreenState> self(this);
    const RoutePage page = RoutePage::here();
    const QDateTime now = QDateTime::currentDateTime();
    // The picker spans a year from today and opens one hour from now. Dismissal, a destroyed state
    // or a page left during the await keeps the previous moment.
    auto shown = showDateTimePicker(DateTimePickerOptions::aYearFrom(now.date(), now.addSecs(3600)), m_scope->sheets());
    const auto picked = co_await std::move(shown);
    if (!picked || !self || !page.current())
        co_return;
    self->setScheduledAt(*picked);
}

QCoro::Task<> BulkSmsScreenState::submitAsync()
{
    // busy is raised by Detached for the whole run. On failure a plan_upgrade_required code gets
    // the Plans hint, otherwise a non-empty server message is shown, and a null error or an empty
    // message falls back to the generic text.
    return Detached(lcCampaigns(), "submit", this)
        .busy(&BulkSmsScreenState::busy, &BulkSmsScreenState::setBusy)
        .fails([this](const ApiError *e) {
            // A reply of an unexpected shape: the same fallback.
            QString text = QStringLiteral("Something went wrong.");
            if (e && e->code() == QStringLiteral("plan_upgrade_required"))
                text = QStringLiteral("Your plan doesn’t include scheduling — upgrade on the Plans tab.");
            else if (const auto m = e ? e->message() : std::nullopt; m && !m->isEmpty()) // "" or a non-text falls back
                text = *m;
            setBanner(text, false);
        })
        .task(&BulkSmsScreenState::submitSteps);
}

QCoro::Task<> BulkSmsScreenState::submitSteps()
{
    // Validation runs in order, recipients and message before the schedule time; each failure sets
    // an error banner without calling the session.
    const QStringList numbers = m_recipients.phones();
    const QString body = m_message.trimmed();
    if (numbers.isEmpty() || body.isEmpty()) {
        setBanner(QStringLiteral("Add at least one recipient and a message."), false);
        co_return;
    }
    // scheduleOn is read once, so a toggle during the request can't switch the branch.
    const bool scheduled = scheduleOn();
    if (scheduled && !m_scheduledAt) {
        setBanner(QStringLiteral("Pick a date & time to schedule."), false);
        co_return;
    }
    QPointer<BulkSmsScreenState> self(this);
    const RoutePage page = RoutePage::here();
    // Clears the previous result before the request so a stale banner doesn't linger while busy.
    setBanner(std::nullopt, false);
    std::optional<QString> text;
    bool ok = false;
    if (scheduled) {
        // The moment is copied before the await, so a new pick mid-request doesn't change the time
        // shown in the banner.
        const QDateTime at = *m_scheduledAt;
        const QJsonObject reply = co_await m_scope->session()->scheduleSms(numbers, body, at);
        text = bulksms::scheduleBanner(reply, int(numbers.size()), at);
        // Any reply the schedule call returns is shown as a success.
        ok = true;
    } else {
        const QJsonObject reply = co_await m_scope->session()->sendSms(numbers, body);
        std::tie(text, ok) = bulksms::sendBanner(reply);
    }
    // The banner is applied only if the state survived and the page is still current.
    if (self && page.current())
        self->setBanner(text, ok);
}
