// SMS, e-mail, AI drafting, branding, voice calls, recordings, text-to-speech, contact import
// and groups, reminders and notifications.
#include "core/network/session_notifier.h"

#include "core/network/api_client.h"
#include "core/network/get_reads.h"
#include "core/network/reply_number.h"
#include "core/network/wire_time.h"
#include "core/off_thread.h"

#include <QPointer>

namespace {
// Sent as `country` by estimateSms, sendSms and voiceCall; the scheduled sends and both e-mail
// calls send no country.
const QString kCountry = QStringLiteral("US");

// Recipients go out as a JSON array of strings in the caller's order, with duplicates kept; the
// e-mail calls pass their addresses through it too.
QJsonArray phones(const QStringList &recipients)
{
    return QJsonArray::fromStringList(recipients);
}

// `message` goes only when it holds more than white space, and then as typed.
void addMessage(JsonBody &body, const QString &message)
{
    if (!message.trimmed().isEmpty())
        body.add(QStringLiteral("message"), message);
}

// Takes the `data` member of the object reply::wholeBody gives for the reply. A missing, null,
// array or scalar `data` becomes an empty object, so a caller's `.value(key)` lookup sees an
// undefined value instead of a value of the wrong type.
QJsonObject dataOrEmpty(const QJsonValue &body)
{
    const QJsonValue data = reply::wholeBody(body).value(QStringLiteral("data"));
    return data.isObject() ? data.toObject() : QJsonObject{};
}

// A pasted phone book may hold hundreds of thousands of entries: its body is written on a
// worker thread.
QCoro::Task<JsonBody> buildImportBody(QList<Recipient> contacts, QString source)
{
    // Contacts and source are moved into the worker's lambda, so the list is read and later freed
    // off the calling thread. Each entry becomes a name-then-phone object, and the body holds
    // `contacts` before `source`.
    return offThread([contacts = std::move(contacts), source = std::move(source)] {
        QList<JsonBody> items;
        // One allocation covers all entries, so 100,000 contacts take 100,000 appends without the
        // list regrowing.
        items.reserve(contacts.size());
        for (const Recipient &r : contacts)
            items.append(JsonBody{{QStringLiteral("name"), r.name}, {QStringLiteral("phone"), r.phone}});
        JsonBody out;
        out.add(QStringLiteral("contacts"), items);
        out.add(QStringLiteral("source"), source);
        return out;
    });
}
} // namespace

// ---- SMS, e-mail, AI drafting, branding ----

QCoro::Task<qint64> SessionNotifier::estimateSms(qint64 recipientCount)
{
    // Only the recipient count goes, not the numbers, so an estimate needs no list. The cost comes
    // back as `data.total_minor` and replynum::wholeOr reads it; a reply with no `data` object
    // hands it an undefined value.
    const JsonBody body{{QStringLiteral("country"), kCountry}, {QStringLiteral("recipients"), recipientCount}};
    auto request = _apiClient()->post(QStringLiteral("/sms/estimate"), body);
    const QJsonValue result = co_await std::move(request);
    co_return replynum::wholeOr(dataOrEmpty(result).value(QStringLiteral("total_minor")));
}

QCoro::Task<QJsonObject> SessionNotifier::sendSms(QStringList recipients, QString body)
{
    const JsonBody payload{{QStringLiteral("recipients"), phones(recipients)},
                           {QStringLiteral("body"), body},
                           {QStringLiteral("country"), kCountry}};
    auto request = _apiClient()->post(QStringLiteral("/sms/send"), payload);
    const QJsonValue result = co_await std::move(request);
    co_await refreshQuietly(); // the messages went out: report that even if /me fails
    // The send reply's body is returned; the refresh above only updates the session and adds
    // nothing to it.
    co_return reply::wholeBody(result);
}

// Works like sendSms but with `send_at` in place of `country`, the time written by toWireTime as
// UTC with milliseconds. Unlike sendSms, no refresh follows.
QCoro::Task<QJsonObject> SessionNotifier::scheduleSms(QStringList recipients, QString body, QDateTime sendAt)
{
    const JsonBody payload{{QStringLiteral("recipients"), phones(recipients)},
                           {QStringLiteral("body"), body},
                           {QStringLiteral("send_at"), toWireTime(sendAt)}};
    auto request = _apiClient()->post(QStringLiteral("/sms/schedule"), payload);
    const QJsonValue result = co_await std::move(request);
    co_return reply::wholeBody(result);
}

