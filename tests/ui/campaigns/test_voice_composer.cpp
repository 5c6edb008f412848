// The voice-call composer through its controller, against the service double.
#include "ui/campaigns/voice_calls_screen.h"

#include "core/feedback.h"
#include "core/router/router.h"
#include "core/sheets.h"
#include "support/json_text.h"
#include "support/test_scope.h"

#include <QTest>

class VoiceComposerTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestScope> t;
    // What the sheets answer, by a part of their address.
    QHash<QString, QVariant> answers;

    std::unique_ptr<VoiceCallsScreenState> open(bool schedule = false)
    {
        t->scope->router()->go(schedule ? QStringLiteral("/voice?schedule=1") : QStringLiteral("/voice"));
        auto s = std::make_unique<VoiceCallsScreenState>();
        s->setRouteSchedule(schedule);
        return s;
    }
    QStringList snacks() const { return t->scope->feedback()->shown; }
    void typeReadyNumber(VoiceCallsScreenState &s) { s.editPhone(QStringLiteral("(202) 555-0123")); }
    QList<ServiceDouble::Request> calls() const { return t->service.requestsTo("POST", "/voice/call"); }

private slots:
    void init()
    {
        t = std::make_unique<TestScope>();
        QJsonObject user = TestScope::defaultUser();
        user.insert("caller_id", "+15550100");
        t->signIn(QStringLiteral("tok-1"), user);
        answers.clear();
        t->scope->sheets()->autoAnswer = [this](const QString &url, const QVariantMap &) -> QVariant {
            for (auto it = answers.cbegin(); it != answers.cend(); ++it)
                if (url.contains(it.key()))
                    return it.value();
            return {};
        };
        t->service.onJson("GET", "/voice/recent", QJsonObject{{"data", QJsonArray{}}});
        t->service.onJson("POST", "/contacts/import", QJsonObject{{"created", 1}});
        t->service.onJson("GET", "/me", user);
        VoiceCallsScreenState::setClock({});
    }
    void cleanup()
    {
        VoiceCallsScreenState::setClock({});
        t.reset();
    }

    void validationOrder()
    {
        // Nobody to call.
        auto s = open(true);
        syncAwait(s->submitAsync());
        QCOMPARE(s->banner(), QStringLiteral("Add at least one recipient."));
        QVERIFY(!s->bannerOk());
        // An audio source without a clip, in scheduled mode without a date.
        typeReadyNumber(*s);
        syncAwait(s->submitAsync());
        QCOMPARE(s->recipientCount(), 1);
        QCOMPARE(s->banner(), QStringLiteral("Record or import an audio clip first."));
        // A text source with a blank text comes before the missing date.
        s->selectSource(2);
        s->setSpeech(QStringLiteral("   "));
        syncAwait(s->submitAsync());
        QCOMPARE(s->banner(), QStringLiteral("Enter what the call should say."));
        s->setSpeech(QStringLiteral("Hi"));
        QCOMPARE(s->submitLabel(), QStringLiteral("Schedule Voice Call"));
        QCOMPARE(s->summary().at(4).toMap().value("value").toString(), QStringLiteral("Send now"));
        syncAwait(s->submitAsync());
        QCOMPARE(s->banner(), QStringLiteral("Pick a date & time to schedule."));
        QVERIFY(calls().isEmpty());
        QVERIFY(t->service.requestsTo("POST", "/voice/schedule").isEmpty());
    }

    void readyTypedNumberIsAddedThenCalled()
    {
        t->service.onJson("POST", "/voice/call", QJsonObject{{"bulk", false}, {"status", "ringing"}, {"recorded", true}});
        auto s = open();
        QCOMPARE(s->submitLabel(), QStringLiteral("Call Now"));
        s->selectSource(2);
        s->setSpeech(QStringLiteral("  Your order is ready.  "));
        typeReadyNumber(*s);
        QCOMPARE(s->phone(), QStringLiteral("2025550123"));
        QVERIFY(s->numberReady());
        s->setRecord(true);
        syncAwait(s->submitAsync());
        QCOMPARE(s->recipientCount(), 1);
        QCOMPARE(s->recipientList().first(), (Recipient{QString(), QStringLiteral("+12025550123")}));
        QCOMPARE(s->phone(), QString());
        QCOMPARE(calls().size(), 1);
        QCOMPARE(calls().first().body,
                 j("{'recipients':['+12025550123'],'message':'Your order is ready.','voice':'Telnyx.NaturalHD.andersen_johan',"
                   "'record':true,'country':'US'}"));
        QCOMPARE(s->banner(), QStringLiteral("Call ringing · recording on."));
        QVERIFY(s->bannerOk());
        QVERIFY(!s->busy());
        QVERIFY(spinUntil([&] { return !t->service.requestsTo("POST", "/contacts/import").isEmpty(); }));
        QCOMPARE(t->service.requestsTo("POST", "/contacts/import").first().json().toObject().value("source"), QJsonValue("device"));
    }

    void savedClipIsSentWithoutMessage()
    {
        t->service.onJson("POST", "/voice/call", QJsonObject{{"bulk", true}, {"placed", 1}, {"recipients", 2}});
        answers.insert("Library", QVariantMap{{"is_audio", true}, {"audio_url", "https://cdn.test/a.mp3"}, {"name", "Promo"}});
        auto s = open();
        s->addPicked(QList<Recipient>{{"Ada", "+2348011111111"}, {"", "+2348022222222"}, {"Dup", "+2348011111111"}, {"No phone", ""}});
        QCOMPARE(s->recipientCount(), 2);
        syncAwait(s->pickFromLibrary());
        QCOMPARE(s->sourceTab(), 0);
        QCOMPARE(s->bodyKind(), QStringLiteral("clip"));
        QCOMPARE(s->clipName(), QStringLiteral("Promo"));
        QCOMPARE(s->summary().at(1).toMap().value("value").toString(), QStringLiteral("Recorded Audio"));
        QCOMPARE(s->summary().at(3).toMap().value("value").toString(), QStringLiteral("2 calls · billed per destination"));
        syncAwait(s->submitAsync());
        QCOMPARE(calls().first().body,
                 j("{'recipients':['+2348011111111','+2348022222222'],'voice':'Telnyx.NaturalHD.andersen_johan',"
                   "'record':false,'country':'US','audio_url':'https://cdn.test/a.mp3'}"));
        QCOMPARE(s->banner(), QStringLiteral("Placed 1/2 calls."));
        QVERIFY(s->bannerOk());
    }

    void replyBanners_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("banner");
        QTest::addColumn<bool>("ok");
        QTest::newRow("bulk none placed") << 200 << j("{'bulk':true,'placed':0,'recipients':4}") << "Placed 0/4 calls." << false;
        QTest::newRow("bulk placed absent") << 200 << j("{'bulk':true,'recipients':4}") << "Placed 0/4 calls." << false;
        QTest::newRow("single without id failed") << 200 << j("{'status':'failed'}") << "Call failed." << false;
        QTest::newRow("single completed") << 200 << j("{'status':'completed','recorded':'yes'}") << "Call completed." << true;
        QTest::newRow("plan") << 403 << j("{'code':'plan_upgrade_required','message':'Upgrade'}")
                              << "Your plan doesn’t include voice calls — upgrade on the Plans tab." << false;
        QTest::newRow("message") << 402 << j("{'message':'Insufficient balance.'}") << "Insufficient balance." << false;
        QTest::newRow("nothing known") << 500 << j("{'error':'x'}") << "Something went wrong." << false;
        QTest::newRow("not an object") << 502 << QByteArray("<html>") << "Something went wrong." << false;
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
        s->selectSource(2);
        typeReadyNumber(*s);
        syncAwait(s->submitAsync());
        QCOMPARE(s->banner(), banner);
        QCOMPARE(s->bannerOk(), ok);
        QVERIFY(!s->busy());
    }

    void singleCallOpensTheLiveViewAndLeavesNoBanner()
    {
        t->service.onJson("POST", "/voice/call", QJsonObject{{"bulk", false}, {"id", 42}, {"status", "queued"}});
        t->service.onJson("GET", "/voice/calls/42", QJsonObject{{"status", "ringing"}});
        answers.insert("CallingScreen", true);
        auto s = open();
        s->selectSource(2);
        typeReadyNumber(*s);
        syncAwait(s->submitAsync());
        QVERIFY(t->scope->sheets()->shownUrls.contains(QStringLiteral("qrc:/Orvinta/widgets/calling_overlay/CallingScreen.qml")));
        QCOMPARE(s->banner(), QString());
        QVERIFY(!s->hasBanner());
        QVERIFY(s->bannerOk());
        QVERIFY(!s->busy());
    }

    void schedulesAtThePickedMoment()
    {
        t->service.onJson("POST", "/voice/schedule", QJsonObject{{"recipients", 3}});
        VoiceCallsScreenState::setClock([] { return QDateTime(QDate(2026, 3, 5), QTime(10, 0), Qt::LocalTime); });
        answers.insert("DateTimePicker", QVariantMap{{"date", "2026-03-05"}, {"hour", 15}, {"minute", 7}});
        auto s = open();
        s->selectSource(2);
        s->addPicked(QList<Recipient>{{"A", "+1"}, {"B", "+2"}, {"C", "+3"}});
        s->setFrequency(QStringLiteral("Weekly"));
        syncAwait(s->pickDateTimeAsync());
        QVERIFY(s->schedule());
        QCOMPARE(s->submitLabel(), QStringLiteral("Schedule Voice Call"));
        const QVariantList grid = s->grid();
        QCOMPARE(grid.at(0).toMap().value("value").toString(), QStringLiteral("Mar 5"));
        QCOMPARE(grid.at(1).toMap().value("value").toString(), QStringLiteral("3:07 PM"));
        QCOMPARE(grid.at(2).toMap().value("value").toString(), QStringLiteral("Configured"));
        QCOMPARE(grid.at(3).toMap().value("value").toString(), QStringLiteral("Weekly"));
        syncAwait(s->submitAsync());
        const auto sent = t->service.requestsTo("POST", "/voice/schedule");
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first().body,
                 j("{'recipients':['+1','+2','+3'],'message':'Hello, this is a friendly call from our team.',"
                   "'voice':'Telnyx.NaturalHD.andersen_johan','record':false,'send_at':'2026-03-05T15:07:00.000Z'}"));
        QCOMPARE(s->banner(), QStringLiteral("3 call(s) scheduled for Mar 5, 2026 at 3:07 PM."));
        QVERIFY(s->bannerOk());
    }

    void cancelledPickersChangeNothing()
    {
        auto s = open();
        syncAwait(s->pickDateTimeAsync());
        QVERIFY(!s->schedule());
        QVERIFY(!s->scheduledAt());
        QCOMPARE(s->submitLabel(), QStringLiteral("Call Now"));
    }

    void formats()
    {
        QCOMPARE(voicecalls::shortTime(QDateTime(QDate(2026, 1, 1), QTime(0, 0), Qt::LocalTime)), QStringLiteral("12:00 AM"));
        QCOMPARE(voicecalls::shortTime(QDateTime(QDate(2026, 1, 1), QTime(12, 0), Qt::LocalTime)), QStringLiteral("12:00 PM"));
        QCOMPARE(voicecalls::longFormat(QDateTime(QDate(2026, 12, 31), QTime(23, 59), Qt::LocalTime)),
                 QStringLiteral("Dec 31, 2026 at 11:59 PM"));
        QCOMPARE(voicecalls::costLine(0), QStringLiteral("—"));
        QCOMPARE(voicecalls::costLine(1), QStringLiteral("1 call · billed per destination"));
    }

    void campaignPills_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("color");
        QTest::addColumn<QString>("label");
        QTest::newRow("completed") << "completed" << "#10B981" << "Completed";
        QTest::newRow("scheduled") << "scheduled" << "#F59E0B" << "Scheduled";
        QTest::newRow("queued") << "queued" << "#F59E0B" << "Scheduled";
        QTest::newRow("ringing") << "ringing" << "#6366F1" << "In progress";
        QTest::newRow("in progress") << "in_progress" << "#6366F1" << "In progress";
        QTest::newRow("failed") << "failed" << "#F43F5E" << "Failed";
        QTest::newRow("no answer") << "no_answer" << "#F43F5E" << "Failed";
        QTest::newRow("other") << "Completed" << "#64748B" << "Completed";
        QTest::newRow("empty") << "" << "#64748B" << "Pending";
    }
    void campaignPills()
    {
        QFETCH(QString, status);
        QFETCH(QString, color);
        QFETCH(QString, label);
        const QVariantMap pill = voicecalls::campaignStatus(status);
        QCOMPARE(pill.value("color").toString(), color);
        QCOMPARE(pill.value("label").toString(), label);
    }

    void recentCampaignsFetchedOnce()
    {
        t->service.onJson("GET", "/voice/recent",
                          QJsonObject{{"data", QJsonArray{QJsonObject{{"to", "+1555"}, {"is_audio", true}, {"status", "queued"}}}}});
        auto s = open();
        QCOMPARE(s->recentPhase(), QStringLiteral("loading"));
        QVERIFY(spinUntil([&] { return s->recentPhase() == QLatin1String("list"); }));
        const QVariantMap card = s->recentCards().first().toMap();
        QCOMPARE(card.value("title").toString(), QStringLiteral("Voice Call"));
        QCOMPARE(card.value("audio").toBool(), true);
        QCOMPARE(card.value("label").toString(), QStringLiteral("Scheduled"));
        QTest::qWait(50);
        QCOMPARE(t->service.requestsTo("GET", "/voice/recent").size(), 1);
    }

    void recentCampaignsFailureReadsAsEmpty()
    {
        t->service.onJson("GET", "/voice/recent", QJsonObject{{"message", "x"}}, 500);
        auto s = open();
        QVERIFY(spinUntil([&] { return s->recentPhase() == QLatin1String("empty"); }));
    }

    void libraryTextMessageSelectsTextToSpeech()
    {
        answers.insert("Library", QVariantMap{{"text", "Saved words"}, {"voice", "Custom.Voice"}});
        auto s = open();
        s->selectSource(3);
        QVERIFY(spinUntil([&] { return s->sourceTab() == 2; }));
        QVERIFY(s->speak());
        QCOMPARE(s->speech(), QStringLiteral("Saved words"));
        QCOMPARE(s->voice(), QStringLiteral("Custom.Voice"));
        QCOMPARE(s->voiceIndex(), -1);
        QCOMPARE(s->summary().at(1).toMap().value("value").toString(), QStringLiteral("Text-to-Speech"));
    }

    void dismissedLibraryAndTheRecordedTab()
    {
        auto s = open();
        syncAwait(s->pickFromLibrary());
        s->selectSource(3);
        QTest::qWait(20);
        QCOMPARE(s->sourceTab(), 3);
        QVERIFY(!s->speak());
        QCOMPARE(s->bodyKind(), QString());
        QCOMPARE(s->summary().at(1).toMap().value("value").toString(), QStringLiteral("Not set"));
        s->selectSource(0);
        s->selectSource(0);
        QCOMPARE(snacks().size(), 2);
        QCOMPARE(snacks().first(), QStringLiteral("Recording needs microphone access in a supported browser."));
        // "Change" on a clip removes it and shows the message once.
        answers.insert("Library", QVariantMap{{"is_audio", true}, {"audio_url", "https://cdn.test/a.mp3"}});
        syncAwait(s->pickFromLibrary());
        QCOMPARE(s->clipName(), QStringLiteral("Saved clip"));
        s->changeClip();
        QCOMPARE(snacks().size(), 3);
        QVERIFY(!s->hasAudio());
        QCOMPARE(s->bodyKind(), QString());
    }

    void aiDraft()
    {
        t->service.onJson("POST", "/ai/draft-sms", QJsonObject{{"data", QJsonObject{{"text", "Drafted words"}}}});
        auto s = open();
        answers.insert("Draft", QStringLiteral("   "));
        syncAwait(s->draftAsync());
        QVERIFY(t->service.requestsTo("POST", "/ai/draft-sms").isEmpty());
        answers.insert("Draft", QStringLiteral(" remind about  tomorrow"));
        syncAwait(s->draftAsync());
        QCOMPARE(t->service.last().body, j("{'prompt':'remind about  tomorrow','tone':'natural'}"));
        QCOMPARE(s->speech(), QStringLiteral("Drafted words"));
        t->service.onJson("POST", "/ai/draft-sms", QJsonObject{{"message", "x"}}, 500);
        syncAwait(s->draftAsync());
        QCOMPARE(snacks(), QStringList{"AI draft failed. Check the OpenAI key."});
        QCOMPARE(s->speech(), QStringLiteral("Drafted words"));
        QVERIFY(!s->drafting());
    }

    void phoneRules()
    {
        auto s = open();
        QCOMPARE(s->editPhone(QStringLiteral("+1 (202) 555-0123 4567 89")), QStringLiteral("+120255501234567"));
        QVERIFY(s->numberReady());
        QCOMPARE(s->composeE164(), QStringLiteral("+120255501234567"));
        QCOMPARE(s->editPhone(QStringLiteral("00202555012399")), QStringLiteral("02025550123"));
        QVERIFY(s->numberReady());
        QCOMPARE(s->composeE164(), QStringLiteral("+12025550123"));
        QCOMPARE(s->editPhone(QStringLiteral("000")), QStringLiteral("0"));
        QVERIFY(!s->numberReady());
        s->addCurrent();
        QCOMPARE(s->phone(), QStringLiteral("0"));
        QCOMPARE(s->recipientCount(), 0);
        // A number already listed clears the field and adds nothing.
        s->editPhone(QStringLiteral("2025550123"));
        s->addCurrent();
        s->editPhone(QStringLiteral("2025550123"));
        s->addCurrent();
        QCOMPARE(s->recipientCount(), 1);
        QCOMPARE(s->phone(), QString());
        QCOMPARE(s->recipientRows().first().toMap().value("initial").toString(), QStringLiteral("#"));
        s->remove(0);
        QCOMPARE(s->recipientCount(), 0);
    }

    void groupWithoutGroupsSaysSo()
    {
        t->service.onJson("GET", "/contact-groups", QJsonObject{{"data", QJsonArray{}}});
        auto s = open();
        syncAwait(s->pickGroupAsync());
        QCOMPARE(snacks(), QStringList{"You haven’t created any contact groups yet."});
    }

    void contactSheetPicksAreAddedOnce()
    {
        answers.insert("ContactPickerSheet", QVariantList{QVariantMap{{"name", "Ada"}, {"phone", "+2348011111111"}},
                                                          QVariantMap{{"name", "Ada again"}, {"phone", "+2348011111111"}},
                                                          QVariantMap{{"name", "Nobody"}, {"phone", ""}}});
        auto s = open();
        syncAwait(s->pickAsync(QStringLiteral("saved")));
        QCOMPARE(s->recipientList(), (QList<Recipient>{{"Ada", "+2348011111111"}}));
        QCOMPARE(s->recipientRows().first().toMap().value("initial").toString(), QStringLiteral("A"));
        // A dismissed sheet changes nothing.
        answers.clear();
        syncAwait(s->pickAsync(QStringLiteral("device")));
        QCOMPARE(s->recipientCount(), 1);
    }

    void wholeGroupIsAddedWithItsSize()
    {
        t->service.onJson("GET", "/contact-groups",
                          QJsonObject{{"data", QJsonArray{QJsonObject{{"id", 7}, {"name", "VIP"}, {"contacts_count", 2}}}}});
        t->service.onJson("GET", "/contacts",
                          QJsonObject{{"data", QJsonArray{QJsonObject{{"name", "Ada"}, {"phone", "+1"}},
                                                          QJsonObject{{"name", "Bo"}, {"phone", "+2"}}}}});
        answers.insert("GroupPickerSheet", 0);
        auto s = open();
        s->addPicked(QList<Recipient>{{"Ada", "+1"}});
        syncAwait(s->pickGroupAsync());
        QCOMPARE(t->service.last().query.queryItemValue("group_id"), QStringLiteral("7"));
        QCOMPARE(s->recipientCount(), 2);
        QCOMPARE(snacks(), QStringList{"Added 2 contact(s) from “VIP”."});
    }

    void nothingIsWrittenOnceTheComposerIsGone()
    {
        t->service.on("POST", "/voice/call", ServiceDouble::Reply::json(QJsonObject{{"status", "ringing"}}).after(150));
        auto s = open();
        s->selectSource(2);
        typeReadyNumber(*s);
        s->submit();
        QVERIFY(s->busy());
        t->scope->router()->go(QStringLiteral("/dashboard"));
        QTest::qWait(300);
        QCOMPARE(s->banner(), QString());
        // And a composer destroyed mid-request is simply gone.
        t->scope->router()->go(QStringLiteral("/voice"));
        auto other = std::make_unique<VoiceCallsScreenState>();
        other->selectSource(2);
        typeReadyNumber(*other);
        other->submit();
        other.reset();
        QTest::qWait(300);
    }
};

QTEST_GUILESS_MAIN(VoiceComposerTest)
#include "test_voice_composer.moc"
