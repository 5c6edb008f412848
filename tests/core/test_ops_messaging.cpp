// Messaging, voice, text-to-speech, contact, reminder and notification operations over real HTTP,
// the recording detail provider and the desktop form of the browser hooks.
#include "support/ops_fixture.h"

#include "core/providers/data_providers.h"
#include "core/web_io_stub/web_io.h"

#include <QJsonDocument>
#include <QTest>
#include <QTimeZone>

namespace {
// 10:07 at UTC+1 is 09:07 UTC.
const QDateTime kWhen(QDate(2026, 3, 5), QTime(10, 7), QTimeZone(3600));
// The two recipients used by every SMS and voice operation in run. The to array in the data rows
// spells out the same numbers.
const QStringList kTo{QStringLiteral("+15550001"), QStringLiteral("+15550002")};

// Turns a Recipient list into name and phone objects so it can be compared as JSON. A missing name
// or phone appears as an empty string.
QJsonValue recipientsJson(const QList<Recipient> &list)
{
    QJsonArray out;
    for (const Recipient &r : list)
        out.append(QJsonObject{{"name", r.name}, {"phone", r.phone}});
    return out;
}

// Runs one operation by name and renders what it returned as JSON (null for nothing).
// Ids are written as JSON in the arguments ("12", "'12'").
QJsonValue run(SessionNotifier *s, const QString &op, const QStringList &a)
{
    // Returns argument i when it exists and nothing otherwise, so rows with three arguments send
    // no audio_url.
    auto audio = [&](int i) { return a.size() > i ? std::optional<QString>(a[i]) : std::nullopt; };
    // The first argument is parsed as the recipient count. The returned amount is widened to
    // double for JSON.
    if (op == "estimateSms") return double(syncAwait(s->estimateSms(a[0].toLongLong())));
    if (op == "sendSms") return syncAwait(s->sendSms(kTo, a[0]));
    // kWhen is sent as UTC with milliseconds; 10:07 at UTC+1 appears as 2026-03-05T09:07:00.000Z.
    if (op == "scheduleSms") return syncAwait(s->scheduleSms(kTo, a[0], kWhen));
    if (op == "sendBulkEmail") return syncAwait(s->sendBulkEmail({QStringLiteral("a@b.c")}, a[0], a[1]));
    if (op == "scheduleEmail") return syncAwait(s->scheduleEmail({QStringLiteral("a@b.c")}, a[0], a[1], kWhen));
    if (op == "aiDraftSms") return syncAwait(s->aiDraftSms(a[0], a[1]));
    // The returned EmailDraft is flattened to a subject and body object so it can be compared as
    // JSON.
    if (op == "aiDraftEmail") {
        const EmailDraft d = syncAwait(s->aiDraftEmail(a[0]));
        return QJsonObject{{"subject", d.subject}, {"body", d.body}};
    }
    if (op == "emailBranding") return syncAwait(s->emailBranding());
    // logo_url is passed as an explicit null. The matching row expects it in the body, in the
    // given key order.
    if (op == "saveEmailBranding")
        return syncAwait(s->saveEmailBranding(JsonBody{{"sender_name", a[0]}, {"accent_color", a[1]}, {"logo_url", QJsonValue::Null}}));
    // Only the exact text "true" turns recording on; any other text means false. The optional
    // fourth argument is the audio URL.
    if (op == "voiceCall") return syncAwait(s->voiceCall(kTo, a[0], a[1], a[2] == "true", audio(3)));
    if (op == "scheduleVoice") return syncAwait(s->scheduleVoice(kTo, a[0], a[1], a[2] == "true", kWhen, audio(3)));
    if (op == "recentVoice") return syncAwait(s->recentVoice());
    if (op == "getCallStatus") return syncAwait(s->getCallStatus(jsonValue(a[0])));
    if (op == "hangupCall") { syncAwait(s->hangupCall(jsonValue(a[0]))); return QJsonValue::Null; }
    if (op == "recordingDetail") return syncAwait(s->recordingDetail(jsonValue(a[0])));
    if (op == "ttsList") return syncAwait(s->ttsList());
    if (op == "saveTts") return syncAwait(s->saveTts(a[0], a[1], a[2]));
    if (op == "updateTts") { syncAwait(s->updateTts(jsonValue(a[0]), a[1], a[2], a[3])); return QJsonValue::Null; }
    if (op == "deleteTts") { syncAwait(s->deleteTts(jsonValue(a[0]))); return QJsonValue::Null; }
    if (op == "importContacts") {
        QList<Recipient> list{{QStringLiteral("Ada"), QStringLiteral("+15550001")}, {QString(), QStringLiteral("+15550002")}};
        // With no arguments, the default source is used, which the data rows show as device. The
        // second contact has an empty name.
        return double(a.isEmpty() ? syncAwait(s->importContacts(list)) : syncAwait(s->importContacts(list, a[0])));
    }
    if (op == "contactGroups") return syncAwait(s->contactGroups());
    // The contacts come back as Recipient values and are turned into JSON through recipientsJson.
    if (op == "contactsInGroup") return recipientsJson(syncAwait(s->contactsInGroup(jsonValue(a[0]))));
    if (op == "createReminder") { syncAwait(s->createReminder(a[0], a[1], kWhen, a[2])); return QJsonValue::Null; }
    if (op == "cancelReminder") { syncAwait(s->cancelReminder(jsonValue(a[0]))); return QJsonValue::Null; }
    if (op == "markNotificationRead") { syncAwait(s->markNotificationRead(jsonValue(a[0]))); return QJsonValue::Null; }
    qFatal("unknown op %s", qPrintable(op));
    return {};
}
} // namespace

