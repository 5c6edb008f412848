// The bulk SMS composer through its state, against the service double.
#include "core/feedback.h"
#include "core/router/router.h"
#include "core/sheets.h"
#include "support/json_text.h"
#include "support/local_zone.h"
#include "support/test_scope.h"
#include "support/sheet_answers.h"
#include "ui/campaigns/bulk_sms_screen.h"

#include <QTest>

namespace {
// Signs in and routes to /sms before each test builds its screen state.
struct SmsScope : TestScope
{
    SmsScope()
    {
        signIn();
        scope->router()->go(QStringLiteral("/sms"));
    }
};

// Appends n recipients with empty names, numbered from +12025551000; for n = 2 they are
// +12025551000 and +12025551001, matching the send body checked in sendBanners.
void addRecipients(BulkSmsScreenState &s, int n)
{
    for (int i = 0; i < n; ++i)
        s.recipients()->items() << Recipient{QString(), QStringLiteral("+1202555%1").arg(1000 + i)};
}
} // namespace

class BulkSmsTest : public QObject
{
    Q_OBJECT

private slots:
    // The rows pin the segment boundary: 160 characters make 1 segment and 161 make 2. An emoji
    // with a skin tone and a letter with a combining accent each count as one character.
    void counter_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("line");
        QTest::newRow("empty") << "" << "0 chars · 1 segment";
        QTest::newRow("one") << "a" << "1 chars · 1 segment";
        QTest::newRow("160") << QString(160, 'x') << "160 chars · 1 segment";
        QTest::newRow("161") << QString(161, 'x') << "161 chars · 2 segments";
        QTest::newRow("skin tone emoji") << QString::fromUtf8("👍🏽") << "1 chars · 1 segment";
        QTest::newRow("combining accent") << QString::fromUtf8("e\u0301") << "1 chars · 1 segment";
        QTest::newRow("spaces count") << "   " << "3 chars · 1 segment";
        // 999 × 160 + 1 = 159841 characters would need 1000 segments, but the line stops at 999.
        QTest::newRow("cap") << QString(999 * 160 + 1, 'x') << QStringLiteral("%1 chars · 999 segments").arg(999 * 160 + 1);
    }
    void counter()
    {
        QFETCH(QString, text);
        QFETCH(QString, line);
        QCOMPARE(bulksms::counterLine(text), line);
    }

    // The rows pin the 12-hour clock: 0:30 shows as 12:30 AM, noon as 12:00 PM, and the hour is
    // not zero-padded while the minutes are.
    void dateFormat_data()
    {
        QTest::addColumn<QDateTime>("at");
        QTest::addColumn<QString>("text");
        QTest::newRow("morning") << QDateTime(QDate(2026, 3, 7), QTime(9, 5)) << "Mar 7, 2026 · 9:05 AM";
        QTest::newRow("half past midnight") << QDateTime(QDate(2026, 3, 7), QTime(0, 30)) << "Mar 7, 2026 · 12:30 AM";
        QTest::newRow("noon") << QDateTime(QDate(2026, 12, 31), QTime(12, 0)) << "Dec 31, 2026 · 12:00 PM";
        QTest::newRow("afternoon") << QDateTime(QDate(2026, 1, 1), QTime(13, 0)) << "Jan 1, 2026 · 1:00 PM";
    }
    void dateFormat()
    {
        QFETCH(QDateTime, at);
        QFETCH(QString, text);
        QCOMPARE(bulksms::fmt(at), text);
    }

    void estimateFollowsTheRecipients()
    {
        SmsScope t;
        t.service.on("POST", "/sms/estimate", answer(200, j("{'data':{'total_minor':1234}}")));
        BulkSmsScreenState s;
        // With no recipients, no estimate request is sent and the text stays empty.
        s.pickerChanged(); // no recipients: no request
        QCOMPARE(t.service.requestsTo("POST", "/sms/estimate").size(), 0);
        QCOMPARE(s.estimateText(), QString());
        addRecipients(s, 2);
        syncAwait(s.estimate());
        // 1234 minor units are shown as $12.34.
        QCOMPARE(s.estimateText(), QStringLiteral("$12.34"));
        QCOMPARE(t.service.requestsTo("POST", "/sms/estimate").first().body, j("{'country':'US','recipients':2}"));
        QCOMPARE(s.recipientLine(), QStringLiteral("2 recipients"));

        s.recipients()->items().clear();
        syncAwait(s.estimate());
        QCOMPARE(s.estimateText(), QString());
        // Clearing the recipients empties the text without a second request.
        QCOMPARE(t.service.requestsTo("POST", "/sms/estimate").size(), 1);

        t.service.on("POST", "/sms/estimate", answer(200, j("{}")));
        addRecipients(s, 1);
        syncAwait(s.estimate());
        // A reply with no data is shown as $0.00.
        QCOMPARE(s.estimateText(), QStringLiteral("$0.00"));
        QCOMPARE(s.recipientLine(), QStringLiteral("1 recipient"));

        t.service.on("POST", "/sms/estimate", answer(500, j("{}")));
        syncAwait(s.estimate());
        QCOMPARE(s.estimateText(), QStringLiteral("$0.00")); // a failure keeps the old one
    }

    void lateEstimateForAnOlderCountIsDropped()
    {
        SmsScope t;
        // The once reply answers only the first request, worth 100 and held back 300 ms; later
        // requests get 200.
        t.service.once("POST", "/sms/estimate", ServiceDouble::Reply::json(QJsonObject{{"data", QJsonObject{{"total_minor", 100}}}}).after(300));
        t.service.on("POST", "/sms/estimate", answer(200, j("{'data':{'total_minor':200}}")));
        BulkSmsScreenState s;
        addRecipients(s, 1);
        auto slow = s.estimate();
        addRecipients(s, 1);
        syncAwait(s.estimate());
        QCOMPARE(s.estimateText(), QStringLiteral("$2.00"));
        syncAwait(std::move(slow));
        // The slow reply for one recipient arrives after the one for two and is dropped, so $2.00
        // stays.
        QCOMPARE(s.estimateText(), QStringLiteral("$2.00"));
    }

    void validationOrderAndTexts()
    {
        SmsScope t;
        BulkSmsScreenState s;
        s.setMessage(QStringLiteral("   "));
        addRecipients(s, 1);
        // A blank message fails the first check even with a recipient.
        syncAwait(s.submitAsync());
        QCOMPARE(s.banner(), QStringLiteral("Add at least one recipient and a message."));
        QVERIFY(!s.bannerOk());
        s.setMessage(QStringLiteral("Hi"));
        s.setScheduleOn(true);
        syncAwait(s.submitAsync());
        // With a message, scheduling without a date is refused next; neither failure sent any
        // request.
        QCOMPARE(s.banner(), QStringLiteral("Pick a date & time to schedule."));
        QCOMPARE(t.service.count(), 0);
    }

    void scheduleParamOpensScheduledMode()
    {
        SmsScope t;
        BulkSmsScreenState s;
        s.setScheduleParam(true);
        QVERIFY(s.scheduleOn());
        // The parameter turns scheduled mode on, with no time picked yet.
        QCOMPARE(s.scheduledAtText(), QStringLiteral("Pick date & time"));
        s.setScheduleOn(false);
        s.setScheduleParam(true);
        // After the user turns scheduling off, the parameter does not turn it back on.
        QVERIFY(!s.scheduleOn());
    }

    void sendBanners_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("banner");
        QTest::addColumn<bool>("ok");
        // Bulk replies are ok only when sent is above 0; single replies only when the status is
        // sent.
        QTest::newRow("bulk sent") << j("{'bulk':true,'sent':2,'recipients':2}") << 200 << "Sent 2/2 messages." << true;
        QTest::newRow("bulk none sent") << j("{'bulk':true,'sent':0,'recipients':2}") << 200 << "Sent 0/2 messages." << false;
        QTest::newRow("single sent") << j("{'status':'sent','credit_charged':1}") << 200 << "Message sent · charged 1." << true;
        QTest::newRow("single queued") << j("{'status':'queued','credit_charged':0.5}") << 200 << "Message queued · charged 0.5." << false;
        // The plan code wins over the reply's own message.
        QTest::newRow("plan") << j("{'code':'plan_upgrade_required','message':'x'}") << 403
                              << "Your plan doesn’t include scheduling — upgrade on the Plans tab." << false;
        QTest::newRow("message") << j("{'message':'Insufficient SMS credit.'}") << 402 << "Insufficient SMS credit." << false;
        QTest::newRow("no message") << j("{}") << 500 << "Something went wrong." << false;
        QTest::newRow("not json") << QByteArray("<html>") << 502 << "Something went wrong." << false;
        // A message that is empty or not a text is no banner text: the fallback stands.
        QTest::newRow("empty message") << j("{'message':''}") << 500 << "Something went wrong." << false;
        QTest::newRow("number message") << j("{'message':42}") << 500 << "Something went wrong." << false;
        QTest::newRow("object message") << j("{'message':{'text':'x'}}") << 500 << "Something went wrong." << false;
        QTest::newRow("list message") << j("{'message':['x']}") << 500 << "Something went wrong." << false;
        QTest::newRow("true message") << j("{'message':true}") << 500 << "Something went wrong." << false;
        QTest::newRow("null message") << j("{'message':null}") << 500 << "Something went wrong." << false;
    }
    void sendBanners()
    {
        QFETCH(QByteArray, reply);
        QFETCH(int, status);
        QFETCH(QString, banner);
        QFETCH(bool, ok);
        SmsScope t;
        t.service.on("POST", "/sms/send", answer(status, reply));
        // Any account fetch made during the send gets the default user.
        t.service.on("GET", "/me", ServiceDouble::Reply::json(TestScope::defaultUser()));
        BulkSmsScreenState s;
        addRecipients(s, 2);
        // The body is sent trimmed to "Hello", while the field keeps the spaces.
        s.setMessage(QStringLiteral("  Hello  "));
        syncAwait(s.submitAsync());
        QCOMPARE(s.banner(), banner);
        QCOMPARE(s.bannerOk(), ok);
        QVERIFY(!s.busy());
        QCOMPARE(t.service.requestsTo("POST", "/sms/send").first().body,
                 j("{'recipients':['+12025551000','+12025551001'],'body':'Hello','country':'US'}"));
        QCOMPARE(s.message(), QStringLiteral("  Hello  ")); // kept after the send
    }

    void scheduledSendIsInUtcWithMilliseconds()
    {
        const LocalZone zone("Africa/Lagos"); // UTC+1
        SmsScope t;
        t.service.on("POST", "/sms/schedule", answer(200, j("{'status':'scheduled'}")));
        // The picker sheet answers 9:05 on 2026-03-07, local time.
        sheetAnswers(t.scope->sheets()).answer = [](Sheets::Sheet, const QVariantMap &) {
            return QVariant(QVariantMap{{"date", "2026-03-07"}, {"hour", 9}, {"minute", 5}});
        };
        BulkSmsScreenState s;
        addRecipients(s, 3);
        s.setMessage(QStringLiteral("Hi"));
        s.setScheduleOn(true);
        syncAwait(s.pickDateTimeAsync());
        QCOMPARE(s.scheduledAtText(), QStringLiteral("Mar 7, 2026 · 9:05 AM"));
        syncAwait(s.submitAsync());
        const QJsonObject body = t.service.requestsTo("POST", "/sms/schedule").first().json().toObject();
        // 9:05 in UTC+1 is 08:05Z, written with milliseconds.
        QCOMPARE(body.value("send_at").toString(), QStringLiteral("2026-03-07T08:05:00.000Z"));
        QCOMPARE(s.banner(), QStringLiteral("3 message(s) scheduled for Mar 7, 2026 · 9:05 AM."));
        QVERIFY(s.bannerOk());
    }

    void draftingAndHooks()
    {
        SmsScope t;
        BulkSmsScreenState s;
        // With no keywords, a snack is shown and nothing is requested.
        syncAwait(s.draftFromKeywordsAsync());
        QCOMPARE(t.snacks().last(), QStringLiteral("Type a few keywords first (e.g. “flash sale 20% off this weekend”)."));
        t.service.once("POST", "/ai/draft-sms", answer(200, j("{'data':{'text':'Sale now!'}}")));
        s.setKeywords(QStringLiteral(" sale "));
        syncAwait(s.draftFromKeywordsAsync());
        QCOMPARE(s.message(), QStringLiteral("Sale now!"));
        // The keywords " sale " are trimmed to "sale" inside the prompt.
        QCOMPARE(t.service.requestsTo("POST", "/ai/draft-sms").first().body,
                 j("{'prompt':'Write a marketing/notification SMS about: sale','tone':'friendly'}"));
        t.service.on("POST", "/ai/draft-sms", answer(500, j("{}")));
        syncAwait(s.draftFromKeywordsAsync());
        QCOMPARE(t.snacks().last(), QStringLiteral("AI draft failed. Check the OpenAI key."));
        // A failed draft keeps the message and clears the drafting flag.
        QCOMPARE(s.message(), QStringLiteral("Sale now!"));
        QVERIFY(!s.drafting());

        s.toggleRecord();
        QCOMPARE(t.snacks().last(), QStringLiteral("Recording needs microphone access in a supported browser."));
        const int snacks = int(t.snacks().size());
        syncAwait(s.importAudioAsync());
        // Importing audio adds no snack.
        QCOMPARE(int(t.snacks().size()), snacks);

        s.insertSaved(QVariantMap{{"text", "Visit us"}});
        // The saved text is appended after a space.
        QCOMPARE(s.message(), QStringLiteral("Sale now! Visit us"));
    }

    void leavingDropsTheResult()
    {
        SmsScope t;
        // The send reply is held back 200 ms, so the router leaves /sms before it arrives.
        t.service.on("POST", "/sms/send", ServiceDouble::Reply::json(QJsonObject{{"bulk", true}, {"sent", 1}}).after(200));
        t.service.on("GET", "/me", ServiceDouble::Reply::json(TestScope::defaultUser()));
        BulkSmsScreenState s;
        addRecipients(s, 1);
        s.setMessage(QStringLiteral("Hi"));
        auto running = s.submitAsync();
        t.scope->router()->go(QStringLiteral("/dashboard"));
        syncAwait(std::move(running));
        // Once the screen has been left, the late reply sets no banner.
        QCOMPARE(s.banner(), QString());
    }
};

QTEST_MAIN(BulkSmsTest)
#include "test_bulk_sms.moc"
