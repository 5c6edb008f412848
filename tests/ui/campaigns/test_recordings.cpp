// Call recordings: the transcription pills, the card texts, the list states, and the detail
// sheet's provider, which is fetched again each time a sheet opens.
#include "ui/campaigns/recordings_screen.h"

#include "core/providers/data_providers.h"
#include "core/router/router.h"
#include "core/sheets.h"
#include "support/local_zone.h"
#include "support/qml_harness.h"
#include "support/routed_window.h"
#include "support/sheet_answers.h"
#include "support/test_scope.h"
#include "support/tone_name.h"

#include <QAccessible>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTest>

namespace {
// Puts a payload under the "data" key, the envelope the successful replies in this file use. A
// reply without it is what the detail tests below expect to end in Error.
QJsonObject withData(const QJsonValue &data)
{
    return QJsonObject{{QStringLiteral("data"), data}};
}

} // namespace

// Each private slot is a test. A slot ending in _data supplies the rows for the slot of the same
// name, and QFETCH and QTEST read those rows.
class RecordingsTest : public QObject
{
    Q_OBJECT
    const LocalZone m_utc{"UTC"};

private slots:
    // Runs once before all tests. It sets the Material style before any QML is created and
    // switches accessibility on before the name checks in keyboard run.
    void initTestCase()
    {
        QQuickStyle::setStyle(QStringLiteral("Material"));
        QAccessible::setActive(true);
    }

    // In the real window: the list has the focus, Down moves, Enter opens that recording's sheet.
    void keyboard()
    {
        TestScope t;
        // Any request without its own reply gets an empty list in the data envelope, so unplanned
        // calls from the routed window still get a well-formed answer.
        t.service.setFallback([](const ServiceDouble::Request &) { return ServiceDouble::Reply::json(withData(QJsonArray{})); });
        // Two rows give Down somewhere to go: focus moves from index 0 to index 1, whose record
        // has id 2, the detail fetched below.
        t.service.onJson("GET", "/voice/recordings",
                         withData(QJsonArray{QJsonObject{{"id", 1}, {"to", "+1"}}, QJsonObject{{"id", 2}, {"to", "+2"}}}));
        t.service.onJson("GET", "/voice/recordings/2", withData(QJsonObject{{"transcript", "Hello"}}));
        t.signIn();
        RoutedWindow w;
        QVERIFY(w.open(t, QStringLiteral("/recordings"), QStringLiteral("recordingsScreen")));
        auto *list = w.ui.item(QStringLiteral("recordingsList"));
        QTRY_COMPARE(list->property("count").toInt(), 2);
        // QTRY waits because focus arrives only after the rows load. isAncestorOf accepts focus on
        // a delegate inside the list as well as on the list itself.
        QTRY_VERIFY(w.ui.window->activeFocusItem() && list->isAncestorOf(w.ui.window->activeFocusItem()));
        QTest::keyClick(w.ui.window, Qt::Key_Down);
        QCOMPARE(list->property("currentIndex").toInt(), 1);
        QTest::keyClick(w.ui.window, Qt::Key_Return);
        // Enter on row 1 must send exactly one detail request, for that row's id, and then a sheet
        // must open.
        QTRY_COMPARE(t.service.requestsTo("GET", "/voice/recordings/2").size(), 1);
        QTRY_COMPARE(t.scope->sheets()->openCount(), 1);
        QTest::qWait(300);
        QTest::keyClick(w.ui.window, Qt::Key_Escape);
        QTRY_COMPARE(t.scope->sheets()->openCount(), 0);
        // The focus comes back to the list.
        QTRY_VERIFY(w.ui.window->activeFocusItem() && list->isAncestorOf(w.ui.window->activeFocusItem()));
        const QStringList names = w.tabNames();
        // Every tab stop needs a non-empty name, and one of them must be Refresh. The joined names
        // are printed if the check fails.
        QVERIFY2(names.contains(QStringLiteral("Refresh")) && !names.contains(QString()), qPrintable(names.join(" | ")));
    }

