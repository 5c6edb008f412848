// The five history screens: their rows and detail lines from server records, their
// configuration, and the routed page in the real window (list, keyboard, detail sheet).
#include "ui/campaigns/history_screens.h"

#include "core/providers/data_providers.h"
#include "core/router/router.h"
#include "core/sheets.h"
#include "support/qml_harness.h"
#include "support/local_zone.h"
#include "support/routed_window.h"
#include "support/test_scope.h"
#include "support/window_driver.h"

#include <QAccessible>
#include <QQmlEngine>
#include <QQuickStyle>
#include <QTest>
#include <cmath>
#include <ctime>
#include <optional>

namespace {
// Flattens a row's detail pairs into "label: value" strings in their order, so one QStringList
// comparison checks every label, every value and their order at once; a row with no details gives
// an empty list.
QStringList detailLines(const history::Row &row)
{
    QStringList out;
    for (const auto &d : row.details)
        out << d.label + QStringLiteral(": ") + d.value;
    return out;
}

// The separator the row builders put between the parts of a subtitle; a row with no usable date
// still ends with it, as in "1 segment(s)" + sep.
const QString sep = QStringLiteral("  \u00B7  ");
// A server timestamp in ISO form with a Z suffix; because init sets the zone to UTC, it renders as
// `when` whatever the machine's own zone is.
const QString at = QStringLiteral("2026-03-05T09:07:00Z");
// The display form the builders are expected to give `at` under UTC; every "Sent", "Placed",
// "Scheduled for" and "Added" line that has a date compares against it.
const QString when = QStringLiteral("Mar 5, 9:07 AM");

// Wraps a payload under a "data" key, the envelope every list endpoint in these tests answers
// with.
QJsonObject withData(const QJsonValue &data)
{
    return QJsonObject{{QStringLiteral("data"), data}};
}
} // namespace

// The row builders are checked as plain functions first, then HistoryScreenState on its own, then
// the routed pages in the real window with keys, sheets and accessibility.
class HistoryScreensTest : public QObject
{
    Q_OBJECT
    std::optional<LocalZone> m_zone; // the zone of the running test

private slots:
    // Material style and accessibility are set once, before any window exists; tabStopsHaveNames
    // reads each stop's name through QAccessible, which gives nothing useful unless it is active.
    void initTestCase()
    {
        QQuickStyle::setStyle(QStringLiteral("Material"));
        QAccessible::setActive(true);
    }
    // Each test runs inside a fresh UTC zone so the rendered time of `at` matches `when`; cleanup
    // resets the optional, which ends that zone before the next test starts.
    void init() { m_zone.emplace("UTC"); }
    void cleanup() { m_zone.reset(); }