// Checks the messaging, voice, text-to-speech, contact, reminder and notification calls against a
// scripted service, together with the recording detail provider and the desktop browser hooks.
class OpsMessagingTest : public QObject
{
    Q_OBJECT

private slots:
    void requestsAndResults_data()
    {
        // Uses the same row layout as the auth tests: operation, arguments, reply, method, path,
        // request body and result.
        addRequestColumns();

        // The expected bodies are built as text around this array, so the key order in them
        // follows the text.
        const QByteArray to = j("['+15550001','+15550002']");
        // Every estimate sends the country US with the recipient count, and reads
        // data.total_minor; here 3 recipients give 120.
        QTest::newRow("estimateSms") << "estimateSms" << args({"3"}) << j("{'data':{'total_minor':120}}")
            << QByteArray("POST") << "/sms/estimate" << j("{'country':'US','recipients':3}") << j("120");
        // A missing data object gives 0; the next row shows that a missing total inside data also
        // gives 0.
        QTest::newRow("estimateSms no data") << "estimateSms" << args({"0"}) << j("{}") << QByteArray("POST")
            << "/sms/estimate" << j("{'country':'US','recipients':0}") << j("0");
        QTest::newRow("estimateSms no total") << "estimateSms" << args({"1"}) << j("{'data':{}}") << QByteArray("POST")
            << "/sms/estimate" << j("{'country':'US','recipients':1}") << j("0");
        // The message body is sent untrimmed, followed by the country US.
        QTest::newRow("sendSms untrimmed") << "sendSms" << args({" Hi there "}) << j("{'queued':2}") << QByteArray("POST")
            << "/sms/send" << "{\"recipients\":" + to + j(",'body':' Hi there ','country':'US'}") << j("{'queued':2}");
        // Scheduled SMS sends send_at instead of a country.
        QTest::newRow("scheduleSms") << "scheduleSms" << args({"Hi"}) << j("{'id':4}") << QByteArray("POST")
            << "/sms/schedule" << "{\"recipients\":" + to + j(",'body':'Hi','send_at':'2026-03-05T09:07:00.000Z'}")
            << j("{'id':4}");
        QTest::newRow("sendBulkEmail") << "sendBulkEmail" << args({"Sub", "<p>B</p>"}) << j("{'sent':1}")
            << QByteArray("POST") << "/email/send" << j("{'recipients':['a@b.c'],'subject':'Sub','body':'<p>B</p>'}")
            << j("{'sent':1}");
        QTest::newRow("scheduleEmail") << "scheduleEmail" << args({"S", "B"}) << j("{}") << QByteArray("POST")
            << "/email/schedule"
            << j("{'recipients':['a@b.c'],'subject':'S','body':'B','send_at':'2026-03-05T09:07:00.000Z'}") << j("{}");
        // The draft text is read from data.text.
        QTest::newRow("aiDraftSms") << "aiDraftSms" << args({"sale, friday", "friendly"}) << j("{'data':{'text':'Big sale!'}}")
            << QByteArray("POST") << "/ai/draft-sms" << j("{'prompt':'sale, friday','tone':'friendly'}") << j("'Big sale!'");
        // With no data, the draft is an empty string rather than an error.
        QTest::newRow("aiDraftSms no data") << "aiDraftSms" << args({"x", "y"}) << j("{}") << QByteArray("POST")
            << "/ai/draft-sms" << j("{'prompt':'x','tone':'y'}") << j("''");
        // The email draft always sends the tone professional.
        QTest::newRow("aiDraftEmail") << "aiDraftEmail" << args({"launch"}) << j("{'data':{'subject':'New','body':'Hello'}}")
            << QByteArray("POST") << "/ai/draft-email" << j("{'prompt':'launch','tone':'professional'}")
            << j("{'body':'Hello','subject':'New'}");
        // A missing data object gives an empty subject and body.
        QTest::newRow("aiDraftEmail no data") << "aiDraftEmail" << args({"x"}) << j("{}") << QByteArray("POST")
            << "/ai/draft-email" << j("{'prompt':'x','tone':'professional'}") << j("{'body':'','subject':''}");
        QTest::newRow("emailBranding") << "emailBranding" << args({}) << j("{'data':{'is_custom':false}}")
            << QByteArray("GET") << "/email/branding" << QByteArray() << j("{'is_custom':false}");
        // The body keeps the insertion order of the JsonBody, with logo_url last.
        QTest::newRow("saveEmailBranding keeps order") << "saveEmailBranding" << args({"Shop", "#6366F1"})
            << j("{'data':{'is_custom':true}}") << QByteArray("POST") << "/email/branding"
            << j("{'sender_name':'Shop','accent_color':'#6366F1','logo_url':null}") << j("{'is_custom':true}");
        // A message that is only spaces is left out of the body; voice, record and country are
        // still sent.
        QTest::newRow("voiceCall blank message") << "voiceCall" << args({"   ", "v1", "true"}) << j("{'calls':[{'id':12}]}")
            << QByteArray("POST") << "/voice/call" << "{\"recipients\":" + to + j(",'voice':'v1','record':true,'country':'US'}")
            << j("{'calls':[{'id':12}]}");
        // A non-blank message is sent with its surrounding spaces.
        QTest::newRow("voiceCall message kept untrimmed") << "voiceCall" << args({" Hello ", "v1", "false"}) << j("{}")
            << QByteArray("POST") << "/voice/call"
            << "{\"recipients\":" + to + j(",'message':' Hello ','voice':'v1','record':false,'country':'US'}") << j("{}");
        // An empty message is dropped, and audio_url goes last.
        QTest::newRow("voiceCall audio") << "voiceCall" << args({"", "v1", "false", "https://x/a.mp3"}) << j("{}")
            << QByteArray("POST") << "/voice/call"
            << "{\"recipients\":" + to + j(",'voice':'v1','record':false,'country':'US','audio_url':'https://x/a.mp3'}") << j("{}");
        // The scheduled call carries send_at instead of country.
        QTest::newRow("scheduleVoice") << "scheduleVoice" << args({"Hi", "v2", "true"}) << j("{'id':1}") << QByteArray("POST")
            << "/voice/schedule"
            << "{\"recipients\":" + to + j(",'message':'Hi','voice':'v2','record':true,'send_at':'2026-03-05T09:07:00.000Z'}")
            << j("{'id':1}");
        // A tab-only message is also left out, and the audio URL is still added.
        QTest::newRow("scheduleVoice audio, no message") << "scheduleVoice" << args({"\t", "v2", "false", "u"}) << j("{}")
            << QByteArray("POST") << "/voice/schedule"
            << "{\"recipients\":" + to + j(",'voice':'v2','record':false,'send_at':'2026-03-05T09:07:00.000Z','audio_url':'u'}")
            << j("{}");
        QTest::newRow("recentVoice") << "recentVoice" << args({}) << j("{'data':[{'id':1}]}") << QByteArray("GET")
            << "/voice/recent" << QByteArray() << j("[{'id':1}]");
        // The call id goes into the path.
        QTest::newRow("getCallStatus") << "getCallStatus" << args({"12"}) << j("{'status':'ringing'}") << QByteArray("GET")
            << "/voice/calls/12" << QByteArray() << j("{'status':'ringing'}");
        QTest::newRow("hangupCall") << "hangupCall" << args({"12"}) << j("{}") << QByteArray("POST")
            << "/voice/calls/12/hangup" << QByteArray() << j("null");
        // The text id '5' becomes the integer path segment 5, and the detail is taken from data.
        QTest::newRow("recordingDetail") << "recordingDetail" << args({"'5'"}) << j("{'data':{'transcript':'t'}}")
            << QByteArray("GET") << "/voice/recordings/5" << QByteArray() << j("{'transcript':'t'}");
        QTest::newRow("ttsList no data") << "ttsList" << args({}) << j("{}") << QByteArray("GET") << "/tts"
            << QByteArray() << j("[]");
        // saveTts adds the language en, and sends the text untrimmed.
        QTest::newRow("saveTts with text") << "saveTts" << args({"Promo", " Hello ", "v1"}) << j("{'data':{'id':3}}")
            << QByteArray("POST") << "/tts" << j("{'name':'Promo','text':' Hello ','voice':'v1','language':'en'}")
            << j("{'id':3}");
        // An empty text is left out when saving a new message.
        QTest::newRow("saveTts empty text") << "saveTts" << args({"Clip", "", "v1"}) << j("{'data':{'id':4}}")
            << QByteArray("POST") << "/tts" << j("{'name':'Clip','voice':'v1','language':'en'}") << j("{'id':4}");
        // updateTts still sends an empty text, and sends no language.
        QTest::newRow("updateTts") << "updateTts" << args({"3", "N", "", "v2"}) << j("{}") << QByteArray("PUT")
            << "/tts/3" << j("{'name':'N','text':'','voice':'v2'}") << j("null");
        QTest::newRow("deleteTts") << "deleteTts" << args({"3"}) << j("{}") << QByteArray("DELETE") << "/tts/3"
            << QByteArray() << j("null");
        // With no source argument, the source device is used.
        QTest::newRow("importContacts default source") << "importContacts" << args({}) << j("{'created':2}")
            << QByteArray("POST") << "/contacts/import"
            << j("{'contacts':[{'name':'Ada','phone':'+15550001'},{'name':'','phone':'+15550002'}],'source':'device'}")
            << j("2");
        // A reply without created gives 0 imported.
        QTest::newRow("importContacts paste, no created") << "importContacts" << args({"paste"}) << j("{}")
            << QByteArray("POST") << "/contacts/import"
            << j("{'contacts':[{'name':'Ada','phone':'+15550001'},{'name':'','phone':'+15550002'}],'source':'paste'}")
            << j("0");
        QTest::newRow("contactGroups") << "contactGroups" << args({}) << j("{'data':[{'id':1,'name':'VIP'}]}")
            << QByteArray("GET") << "/contact-groups" << QByteArray() << j("[{'id':1,'name':'VIP'}]");
        // The group id travels in the query, so the path stays /contacts. A numeric phone becomes
        // text, a missing name becomes '', and a null phone becomes ''.
        QTest::newRow("contactsInGroup") << "contactsInGroup" << args({"4"})
            << j("{'data':[{'name':'Bo','phone':2348012345678},{'phone':'+1555'},{'name':'Cy','phone':null}]}")
            << QByteArray("GET") << "/contacts" << QByteArray()
            << j("[{'name':'Bo','phone':'2348012345678'},{'name':'','phone':'+1555'},{'name':'Cy','phone':''}]");
        QTest::newRow("contactsInGroup no data") << "contactsInGroup" << args({"4"}) << j("{}") << QByteArray("GET")
            << "/contacts" << QByteArray() << j("[]");
        // Arguments are channel, message and number; both the message and the number are sent
        // untrimmed, with the timezone UTC.
        QTest::newRow("createReminder untrimmed") << "createReminder" << args({"sms", " Pay rent ", " +1555 "}) << j("{}")
            << QByteArray("POST") << "/reminders"
            << j("{'channel':'sms','to_number':' +1555 ','message':' Pay rent ','remind_at':'2026-03-05T09:07:00.000Z','timezone':'UTC'}")
            << j("null");
        QTest::newRow("cancelReminder") << "cancelReminder" << args({"9"}) << j("{}") << QByteArray("DELETE")
            << "/reminders/9" << QByteArray() << j("null");
        QTest::newRow("markNotificationRead") << "markNotificationRead" << args({"11"}) << j("{}") << QByteArray("POST")
            << "/notifications/11/read" << QByteArray() << j("null");
    }
    void requestsAndResults()
    {
        // The shared check runs every row through run, here with the scope's default user.
        checkRequestAndResult(run, TestScope::defaultUser());
    }