// Uses the same recipient array as SMS, with `subject` and `body`; the whole reply body is
// returned for the caller to read.
QCoro::Task<QJsonObject> SessionNotifier::sendBulkEmail(QStringList recipients, QString subject, QString body)
{
    const JsonBody payload{{QStringLiteral("recipients"), phones(recipients)},
                           {QStringLiteral("subject"), subject},
                           {QStringLiteral("body"), body}};
    auto request = _apiClient()->post(QStringLiteral("/email/send"), payload);
    const QJsonValue result = co_await std::move(request);
    co_return reply::wholeBody(result);
}

// The scheduled form of sendBulkEmail: the same three keys plus `send_at` in UTC wire time.
QCoro::Task<QJsonObject> SessionNotifier::scheduleEmail(QStringList recipients, QString subject, QString body,
                                                        QDateTime sendAt)
{
    const JsonBody payload{{QStringLiteral("recipients"), phones(recipients)},
                           {QStringLiteral("subject"), subject},
                           {QStringLiteral("body"), body},
                           {QStringLiteral("send_at"), toWireTime(sendAt)}};
    auto request = _apiClient()->post(QStringLiteral("/email/schedule"), payload);
    const QJsonValue result = co_await std::move(request);
    co_return reply::wholeBody(result);
}

// The keywords go under `prompt`. The draft is `data.text` passed through jsonText, read from an
// empty object when the reply has no `data` object.
QCoro::Task<QString> SessionNotifier::aiDraftSms(QString keywords, QString tone)
{
    const JsonBody body{{QStringLiteral("prompt"), keywords}, {QStringLiteral("tone"), tone}};
    auto request = _apiClient()->post(QStringLiteral("/ai/draft-sms"), body);
    const QJsonValue result = co_await std::move(request);
    co_return jsonText(dataOrEmpty(result).value(QStringLiteral("text")));
}

QCoro::Task<EmailDraft> SessionNotifier::aiDraftEmail(QString keywords)
{
    // Unlike the SMS draft, the tone is fixed to professional rather than taken from the caller.
    const JsonBody body{{QStringLiteral("prompt"), keywords}, {QStringLiteral("tone"), QStringLiteral("professional")}};
    auto request = _apiClient()->post(QStringLiteral("/ai/draft-email"), body);
    const QJsonValue result = co_await std::move(request);
    const QJsonObject data = dataOrEmpty(result);
    // Subject and body are read independently, so a reply may fill one and leave the other to
    // jsonText's handling of an absent value.
    co_return EmailDraft{jsonText(data.value(QStringLiteral("subject"))), jsonText(data.value(QStringLiteral("body")))};
}

QCoro::Task<QJsonObject> SessionNotifier::emailBranding()
{
    auto request = _apiClient()->get(QStringLiteral("/email/branding"));
    const QJsonValue result = co_await std::move(request);
    // reply::recordUnderData picks the branding record out of the reply, for both the read and the
    // save.
    co_return reply::recordUnderData(result);
}

QCoro::Task<QJsonObject> SessionNotifier::saveEmailBranding(JsonBody branding)
{
    // Sent as the caller built it, keys in the caller's order.
    auto request = _apiClient()->post(QStringLiteral("/email/branding"), branding);
    const QJsonValue result = co_await std::move(request);
    co_return reply::recordUnderData(result);
}

// ---- voice calls, recordings, text-to-speech ----

QCoro::Task<QJsonObject> SessionNotifier::voiceCall(QStringList recipients, QString message, QString voice, bool record,
                                                    std::optional<QString> audioUrl)
{
    // Keys go in this order: recipients, message when it is not blank, voice, record, country,
    // then audio_url. An audioUrl holding an empty string is still sent, because only an absent
    // optional leaves it out.
    JsonBody body{{QStringLiteral("recipients"), phones(recipients)}};
    addMessage(body, message);
    body.add(QStringLiteral("voice"), voice);
    body.add(QStringLiteral("record"), record);
    body.add(QStringLiteral("country"), kCountry);
    if (audioUrl)
        body.add(QStringLiteral("audio_url"), *audioUrl);
    auto request = _apiClient()->post(QStringLiteral("/voice/call"), body);
    const QJsonValue result = co_await std::move(request);
    co_await refreshQuietly(); // the calls are placed: report that even if /me fails
    co_return reply::wholeBody(result);
}