    // Missing fields fall back to one segment, Free and empty text; a created_at that is not a
    // date ("soon") leaves both the subtitle's date and the Sent line empty.
    void smsRows_data()
    {
        QTest::addColumn<QJsonObject>("item");
        QTest::addColumn<QString>("subtitle");
        QTest::addColumn<QStringList>("details");
        // Every field is present, so this is the only row whose subtitle carries a date after the
        // separator.
        QTest::newRow("full") << QJsonObject{{"to", "+15551234567"}, {"segments", 2}, {"cost_minor", 2},
                                             {"created_at", at}, {"status", "delivered"}}
                              << "2 segment(s)" + sep + when
                              << QStringList{"Recipient: +15551234567", "Segments: 2", "Charged: 2 credit(s)",
                                             "Sent: " + when, "Status: delivered"};
        // An empty object: the subtitle still counts one segment and still ends with the
        // separator.
        QTest::newRow("defaults") << QJsonObject{} << "1 segment(s)" + sep
                                  << QStringList{"Recipient: ", "Segments: 1", "Charged: Free", "Sent: ", "Status: "};
        // cost_minor 2.9 is cut down to 2, not rounded up to 3, so the charge reads "2 credit(s)".
        QTest::newRow("fractional cost is truncated")
            << QJsonObject{{"cost_minor", 2.9}, {"created_at", "soon"}} << "1 segment(s)" + sep
            << QStringList{"Recipient: ", "Segments: 1", "Charged: 2 credit(s)", "Sent: ", "Status: "};
        // The cost given as the text "5" is not read as a number, so it counts as zero and the
        // charge reads Free.
        QTest::newRow("cost zero, cost as text")
            << QJsonObject{{"cost_minor", "5"}} << "1 segment(s)" + sep
            << QStringList{"Recipient: ", "Segments: 1", "Charged: Free", "Sent: ", "Status: "};
        // 0.5 truncates to 0 and so reads Free, while segments given as the text "3" is still
        // counted as 3: text is accepted for segments but not for cost.
        QTest::newRow("cost below 1") << QJsonObject{{"cost_minor", 0.5}, {"segments", "3"}} << "3 segment(s)" + sep
                                      << QStringList{"Recipient: ", "Segments: 3", "Charged: Free", "Sent: ", "Status: "};
    }
    // Icon and tone are fixed for every SMS row; the title is the raw "to" value, so a record
    // without "to" gives an empty title.
    void smsRows()
    {
        QFETCH(QJsonObject, item);
        const history::Row row = campaigns::smsHistoryRow(item);
        QCOMPARE(row.icon, QStringLiteral("sms"));
        QCOMPARE(row.tone, tone::Positive);
        QCOMPARE(row.title, item.value("to").toString());
        QTEST(row.subtitle, "subtitle");
        QTEST(detailLines(row), "details");
    }

    // The title falls back to "Voice Call"; only a JSON true in is_audio picks the music_note icon
    // and "Recorded audio", so the string "true" stays text-to-speech with the call icon.
    void voiceRows_data()
    {
        QTest::addColumn<QJsonObject>("item");
        QTest::addColumn<QString>("icon");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("details");
        QTest::newRow("tts") << QJsonObject{{"title", "Promo"}, {"to", "+1"}, {"is_audio", false}, {"created_at", at},
                                            {"status", "completed"}}
                             << "call" << "Promo"
                             << QStringList{"To: +1", "Type: Text-to-speech", "Placed: " + when, "Status: completed"};
        QTest::newRow("audio") << QJsonObject{{"is_audio", true}} << "music_note" << "Voice Call"
                               << QStringList{"To: ", "Type: Recorded audio", "Placed: ", "Status: "};
        QTest::newRow("is_audio as text is not true") << QJsonObject{{"is_audio", "true"}} << "call" << "Voice Call"
                                                      << QStringList{"To: ", "Type: Text-to-speech", "Placed: ", "Status: "};
    }
    // Both kinds of call share the Indigo tone; the subtitle is not checked for voice rows.
    void voiceRows()
    {
        QFETCH(QJsonObject, item);
        const history::Row row = campaigns::voiceHistoryRow(item);
        QTEST(row.icon, "icon");
        QCOMPARE(row.tone, tone::Indigo);
        QTEST(row.title, "title");
        QTEST(detailLines(row), "details");
    }

    // The subject serves as both the title and a detail line, so with no subject both read
    // "Email"; the subtitle joins the recipient and the time.
    void emailRows()
    {
        const history::Row full = campaigns::emailHistoryRow(
            QJsonObject{{"subject", "News"}, {"to", "a@b.c"}, {"created_at", at}, {"status", "sent"}});
        QCOMPARE(full.icon, QStringLiteral("alternate_email"));
        QCOMPARE(full.tone, tone::Violet);
        QCOMPARE(full.title, QStringLiteral("News"));
        QCOMPARE(full.subtitle, "a@b.c" + sep + when);
        QCOMPARE(detailLines(full), (QStringList{"To: a@b.c", "Subject: News", "Sent: " + when, "Status: sent"}));
        const history::Row bare = campaigns::emailHistoryRow({});
        QCOMPARE(bare.title, QStringLiteral("Email"));
        QCOMPARE(detailLines(bare), (QStringList{"To: ", "Subject: Email", "Sent: ", "Status: "}));
    }