    void contactsInGroupSendsTheQuery()
    {
        TestScope t;
        t.signIn();
        t.service.onJson("GET", "/contacts", QJsonObject{});
        // An integer id becomes the query group_id=4.
        syncAwait(t.session()->contactsInGroup(4));
        QCOMPARE(t.service.last().query.toString(), QStringLiteral("group_id=4"));
        // Text containing & and = is encoded, so it stays one query item and decodes back
        // unchanged.
        syncAwait(t.session()->contactsInGroup(QStringLiteral("a&b=c")));
        QCOMPARE(t.service.last().query.queryItemValue("group_id", QUrl::FullyDecoded), QStringLiteral("a&b=c"));
        QCOMPARE(t.service.last().query.queryItems().size(), 1);
    }

    void importNothingSendsNothing()
    {
        TestScope t;
        t.signIn();
        // An empty list returns 0 whether or not a source is given.
        QCOMPARE(syncAwait(t.session()->importContacts({})), 0);
        QCOMPARE(syncAwait(t.session()->importContacts({}, QStringLiteral("csv"))), 0);
        // Neither call sends a request.
        QCOMPARE(t.service.count(), 0);
    }

    // After sending, the user is read again; a failed read does not hide that the send worked.
    void sendsRefreshTheUser_data()
    {
        QTest::addColumn<QString>("op");
        QTest::addColumn<int>("meStatus");
        QTest::newRow("sendSms, /me ok") << "sendSms" << 200;
        QTest::newRow("sendSms, /me 500") << "sendSms" << 500;
        QTest::newRow("sendSms, /me 401") << "sendSms" << 401;
        QTest::newRow("voiceCall, /me ok") << "voiceCall" << 200;
        QTest::newRow("voiceCall, /me 503") << "voiceCall" << 503;
        QTest::newRow("voiceCall, /me 401") << "voiceCall" << 401;
    }
    void sendsRefreshTheUser()
    {
        QFETCH(QString, op);
        QFETCH(int, meStatus);
        TestScope t;
        t.signIn(QStringLiteral("tok-1"));
        // Each operation posts to its own path; the rest of the test is the same for both.
        const QString path = op == "sendSms" ? QStringLiteral("/sms/send") : QStringLiteral("/voice/call");
        t.service.onJson("POST", path, QJsonObject{{"ok", true}});
        // The same user with a new name, so a successful refresh is visible.
        QJsonObject fresh = TestScope::defaultUser();
        fresh["name"] = QStringLiteral("Fresh");
        t.service.onJson("GET", "/me", fresh, meStatus);
        // voiceCall needs a message, a voice and a record flag; sendSms needs only the message.
        const QJsonValue result = op == "sendSms" ? run(t.session(), op, {"Hi"}) : run(t.session(), op, {"Hi", "v", "false"});
        // The send result is returned even when the refresh fails.
        QCOMPARE(result.toObject().value("ok"), QJsonValue(true));
        // Exactly two requests, the send and then /me, in that order.
        QCOMPARE(t.service.count(), 2);
        QCOMPARE(t.service.requests().at(0).path, path);
        QCOMPARE(t.service.requests().at(1).path, QStringLiteral("/me"));
        if (meStatus == 200)
            QCOMPARE(t.session()->state().user()->value("name").toString(), QStringLiteral("Fresh"));
        else if (meStatus == 401)
            QVERIFY(!t.session()->state().signedIn());
        else
            QCOMPARE(t.session()->state().user()->value("name").toString(), QStringLiteral("Ada Obi"));
    }