    // Only the exact lowercase strings done, processing and failed get their own pill. A missing
    // value, an unknown word, a different case or a number all fall back to No transcript with the
    // Neutral tone.
    void transcriptionPills_data()
    {
        QTest::addColumn<QJsonValue>("status");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("tone");
        QTest::newRow("done") << QJsonValue("done") << "Transcribed" << "Positive";
        QTest::newRow("processing") << QJsonValue("processing") << "Transcribing\u2026" << "Caution";
        QTest::newRow("failed") << QJsonValue("failed") << "Failed" << "Negative";
        QTest::newRow("absent") << QJsonValue() << "No transcript" << "Neutral";
        QTest::newRow("queued") << QJsonValue("queued") << "No transcript" << "Neutral";
        QTest::newRow("Done in capitals") << QJsonValue("Done") << "No transcript" << "Neutral";
        QTest::newRow("number") << QJsonValue(1) << "No transcript" << "Neutral";
    }
    void transcriptionPills()
    {
        QFETCH(QJsonValue, status);
        // The raw JSON value goes in unconverted, so the number row reaches transcriptionPill as a
        // number.
        const auto pill = recordings::transcriptionPill(status);
        QTEST(pill.label, "label");
        QTEST(toneName(pill.tone), "tone"); // what the pill says
    }