    // The tone column is stored as int so the enum can travel through QTest data. The channel is
    // matched exactly: "voice" and "email" get their own icon and tone, and anything else,
    // including a missing or capitalised value, takes the SMS look and "Bulk SMS".
    void scheduledRows_data()
    {
        QTest::addColumn<QJsonObject>("item");
        QTest::addColumn<QString>("icon");
        QTest::addColumn<int>("tone");
        QTest::addColumn<QString>("subtitle");
        QTest::addColumn<QStringList>("details");
        // A voice campaign's subtitle shows its "to" number and its details say "Recipient"; the
        // other channels show the recipients count instead.
        QTest::newRow("voice") << QJsonObject{{"channel", "voice"}, {"title", "Clinic"}, {"to", "+254"},
                                              {"recipients", 1}, {"scheduled_at", at}, {"status", "scheduled"}}
                               << "call" << int(tone::Indigo) << "+254" + sep + when
                               << QStringList{"Channel: Voice call", "Recipient: +254", "Scheduled for: " + when,
                                              "Status: scheduled"};
        // The count is written with the word, "42 recipients", in both the subtitle and the
        // details; a missing status leaves "Status: " empty.
        QTest::newRow("sms") << QJsonObject{{"channel", "sms"}, {"recipients", 42}, {"scheduled_at", at}}
                             << "sms" << int(tone::Positive) << "42 recipients" + sep + when
                             << QStringList{"Channel: Bulk SMS", "Recipients: 42 recipients", "Scheduled for: " + when,
                                            "Status: "};
        // An e-mail campaign is labelled as one, not as bulk SMS.
        QTest::newRow("email") << QJsonObject{{"channel", "email"}, {"recipients", 4}}
                               << "alternate_email" << int(tone::Violet) << "4 recipients" + sep
                               << QStringList{"Channel: Bulk Email", "Recipients: 4 recipients", "Scheduled for: ",
                                              "Status: "};
        // An unknown channel falls through to the SMS branch; a missing recipients count reads as
        // 0.
        QTest::newRow("other channel reads as sms") << QJsonObject{{"channel", "whatsapp"}}
                                                    << "sms" << int(tone::Positive) << "0 recipients" + sep
                                                    << QStringList{"Channel: Bulk SMS", "Recipients: 0 recipients",
                                                                   "Scheduled for: ", "Status: "};
        QTest::newRow("no channel") << QJsonObject{} << "sms" << int(tone::Positive) << "0 recipients" + sep
                                    << QStringList{"Channel: Bulk SMS", "Recipients: 0 recipients", "Scheduled for: ",
                                                   "Status: "};
        // "Voice" with a capital does not match "voice", so even with a "to" number the row takes
        // the SMS look and shows a count of 0.
        QTest::newRow("Voice in capitals is not voice") << QJsonObject{{"channel", "Voice"}, {"to", "+1"}}
                                                        << "sms" << int(tone::Positive) << "0 recipients" + sep
                                                        << QStringList{"Channel: Bulk SMS", "Recipients: 0 recipients",
                                                                       "Scheduled for: ", "Status: "};
    }
    // The expected title is worked out from the item itself: its "title" when the key is present,
    // otherwise "Campaign".
    void scheduledRows()
    {
        QFETCH(QJsonObject, item);
        const history::Row row = campaigns::scheduledRow(item);
        QTEST(row.icon, "icon");
        QTEST(int(row.tone), "tone");
        QTEST(row.subtitle, "subtitle");
        QTEST(detailLines(row), "details");
        QCOMPARE(row.title, item.contains("title") ? item.value("title").toString() : QStringLiteral("Campaign"));
    }