    void sendFailureSkipsRefresh()
    {
        TestScope t;
        t.signIn();
        // A 402 reply carrying a code and a message.
        t.service.onJson("POST", "/sms/send", QJsonObject{{"code", "plan_upgrade_required"}, {"message", "Upgrade"}}, 402);
        try {
            run(t.session(), "sendSms", {"Hi"});
            QFAIL("expected an ApiError");
        } catch (const ApiError &e) {
            // The code field of the reply reaches the ApiError.
            QCOMPARE(e.code().value_or(QString()), QStringLiteral("plan_upgrade_required"));
        }
        // A failed send makes no /me request.
        QCOMPARE(t.service.count(), 1);
    }

    void idsMustBeIntegers_data()
    {
        QTest::addColumn<QString>("op");
        QTest::addColumn<QStringList>("a");
        // Text containing slashes is not accepted as an id.
        QTest::newRow("getCallStatus text") << "getCallStatus" << args({"'12/../../me'"});
        QTest::newRow("hangupCall fraction") << "hangupCall" << args({"1.5"});
        QTest::newRow("recordingDetail null") << "recordingDetail" << args({"null"});
        QTest::newRow("updateTts object") << "updateTts" << args({"{'id':1}", "n", "t", "v"});
        QTest::newRow("deleteTts text") << "deleteTts" << args({"'abc'"});
        // Text containing a query mark is also refused.
        QTest::newRow("cancelReminder query") << "cancelReminder" << args({"'9?x=1'"});
        // A boolean is not an integer either.
        QTest::newRow("markNotificationRead bool") << "markNotificationRead" << args({"true"});
    }
    void idsMustBeIntegers()
    {
        QFETCH(QString, op);
        QFETCH(QStringList, a);
        TestScope t;
        t.signIn();
        // Each of these fails before sending anything, which the count of zero confirms.
        QVERIFY_THROWS_EXCEPTION(RequestError, run(t.session(), op, a));
        QCOMPARE(t.service.count(), 0);
    }