// Builds its body as voiceCall does, with `send_at` taking the place of `country`, and without the
// refresh afterwards.
QCoro::Task<QJsonObject> SessionNotifier::scheduleVoice(QStringList recipients, QString message, QString voice,
                                                        bool record, QDateTime sendAt, std::optional<QString> audioUrl)
{
    JsonBody body{{QStringLiteral("recipients"), phones(recipients)}};
    addMessage(body, message);
    body.add(QStringLiteral("voice"), voice);
    body.add(QStringLiteral("record"), record);
    body.add(QStringLiteral("send_at"), toWireTime(sendAt));
    if (audioUrl)
        body.add(QStringLiteral("audio_url"), *audioUrl);
    auto request = _apiClient()->post(QStringLiteral("/voice/schedule"), body);
    const QJsonValue result = co_await std::move(request);
    co_return reply::wholeBody(result);
}

// Not a coroutine itself: the task reads::list builds is handed back unchanged, as for the other
// list reads below.
QCoro::Task<QJsonArray> SessionNotifier::recentVoice()
{
    return reads::list(_apiClient(), QStringLiteral("/voice/recent"));
}

// The id is taken as a JSON value and pathId writes it into the path; the whole reply body is the
// status.
QCoro::Task<QJsonObject> SessionNotifier::getCallStatus(QJsonValue callId)
{
    const QString path = QStringLiteral("/voice/calls/") + pathId(callId);
    auto request = _apiClient()->get(path);
    const QJsonValue result = co_await std::move(request);
    co_return reply::wholeBody(result);
}

// The reply of the hang-up POST is awaited and then dropped, so the task carries no result.
QCoro::Task<> SessionNotifier::hangupCall(QJsonValue callId)
{
    const QString path = QStringLiteral("/voice/calls/") + pathId(callId) + QStringLiteral("/hangup");
    auto request = _apiClient()->post(path);
    co_await std::move(request);
}

QCoro::Task<QJsonObject> SessionNotifier::recordingDetail(QJsonValue recordingId)
{
    const QString path = QStringLiteral("/voice/recordings/") + pathId(recordingId);
    auto request = _apiClient()->get(path);
    const QJsonValue result = co_await std::move(request);
    co_return reply::recordUnderData(result);
}

// The saved messages are the list reply::listUnderData finds in the reply.
QCoro::Task<QJsonArray> SessionNotifier::ttsList()
{
    auto request = _apiClient()->get(QStringLiteral("/tts"));
    const QJsonValue result = co_await std::move(request);
    co_return reply::listUnderData(result);
}

// `text` is left out only when it is empty. Unlike addMessage's check it is not trimmed, so a text
// of spaces is sent; language is always en.
QCoro::Task<QJsonObject> SessionNotifier::saveTts(QString name, QString text, QString voice)
{
    JsonBody body{{QStringLiteral("name"), name}};
    if (!text.isEmpty())
        body.add(QStringLiteral("text"), text);
    body.add(QStringLiteral("voice"), voice);
    body.add(QStringLiteral("language"), QStringLiteral("en"));
    auto request = _apiClient()->post(QStringLiteral("/tts"), body);
    const QJsonValue result = co_await std::move(request);
    co_return reply::recordUnderData(result);
}

QCoro::Task<> SessionNotifier::updateTts(QJsonValue messageId, QString name, QString text, QString voice)
{
    const QString path = QStringLiteral("/tts/") + pathId(messageId);
    // All three fields always go, an empty text included, where saveTts would leave the text out;
    // the reply is dropped.
    const JsonBody body{{QStringLiteral("name"), name}, {QStringLiteral("text"), text}, {QStringLiteral("voice"), voice}};
    auto request = _apiClient()->put(path, body);
    co_await std::move(request);
}

QCoro::Task<> SessionNotifier::deleteTts(QJsonValue messageId)
{
    const QString path = QStringLiteral("/tts/") + pathId(messageId);
    auto request = _apiClient()->del(path);
    co_await std::move(request);
}

// ---- contacts, groups, reminders, notifications ----

