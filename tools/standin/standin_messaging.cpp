// SMS, e-mail, AI drafts, voice calls and recordings, text-to-speech, contacts, reminders, notifications.
#include "standin_service.h"
#include "standin_json.h"

#include <QRegularExpression>
#include <QSet>

namespace standin {

using namespace json;

namespace {
constexpr qsizetype maxRecipients = 1000;

bool validEmail(const QString &s)
{
    // Static, so the pattern is compiled once and reused by every call.
    static const QRegularExpression re(QStringLiteral("^[^@\\s]+@[^@\\s]+\\.[^@\\s]+$"));
    return re.match(s).hasMatch();
}

// The recipients of a send: a non-empty list of texts (numbers are taken as their text).
bool recipientsOf(const QJsonObject &body, QStringList *out)
{
    // Duplicates are not merged, so the same number listed twice counts as two recipients wherever
    // the list is counted or charged.
    const QJsonValue v = body.value(QStringLiteral("recipients"));
    // The array must hold 1 to maxRecipients items; an empty or over-long list fails before any
    // item is read.
    if (!v.isArray() || v.toArray().isEmpty() || v.toArray().size() > maxRecipients)
        return false;
    for (const QJsonValue &item : v.toArray()) {
        // A JSON number becomes its integer text, so 15551234567 and "15551234567" are treated
        // alike; any other kind of value (null, object, array) turns into empty text and fails the
        // check below.
        QString s = item.isDouble() ? QString::number(item.toInteger()) : item.toString().trimmed();
        // Items are appended to out as they pass, so on failure out can hold a partial list; every
        // caller returns at once on false and never reads it.
        if (s.isEmpty())
            return false;
        *out << s;
    }
    return true;
}

// The shared 422 reply for a recipients list that recipientsOf rejects, keyed by field, used by
// the SMS and voice routes.
Reply badRecipients()
{
    return fieldError(QStringLiteral("recipients"), QStringLiteral("Add at least one recipient (at most 1,000)."));
}

// Counts UTF-16 code units with no check of the character set. Up to 160 is one segment; a longer
// text is split into 153-unit parts rounded up, so 161 and 306 units give 2 segments and 307 gives
// 3.
int smsSegments(const QString &body)
{
    const qsizetype n = body.size();
    return n <= 160 ? 1 : int((n + 152) / 153);
}

// The parameter is a copy, so the caller's text is untouched. Spaces, parentheses and hyphens are
// dropped while + and digits stay: "+1 (555) 010-0100" becomes "+15550100100". This form is the
// matching key for import, duplicates and dedupe.
QString normalPhone(QString p)
{
    static const QRegularExpression noise(QStringLiteral("[\\s()\\-]"));
    return p.remove(noise);
}

QString shortTitle(const QString &text, const QString &fallback)
{
    // Runs of whitespace collapse first. A title of up to 40 characters is kept whole; a longer
    // one is cut to 39 characters plus an ellipsis, so it stays at 40. Blank text yields the
    // fallback.
    const QString t = text.simplified();
    if (t.isEmpty())
        return fallback;
    return t.size() <= 40 ? t : t.left(39) + QChar(0x2026);
}

// The recipients and text of an SMS send or schedule.
bool smsParts(const QJsonObject &body, QStringList *to, QString *text, Reply *fail)
{
    // Recipients are checked before the body, so a request wrong in both reports only the
    // recipients.
    if (!recipientsOf(body, to)) {
        *fail = badRecipients();
        return false;
    }
    *text = body.value(QStringLiteral("body")).toString();
    // Whitespace-only text is refused, but the 1,600 limit counts the untrimmed text, and the text
    // is passed on untrimmed.
    if (text->trimmed().isEmpty() || text->size() > 1600) {
        *fail = fieldError(QStringLiteral("body"), QStringLiteral("Write a message of up to 1,600 characters."));
        return false;
    }
    return true;
}
} // namespace

// Puts a campaign on the schedule and answers as every schedule route does.
Reply Service::addScheduled(Account &a, QJsonObject item, qint64 recipients, const QDateTime &at)
{
    // The caller's fields are set first and these five keys afterwards, so they always win over
    // any same-named key in item.
    const qint64 id = nextId();
    item.insert(QStringLiteral("id"), id);
    item.insert(QStringLiteral("recipients"), recipients);
    item.insert(QStringLiteral("scheduled_at"), iso(at));
    item.insert(QStringLiteral("status"), QStringLiteral("scheduled"));
    // Prepended, so campaignsScheduled lists the newest schedule first, whatever its send time.
    a.scheduled.prepend(item);
    // Nothing is charged here; the schedule routes only record the campaign and echo back the id,
    // count and UTC time.
    return object(QJsonObject{{QStringLiteral("message"), QStringLiteral("Scheduled.")},
                              {QStringLiteral("id"), id},
                              {QStringLiteral("recipients"), recipients},
                              {QStringLiteral("scheduled_at"), iso(at)}});
}

// ---- SMS ----

Reply Service::smsEstimate(Ctx &c)
{
    // Unlike smsSend, recipients here is a count, not a list.
    const QJsonValue v = c.body.value(QStringLiteral("recipients"));
    // toInteger(-1) yields -1 for strings, fractions and missing values, which the range check
    // then rejects; 0 is allowed and gives a zero total.
    const qint64 n = v.isDouble() ? v.toInteger(-1) : -1;
    if (n < 0 || n > 100000)
        return fieldError(QStringLiteral("recipients"), QStringLiteral("The recipient count is not valid."));
    // A flat 3 minor units per recipient with no segment count, so 250 recipients give total_minor
    // 750 whatever the message length.
    return record(QJsonObject{{QStringLiteral("total_minor"), 3 * n},
                              {QStringLiteral("per_recipient_minor"), 3},
                              {QStringLiteral("recipients"), n},
                              {QStringLiteral("currency"), QStringLiteral("USD")}});
}

Reply Service::smsSend(Ctx &c)
{
    Account &a = *c.account;
    // The add-on check comes before any validation, so an account without it gets 403 even for a
    // malformed body.
    if (!a.addons.contains(QStringLiteral("sms")))
        return upgradeRequired(QStringLiteral("Bulk SMS needs the SMS add-on."));
    QStringList to;
    QString text;
    Reply fail;
    if (!smsParts(c.body, &to, &text, &fail))
        return fail;
    // One segment count covers every recipient, since all of them get the same text.
    const int segments = smsSegments(text);
    // Only numbers with at least 8 digits are billed and marked delivered; shorter ones are
    // recorded as failed at no cost.
    qint64 good = 0;
    for (const QString &p : to)
        good += digitCount(p) >= 8 ? 1 : 0;
    // The charge is good × segments, taken in one call before any history is written, so a 402
    // leaves history and counters unchanged. Example: three recipients, one of them "123", with a
    // 200-character text (2 segments), give good = 2 and a charge of 4. With no good number,
    // nothing is charged and the balance is not checked.
    if (good > 0 && !chargeSms(a, good * segments))
        return message(402, QStringLiteral("Insufficient balance. Top up your wallet to send."));
    qint64 lastId = 0;
    // Every recipient gets its own history entry, failed ones included; because each is prepended,
    // the last recipient in the list ends up first in the history.
    for (const QString &p : to) {
        const bool ok = digitCount(p) >= 8;
        // lastId ends as the id of the final entry, and that is the id the single-recipient reply
        // reports.
        lastId = nextId();
        a.smsHistory.prepend(QJsonObject{{QStringLiteral("id"), lastId},
                                         {QStringLiteral("to"), p},
                                         {QStringLiteral("body"), text},
                                         {QStringLiteral("segments"), segments},
                                         {QStringLiteral("cost_minor"), ok ? segments : 0},
                                         {QStringLiteral("created_at"), iso(now())},
                                         {QStringLiteral("status"), ok ? QStringLiteral("delivered") : QStringLiteral("failed")}});
    }
    // The counter grows by billed recipients, not by segments.
    bump(a, QStringLiteral("sms_sent"), good);
    // With one recipient, good is 0 or 1, which picks "sent" or "failed" for the reply.
    if (to.size() == 1)
        return object(QJsonObject{{QStringLiteral("bulk"), false},
                                  {QStringLiteral("id"), lastId},
                                  {QStringLiteral("status"), good ? QStringLiteral("sent") : QStringLiteral("failed")},
                                  {QStringLiteral("segments"), segments},
                                  {QStringLiteral("credit_charged"), good * segments}});
    // failed counts every recipient below 8 digits; credit_charged repeats the amount passed to
    // chargeSms.
    return object(QJsonObject{{QStringLiteral("bulk"), true},
                              {QStringLiteral("sent"), good},
                              {QStringLiteral("failed"), qint64(to.size()) - good},
                              {QStringLiteral("recipients"), qint64(to.size())},
                              {QStringLiteral("credit_charged"), good * segments}});
}

namespace {
// A send time: an ISO-8601 text in the future, at most a year ahead.
bool sendTime(const QJsonObject &body, const char *key, const QDateTime &now, QDateTime *out, Reply *fail)
{
    // Qt::ISODateWithMs accepts a Z or an offset; a text with neither is read as local time before
    // the UTC conversion below.
    const QDateTime t = QDateTime::fromString(body.value(QLatin1String(key)).toString(), Qt::ISODateWithMs);
    if (!t.isValid()) {
        *fail = fieldError(QLatin1String(key), QStringLiteral("The time is not a valid date and time."));
        return false;
    }
    // A time up to 60 seconds in the past still passes, and the upper bound is 366 days ahead;
    // both are measured from the now the caller passes in.
    if (t < now.addSecs(-60) || t > now.addDays(366)) {
        *fail = fieldError(QLatin1String(key), QStringLiteral("Pick a time in the future, at most a year ahead."));
        return false;
    }
    *out = t.toUTC();
    return true;
}
} // namespace

// Applies the same add-on and content checks as smsSend, but nothing is charged, and the stored
// count is the full list size, short numbers included.
Reply Service::smsSchedule(Ctx &c)
{
    Account &a = *c.account;
    if (!a.addons.contains(QStringLiteral("sms")))
        return upgradeRequired(QStringLiteral("Bulk SMS needs the SMS add-on."));
    QStringList to;
    QString text;
    Reply fail;
    if (!smsParts(c.body, &to, &text, &fail))
        return fail;
    QDateTime at;
    if (!sendTime(c.body, "send_at", now(), &at, &fail))
        return fail;
    return addScheduled(a,
                        QJsonObject{{QStringLiteral("channel"), QStringLiteral("sms")},
                                    {QStringLiteral("title"), shortTitle(text, QStringLiteral("SMS campaign"))}},
                        to.size(), at);
}

// Returns the whole history newest first, with no paging or filtering.
Reply Service::smsHistory(Ctx &c)
{
    return list(c.account->smsHistory);
}

// ---- e-mail ----

namespace {
// The e-mail sends list their problems as a list of texts.
Reply listErrors(const QStringList &errors)
{
    // Unlike fieldError, errors here is a flat array; message repeats the first entry, and callers
    // always pass at least one.
    return object(QJsonObject{{QStringLiteral("message"), errors.value(0)},
                              {QStringLiteral("errors"), QJsonArray::fromStringList(errors)}},
                  422);
}

// Splits recipients into valid and invalid addresses and gathers every subject, body and address
// problem before failing, so one reply can name several. A bad recipients array fails on its own,
// before the other checks.
bool emailParts(const QJsonObject &body, QStringList *valid, QStringList *invalid, Reply *fail)
{
    QStringList to;
    if (!recipientsOf(body, &to)) {
        *fail = listErrors({QStringLiteral("Add at least one recipient (at most 1,000).")});
        return false;
    }
    QStringList errors;
    if (body.value(QStringLiteral("subject")).toString().trimmed().isEmpty())
        errors << QStringLiteral("The subject field is required.");
    if (body.value(QStringLiteral("body")).toString().trimmed().isEmpty())
        errors << QStringLiteral("The body field is required.");
    for (const QString &t : to)
        (validEmail(t) ? valid : invalid)->append(t);
    if (valid->isEmpty())
        for (const QString &t : *invalid)
            errors << QStringLiteral("%1 is not a valid email address.").arg(t);
    if (!errors.isEmpty()) {
        *fail = listErrors(errors);
        return false;
    }
    return true;
}
} // namespace

// Sends only to the valid addresses, one history entry each, without charging the wallet; invalid
// addresses are just counted as failed in the reply.
Reply Service::emailSend(Ctx &c)
{
    Account &a = *c.account;
    if (!a.addons.contains(QStringLiteral("email")))
        return upgradeRequired(QStringLiteral("Bulk e-mail needs the e-mail add-on."));
    QStringList valid, invalid;
    Reply fail;
    if (!emailParts(c.body, &valid, &invalid, &fail))
        return fail;
    // The subject is stored as sent, untrimmed, although emailParts checked its trimmed form.
    const QString subject = c.body.value(QStringLiteral("subject")).toString();
    for (const QString &t : valid)
        a.emailHistory.prepend(QJsonObject{{QStringLiteral("id"), nextId()},
                                           {QStringLiteral("subject"), subject},
                                           {QStringLiteral("to"), t},
                                           {QStringLiteral("created_at"), iso(now())},
                                           {QStringLiteral("status"), QStringLiteral("sent")}});
    // Counted by valid addresses only.
    bump(a, QStringLiteral("emails_sent"), valid.size());
    return object(QJsonObject{{QStringLiteral("message"), QStringLiteral("Sent.")},
                              {QStringLiteral("sent"), qint64(valid.size())},
                              {QStringLiteral("failed"), qint64(invalid.size())},
                              {QStringLiteral("recipients"), qint64(valid.size() + invalid.size())}});
}

// Runs the same checks as emailSend plus the send time; only the valid addresses count toward the
// scheduled campaign, and its title comes from the subject.
Reply Service::emailSchedule(Ctx &c)
{
    Account &a = *c.account;
    if (!a.addons.contains(QStringLiteral("email")))
        return upgradeRequired(QStringLiteral("Bulk e-mail needs the e-mail add-on."));
    QStringList valid, invalid;
    Reply fail;
    if (!emailParts(c.body, &valid, &invalid, &fail))
        return fail;
    QDateTime at;
    if (!sendTime(c.body, "send_at", now(), &at, &fail))
        return fail;
    return addScheduled(a,
                        QJsonObject{{QStringLiteral("channel"), QStringLiteral("email")},
                                    {QStringLiteral("title"), shortTitle(c.body.value(QStringLiteral("subject")).toString(), QStringLiteral("Email campaign"))}},
                        valid.size(), at);
}

// Full history, newest first, unpaged.
Reply Service::emailHistory(Ctx &c)
{
    return list(c.account->emailHistory);
}

// Returns the stored branding object as is.
Reply Service::emailBranding(Ctx &c)
{
    return record(c.account->branding);
}

// Applies a partial update: only the listed keys are read, keys absent from the body keep their
// stored values, and present ones are trimmed and checked. Edits go to the copy b, and the account
// takes it only after every key passes, so one bad field leaves branding unchanged.
Reply Service::saveEmailBranding(Ctx &c)
{
    static const char *keys[] = {"brand_name", "reply_to", "contact_phone", "contact_address", "website",
                                 "logo_url", "primary_color", "accent_color", "footer_note", "signature"};
    // Requires # and exactly six hex digits, so an empty value for a colour key is refused, unlike
    // reply_to, which may be cleared.
    static const QRegularExpression colour(QStringLiteral("^#[0-9A-Fa-f]{6}$"));
    QJsonObject b = c.account->branding;
    for (const char *k : keys) {
        if (!c.body.contains(QLatin1String(k)))
            continue;
        // Non-string values turn into empty text before the checks.
        const QString v = c.body.value(QLatin1String(k)).toString().trimmed();
        if (v.size() > 500)
            return message(422, QStringLiteral("Keep each branding field under 500 characters."));
        if (QByteArray(k).endsWith("_color") && !colour.match(v).hasMatch())
            return message(422, QStringLiteral("Colours must be # followed by six hexadecimal digits."));
        if (QByteArray(k) == "reply_to" && !v.isEmpty() && !validEmail(v))
            return message(422, QStringLiteral("The reply-to address is not a valid email address."));
        b.insert(QLatin1String(k), v);
    }
    // Set even when the body held none of the keys.
    b.insert(QStringLiteral("is_custom"), true);
    c.account->branding = b;
    return record(b);
}

// ---- AI drafts ----

Reply Service::aiDraftSms(Ctx &c)
{
    // The prompt is trimmed and must be 1 to 500 characters; drafts are filled from fixed
    // templates, not generated.
    const QString prompt = trimmed(c.body, "prompt");
    if (prompt.isEmpty() || prompt.size() > 500)
        return fieldError(QStringLiteral("prompt"), QStringLiteral("Give a few keywords (up to 500 characters) to draft from."));
    const QString tone = trimmed(c.body, "tone");
    QString text;
    // The tone picks one of three templates; a missing or unknown tone falls to the friendly one.
    if (tone == QLatin1String("professional"))
        text = QStringLiteral("Dear customer, %1. For details, reply to this message.").arg(prompt);
    else if (tone == QLatin1String("urgent"))
        text = QStringLiteral("Reminder: %1 — act today! Reply STOP to opt out.").arg(prompt);
    else
        text = QStringLiteral("Hi there! %1. We'd love to see you soon 😊").arg(prompt);
    return record(QJsonObject{{QStringLiteral("text"), text}});
}

Reply Service::aiDraftEmail(Ctx &c)
{
    const QString prompt = trimmed(c.body, "prompt");
    if (prompt.isEmpty() || prompt.size() > 500)
        return fieldError(QStringLiteral("prompt"), QStringLiteral("Give a few keywords (up to 500 characters) to draft from."));
    // The subject is the first 60 characters of the prompt; since the prompt is non-empty, index 0
    // exists when its first character is uppercased.
    QString subject = prompt.left(60);
    subject[0] = subject[0].toUpper();
    // The sign-off uses branding's brand_name when that value is a string, otherwise the account
    // name.
    const QString body = QStringLiteral("Hello,\n\nWe wanted to share some news with you: %1.\n\n"
                                        "If you have any questions, simply reply to this email and our team will help.\n\n"
                                        "Best regards,\n%2")
                             .arg(prompt, c.account->branding.value(QStringLiteral("brand_name")).toString(c.account->name));
    return record(QJsonObject{{QStringLiteral("subject"), subject}, {QStringLiteral("body"), body}});
}

// ---- voice ----

namespace {
// The parsed fields of a voice call or voice schedule, filled by voiceRequest.
struct VoiceRequest
{
    QStringList to;
    QString message;
    QString audioUrl;
    bool record = false;
};

// How a voice campaign names whom it calls.
QString recipientsLabel(const QStringList &to)
{
    // One recipient is named by its number; more are named by a count, such as "3 recipients".
    return to.size() == 1 ? to.first() : QStringLiteral("%1 recipients").arg(to.size());
}
} // namespace

static bool voiceRequest(const QJsonObject &body, VoiceRequest *r, Reply *fail)
{
    // Either a spoken message or an audio URL is needed, and both may be given; the message is
    // trimmed and capped at 3,000 characters, while the URL is only trimmed.
    if (!recipientsOf(body, &r->to)) {
        *fail = badRecipients();
        return false;
    }
    r->message = body.value(QStringLiteral("message")).toString().trimmed();
    r->audioUrl = body.value(QStringLiteral("audio_url")).toString().trimmed();
    // toBool(false) makes any non-boolean value count as no recording.
    r->record = body.value(QStringLiteral("record")).toBool(false);
    if (r->message.isEmpty() && r->audioUrl.isEmpty()) {
        *fail = fieldError(QStringLiteral("message"), QStringLiteral("Add a message to speak or an audio clip to play."));
        return false;
    }
    if (r->message.size() > 3000) {
        *fail = fieldError(QStringLiteral("message"), QStringLiteral("Keep the message under 3,000 characters."));
        return false;
    }
    return true;
}

// Voice numbers get no digit check, unlike SMS, so every recipient is charged and gets a call.
Reply Service::voiceCall(Ctx &c)
{
    Account &a = *c.account;
    VoiceRequest r;
    Reply fail;
    if (!voiceRequest(c.body, &r, &fail))
        return fail;
    // The plan matters only when recording is requested.
    const QJsonObject plan = planJson(a.planKey, true);
    if (r.record && !plan.value(QStringLiteral("entitlements")).toObject().value(QStringLiteral("voice_recording")).toBool())
        return upgradeRequired(QStringLiteral("Call recording is not included in your plan."));
    // chargeVoice receives the recipient count and runs before any call exists, so a 402 leaves
    // calls and campaigns untouched.
    if (!chargeVoice(a, r.to.size()))
        return message(402, QStringLiteral("Insufficient balance. Top up your wallet to call."));
    QJsonArray ids;
    for (const QString &p : r.to) {
        // Each recipient gets its own Call in m_calls, which holds the calls of every account,
        // told apart by accountId; ids keeps the recipients' order.
        Call call;
        call.id = nextId();
        call.accountId = a.id;
        call.to = p;
        call.record = r.record;
        call.createdAt = now();
        m_calls.push_back(call);
        ids.append(call.id);
    }
    // One campaign entry per request, linked to the first call only; is_audio is true only for an
    // audio clip with no spoken text.
    a.voiceCampaigns.prepend(QJsonObject{{QStringLiteral("id"), nextId()},
                                         {QStringLiteral("call_id"), ids.first()},
                                         {QStringLiteral("title"), shortTitle(r.message, QStringLiteral("Audio message"))},
                                         {QStringLiteral("to"), recipientsLabel(r.to)},
                                         {QStringLiteral("is_audio"), !r.audioUrl.isEmpty() && r.message.isEmpty()},
                                         {QStringLiteral("status"), QStringLiteral("queued")},
                                         {QStringLiteral("created_at"), iso(now())}});
    // voice_calls grows per recipient, but tts_used grows by one per request whenever a message is
    // spoken.
    bump(a, QStringLiteral("voice_calls"), r.to.size());
    if (!r.message.isEmpty())
        bump(a, QStringLiteral("tts_used"), 1);
    // The single reply names the call; the bulk reply lists every call id in recipient order.
    if (r.to.size() == 1)
        return object(QJsonObject{{QStringLiteral("bulk"), false},
                                  {QStringLiteral("id"), ids.first()},
                                  {QStringLiteral("status"), QStringLiteral("queued")},
                                  {QStringLiteral("to"), r.to.first()},
                                  {QStringLiteral("recorded"), r.record}});
    return object(QJsonObject{{QStringLiteral("bulk"), true},
                              {QStringLiteral("placed"), qint64(r.to.size())},
                              {QStringLiteral("recipients"), qint64(r.to.size())},
                              {QStringLiteral("ids"), ids},
                              {QStringLiteral("recorded"), r.record}});
}

// Uses the same parsing as voiceCall, but checks neither the recording entitlement nor the
// balance, and creates no Call.
Reply Service::voiceSchedule(Ctx &c)
{
    Account &a = *c.account;
    VoiceRequest r;
    Reply fail;
    if (!voiceRequest(c.body, &r, &fail))
        return fail;
    QDateTime at;
    if (!sendTime(c.body, "send_at", now(), &at, &fail))
        return fail;
    return addScheduled(a,
                        QJsonObject{{QStringLiteral("channel"), QStringLiteral("voice")},
                                    {QStringLiteral("title"), shortTitle(r.message, QStringLiteral("Audio message"))},
                                    {QStringLiteral("to"), recipientsLabel(r.to)}},
                        r.to.size(), at);
}

Reply Service::voiceRecent(Ctx &c)
{
    // Voice campaigns, newest first.
    return list(c.account->voiceCampaigns);
}

Reply Service::callStatusReply(Ctx &c)
{
    // Scans every call in m_calls; a call of another account is treated as missing, and a path
    // with no id compares against 0.
    for (const Call &call : m_calls) {
        if (call.id != c.ids.value(0) || call.accountId != c.account->id)
            continue;
        int duration = 0;
        // callStatus gives the current status and fills duration.
        const QString status = callStatus(call, &duration);
        return object(QJsonObject{{QStringLiteral("id"), call.id},
                                  {QStringLiteral("to"), call.to},
                                  {QStringLiteral("status"), status},
                                  {QStringLiteral("duration_sec"), duration},
                                  {QStringLiteral("created_at"), iso(call.createdAt)}});
    }
    return message(404, QStringLiteral("Call not found."));
}

Reply Service::hangup(Ctx &c)
{
    // The same lookup as callStatusReply, but by reference so hungUpAt can be set in place.
    for (Call &call : m_calls) {
        if (call.id != c.ids.value(0) || call.accountId != c.account->id)
            continue;
        // The status is read before the hang-up is recorded.
        const QString status = callStatus(call);
        // hungUpAt is set only once, and never for a call already completed, so a second hang-up
        // keeps the first time.
        if (!call.hungUpAt.isValid() && status != QLatin1String("completed"))
            call.hungUpAt = now();
        // settle runs for the account whether or not the hang-up changed anything, and the reply
        // reads the status again afterwards.
        settle(*c.account);
        return object(QJsonObject{{QStringLiteral("message"), QStringLiteral("Call ended.")},
                                  {QStringLiteral("status"), callStatus(call)}});
    }
    return message(404, QStringLiteral("Call not found."));
}

Reply Service::recordingsList(Ctx &c)
{
    QJsonArray out;
    // Each recipient entry is a copy stripped of detail and ready_at; the stored records keep both
    // keys.
    for (const QJsonValue &v : std::as_const(c.account->recordings)) {
        QJsonObject r = v.toObject();
        r.remove(QStringLiteral("detail"));
        r.remove(QStringLiteral("ready_at"));
        out.append(r);
    }
    return list(out);
}

Reply Service::recordingDetail(Ctx &c)
{
    // Recordings are looked up by id within the caller's own account only.
    const qsizetype i = indexOf(c.account->recordings, c.ids.value(0));
    if (i < 0)
        return message(404, QStringLiteral("Recording not found."));
    const QJsonObject r = c.account->recordings.at(i).toObject();
    // The URL points at this service's own port, with the recording id in the file name.
    QJsonObject d{{QStringLiteral("id"), r.value(QStringLiteral("id"))},
                  {QStringLiteral("transcription_status"), r.value(QStringLiteral("transcription_status"))},
                  {QStringLiteral("url"), QStringLiteral("http://127.0.0.1:%1/media/recording-%2.mp3").arg(m_port).arg(r.value(QStringLiteral("id")).toInteger())}};
    const QString status = r.value(QStringLiteral("transcription_status")).toString();
    // Transcript and summary are filled only when transcription_status is "done"; the seeded
    // detail wins for each key, and a missing key falls back to a fixed sample.
    if (status == QLatin1String("done")) {
        const QJsonObject seeded = r.value(QStringLiteral("detail")).toObject();
        d.insert(QStringLiteral("transcript"), seeded.contains(QStringLiteral("transcript"))
                                                   ? seeded.value(QStringLiteral("transcript"))
                                                   : QJsonValue(QStringLiteral("Agent: Hello, this is a call from our team.\nCaller: Hi, thanks for calling.\nAgent: We wanted to remind you about your appointment.\nCaller: Great, see you then.")));
        d.insert(QStringLiteral("summary"), seeded.contains(QStringLiteral("summary"))
                                                ? seeded.value(QStringLiteral("summary"))
                                                : QJsonValue(QJsonObject{{QStringLiteral("summary"), QStringLiteral("A short reminder call; the caller confirmed the appointment.")},
                                                                         {QStringLiteral("action_items"), QJsonArray{QStringLiteral("Keep the appointment in the calendar")}}}));
    } else {
        // Otherwise both keys are still present, as empty text and an empty object, so readers can
        // rely on them.
        d.insert(QStringLiteral("transcript"), QString());
        d.insert(QStringLiteral("summary"), QJsonObject());
    }
    return record(d);
}

Reply Service::audioClips(Ctx &c)
{
    // Returned as stored.
    return list(c.account->audioClips);
}

// ---- text-to-speech messages ----

Reply Service::ttsList(Ctx &c)
{
    // Text-to-speech messages, newest first.
    return list(c.account->tts);
}

Reply Service::ttsSave(Ctx &c)
{
    // The name is trimmed, but the text is kept as sent; only its trimmed form must be non-empty,
    // and the 3,000 limit counts the untrimmed text.
    const QString name = trimmed(c.body, "name");
    const QString text = c.body.value(QStringLiteral("text")).toString();
    if (name.isEmpty() || name.size() > 120)
        return fieldError(QStringLiteral("name"), QStringLiteral("Give the message a name of up to 120 characters."));
    if (text.trimmed().isEmpty() || text.size() > 3000)
        return fieldError(QStringLiteral("text"), QStringLiteral("Enter the text to speak (up to 3,000 characters)."));
    // A blank voice or language falls back to a fixed voice name and to "en".
    const QString voice = trimmed(c.body, "voice");
    const QJsonObject item{{QStringLiteral("id"), nextId()},
                           {QStringLiteral("name"), name},
                           {QStringLiteral("text"), text},
                           {QStringLiteral("voice"), voice.isEmpty() ? QStringLiteral("Telnyx.NaturalHD.andersen_johan") : voice},
                           {QStringLiteral("language"), trimmed(c.body, "language").isEmpty() ? QStringLiteral("en") : trimmed(c.body, "language")},
                           {QStringLiteral("is_audio"), false},
                           {QStringLiteral("created_at"), iso(now())}};
    c.account->tts.prepend(item);
    // Saving counts as one text-to-speech use, and the 201 reply carries the stored record.
    bump(*c.account, QStringLiteral("tts_used"), 1);
    return record(item, 201);
}

Reply Service::ttsUpdate(Ctx &c)
{
    // A partial update: each key is checked only when present, and the record is replaced only
    // after every check passes, so a rejected update changes nothing.
    const qsizetype i = indexOf(c.account->tts, c.ids.value(0));
    if (i < 0)
        return message(404, QStringLiteral("Message not found."));
    QJsonObject item = c.account->tts.at(i).toObject();
    if (c.body.contains(QStringLiteral("name"))) {
        const QString name = trimmed(c.body, "name");
        if (name.isEmpty() || name.size() > 120)
            return fieldError(QStringLiteral("name"), QStringLiteral("Give the message a name of up to 120 characters."));
        item.insert(QStringLiteral("name"), name);
    }
    if (c.body.contains(QStringLiteral("text"))) {
        // Only the length is checked here, so an update can set empty text, which ttsSave would
        // refuse.
        const QString text = c.body.value(QStringLiteral("text")).toString();
        if (text.size() > 3000)
            return fieldError(QStringLiteral("text"), QStringLiteral("Keep the text under 3,000 characters."));
        item.insert(QStringLiteral("text"), text);
    }
    // A blank or absent voice keeps the stored one; language cannot be changed here.
    if (!trimmed(c.body, "voice").isEmpty())
        item.insert(QStringLiteral("voice"), trimmed(c.body, "voice"));
    c.account->tts.replace(i, item);
    return record(item);
}

Reply Service::ttsDelete(Ctx &c)
{
    // Replies 404 when the id is not in this account's list; otherwise the record is removed.
    return removeRecord(c.account->tts, c.ids.value(0), QStringLiteral("Message not found."),
                        QStringLiteral("Deleted."));
}

// ---- contacts and groups ----

Reply Service::contactsList(Ctx &c)
{
    // Without group_id, every contact is listed; with it, the value must be a positive whole
    // number (422 otherwise) naming a group of this account (404 otherwise).
    if (!c.query.hasQueryItem(QStringLiteral("group_id")))
        return list(c.account->contacts);
    const QString raw = c.query.queryItemValue(QStringLiteral("group_id"));
    bool ok = false;
    const qint64 groupId = raw.toLongLong(&ok);
    if (!ok || groupId <= 0)
        return fieldError(QStringLiteral("group_id"), QStringLiteral("The group id must be a whole number."));
    const qsizetype g = indexOf(c.account->groups, groupId);
    if (g < 0)
        return message(404, QStringLiteral("Group not found."));
    // Member ids go into a set so each contact is checked quickly; member ids with no matching
    // contact are skipped silently.
    QSet<qint64> members;
    for (const QJsonValue &v : c.account->groups.at(g).toObject().value(QStringLiteral("contact_ids")).toArray())
        members.insert(v.toInteger());
    QJsonArray out;
    // The output keeps the order of the contact book, not the group's member order.
    for (const QJsonValue &v : std::as_const(c.account->contacts))
        if (members.contains(v.toObject().value(QStringLiteral("id")).toInteger()))
            out.append(v);
    return list(out);
}

namespace {
bool tagsOf(const QJsonValue &v, QJsonArray *out)
{
    // At most 20 tags, each trimmed to 1–60 characters; a non-string item becomes empty text and
    // fails. Tags are appended as they pass, so out may hold a partial list on false.
    if (!v.isArray() || v.toArray().size() > 20)
        return false;
    for (const QJsonValue &t : v.toArray()) {
        const QString s = t.toString().trimmed();
        if (s.isEmpty() || s.size() > 60)
            return false;
        out->append(s);
    }
    return true;
}

// Checks the contact fields a body carries (a new contact always has a name and a phone);
// fills `tags` when the body has them. False with the reply to send when one is wrong.
bool contactFields(const QJsonObject &body, bool isNew, QJsonArray *tags, Reply *fail)
{
    // For a new contact, every field is checked whether sent or not, so a missing name or phone
    // fails; for an update, only the keys the body holds are checked.
    const auto given = [&](const char *key) { return isNew || body.contains(QLatin1String(key)); };
    if (given("name")) {
        const QString name = trimmed(body, "name");
        if (name.isEmpty() || name.size() > 120) {
            *fail = fieldError(QStringLiteral("name"), QStringLiteral("Full name is required."));
            return false;
        }
    }
    if (given("phone")) {
        const QString phone = trimmed(body, "phone");
        // Needs at least 6 digits and at most 32 characters, counting any spaces or punctuation.
        if (digitCount(phone) < 6 || phone.size() > 32) {
            *fail = fieldError(QStringLiteral("phone"), QStringLiteral("Enter a valid phone number."));
            return false;
        }
    }
    if (given("email")) {
        const QString email = trimmed(body, "email");
        // An empty email passes; only a non-empty one must look like an address.
        if (!email.isEmpty() && !validEmail(email)) {
            *fail = fieldError(QStringLiteral("email"), QStringLiteral("The email must be a valid email address."));
            return false;
        }
    }
    // Tags are optional on create and update alike.
    if (body.contains(QStringLiteral("tags")) && !tagsOf(body.value(QStringLiteral("tags")), tags)) {
        *fail = fieldError(QStringLiteral("tags"), QStringLiteral("Tags must be a list of short texts."));
        return false;
    }
    return true;
}
} // namespace

Reply Service::contactCreate(Ctx &c)
{
    QJsonArray tags;
    Reply fail;
    if (!contactFields(c.body, true, &tags, &fail))
        return fail;
    const QString name = trimmed(c.body, "name");
    const QString phone = trimmed(c.body, "phone");
    const QString email = trimmed(c.body, "email");
    const QString source = trimmed(c.body, "source");
    // Company and notes are cut silently to 200 and 2,000 characters. A source other than device
    // or import is stored as manual, and every new contact starts with consent pending and
    // favorite false.
    const QJsonObject item{{QStringLiteral("id"), nextId()},
                           {QStringLiteral("name"), name},
                           {QStringLiteral("phone"), phone},
                           {QStringLiteral("email"), email},
                           {QStringLiteral("company"), trimmed(c.body, "company").left(200)},
                           {QStringLiteral("notes"), trimmed(c.body, "notes").left(2000)},
                           {QStringLiteral("tags"), tags},
                           {QStringLiteral("favorite"), false},
                           {QStringLiteral("consent"), QStringLiteral("pending")},
                           {QStringLiteral("source"), (source == QLatin1String("device") || source == QLatin1String("import")) ? source : QStringLiteral("manual")},
                           {QStringLiteral("created_at"), iso(now())}};
    // Appended, so contacts stay oldest first, unlike most lists here, which are prepended.
    c.account->contacts.append(item);
    return record(item, 201);
}

Reply Service::contactUpdate(Ctx &c)
{
    // A missing contact gives 404 before the body is checked.
    const qsizetype i = indexOf(c.account->contacts, c.ids.value(0));
    if (i < 0)
        return message(404, QStringLiteral("Contact not found."));
    QJsonArray tags;
    Reply fail;
    if (!contactFields(c.body, false, &tags, &fail))
        return fail;
    QJsonObject item = c.account->contacts.at(i).toObject();
    // Only the keys the body holds are overwritten; absent ones keep their stored values.
    for (const char *k : {"name", "phone", "email"})
        if (c.body.contains(QLatin1String(k)))
            item.insert(QLatin1String(k), trimmed(c.body, k));
    // Both fields are cut to 2,000 characters on update.
    for (const char *k : {"company", "notes"})
        if (c.body.contains(QLatin1String(k)))
            item.insert(QLatin1String(k), trimmed(c.body, k).left(2000));
    if (c.body.contains(QStringLiteral("tags")))
        item.insert(QStringLiteral("tags"), tags);
    // toBool turns any non-boolean favorite value into false.
    if (c.body.contains(QStringLiteral("favorite")))
        item.insert(QStringLiteral("favorite"), c.body.value(QStringLiteral("favorite")).toBool());
    c.account->contacts.replace(i, item);
    return record(item);
}

namespace {
void dropFromGroups(QJsonArray &groups, const QSet<qint64> &ids)
{
    // Rewrites every group's contact_ids without the given ids; groups that held none of them are
    // written back unchanged.
    for (qsizetype g = 0; g < groups.size(); ++g) {
        QJsonObject group = groups.at(g).toObject();
        QJsonArray kept;
        for (const QJsonValue &v : group.value(QStringLiteral("contact_ids")).toArray())
            if (!ids.contains(v.toInteger()))
                kept.append(v);
        group.insert(QStringLiteral("contact_ids"), kept);
        groups.replace(g, group);
    }
}
} // namespace

Reply Service::contactDelete(Ctx &c)
{
    const Reply r = removeRecord(c.account->contacts, c.ids.value(0), QStringLiteral("Contact not found."),
                                 QStringLiteral("Contact deleted."));
    // Groups are cleaned only after a successful delete; the braces build a one-element set from
    // the path id.
    if (r.status == 200)
        dropFromGroups(c.account->groups, {c.ids.value(0)});
    return r;
}

Reply Service::contactsImport(Ctx &c)
{
    const QJsonValue v = c.body.value(QStringLiteral("contacts"));
    // Up to 5,000 items; an empty array is accepted and creates nothing.
    if (!v.isArray() || v.toArray().size() > 5000)
        return fieldError(QStringLiteral("contacts"), QStringLiteral("Send a list of up to 5,000 contacts."));
    QString source = trimmed(c.body, "source");
    // Only "import" is kept; any other or missing source is stored as device, unlike
    // contactCreate, whose default is manual.
    if (source != QLatin1String("import"))
        source = QStringLiteral("device");
    // Seeded with the normalised phones of the existing book; each imported number is added as
    // well, so repeats within one import are skipped too.
    QSet<QString> known;
    for (const QJsonValue &k : std::as_const(c.account->contacts))
        known.insert(normalPhone(k.toObject().value(QStringLiteral("phone")).toString()));
    qint64 created = 0, skipped = 0;
    for (const QJsonValue &item : v.toArray()) {
        // A non-object item reads as an empty object, whose empty phone is then skipped.
        const QJsonObject o = item.toObject();
        QString phone = o.value(QStringLiteral("phone")).toString().trimmed();
        // Spaces are removed from the stored phone, while parentheses and hyphens stay; the length
        // limits apply to this form.
        phone.remove(QLatin1Char(' '));
        // Example: with "+1 555-0100" in the book, the key is "+15550100"; an import of "+1 (555)
        // 0100" becomes "+1(555)0100", whose key is also "+15550100", so it is skipped.
        const QString key = normalPhone(phone);
        // A number already in the book is not added again.
        if (phone.size() < 6 || phone.size() > 32 || known.contains(key)) {
            ++skipped;
            continue;
        }
        known.insert(key);
        // An imported contact carries only a name (trimmed, cut to 120, possibly empty) and a
        // phone; no digit count is checked here, unlike contactCreate.
        c.account->contacts.append(QJsonObject{{QStringLiteral("id"), nextId()},
                                               {QStringLiteral("name"), o.value(QStringLiteral("name")).toString().trimmed().left(120)},
                                               {QStringLiteral("phone"), phone},
                                               {QStringLiteral("email"), QString()},
                                               {QStringLiteral("company"), QString()},
                                               {QStringLiteral("notes"), QString()},
                                               {QStringLiteral("tags"), QJsonArray()},
                                               {QStringLiteral("favorite"), false},
                                               {QStringLiteral("consent"), QStringLiteral("pending")},
                                               {QStringLiteral("source"), source},
                                               {QStringLiteral("created_at"), iso(now())}});
        ++created;
    }
    // skipped counts short, over-long and already known numbers together.
    return object(QJsonObject{{QStringLiteral("created"), created}, {QStringLiteral("skipped"), skipped}});
}

Reply Service::duplicates(Ctx &c)
{
    // Groups contact ids by normalised phone. Only numbers shared by two or more contacts are
    // reported, contacts with an empty phone are left out, and QMap's key order sorts the groups
    // by normalised phone.
    QMap<QString, QJsonArray> byPhone;
    for (const QJsonValue &v : std::as_const(c.account->contacts)) {
        const QJsonObject o = v.toObject();
        byPhone[normalPhone(o.value(QStringLiteral("phone")).toString())].append(o.value(QStringLiteral("id")));
    }
    QJsonArray groups;
    for (auto it = byPhone.cbegin(); it != byPhone.cend(); ++it)
        if (it.value().size() > 1 && !it.key().isEmpty())
            groups.append(QJsonObject{{QStringLiteral("phone"), it.key()}, {QStringLiteral("ids"), it.value()}});
    return object(QJsonObject{{QStringLiteral("count"), qint64(groups.size())}, {QStringLiteral("data"), groups}});
}

Reply Service::dedupe(Ctx &c)
{
    // Keep the oldest (lowest id) contact of each number.
    QMap<QString, qint64> keep;
    // The first pass settles one surviving id per normalised phone; the second keeps only the
    // contact holding it. Example: ids 5 and 9 both at "+15550100" keep 5 and remove 9.
    for (const QJsonValue &v : std::as_const(c.account->contacts)) {
        const QJsonObject o = v.toObject();
        const QString key = normalPhone(o.value(QStringLiteral("phone")).toString());
        const qint64 id = o.value(QStringLiteral("id")).toInteger();
        if (!keep.contains(key) || id < keep.value(key))
            keep.insert(key, id);
    }
    QJsonArray kept;
    QSet<qint64> removed;
    for (const QJsonValue &v : std::as_const(c.account->contacts)) {
        const QJsonObject o = v.toObject();
        const qint64 id = o.value(QStringLiteral("id")).toInteger();
        if (keep.value(normalPhone(o.value(QStringLiteral("phone")).toString())) == id)
            kept.append(o);
        else
            removed.insert(id);
    }
    // The book keeps its order minus the removed entries, and the removed ids are also taken out
    // of every group.
    c.account->contacts = kept;
    dropFromGroups(c.account->groups, removed);
    // removed counts contacts dropped, not numbers merged.
    return object(QJsonObject{{QStringLiteral("message"), QStringLiteral("Duplicates merged.")},
                              {QStringLiteral("removed"), qint64(removed.size())}});
}

Reply Service::contactGroups(Ctx &c)
{
    // Lists each group's id, name and member count; the member ids themselves are left out.
    QJsonArray out;
    for (const QJsonValue &v : std::as_const(c.account->groups)) {
        const QJsonObject g = v.toObject();
        out.append(QJsonObject{{QStringLiteral("id"), g.value(QStringLiteral("id"))},
                               {QStringLiteral("name"), g.value(QStringLiteral("name"))},
                               {QStringLiteral("contacts_count"), qint64(g.value(QStringLiteral("contact_ids")).toArray().size())}});
    }
    return list(out);
}

Reply Service::geoCountry(Ctx &c)
{
    static const QHash<QString, QString> dials = {
        {QStringLiteral("US"), QStringLiteral("+1")},   {QStringLiteral("CA"), QStringLiteral("+1")},
        {QStringLiteral("GB"), QStringLiteral("+44")},  {QStringLiteral("NG"), QStringLiteral("+234")},
        {QStringLiteral("GH"), QStringLiteral("+233")}, {QStringLiteral("KE"), QStringLiteral("+254")},
        {QStringLiteral("ZA"), QStringLiteral("+27")},  {QStringLiteral("IN"), QStringLiteral("+91")},
        {QStringLiteral("DE"), QStringLiteral("+49")},  {QStringLiteral("FR"), QStringLiteral("+33")},
    };
    // An account country missing from the table falls back to US with +1.
    const QString country = dials.contains(c.account->country) ? c.account->country : QStringLiteral("US");
    return object(QJsonObject{{QStringLiteral("country"), country}, {QStringLiteral("dial"), dials.value(country)}});
}

// ---- reminders and notifications ----

Reply Service::remindersList(Ctx &c)
{
    return list(c.account->reminders);
}

Reply Service::reminderCreate(Ctx &c)
{
    // The channel must be exactly sms, voice or whatsapp; the match is case-sensitive.
    const QString channel = trimmed(c.body, "channel");
    if (channel != QLatin1String("sms") && channel != QLatin1String("voice") && channel != QLatin1String("whatsapp"))
        return fieldError(QStringLiteral("channel"), QStringLiteral("Choose SMS, voice or WhatsApp."));
    const QString to = trimmed(c.body, "to_number");
    // The same phone rule as for contacts: at least 6 digits, at most 32 characters.
    if (digitCount(to) < 6 || to.size() > 32)
        return fieldError(QStringLiteral("to_number"), QStringLiteral("Enter a valid phone number."));
    const QString text = trimmed(c.body, "message");
    if (text.isEmpty() || text.size() > 1000)
        return fieldError(QStringLiteral("message"), QStringLiteral("Write a reminder message of up to 1,000 characters."));
    QDateTime at;
    Reply fail;
    // remind_at follows the send-time rules: at most 60 seconds in the past and 366 days ahead,
    // stored in UTC.
    if (!sendTime(c.body, "remind_at", now(), &at, &fail))
        return fail;
    // The timezone is stored as given, defaulting to UTC, and plays no part in reading remind_at.
    const QJsonObject item{{QStringLiteral("id"), nextId()},
                           {QStringLiteral("channel"), channel},
                           {QStringLiteral("message"), text},
                           {QStringLiteral("remind_at_utc"), iso(at)},
                           {QStringLiteral("to_number"), to},
                           {QStringLiteral("timezone"), trimmed(c.body, "timezone").isEmpty() ? QStringLiteral("UTC") : trimmed(c.body, "timezone")},
                           {QStringLiteral("status"), QStringLiteral("pending")}};
    // Newest first; every new reminder starts as pending.
    c.account->reminders.prepend(item);
    return record(item, 201);
}

Reply Service::reminderCancel(Ctx &c)
{
    const qsizetype i = indexOf(c.account->reminders, c.ids.value(0));
    if (i < 0)
        return message(404, QStringLiteral("Reminder not found."));
    QJsonObject r = c.account->reminders.at(i).toObject();
    // Only a pending reminder moves to cancelled, so a second cancel returns 422.
    if (r.value(QStringLiteral("status")) != QLatin1String("pending"))
        return message(422, QStringLiteral("Only pending reminders can be cancelled."));
    r.insert(QStringLiteral("status"), QStringLiteral("cancelled"));
    c.account->reminders.replace(i, r);
    return message(200, QStringLiteral("Reminder cancelled."));
}

Reply Service::notificationsList(Ctx &c)
{
    // Counts entries whose read_at is JSON null; a missing read_at key is Undefined in Qt, not
    // null, so such an entry counts as read.
    qint64 unread = 0;
    for (const QJsonValue &v : std::as_const(c.account->notifications))
        unread += v.toObject().value(QStringLiteral("read_at")).isNull() ? 1 : 0;
    // unread sits beside data in the same reply object.
    return list(c.account->notifications, QJsonObject{{QStringLiteral("unread"), unread}});
}

Reply Service::notificationRead(Ctx &c)
{
    const qsizetype i = indexOf(c.account->notifications, c.ids.value(0));
    if (i < 0)
        return message(404, QStringLiteral("Notification not found."));
    QJsonObject n = c.account->notifications.at(i).toObject();
    // read_at is stamped only the first time, so marking again keeps the first time and still
    // replies 200.
    if (n.value(QStringLiteral("read_at")).isNull())
        n.insert(QStringLiteral("read_at"), iso(now()));
    c.account->notifications.replace(i, n);
    return message(200, QStringLiteral("Marked as read."));
}

Reply Service::campaignsScheduled(Ctx &c)
{
    // Entries from addScheduled, newest scheduled first; reminders are kept in their own list.
    return list(c.account->scheduled);
}

} // namespace standin