    void wrongShapes_data()
    {
        addCannedReplyColumns();
        // Branding needs data in the reply; here it is missing.
        QTest::newRow("emailBranding no data") << "emailBranding" << args({}) << QByteArray("GET") << "/email/branding" << j("{}");
        QTest::newRow("saveEmailBranding data text") << "saveEmailBranding" << args({"a", "b"}) << QByteArray("POST") << "/email/branding" << j("{'data':'ok'}");
        // A reply with an id but no data is rejected.
        QTest::newRow("recordingDetail no data") << "recordingDetail" << args({"5"}) << QByteArray("GET") << "/voice/recordings/5" << j("{'id':5}");
        QTest::newRow("saveTts no data") << "saveTts" << args({"n", "t", "v"}) << QByteArray("POST") << "/tts" << j("{}");
        QTest::newRow("sendSms list") << "sendSms" << args({"x"}) << QByteArray("POST") << "/sms/send" << j("[]");
        // An empty body is rejected.
        QTest::newRow("getCallStatus empty") << "getCallStatus" << args({"1"}) << QByteArray("GET") << "/voice/calls/1" << QByteArray();
        QTest::newRow("ttsList data object") << "ttsList" << args({}) << QByteArray("GET") << "/tts" << j("{'data':{}}");
        QTest::newRow("estimateSms not json") << "estimateSms" << args({"1"}) << QByteArray("POST") << "/sms/estimate" << QByteArray("oops");
        // A list where an object is expected is rejected.
        QTest::newRow("importContacts list") << "importContacts" << args({}) << QByteArray("POST") << "/contacts/import" << j("[2]");
        QTest::newRow("contactsInGroup text") << "contactsInGroup" << args({"1"}) << QByteArray("GET") << "/contacts" << j("'x'");
    }
    void wrongShapes()
    {
        QFETCH(QString, op);
        QFETCH(QStringList, a);
        TestScope t;
        t.signIn();
        serveCannedReply(t);
        // Answers GET /me too, so any refresh an operation makes gets a reply.
        t.service.onJson("GET", "/me", TestScope::defaultUser());
        QVERIFY_THROWS_EXCEPTION(ShapeError, run(t.session(), op, a));
    }

