// The voice-call composer through its controller, against the service double.
#include "support/test_access.h"
#include "ui/campaigns/voice_calls_screen.h"

#include "core/feedback.h"
#include "core/router/router.h"
#include "core/sheets.h"
#include "support/json_text.h"
#include "support/local_zone.h"
#include "support/test_scope.h"
#include "support/sheet_answers.h"

#include <QTest>

// Each test gets a new scope from init(); the sheet answers are looked up by a piece of each
// sheet's address.
class VoiceComposerTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestScope> t;
    // What the sheets answer, by a part of their address.
    QHash<QString, QVariant> answers;

    // The route and setRouteSchedule() both carry the schedule flag, so the state starts in
    // scheduled mode when asked.
    std::unique_ptr<VoiceCallsScreenState> open(bool schedule = false)
    {
        t->scope->router()->go(schedule ? QStringLiteral("/voice?schedule=1") : QStringLiteral("/voice"));
        auto s = std::make_unique<VoiceCallsScreenState>();
        s->setRouteSchedule(schedule);
        return s;
    }
    QStringList snacks() const { return t->snacks(); }
    // The formatted number is stored as bare digits, "2025550123", as
    // readyTypedNumberIsAddedThenCalled checks.
    void typeReadyNumber(VoiceCallsScreenState &s) { s.recipients()->setPhone(QStringLiteral("(202) 555-0123")); }
    static void addPicked(VoiceCallsScreenState &s, QList<Recipient> list) { TestAccess::addPicked(s.recipients(), list); }
    static QString summaryMessage(VoiceCallsScreenState &s) { return s.source()->summary(); }
    QList<ServiceDouble::Request> calls() const { return t->service.requestsTo("POST", "/voice/call"); }