QCoro::Task<qint64> SessionNotifier::importContacts(QList<Recipient> contacts, QString source)
{
    // An empty book sends nothing, starts no worker and reports zero created.
    if (contacts.isEmpty())
        co_return 0;
    // The session may be gone when the body is ready.
    QPointer<SessionNotifier> self(this);
    // The list is moved to the builder, so this function must not read `contacts` again after this
    // point.
    auto building = buildImportBody(std::move(contacts), source);
    const JsonBody body = co_await std::move(building);
    // `this` may be used again only after this check. If the notifier was deleted while the body
    // was built, the import fails with RequestError rather than reaching _apiClient through a
    // dangling pointer.
    if (!self)
        throw RequestError(QStringLiteral("the session closed before the import was sent"));
    auto request = _apiClient()->post(QStringLiteral("/contacts/import"), body);
    const QJsonValue result = co_await std::move(request);
    // Returns the count from the top-level `created` key of the reply body, read through
    // replynum::wholeOr.
    co_return replynum::wholeOr(reply::wholeBody(result).value(QStringLiteral("created")));
}

QCoro::Task<QJsonArray> SessionNotifier::contactGroups()
{
    auto request = _apiClient()->get(QStringLiteral("/contact-groups"));
    const QJsonValue result = co_await std::move(request);
    co_return reply::listUnderData(result);
}

QCoro::Task<QList<Recipient>> SessionNotifier::contactsInGroup(QJsonValue groupId)
{
    // The client percent-encodes query values.
    const ApiClient::Query query{{QStringLiteral("group_id"), jsonText(groupId)}};
    auto request = _apiClient()->get(QStringLiteral("/contacts"), query);
    const QJsonValue result = co_await std::move(request);
    QList<Recipient> out;
    // Each item is read as an object. An item that is not an object still adds a Recipient, built
    // from absent `name` and `phone` values, so the result has one entry per list item.
    for (const QJsonValue &item : reply::listUnderData(result)) {
        const QJsonObject contact = item.toObject();
        out.append(Recipient{jsonText(contact.value(QStringLiteral("name"))),
                             jsonText(contact.value(QStringLiteral("phone")))});
    }
    co_return out;
}

QCoro::Task<> SessionNotifier::createReminder(QString channel, QString message, QDateTime remindAt, QString toNumber)
{
    // The time goes as UTC wire text, and the zone is always stated as UTC to match; `to_number`
    // is sent even when empty.
    const JsonBody body{{QStringLiteral("channel"), channel},
                        {QStringLiteral("to_number"), toNumber},
                        {QStringLiteral("message"), message},
                        {QStringLiteral("remind_at"), toWireTime(remindAt)},
                        {QStringLiteral("timezone"), QStringLiteral("UTC")}};
    auto request = _apiClient()->post(QStringLiteral("/reminders"), body);
    co_await std::move(request);
}

QCoro::Task<> SessionNotifier::cancelReminder(QJsonValue reminderId)
{
    const QString path = QStringLiteral("/reminders/") + pathId(reminderId);
    auto request = _apiClient()->del(path);
    co_await std::move(request);
}

QCoro::Task<> SessionNotifier::markNotificationRead(QJsonValue notificationId)
{
    // Marking a notification read is a POST with no body to that notification's /read path.
    const QString path = QStringLiteral("/notifications/") + pathId(notificationId) + QStringLiteral("/read");
    auto request = _apiClient()->post(path);
    co_await std::move(request);
}

// The reads from here down pass straight to the reads helpers; notifications alone keeps the whole
// body instead of a list.
QCoro::Task<QJsonArray> SessionNotifier::smsHistory()
{
    return reads::list(_apiClient(), QStringLiteral("/sms/history"));
}

QCoro::Task<QJsonArray> SessionNotifier::emailHistory()
{
    return reads::list(_apiClient(), QStringLiteral("/email/history"));
}

QCoro::Task<QJsonArray> SessionNotifier::scheduledCampaigns()
{
    return reads::list(_apiClient(), QStringLiteral("/campaigns/scheduled"));
}

QCoro::Task<QJsonArray> SessionNotifier::recordings()
{
    return reads::list(_apiClient(), QStringLiteral("/voice/recordings"));
}

QCoro::Task<QJsonArray> SessionNotifier::audioClips()
{
    return reads::list(_apiClient(), QStringLiteral("/voice/audio-clips"));
}

QCoro::Task<QJsonArray> SessionNotifier::reminders()
{
    return reads::list(_apiClient(), QStringLiteral("/reminders"));
}

QCoro::Task<QJsonObject> SessionNotifier::notifications()
{
    return reads::wholeBody(_apiClient(), QStringLiteral("/notifications"));
}