    void ttsListAndProviderAreSeparateReaders()
    {
        TestScope t;
        t.signIn();
        t.service.onJson("GET", "/tts", QJsonObject{{"data", QJsonArray{QJsonObject{{"id", 1}}}}});
        // The direct call's result is kept, so it can be checked against later provider reads.
        const QJsonArray listed = syncAwait(t.session()->ttsList());
        auto *p = t.scope->providers()->ttsMessagesProvider();
        // Holding the watch keeps the provider loading; spinUntil runs the event loop until the
        // condition holds.
        auto watch = p->watch();
        QVERIFY(spinUntil([&] { return p->status() == AsyncProviderBase::Ready; }));

        // Scripts a different reply for the provider's next fetch.
        t.service.onJson("GET", "/tts", QJsonObject{{"data", QJsonArray{QJsonObject{{"id", 2}}}}});
        p->invalidate();
        // After invalidate, the provider fetches again and shows the new id 2.
        QVERIFY(spinUntil([&] { return p->status() == AsyncProviderBase::Ready && p->value()->first().toObject().value("id") == 2; }));
        // The earlier ttsList result is not changed by the provider's fetches.
        QCOMPARE(listed, (QJsonArray{QJsonObject{{"id", 1}}}));
        // Three reads in total: the direct call, the provider's first load and its reload after
        // invalidate.
        QCOMPARE(t.service.requestsTo("GET", "/tts").size(), 3);
    }