private slots:
    // Runs before every test: a fresh scope, a user with a caller id, no sheet answers and the
    // real clock.
    void init()
    {
        t = std::make_unique<TestScope>();
        QJsonObject user = TestScope::defaultUser();
        user.insert("caller_id", "+15550100");
        t->signIn(QStringLiteral("tok-1"), user);
        answers.clear();
        // The first key that is contained in the sheet's address gives the answer, and QHash order
        // is unspecified, so keys should not overlap. Without a match the answer is an empty
        // QVariant, which leaves every picker unchanged, as cancelledPickersChangeNothing shows.
        sheetAnswers(t->scope->sheets()).answer = [this](Sheets::Sheet url, const QVariantMap &) -> QVariant {
            for (auto it = answers.cbegin(); it != answers.cend(); ++it)
                if (Sheets::urlOf(url).toString().contains(it.key()))
                    return it.value();
            return {};
        };
        t->service.onJson("GET", "/voice/recent", QJsonObject{{"data", QJsonArray{}}});
        t->service.onJson("POST", "/contacts/import", QJsonObject{{"created", 1}});
        // "/me" returns the same user that was signed in.
        t->service.onJson("GET", "/me", user);
        VoiceScheduleState::setClock({});
    }
    void cleanup()
    {
        // The clock is reset here as well, so a fixed clock from schedulesAtThePickedMoment cannot
        // reach the next test.
        VoiceScheduleState::setClock({});
        t.reset();
    }

    // Checks run in a fixed order: recipients, then the audio clip (the default source), then
    // blank speech, then the missing date. Each banner appears only once the earlier check has
    // been met.
    void validationOrder()
    {
        // Nobody to call.
        auto s = open(true);
        syncAwait(s->submission()->submitAsync());
        QCOMPARE(s->submission()->banner(), QStringLiteral("Add at least one recipient."));
        QVERIFY(!s->submission()->bannerOk());
        // An audio source without a clip, in scheduled mode without a date.
        typeReadyNumber(*s);
        syncAwait(s->submission()->submitAsync());
        // The typed number becomes a recipient during the submit, even though the submit then
        // stops at the clip check.
        QCOMPARE(s->recipientCount(), 1);
        QCOMPARE(s->submission()->banner(), QStringLiteral("Record or import an audio clip first."));
        // A text source with a blank text comes before the missing date.
        s->source()->selectSource(VoiceSourceState::SpeechTab);
        s->source()->setSpeech(QStringLiteral("   "));
        syncAwait(s->submission()->submitAsync());
        QCOMPARE(s->submission()->banner(), QStringLiteral("Enter what the call should say."));
        s->source()->setSpeech(QStringLiteral("Hi"));
        // In scheduled mode the button reads "Schedule" even while no date is picked, and the
        // summary still says "Send now".
        QCOMPARE(s->schedule()->submitLabel(), QStringLiteral("Schedule Voice Call"));
        QCOMPARE(s->schedule()->summary(), QStringLiteral("Send now"));
        syncAwait(s->submission()->submitAsync());
        QCOMPARE(s->submission()->banner(), QStringLiteral("Pick a date & time to schedule."));
        QVERIFY(calls().isEmpty());
        QVERIFY(t->service.requestsTo("POST", "/voice/schedule").isEmpty());
    }

    void readyTypedNumberIsAddedThenCalled()
    {
        t->service.onJson("POST", "/voice/call", QJsonObject{{"bulk", false}, {"status", "ringing"}, {"recorded", true}});
        auto s = open();
        QCOMPARE(s->schedule()->submitLabel(), QStringLiteral("Call Now"));
        s->source()->selectSource(VoiceSourceState::SpeechTab);
        s->source()->setSpeech(QStringLiteral("  Your order is ready.  "));
        typeReadyNumber(*s);
        // Formatting characters are removed from the field.
        QCOMPARE(s->recipients()->phone(), QStringLiteral("2025550123"));
        QVERIFY(s->recipients()->ready());
        s->schedule()->setRecord(true);
        syncAwait(s->submission()->submitAsync());
        QCOMPARE(s->recipientCount(), 1);
        // The typed number moves into the list as "+1" plus its digits, with an empty name, and
        // the field is cleared.
        QCOMPARE(s->recipientList()->items().first(), (Recipient{QString(), QStringLiteral("+12025550123")}));
        QCOMPARE(s->recipients()->phone(), QString());
        QCOMPARE(calls().size(), 1);
        // The speech is trimmed, the default voice is used and the country is "US".
        QCOMPARE(calls().first().body,
                 j("{'recipients':['+12025550123'],'message':'Your order is ready.','voice':'Telnyx.NaturalHD.andersen_johan',"
                   "'record':true,'country':'US'}"));
        // The banner is built from the reply's "status" and its "recorded": true.
        QCOMPARE(s->submission()->banner(), QStringLiteral("Call ringing · recording on."));
        QVERIFY(s->submission()->bannerOk());
        QVERIFY(!s->submission()->busy());
        QVERIFY(spinUntil([&] { return !t->service.requestsTo("POST", "/contacts/import").isEmpty(); }));
        // After the call, the recipients are imported as contacts with the source "device".
        QCOMPARE(t->service.requestsTo("POST", "/contacts/import").first().json().toObject().value("source"), QJsonValue("device"));
    }

    void savedClipIsSentWithoutMessage()
    {
        t->service.onJson("POST", "/voice/call", QJsonObject{{"bulk", true}, {"placed", 1}, {"recipients", 2}});
        answers.insert("Library", QVariantMap{{"is_audio", true}, {"audio_url", "https://cdn.test/a.mp3"}, {"name", "Promo"}});
        auto s = open();
        // Of four picks, the repeated phone and the empty phone are dropped, leaving 2.
        addPicked(*s, QList<Recipient>{{"Ada", "+2348011111111"}, {"", "+2348022222222"}, {"Dup", "+2348011111111"}, {"No phone", ""}});
        QCOMPARE(s->recipientCount(), 2);
        syncAwait(s->source()->pickFromLibrary());
        // An audio item from the library switches the source to tab 0 with a clip body.
        QCOMPARE(s->source()->tab(), 0);
        QCOMPARE(s->source()->body(), VoiceSourceState::ClipBody);
        QCOMPARE(s->source()->clipName(), QStringLiteral("Promo"));
        QCOMPARE(summaryMessage(*s), QStringLiteral("Recorded Audio"));
        QCOMPARE(s->costLine(), QStringLiteral("2 calls · billed per destination"));
        syncAwait(s->submission()->submitAsync());
        QCOMPARE(calls().first().body,
                 j("{'recipients':['+2348011111111','+2348022222222'],'voice':'Telnyx.NaturalHD.andersen_johan',"
                   "'record':false,'country':'US','audio_url':'https://cdn.test/a.mp3'}"));
        // "Placed 1/2" comes from the reply's "placed" and "recipients"; one call placed is enough
        // for a success banner.
        QCOMPARE(s->submission()->banner(), QStringLiteral("Placed 1/2 calls."));
        QVERIFY(s->submission()->bannerOk());
    }

    void replyBanners_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("banner");
        QTest::addColumn<bool>("ok");
        QTest::newRow("bulk none placed") << 200 << j("{'bulk':true,'placed':0,'recipients':4}") << "Placed 0/4 calls." << false;
        // A missing "placed" counts as 0.
        QTest::newRow("bulk placed absent") << 200 << j("{'bulk':true,'recipients':4}") << "Placed 0/4 calls." << false;
        QTest::newRow("single without id failed") << 200 << j("{'status':'failed'}") << "Call failed." << false;
        // "recorded" is the string 'yes' here, not true, and the banner carries no recording note.
        QTest::newRow("single completed") << 200 << j("{'status':'completed','recorded':'yes'}") << "Call completed." << true;
        // The plan_upgrade_required code gets its own fixed text in place of the server message.
        QTest::newRow("plan") << 403 << j("{'code':'plan_upgrade_required','message':'Upgrade'}")
                              << "Your plan doesn’t include voice calls — upgrade on the Plans tab." << false;
        QTest::newRow("message") << 402 << j("{'message':'Insufficient balance.'}") << "Insufficient balance." << false;
        QTest::newRow("nothing known") << 500 << j("{'error':'x'}") << "Something went wrong." << false;
        QTest::newRow("not an object") << 502 << QByteArray("<html>") << "Something went wrong." << false;
        // A 200 reply that is not an object leaves the banner empty and not ok.
        QTest::newRow("success of the wrong shape") << 200 << QByteArray("[1]") << "" << false;
    }
    void replyBanners()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, banner);
        QFETCH(bool, ok);
        t->service.on("POST", "/voice/call", answer(status, body));
        auto s = open();
        s->source()->selectSource(VoiceSourceState::SpeechTab);
        typeReadyNumber(*s);
        syncAwait(s->submission()->submitAsync());
        QCOMPARE(s->submission()->banner(), banner);
        QCOMPARE(s->submission()->bannerOk(), ok);
        QVERIFY(!s->submission()->busy());
    }

    void singleCallOpensTheLiveViewAndLeavesNoBanner()
    {
        // A single call with an id opens the live calling sheet, which polls "/voice/calls/42".
        t->service.onJson("POST", "/voice/call", QJsonObject{{"bulk", false}, {"id", 42}, {"status", "queued"}});
        t->service.onJson("GET", "/voice/calls/42", QJsonObject{{"status", "ringing"}});
        answers.insert("CallingScreen", true);
        auto s = open();
        s->source()->selectSource(VoiceSourceState::SpeechTab);
        typeReadyNumber(*s);
        syncAwait(s->submission()->submitAsync());
        QVERIFY(sheetAnswers(t->scope->sheets()).shown.contains(Sheets::Sheet::CallingScreen));
        // The calling sheet takes the place of the banner: it stays empty while bannerOk is true.
        QCOMPARE(s->submission()->banner(), QString());
        QVERIFY(!s->submission()->hasBanner());
        QVERIFY(s->submission()->bannerOk());
        QVERIFY(!s->submission()->busy());
    }

    void schedulesAtThePickedMoment()
    {
        // With the local zone set to UTC, the picked 15:07 is sent as 15:07Z.
        const LocalZone zone("UTC");
        t->service.onJson("POST", "/voice/schedule", QJsonObject{{"recipients", 3}});
        // The clock is fixed at 10:00 on the picked day, so 15:07 lies later on the same day.
        VoiceScheduleState::setClock([] { return QDateTime(QDate(2026, 3, 5), QTime(10, 0), Qt::LocalTime); });
        answers.insert("DateTimePicker", QVariantMap{{"date", "2026-03-05"}, {"hour", 15}, {"minute", 7}});
        auto s = open();
        s->source()->selectSource(VoiceSourceState::SpeechTab);
        addPicked(*s, QList<Recipient>{{"A", "+1"}, {"B", "+2"}, {"C", "+3"}});
        // The frequency is set before the pick and is kept by it, though the body below carries no
        // frequency key.
        s->schedule()->setFrequency(QStringLiteral("Weekly"));
        syncAwait(s->schedule()->pickDateTimeAsync());
        QVERIFY(s->schedule()->scheduled());
        QCOMPARE(s->schedule()->submitLabel(), QStringLiteral("Schedule Voice Call"));
        QCOMPARE(s->schedule()->dateText(), QStringLiteral("Mar 5"));
        QCOMPARE(s->schedule()->timeText(), QStringLiteral("3:07 PM"));
        QCOMPARE(s->schedule()->settingsText(), QStringLiteral("Configured"));
        QCOMPARE(s->schedule()->frequency(), QStringLiteral("Weekly"));
        QCOMPARE(s->schedule()->summary(), QStringLiteral("Mar 5, 2026 at 3:07 PM"));
        syncAwait(s->submission()->submitAsync());
        const auto sent = t->service.requestsTo("POST", "/voice/schedule");
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first().body,
                 j("{'recipients':['+1','+2','+3'],'message':'Hello, this is a friendly call from our team.',"
                   "'voice':'Telnyx.NaturalHD.andersen_johan','record':false,'send_at':'2026-03-05T15:07:00.000Z'}"));
        // The count 3 in the banner comes from the reply's "recipients".
        QCOMPARE(s->submission()->banner(), QStringLiteral("3 call(s) scheduled for Mar 5, 2026 at 3:07 PM."));
        QVERIFY(s->submission()->bannerOk());
    }

    void cancelledPickersChangeNothing()
    {
        auto s = open();
        // No "DateTimePicker" answer is stored, so the picker returns empty.
        syncAwait(s->schedule()->pickDateTimeAsync());
        QVERIFY(!s->schedule()->scheduled());
        QVERIFY(!s->schedule()->scheduledAt());
        QCOMPARE(s->schedule()->submitLabel(), QStringLiteral("Call Now"));
    }

    void formats()
    {
        // Midnight reads as 12:00 AM and noon as 12:00 PM.
        QCOMPARE(voicecalls::shortTime(QDateTime(QDate(2026, 1, 1), QTime(0, 0), Qt::LocalTime)), QStringLiteral("12:00 AM"));
        QCOMPARE(voicecalls::shortTime(QDateTime(QDate(2026, 1, 1), QTime(12, 0), Qt::LocalTime)), QStringLiteral("12:00 PM"));
        QCOMPARE(voicecalls::longFormat(QDateTime(QDate(2026, 12, 31), QTime(23, 59), Qt::LocalTime)),
                 QStringLiteral("Dec 31, 2026 at 11:59 PM"));
        // Zero calls give a dash rather than "0 calls".
        QCOMPARE(voicecalls::costLine(0), QStringLiteral("—"));
        QCOMPARE(voicecalls::costLine(1), QStringLiteral("1 call · billed per destination"));
    }

    void campaignPills_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<int>("tone");
        QTest::addColumn<QString>("label");
        QTest::newRow("completed") << "completed" << int(tone::Positive) << "Completed";
        QTest::newRow("scheduled") << "scheduled" << int(tone::Caution) << "Scheduled";
        QTest::newRow("queued") << "queued" << int(tone::Caution) << "Scheduled";
        QTest::newRow("ringing") << "ringing" << int(tone::Indigo) << "In progress";
        QTest::newRow("in progress") << "in_progress" << int(tone::Indigo) << "In progress";
        QTest::newRow("failed") << "failed" << int(tone::Negative) << "Failed";
        QTest::newRow("no answer") << "no_answer" << int(tone::Negative) << "Failed";
        // Only the exact lower-case status is matched: "Completed" is neutral and keeps its own
        // text as the label.
        QTest::newRow("other") << "Completed" << int(tone::Neutral) << "Completed";
        QTest::newRow("empty") << "" << int(tone::Neutral) << "Pending";
    }
    void campaignPills()
    {
        QFETCH(QString, status);
        QFETCH(int, tone);
        QFETCH(QString, label);
        const CampaignStatus pill = voicecalls::campaignStatus(status);
        QCOMPARE(int(pill.tone), tone);
        QCOMPARE(pill.label, label);
    }

    void recentCampaignsFetchedOnce()
    {
        t->service.onJson("GET", "/voice/recent",
                          QJsonObject{{"data", QJsonArray{QJsonObject{{"to", "+1555"}, {"is_audio", true}, {"status", "queued"}},
                                                          QJsonObject{{"title", "Reminder"}, {"status", "no_answer"}}}}});
        auto s = open();
        VoiceRecentCampaigns *recent = s->recent();
        QCOMPARE(recent->phase(), listphase::Loading);
        QVERIFY(spinUntil([&] { return recent->phase() == listphase::List; }));
        QCOMPARE(recent->rowCount(), 2);
        auto role = [&](int row, int r) { return recent->data(recent->index(row), r); };
        // A missing title reads "Voice Call".
        QCOMPARE(role(0, VoiceRecentCampaigns::TitleRole).toString(), QStringLiteral("Voice Call"));
        QCOMPARE(role(0, VoiceRecentCampaigns::ToRole).toString(), QStringLiteral("+1555"));
        QCOMPARE(role(0, VoiceRecentCampaigns::AudioRole).toBool(), true);
        QCOMPARE(role(0, VoiceRecentCampaigns::ToneRole).toInt(), int(tone::Caution));
        QCOMPARE(role(0, VoiceRecentCampaigns::LabelRole).toString(), QStringLiteral("Scheduled"));
        QCOMPARE(role(1, VoiceRecentCampaigns::TitleRole).toString(), QStringLiteral("Reminder"));
        QCOMPARE(role(1, VoiceRecentCampaigns::ToRole).toString(), QString());
        QCOMPARE(role(1, VoiceRecentCampaigns::AudioRole).toBool(), false);
        QCOMPARE(role(1, VoiceRecentCampaigns::ToneRole).toInt(), int(tone::Negative));
        // The wait gives a second fetch time to happen; there must still be only one.
        QTest::qWait(50);
        QCOMPARE(t->service.requestsTo("GET", "/voice/recent").size(), 1);
    }

    void recentCampaignsFailureReadsAsEmpty()
    {
        t->service.onJson("GET", "/voice/recent", QJsonObject{{"message", "x"}}, 500);
        auto s = open();
        // A failed fetch reads as Empty, not Error.
        QVERIFY(spinUntil([&] { return s->recent()->phase() == listphase::Empty; }));
        QCOMPARE(s->recent()->rowCount(), 0);
    }

    void libraryTextMessageSelectsTextToSpeech()
    {
        answers.insert("Library", QVariantMap{{"text", "Saved words"}, {"voice", "Custom.Voice"}});
        auto s = open();
        s->source()->selectSource(VoiceSourceState::SavedTab);
        // A text item from the library moves the source to tab 2 and turns speech on.
        QVERIFY(spinUntil([&] { return s->source()->tab() == 2; }));
        QVERIFY(s->source()->speak());
        QCOMPARE(s->source()->speech(), QStringLiteral("Saved words"));
        QCOMPARE(s->source()->voice(), QStringLiteral("Custom.Voice"));
        // The voice string is kept even though no selector entry matches it.
        QCOMPARE(s->source()->voiceIndex(), -1);
        QCOMPARE(summaryMessage(*s), QStringLiteral("Text-to-Speech"));
    }

    void dismissedLibraryAndTheRecordedTab()
    {
        auto s = open();
        // No "Library" answer is stored yet, so this pick is dismissed.
        syncAwait(s->source()->pickFromLibrary());
        s->source()->selectSource(VoiceSourceState::SavedTab);
        QTest::qWait(20);
        // After a dismissed pick, the saved tab lands on tab 3 with no body.
        QCOMPARE(s->source()->tab(), 3);
        QVERIFY(!s->source()->speak());
        QCOMPARE(s->source()->body(), VoiceSourceState::NoBody);
        QCOMPARE(summaryMessage(*s), QStringLiteral("Not set"));
        s->source()->selectSource(VoiceSourceState::RecordedTab);
        // Selecting the recorded tab twice gives two snacks, one per call.
        s->source()->selectSource(VoiceSourceState::RecordedTab);
        QCOMPARE(snacks().size(), 2);
        QCOMPARE(snacks().first(), QStringLiteral("Recording needs microphone access in a supported browser."));
        // "Change" on a clip removes it and shows the message once.
        answers.insert("Library", QVariantMap{{"is_audio", true}, {"audio_url", "https://cdn.test/a.mp3"}});
        syncAwait(s->source()->pickFromLibrary());
        // A clip without a name is called "Saved clip".
        QCOMPARE(s->source()->clipName(), QStringLiteral("Saved clip"));
        s->source()->changeClip();
        // "Change" adds one more snack and clears the clip.
        QCOMPARE(snacks().size(), 3);
        QVERIFY(!s->source()->clipReady());
        QCOMPARE(s->source()->body(), VoiceSourceState::NoBody);
    }

    void aiDraft()
    {
        t->service.onJson("POST", "/ai/draft-sms", QJsonObject{{"data", QJsonObject{{"text", "Drafted words"}}}});
        auto s = open();
        // A prompt of spaces alone sends no request.
        answers.insert("Draft", QStringLiteral("   "));
        syncAwait(s->source()->draftAsync());
        QVERIFY(t->service.requestsTo("POST", "/ai/draft-sms").isEmpty());
        // The prompt is trimmed at its ends only; the double space inside is sent as typed.
        answers.insert("Draft", QStringLiteral(" remind about  tomorrow"));
        syncAwait(s->source()->draftAsync());
        // The draft's own request: the recent campaigns' read may reach the service after it.
        QCOMPARE(t->service.requestsTo("POST", "/ai/draft-sms").last().body,
                 j("{'prompt':'remind about  tomorrow','tone':'natural'}"));
        QCOMPARE(s->source()->speech(), QStringLiteral("Drafted words"));
        // The route is replaced by a failing one, so the third draft gets a 500.
        t->service.onJson("POST", "/ai/draft-sms", QJsonObject{{"message", "x"}}, 500);
        syncAwait(s->source()->draftAsync());
        QCOMPARE(snacks(), QStringList{"AI draft failed. Check the OpenAI key."});
        // A failed draft keeps the earlier speech and ends the drafting state.
        QCOMPARE(s->source()->speech(), QStringLiteral("Drafted words"));
        QVERIFY(!s->source()->drafting());
    }

    void nothingIsWrittenOnceTheComposerIsGone()
    {
        // The reply is held for 150 ms, so the navigation below happens while the request is in
        // flight.
        t->service.on("POST", "/voice/call", ServiceDouble::Reply::json(QJsonObject{{"status", "ringing"}}).after(150));
        auto s = open();
        s->source()->selectSource(VoiceSourceState::SpeechTab);
        typeReadyNumber(*s);
        s->submission()->submit();
        QVERIFY(s->submission()->busy());
        t->scope->router()->go(QStringLiteral("/dashboard"));
        // The wait outlasts the held reply, which then reaches a composer whose page is gone.
        QTest::qWait(300);
        QCOMPARE(s->submission()->banner(), QString());
        // And a composer destroyed mid-request is simply gone.
        t->scope->router()->go(QStringLiteral("/voice"));
        auto other = std::make_unique<VoiceCallsScreenState>();
        other->source()->selectSource(VoiceSourceState::SpeechTab);
        typeReadyNumber(*other);
        other->submission()->submit();
        // The state is destroyed while its request is in flight; the test passes as long as the
        // late reply causes no failure.
        other.reset();
        QTest::qWait(300);
    }
};

// Only controller state is used here, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(VoiceComposerTest)
#include "test_voice_composer.moc"