    // Durations print as MM:SS with no hours, so 3600 s is 60:00 and 6007 s is 100:07. Fractions
    // are cut (65.9 gives 01:05). Negative values, numeric text and 1e300 all give 00:00.
    void clock_data()
    {
        QTest::addColumn<QJsonValue>("seconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("absent") << QJsonValue() << "00:00";
        QTest::newRow("5") << QJsonValue(5) << "00:05";
        QTest::newRow("65") << QJsonValue(65) << "01:05";
        QTest::newRow("3600") << QJsonValue(3600) << "60:00";
        QTest::newRow("over 99 minutes") << QJsonValue(6000 + 7) << "100:07";
        QTest::newRow("fraction cut") << QJsonValue(65.9) << "01:05";
        QTest::newRow("negative") << QJsonValue(-30) << "00:00";
        QTest::newRow("text") << QJsonValue("65") << "00:00";
        QTest::newRow("huge") << QJsonValue(1e300) << "00:00";
    }
    void clock()
    {
        QFETCH(QJsonValue, seconds);
        QTEST(recordings::clock(seconds), "text");
    }

    void cards()
    {
        // With New York in force, 2026-03-05T02:00Z is 21:00 on March 4 local time, so the date
        // reads 3/4, month and day with no leading zeros.
        const LocalZone local("America/New_York");
        const QVariantMap full = recordings::card(QJsonObject{{"id", 7}, {"to", "+1555"}, {"transcription_status", "done"},
                                                              {"duration_sec", 74}, {"created_at", "2026-03-05T02:00:00Z"}});
        QCOMPARE(full.value("title").toString(), QStringLiteral("+1555"));
        // 74 seconds is 1 minute 14 seconds, so the duration reads 01:14.
        QCOMPARE(full.value("duration").toString(), QStringLiteral("01:14"));
        QCOMPARE(full.value("date").toString(), QStringLiteral("3/4")); // local time
        QCOMPARE(full.value("pill").toString(), QStringLiteral("Transcribed"));
        // A record with a bad id and duration and an unreadable time still makes a card.
        const QVariantMap bad = recordings::card(QJsonObject{{"id", "x1"}, {"duration_sec", "long"}, {"created_at", "soon"}});
        // With no "to", the title falls back to Call. A text id does not stop the card, the text
        // duration shows as 00:00, and the unreadable time leaves the date empty.
        QCOMPARE(bad.value("title").toString(), QStringLiteral("Call"));
        QCOMPARE(bad.value("duration").toString(), QStringLiteral("00:00"));
        QCOMPARE(bad.value("date").toString(), QString());
        QCOMPARE(bad.value("pill").toString(), QStringLiteral("No transcript"));
        // A timestamp with no zone suffix is shown with no shift: 10:00 on December 9 reads 12/9
        // even under New York.
        QCOMPARE(recordings::shortDate(QJsonValue("2026-12-09T10:00:00")), QStringLiteral("12/9"));
    }

    void listPhases_data()
    {
        QTest::addColumn<QJsonObject>("reply");
        QTest::addColumn<int>("status");
        QTest::addColumn<listphase::Phase>("phase");
        QTest::addColumn<int>("count");
        // In the empty row the reply is still 200, and only the empty array makes the phase Empty.
        // The failed row has no data and a 500 status, and gives Error with no cards.
        QTest::newRow("two") << withData(QJsonArray{QJsonObject{{"id", 1}}, QJsonObject{{"id", 2}}}) << 200 << listphase::List << 2;
        QTest::newRow("empty") << withData(QJsonArray{}) << 200 << listphase::Empty << 0;
        QTest::newRow("failed") << QJsonObject{{"message", "no"}} << 500 << listphase::Error << 0;
    }
    void listPhases()
    {
        QFETCH(QJsonObject, reply);
        QFETCH(int, status);
        TestScope t;
        t.service.onJson("GET", "/voice/recordings", reply, status);
        t.signIn();
        RecordingsScreenState screen;
        // Building the state is enough to start the fetch, and the phase reads Loading straight
        // after construction.
        QCOMPARE(screen.phase(), listphase::Loading);
        QVERIFY(spinUntil([&] { return screen.phase() != listphase::Loading; }));
        QTEST(screen.phase(), "phase");
        QTEST(int(screen.cards().size()), "count");
        // refresh must send a second GET whatever phase the first reply left, Error included.
        screen.refresh();
        QVERIFY(spinUntil([&] { return t.service.requestsTo("GET", "/voice/recordings").size() == 2; }));
    }

    void openDetailPassesTheId()
    {
        TestScope t;
        t.service.onJson("GET", "/voice/recordings", withData(QJsonArray{QJsonObject{{"id", 1101}}}));
        t.signIn();
        QVariantMap props;
        // Records the props of whatever sheet would open and dismisses it with an empty result, so
        // openDetailAsync finishes without a real sheet.
        sheetAnswers(t.scope->sheets()).answer = [&](Sheets::Sheet, const QVariantMap &p) {
            props = p;
            return QVariant();
        };
        RecordingsScreenState screen;
        QVERIFY(spinUntil([&] { return screen.phase() == listphase::List; }));
        // The argument is the row index. The sheet must receive the record's own id, 1101, as
        // recordingId, not the index.
        syncAwait(screen.openDetailAsync(0));
        QCOMPARE(sheetAnswers(t.scope->sheets()).shown, QList{Sheets::Sheet::RecordingDetail});
        QCOMPARE(props.value("recordingId").toInt(), 1101);
    }

    void detailTexts_data()
    {
        QTest::addColumn<QJsonObject>("data");
        QTest::addColumn<QString>("summary");
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<QString>("transcript");
        QTest::addColumn<bool>("playable");
        // In this full row the summary, both action items and the transcript come through, and an
        // https URL makes the recording playable.
        QTest::newRow("full") << QJsonObject{{"summary", QJsonObject{{"summary", "S"}, {"action_items", QJsonArray{"a", "b"}}}},
                                             {"transcript", "T"}, {"url", "https://x/y.mp3"}}
                              << "S" << QStringList{"a", "b"} << "T" << true;
        // Action items are dropped when the summary text is empty, and an ftp URL is not playable.
        QTest::newRow("items without summary are hidden")
            << QJsonObject{{"summary", QJsonObject{{"summary", ""}, {"action_items", QJsonArray{"a"}}}}, {"url", "ftp://x"}}
            << "" << QStringList{} << "" << false;
        // An http URL counts as playable, and a summary with no action_items key gives an empty
        // list.
        QTest::newRow("summary without items")
            << QJsonObject{{"summary", QJsonObject{{"summary", "S"}}}, {"url", "http://x"}} << "S" << QStringList{} << ""
            << true;
        // A summary that is plain text gives no summary. A numeric transcript is shown as its
        // text, "12". With no URL the recording is not playable.
        QTest::newRow("summary not an object, items not a list")
            << QJsonObject{{"summary", "text"}, {"transcript", 12}} << "" << QStringList{} << "12" << false;
        // action_items given as text rather than a list yields no items, while the summary text is
        // kept.
        QTest::newRow("items not a list")
            << QJsonObject{{"summary", QJsonObject{{"summary", "S"}, {"action_items", "do it"}}}} << "S" << QStringList{}
            << "" << false;
        QTest::newRow("empty") << QJsonObject{} << "" << QStringList{} << "" << false;
    }
    void detailTexts()
    {
        QFETCH(QJsonObject, data);
        TestScope t;
        t.service.onJson("GET", "/voice/recordings/5", withData(data));
        t.signIn();
        RecordingDetailState detail;
        // setRecordingId starts the request, and the phase reads Loading right after the call.
        detail.setRecordingId(5);
        QCOMPARE(detail.phase(), listphase::Loading);
        // A loaded detail reports listphase::List, the same value a filled list uses.
        QVERIFY(spinUntil([&] { return detail.phase() == listphase::List; }));
        QTEST(detail.summary(), "summary");
        QTEST(detail.actionItems(), "items");
        QTEST(detail.transcript(), "transcript");
        QTEST(detail.playable(), "playable");
    }

    // Each sheet that opens fetches its recording again; closing it drops the detail.
    void detailFetchedEachTimeItOpens()
    {
        TestScope t;
        t.service.onJson("GET", "/voice/recordings/1101", withData(QJsonObject{{"transcript", "one"}}));
        t.signIn();
        for (int round = 1; round <= 2; ++round) {
            // A fresh state plays the part of a newly opened sheet. The request count reaching 1
            // and then 2 shows that no earlier result is reused.
            auto sheet = std::make_unique<RecordingDetailState>();
            sheet->setRecordingId(1101);
            QVERIFY(spinUntil([&] { return sheet->phase() == listphase::List; }));
            QCOMPARE(t.service.requestsTo("GET", "/voice/recordings/1101").size(), round);
            // Destroys the state, then lets the event loop run briefly before the next round
            // starts.
            sheet.reset();
            QTest::qWait(10);
        }
        // A failure shows in the sheet; reopening fetches again and can succeed.
        t.service.onJson("GET", "/voice/recordings/1101", QJsonObject{}, 500);
        {
            // The block scope destroys the failed state before the next one is built.
            RecordingDetailState sheet;
            sheet.setRecordingId(1101);
            QVERIFY(spinUntil([&] { return sheet.phase() == listphase::Error; }));
        }
        QTest::qWait(10);
        t.service.onJson("GET", "/voice/recordings/1101", withData(QJsonObject{{"transcript", "two"}}));
        RecordingDetailState sheet;
        sheet.setRecordingId(1101);
        QVERIFY(spinUntil([&] { return sheet.phase() == listphase::List; }));
        QCOMPARE(sheet.transcript(), QStringLiteral("two"));
        // Four requests in all: two successful rounds, the failed one and the last one. An Error
        // does not stop a later sheet from fetching again.
        QCOMPARE(t.service.requestsTo("GET", "/voice/recordings/1101").size(), 4);
    }

    // A detail reply without `data` fails; an id that is not an integer fails without a request.
    void detailFailures_data()
    {
        QTest::addColumn<QVariant>("id");
        QTest::addColumn<int>("requests");
        // Id 9 is an integer, so one request goes out, but its reply has no data key and ends in
        // Error. The other rows reach Error without sending anything.
        QTest::newRow("no data") << QVariant(9) << 1;
        QTest::newRow("fraction") << QVariant(1.5) << 0;
        QTest::newRow("text") << QVariant(QStringLiteral("../me")) << 0;
        QTest::newRow("absent") << QVariant() << 0;
    }
    void detailFailures()
    {
        QFETCH(QVariant, id);
        TestScope t;
        t.service.onJson("GET", "/voice/recordings/9", QJsonObject{});
        t.signIn();
        RecordingDetailState sheet;
        sheet.setRecordingId(id);
        QVERIFY(spinUntil([&] { return sheet.phase() == listphase::Error; }));
        QTest::qWait(20);
        // Waits a moment after Error so that any late request would still be counted before the
        // total is compared.
        QTEST(int(t.service.count()), "requests");
    }

    // The sheet's view over a real engine: the texts follow the detail.
    void detailView()
    {
        TestScope t;
        // Every request other than the detail gets an empty object, so side requests made by the
        // QML view are answered.
        t.service.setFallback([](const ServiceDouble::Request &) { return ServiceDouble::Reply::json(QJsonObject{}); });
        t.service.onJson("GET", "/voice/recordings/3",
                         withData(QJsonObject{{"summary", QJsonObject{{"summary", "Moved"}, {"action_items", QJsonArray{"Text"}}}},
                                              {"url", "https://a/b.mp3"}}));
        t.signIn();
        QQmlEngine engine;
        WarningCatcher catcher;
        // Loads the sheet from the same URL Sheets uses and passes recordingId as an initial
        // property, the way an opened sheet receives it.
        auto sheet = createQml(engine, Sheets::urlOf(Sheets::Sheet::RecordingDetail).toString(), {{"recordingId", 3}});
        QVERIFY(sheet);
        auto find = [&](const char *name) { return sheet->findChild<QQuickItem *>(QLatin1String(name)); };
        // The body becomes visible only once the detail has loaded, which is why this check uses
        // QTRY.
        QTRY_VERIFY(find("detailBody")->isVisible());
        QCOMPARE(find("summaryText")->property("text").toString(), QStringLiteral("Moved"));
        QVERIFY(find("actionItemsCaption")->isVisible());
        QVERIFY(find("playButton")->isVisible());
        // The reply has no transcript, so the view shows its placeholder text instead.
        QCOMPARE(find("transcriptText")->property("text").toString(), QStringLiteral("Transcript not available yet."));
        // Any QML warning raised while the view loads fails the test, and the warnings are listed
        // in the message.
        QVERIFY2(catcher.warnings().isEmpty(), qPrintable(catcher.warnings().join('\n')));
    }
};

QTEST_MAIN(RecordingsTest)
#include "test_recordings.moc"