    // 75 seconds reads "1m 15s"; 1536 bytes is 1.5 KB and is shown as "2 KB"; source "recorded"
    // picks the mic icon.
    void audioRows()
    {
        const history::Row rec = campaigns::audioClipRow(QJsonObject{
            {"name", "Hello"}, {"source", "recorded"}, {"duration_sec", 75}, {"size_bytes", 1536}, {"created_at", at}});
        QCOMPARE(rec.icon, QStringLiteral("mic"));
        QCOMPARE(rec.tone, tone::Magenta);
        QCOMPARE(rec.subtitle, "recorded" + sep + "1m 15s");
        // Clip rows carry no status, unlike the message and campaign rows.
        QVERIFY(!rec.status);
        QCOMPARE(detailLines(rec), (QStringList{"Source: recorded", "Duration: 1m 15s", "Size: 2 KB", "Added: " + when}));
        // With nothing given, the source reads "audio", the icon is music_note, and duration and
        // size show an em dash; the subtitle still ends with the separator before the dash.
        const history::Row bare = campaigns::audioClipRow({});
        QCOMPARE(bare.icon, QStringLiteral("music_note"));
        QCOMPARE(bare.title, QStringLiteral("Audio clip"));
        QCOMPARE(bare.subtitle, "audio" + sep + "\u2014");
        QCOMPARE(detailLines(bare), (QStringList{"Source: audio", "Duration: \u2014", "Size: \u2014", "Added: "}));
    }