    void recordingDetailProviderIsKeyedById()
    {
        TestScope t;
        t.signIn();
        t.service.onJson("GET", "/voice/recordings/5", QJsonObject{{"data", QJsonObject{{"summary", "s5"}}}});
        DataProviders *providers = t.scope->providers();
        // The same provider is returned for the integer 5, the text "5" and the QVariant 5.0.
        auto *p = providers->recordingDetailProvider(5);
        QCOMPARE(providers->recordingDetailProvider(QStringLiteral("5")), p);
        QCOMPARE(providers->recordingDetail(QVariant(5.0)), p);
        // A different id gives a different provider.
        QVERIFY(providers->recordingDetailProvider(6) != p);
        {
            // Watching inside this block starts the fetch; leaving the block ends the watch.
            auto watch = p->watch();
            QVERIFY(spinUntil([&] { return p->status() == AsyncProviderBase::Ready; }));
            QCOMPARE(p->value()->value("summary").toString(), QStringLiteral("s5"));
        }
        // With no watcher left, the provider goes back to Idle and drops its value.
        QVERIFY(spinUntil([&] { return p->status() == AsyncProviderBase::Idle; })); // dropped when the sheet closes
        QVERIFY(!p->hasValue());

        // An id that is not an integer makes the provider fail without a fetch.
        auto *bad = providers->recordingDetailProvider(QStringLiteral("x/../1"));
        auto watch = bad->watch();
        QVERIFY(spinUntil([&] { return bad->status() == AsyncProviderBase::Failed; }));
        // The single request is the earlier fetch for id 5, so the bad id sent nothing.
        QCOMPARE(t.service.count(), 1);
    }


    // On desktop, the recording and file-picking hooks yield nothing, and the playback, preview,
    // open and save hooks complete without an error.
    void browserHooksEndWithNothing()
    {
        QVERIFY(!syncAwait(webio::stopAudioRecording()));
        QVERIFY(!syncAwait(webio::pickAudioFile()));
        QVERIFY(!syncAwait(webio::pickImageFile()));
        syncAwait(webio::playAudioUrl(QStringLiteral("https://x/a.mp3")));
        syncAwait(webio::speakPreview(QStringLiteral("Hello"), QStringLiteral("v1")));
        syncAwait(webio::openUrl(QStringLiteral("https://pay.example/1")));
        syncAwait(webio::saveBytes(QStringLiteral("invoice.pdf"), QByteArray("%PDF")));
    }
};

// Runs the slots under a non-GUI application object.
QTEST_GUILESS_MAIN(OpsMessagingTest)
#include "test_ops_messaging.moc"