    // For each screen: the name passed to setScreen, the endpoint it must fetch, and its title,
    // subtitle, empty text and empty icon, in that order.
    void configuration_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("sms") << "SmsHistoryScreen" << "/sms/history"
                             << QStringList{"SMS History", "Sent messages & delivery", "No SMS sent yet", "sms"};
        QTest::newRow("voice") << "VoiceHistoryScreen" << "/voice/recent"
                               << QStringList{"Voice History", "Calls & voice campaigns", "No voice calls yet", "call"};
        QTest::newRow("email") << "EmailHistoryScreen" << "/email/history"
                               << QStringList{"Email History", "Sent email campaigns", "No emails sent yet",
                                              "alternate_email"};
        QTest::newRow("scheduled") << "ScheduledScreen" << "/campaigns/scheduled"
                                   << QStringList{"Scheduled", "Upcoming voice & SMS campaigns",
                                                  "No scheduled campaigns yet", "schedule"};
        QTest::newRow("audio") << "AudioLibraryScreen" << "/voice/audio-clips"
                               << QStringList{"Audio Library", "Recorded & uploaded clips", "No audio clips yet",
                                              "library_music"};
    }
    // The texts are read right after setScreen, before the fetch has answered, so they come from
    // the screen's configuration and not from the server.
    void configuration()
    {
        QFETCH(QString, screen);
        QFETCH(QString, path);
        TestScope t;
        // Every request, whatever its path, is answered with an empty data array.
        t.service.setFallback([](const ServiceDouble::Request &) { return ServiceDouble::Reply::json(withData(QJsonArray{})); });
        t.signIn();
        HistoryScreenState page;
        page.setScreen(screen);
        QTEST((QStringList{page.title(), page.subtitle(), page.emptyText(), page.emptyIcon()}), "texts");
        // An empty array should bring the page to the Empty phase, not Loaded or Error.
        QVERIFY(spinUntil([&] { return page.phase() == listphase::Empty; }));
        // Exactly one request has reached the double, so choosing a screen fetches once, and it is
        // a GET to that screen's own endpoint.
        QCOMPARE(t.service.count(), 1);
        QCOMPARE(t.service.last().path, path);
        QCOMPARE(t.service.last().method, QByteArray("GET"));
    }

    // The routed page in the real window: rows from the server, arrow keys, Enter opens the detail.
    void routedPage_data()
    {
        // location is the router path, objectName the screen item to wait for, path the endpoint
        // the page fetches; router paths and endpoints differ, as in "/voice-history" and
        // "/voice/recent".
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("objectName");
        QTest::addColumn<QString>("path");
        QTest::newRow("sms") << "/sms-history" << "smsHistoryScreen" << "/sms/history";
        QTest::newRow("voice") << "/voice-history" << "voiceHistoryScreen" << "/voice/recent";
        QTest::newRow("email") << "/email-history" << "emailHistoryScreen" << "/email/history";
        QTest::newRow("scheduled") << "/scheduled" << "scheduledScreen" << "/campaigns/scheduled";
        QTest::newRow("audio") << "/audio" << "audioLibraryScreen" << "/voice/audio-clips";
    }
    // The list must take focus, move with Down, open row 1 with Return, close with Escape and
    // re-fetch with F5, with no QML warnings on the way.
    void routedPage()
    {
        QFETCH(QString, location);
        QFETCH(QString, objectName);
        QFETCH(QString, path);
        TestScope t;
        t.service.setFallback([](const ServiceDouble::Request &) { return ServiceDouble::Reply::json(withData(QJsonArray{})); });
        // Each item carries every field any of the five builders takes a title from (to, title,
        // subject, name), each ending in the item's index, so row titles end in that digit on
        // every screen.
        QJsonArray items;
        for (int i = 0; i < 3; ++i)
            items << QJsonObject{{"to", QStringLiteral("+1555000%1").arg(i)}, {"title", QStringLiteral("T%1").arg(i)},
                                 {"subject", QStringLiteral("S%1").arg(i)}, {"name", QStringLiteral("N%1").arg(i)},
                                 {"status", "sent"}};
        // Only this screen's endpoint returns the three items; any other request falls back to the
        // empty array.
        t.service.onJson("GET", path, withData(items));
        t.signIn();

        // The catcher is made before the window so warnings from opening, navigation and the sheet
        // are all collected and can be checked at the end.
        WarningCatcher catcher;
        RoutedWindow w;
        QVERIFY(w.open(t, location, objectName));
        const WindowDriver &ui = w.ui;

        auto *list = ui.item(QStringLiteral("historyList"));
        QVERIFY(list);
        // The fetch is asynchronous, so the count is polled until all three rows arrive.
        QTRY_COMPARE(list->property("count").toInt(), 3);
        // The list has the focus at start; the arrow keys move through the rows.
        QTRY_VERIFY(ui.window->activeFocusItem() && (ui.window->activeFocusItem() == list
                                                     || list->isAncestorOf(ui.window->activeFocusItem())));
        // Down must move the current row from 0 to 1 by itself, with no click first.
        QCOMPARE(list->property("currentIndex").toInt(), 0);
        QTest::keyClick(ui.window, Qt::Key_Down);
        QCOMPARE(list->property("currentIndex").toInt(), 1);

        // The connection is made before Return so the emission is not missed; it records how many
        // sheets were asked for and the properties of the last one.
        int opened = 0;
        QVariantMap props;
        connect(t.scope->sheets(), &Sheets::showRequested, this,
                [&](int, Sheets::Sheet, const QUrl &, const QVariantMap &p) { ++opened; props = p; });
        // Return opens the current row, which is row 1 after the Down above.
        QTest::keyClick(ui.window, Qt::Key_Return);
        QTRY_COMPARE(opened, 1);
        // The sheet's title ends in '1', which shows it was opened for row 1 and not for row 0.
        QVERIFY(props.value("title").toString().endsWith(QLatin1Char('1')));
        // Escape closes the sheet.
        QTRY_VERIFY(t.scope->sheets()->openCount() == 1);
        QTest::qWait(300);
        QTest::keyClick(ui.window, Qt::Key_Escape);
        QTRY_COMPARE(t.scope->sheets()->openCount(), 0);

        // F5 fetches the list again (once the sheet's exit has played: a modal sheet holds the keys).
        QTest::qWait(300);
        // F5 is sent only after the same pause, because an open modal sheet would take the key
        // instead of the page.
        QTest::keyClick(ui.window, Qt::Key_F5);
        // Two GETs to the endpoint: the first load and the one from F5.
        QTRY_COMPARE(t.service.requestsTo("GET", path).size(), 2);
        // Any QML warning fails the test, with all warnings joined in the message.
        QVERIFY2(catcher.warnings().isEmpty(), qPrintable(catcher.warnings().join('\n')));
    }

    // The loading spinner stands in the middle of the list, not in a strip at its top; on the
    // histories a retry after a failed re-fetch shows it again instead of the rows from before.
    void loadingSpinner_data()
    {
        // retry is true only for the five history screens; reminders and recordings check the
        // spinner on their first load alone.
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("objectName");
        QTest::addColumn<QString>("listName");
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("retry");
        QTest::newRow("sms") << "/sms-history" << "smsHistoryScreen" << "historyList" << "/sms/history" << true;
        QTest::newRow("voice") << "/voice-history" << "voiceHistoryScreen" << "historyList" << "/voice/recent" << true;
        QTest::newRow("email") << "/email-history" << "emailHistoryScreen" << "historyList" << "/email/history" << true;
        QTest::newRow("scheduled") << "/scheduled" << "scheduledScreen" << "historyList" << "/campaigns/scheduled" << true;
        QTest::newRow("audio") << "/audio" << "audioLibraryScreen" << "historyList" << "/voice/audio-clips" << true;
        QTest::newRow("reminders") << "/reminders" << "remindersScreen" << "remindersList" << "/reminders" << false;
        QTest::newRow("recordings") << "/recordings" << "recordingsScreen" << "recordingsList" << "/voice/recordings"
                                    << false;
    }
    // On a retry row the scripted replies are used in order: three rows, then a 500, and after
    // that every request hangs so the page stays loading. On the other rows the first request
    // already hangs.
    void loadingSpinner()
    {
        QFETCH(QString, location);
        QFETCH(QString, objectName);
        QFETCH(QString, listName);
        QFETCH(QString, path);
        QFETCH(bool, retry);
        TestScope t;
        t.service.setFallback([](const ServiceDouble::Request &) { return ServiceDouble::Reply::json(withData(QJsonArray{})); });
        QJsonArray items;
        for (int i = 0; i < 3; ++i)
            items << QJsonObject{{"id", i + 1}, {"to", "+15550001"}, {"title", "T"}, {"status", "sent"}};
        // Each once-reply answers a single request; the two are queued ahead of the hanging rule
        // below.
        if (retry) {
            t.service.once("GET", path, ServiceDouble::Reply::json(withData(items)));
            t.service.once("GET", path, ServiceDouble::Reply::json(QJsonObject{{"message", "down"}}, 500));
        }
        // A request that never gets an answer keeps the page in its loading state for as long as
        // the test looks.
        t.service.on("GET", path, ServiceDouble::Reply::hang());
        t.signIn();
        WarningCatcher catcher;
        RoutedWindow w;
        QVERIFY(w.open(t, location, objectName));
        const WindowDriver &ui = w.ui;
        QQuickItem *list = ui.item(listName);
        QVERIFY(list);
        if (retry) {
            QTRY_COMPARE(list->property("count").toInt(), 3);
            // The refresh is started by invoking the list's refreshRequested directly, with no
            // gesture; this second request gets the 500.
            QMetaObject::invokeMethod(list, "refreshRequested"); // fails
            QTRY_COMPARE(t.service.requestsTo("GET", path).size(), 2);
            // After the failed re-fetch the list is emptied rather than keeping the three rows.
            QTRY_COMPARE(list->property("count").toInt(), 0);
            QMetaObject::invokeMethod(list, "refreshRequested"); // never answers
            // The third request hangs, so the spinner should show again.
            QTRY_COMPARE(t.service.requestsTo("GET", path).size(), 3);
        }
        QQuickItem *spinner = nullptr;
        // The spinner is found by objectName and must be visible; the assignment inside the check
        // keeps the pointer for the position test below.
        QTRY_VERIFY((spinner = ui.item(QStringLiteral("listLoading"))) && spinner->isVisible());
        // After a short wait the list is still empty, so the old rows do not come back while the
        // request is pending.
        QTest::qWait(100);
        QCOMPARE(list->property("count").toInt(), 0); // not the rows from before the failure
        // Both centres are mapped to scene coordinates so the nesting of items does not matter;
        // within 24 pixels on both axes counts as centred, and a spinner in a strip at the top
        // fails the y check.
        const QPointF spin = spinner->mapToScene(QPointF(spinner->width() / 2, spinner->height() / 2));
        const QPointF middle = list->mapToScene(QPointF(list->width() / 2, list->height() / 2));
        QVERIFY2(std::abs(spin.y() - middle.y()) < 24 && std::abs(spin.x() - middle.x()) < 24,
                 qPrintable(QStringLiteral("spinner at %1,%2; list middle %3,%4")
                                .arg(spin.x()).arg(spin.y()).arg(middle.x()).arg(middle.y())));
        QVERIFY2(catcher.warnings().isEmpty(), qPrintable(catcher.warnings().join('\n')));
    }

    // Tab goes from the list to the frame's controls and back, each stop with a name.
    void tabStopsHaveNames()
    {
        // Unlike the other routed tests, this loads the whole application window from its QML and
        // moves it with the router itself.
        TestScope t;
        t.service.setFallback([](const ServiceDouble::Request &) { return ServiceDouble::Reply::json(withData(QJsonArray{})); });
        t.service.onJson("GET", "/sms/history", withData(QJsonArray{QJsonObject{{"to", "+1"}, {"status", "sent"}}}));
        t.signIn();
        QQmlEngine engine;
        auto root = createQml(engine, QStringLiteral("qrc:/Orvinta/app/OrvintaApp.qml"));
        WindowDriver ui{qobject_cast<QQuickWindow *>(root.get())};
        ui.window->requestActivate();
        // Key clicks only move focus in an active window, so the test waits for activation before
        // navigating.
        QVERIFY(QTest::qWaitForWindowActive(ui.window));
        t.scope->router()->go(QStringLiteral("/sms-history"));
        QVERIFY(ui.settledOn(QStringLiteral("smsHistoryScreen")));
        auto *list = ui.item(QStringLiteral("historyList"));
        QTRY_COMPARE(list->property("count").toInt(), 1);
        QStringList names;
        // The first focused item marks where the Tab cycle starts; the loop ends as soon as Tab
        // returns to it.
        QQuickItem *first = ui.window->activeFocusItem();
        QVERIFY(first);
        // At most 30 stops are visited, so a cycle that never comes back to the first item still
        // ends; each stop's name is recorded in Tab order.
        for (int i = 0; i < 30; ++i) {
            QQuickItem *focused = ui.window->activeFocusItem();
            // An item without an accessible interface, or with an empty name, fails with the
            // stop's position and its class name.
            QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(focused);
            const QString name = iface ? iface->text(QAccessible::Name) : QString();
            QVERIFY2(!name.isEmpty(), qPrintable(QStringLiteral("stop %1 (%2) has no name").arg(i).arg(focused->metaObject()->className())));
            names << name;
            QTest::keyClick(ui.window, Qt::Key_Tab);
            if (ui.window->activeFocusItem() == first)
                break;
        }
        // The first stop must be the list's row, whose name begins with its number "+1"; Refresh
        // and Open profile show Tab reached the frame's controls.
        QVERIFY2(names.first().startsWith(QStringLiteral("+1")), qPrintable(names.join(" | ")));
        QVERIFY2(names.contains(QStringLiteral("Refresh")), qPrintable(names.join(" | ")));
        QVERIFY2(names.contains(QStringLiteral("Open profile")), qPrintable(names.join(" | ")));
    }
};

// QTEST_MAIN creates a full application, which the windows and accessibility need.
QTEST_MAIN(HistoryScreensTest)
#include "test_history_screens.moc"
