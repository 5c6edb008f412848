// Reminders: the cards, cancel, and the create sheet's texts, checks, time and request.
#include "ui/campaigns/reminders_screen.h"

#include "core/feedback.h"
#include "core/providers/data_providers.h"
#include "core/router/router.h"
#include "core/sheets.h"
#include "support/local_zone.h"
#include "support/qml_harness.h"
#include "support/routed_window.h"
#include "support/sheet_answers.h"
#include "support/test_scope.h"
#include "support/tone_name.h"
#include "widgets/date_time_picker/date_time_picker.h"

#include <QAccessible>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QSignalSpy>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTest>
#include <ctime>
#include <optional>

namespace {
// Wraps a payload under "data", the envelope the list replies in this file use.
QJsonObject withData(const QJsonValue &data)
{
    return QJsonObject{{QStringLiteral("data"), data}};
}

} // namespace

// Besides the _data pairs, init and cleanup run around every test. init sets UTC as the zone, and
// cleanup clears the injected clock and the zone so that neither leaks into the next test.
class RemindersTest : public QObject
{
    Q_OBJECT
    std::optional<LocalZone> m_zone; // the zone of the running test

private slots:
    void initTestCase()
    {
        QQuickStyle::setStyle(QStringLiteral("Material"));
        QAccessible::setActive(true);
    }

    // In the real window: the list has the focus, the add button opens the sheet with the
    // number field focused, Tab walks the sheet, Escape closes it.
    void keyboard()
    {
        TestScope t;
        // Requests without their own reply get an empty list, so side calls from the routed window
        // succeed.
        t.service.setFallback([](const ServiceDouble::Request &) { return ServiceDouble::Reply::json(withData(QJsonArray{})); });
        t.service.onJson("GET", "/reminders", withData(QJsonArray{QJsonObject{{"id", 1}, {"message", "Meet"}}}));
        t.signIn();
        RoutedWindow w;
        QVERIFY(w.open(t, QStringLiteral("/reminders"), QStringLiteral("remindersScreen")));
        auto *list = w.ui.item(QStringLiteral("remindersList"));
        QTRY_COMPARE(list->property("count").toInt(), 1);
        QTRY_VERIFY(w.ui.window->activeFocusItem() && list->isAncestorOf(w.ui.window->activeFocusItem()));
        // On the list screen the New reminder and Refresh controls must be tab stops, and no tab
        // stop may lack a name.
        const QStringList names = w.tabNames();
        QVERIFY2(names.contains(QStringLiteral("New reminder")) && names.contains(QStringLiteral("Refresh")),
                 qPrintable(names.join(" | ")));
        QVERIFY2(!names.contains(QString()), qPrintable(names.join(" | ")));

        QVERIFY(w.ui.click(QStringLiteral("addReminder")));
        QTRY_COMPARE(t.scope->sheets()->openCount(), 1);
        // The sheet opens with focus in a text field. The check matches "TextField" in the class
        // name of the focused item.
        QTRY_VERIFY(w.ui.window->activeFocusItem()
                    && w.ui.window->activeFocusItem()->parentItem()
                    && QString::fromLatin1(w.ui.window->activeFocusItem()->metaObject()->className()).contains("TextField"));
        const QStringList sheetNames = w.tabNames();
        // The third name depends on the current time. The expected text is built from its own
        // suffix; mid(10) skips the ten characters of "Remind at ". So only the prefix is really
        // checked.
        const QStringList expected{"Recipient (E.164)", "Message", "Remind at " + sheetNames.value(2).mid(10)};
        QVERIFY2(sheetNames.mid(0, 2) == expected.mid(0, 2) && sheetNames.value(2).startsWith("Remind at ")
                     && sheetNames.contains("Schedule reminder") && sheetNames.contains("SMS")
                     && sheetNames.contains("WhatsApp"),
                 qPrintable(sheetNames.join(" | ")));
        QTest::keyClick(w.ui.window, Qt::Key_Escape);
        QTRY_COMPARE(t.scope->sheets()->openCount(), 0);
    }
    // Every test starts under UTC. A test that needs another zone creates its own LocalZone inside
    // its body.
    void init() { m_zone.emplace("UTC"); }
    void cleanup()
    {
        // An empty function clears the clock that setClock installed, so tests that never set one
        // use the default.
        CreateReminderSheetState::setClock({});
        m_zone.reset();
    }

    void cards_data()
    {
        QTest::addColumn<QJsonObject>("item");
        QTest::addColumn<QStringList>("expected"); // icon, color, message, time, to, status, pending
        // A voice reminder gets the call icon and the Indigo tone. A Z timestamp under UTC prints
        // as month/day then HH:mm, "3/5 09:07", and a pending status gives pending "true".
        QTest::newRow("voice") << QJsonObject{{"id", 1}, {"channel", "voice"}, {"message", "Call"},
                                              {"remind_at_utc", "2026-03-05T09:07:00Z"}, {"to_number", "+1"},
                                              {"status", "pending"}}
                               << QStringList{"call", "Indigo", "Call", "3/5 09:07", "+1", "pending", "true"};
        // WhatsApp maps to the chat icon with the Positive tone, and sent gives pending "false".
        // The missing message, time and number print as empty text.
        QTest::newRow("whatsapp sent") << QJsonObject{{"channel", "whatsapp"}, {"status", "sent"}}
                                       << QStringList{"chat", "Positive", "", "", "", "sent", "false"};
        // A missing channel falls back to sms with the Violet tone, and a missing status counts as
        // pending. The unreadable time "later" gives an empty time.
        QTest::newRow("no status is pending, no channel is sms")
            << QJsonObject{{"remind_at_utc", "later"}, {"to_number", "+44"}}
            << QStringList{"sms", "Violet", "", "", "+44", "pending", "true"};
        // The unknown channel email also falls back to sms and Violet. A time with no zone suffix
        // prints as written.
        QTest::newRow("other channel") << QJsonObject{{"channel", "email"}, {"remind_at_utc", "2027-12-31T23:05:00"}}
                                       << QStringList{"sms", "Violet", "", "12/31 23:05", "", "pending", "true"};
    }
    void cards()
    {
        QFETCH(QJsonObject, item);
        const QVariantMap c = reminders::card(item);
        QStringList got;
        // Reads the keys in the column's order. Only tone is an int turned into a name; the rest
        // go through toString, so the pending flag compares as "true" or "false".
        for (const char *k : {"icon", "tone", "message", "time", "toNumber", "status", "pending"})
            got << (k == QByteArray("tone") ? toneName(c.value(QLatin1String(k)).toInt()) : c.value(QLatin1String(k)).toString());
        QTEST(got, "expected");
    }

    void cardTimeIsLocal()
    {
        const LocalZone zone("Asia/Kolkata");
        // Kolkata is UTC+5:30, so 09:07Z reads 14:37. A string with no Z is taken as local time
        // and is not shifted.
        QCOMPARE(reminders::cardTime(QJsonValue("2026-03-05T09:07:00Z")), QStringLiteral("3/5 14:37"));
        QCOMPARE(reminders::cardTime(QJsonValue("2026-03-05T09:07:00")), QStringLiteral("3/5 09:07"));
    }

    void listPhases_data()
    {
        QTest::addColumn<QJsonObject>("reply");
        QTest::addColumn<int>("status");
        QTest::addColumn<listphase::Phase>("phase");
        QTest::newRow("list") << withData(QJsonArray{QJsonObject{{"id", 1}}}) << 200 << listphase::List;
        QTest::newRow("empty") << withData(QJsonArray{}) << 200 << listphase::Empty;
        // A 502 reply with no data key gives Error.
        QTest::newRow("failed") << QJsonObject{} << 502 << listphase::Error;
    }
    void listPhases()
    {
        QFETCH(QJsonObject, reply);
        QFETCH(int, status);
        TestScope t;
        t.service.onJson("GET", "/reminders", reply, status);
        t.signIn();
        RemindersScreenState screen;
        QVERIFY(spinUntil([&] { return screen.phase() != listphase::Loading; }));
        QTEST(screen.phase(), "phase");
    }

    void cancel()
    {
        TestScope t;
        // Index 0 has id 1001 and its DELETE succeeds. Index 1 has the text id "abc". Index 2 has
        // id 1003, whose DELETE is refused with 409.
        t.service.onJson("GET", "/reminders",
                         withData(QJsonArray{QJsonObject{{"id", 1001}}, QJsonObject{{"id", "abc"}}, QJsonObject{{"id", 1003}}}));
        t.service.onJson("DELETE", "/reminders/1001", QJsonObject{});
        t.service.onJson("DELETE", "/reminders/1003", QJsonObject{{"message", "nope"}}, 409);
        t.signIn();
        RemindersScreenState screen;
        QVERIFY(spinUntil([&] { return screen.phase() == listphase::List; }));
        // Clears the log so that only requests caused by the cancels are counted.
        t.service.clearRequests();
        syncAwait(screen.cancelAsync(0));
        QCOMPARE(t.service.requestsTo("DELETE", "/reminders/1001").size(), 1);
        // A successful cancel reloads the list with exactly one GET.
        QVERIFY(spinUntil([&] { return t.service.requestsTo("GET", "/reminders").size() == 1; }));
        // An id that is not an integer sends nothing; a refused cancel is ignored; neither reloads.
        t.service.clearRequests();
        syncAwait(screen.cancelAsync(1));
        syncAwait(screen.cancelAsync(2));
        QTest::qWait(30);
        // Only the refused DELETE was sent: the text id sent nothing, and neither case sent a
        // reload GET.
        QCOMPARE(t.service.count(), 1);
        QCOMPARE(t.service.last().path, QStringLiteral("/reminders/1003"));
        // A refused cancel shows no snack.
        QVERIFY(t.snacks().isEmpty());
    }

    void sheetTexts()
    {
        // The clock is fixed at 08:07:33 under UTC, yet the default time reads 09:07. The starting
        // time is one hour after the clock, shown to the minute.
        CreateReminderSheetState::setClock([] { return QDateTime(QDate(2026, 3, 5), QTime(8, 7, 33)); });
        TestScope t;
        CreateReminderSheetState form;
        // A new form starts on the sms channel.
        QCOMPARE(form.channel(), QStringLiteral("sms"));
        QCOMPARE(form.messageLabel(), QStringLiteral("Message"));
        QCOMPARE(form.timeText(), QStringLiteral("2026-03-05  09:07"));
        form.setMessage("Typed");
        form.setChannel("voice");
        // Switching to voice changes only the label; the typed message survives the switch.
        QCOMPARE(form.messageLabel(), QStringLiteral("What to say (text-to-speech)"));
        QCOMPARE(form.message(), QStringLiteral("Typed"));
        form.setChannel("whatsapp");
        QCOMPARE(form.messageLabel(), QStringLiteral("Message"));
        // timeRow prints the date, two spaces, then 24-hour HH:mm.
        QCOMPARE(reminders::timeRow(QDateTime(QDate(2027, 11, 30), QTime(23, 5))), QStringLiteral("2027-11-30  23:05"));
    }

    void sheetViewTexts()
    {
        TestScope t;
        QQmlEngine engine;
        WarningCatcher catcher;
        auto sheet = createQml(engine, Sheets::urlOf(Sheets::Sheet::CreateReminder).toString());
        QVERIFY(sheet);
        auto *message = sheet->findChild<QQuickItem *>(QStringLiteral("reminderMessage"));
        QCOMPARE(message->property("label").toString(), QStringLiteral("Message"));
        auto *voice = sheet->findChild<QQuickItem *>(QStringLiteral("channelVoice"));
        // Calling the button's clicked signal directly switches the channel in the view, and the
        // label follows.
        QMetaObject::invokeMethod(voice, "clicked");
        QCOMPARE(message->property("label").toString(), QStringLiteral("What to say (text-to-speech)"));
        QCOMPARE(sheet->findChild<QQuickItem *>(QStringLiteral("reminderTo"))->property("label").toString(),
                 QStringLiteral("Recipient (E.164)"));
        QCOMPARE(sheet->findChild<QQuickItem *>(QStringLiteral("scheduleReminder"))->property("label").toString(),
                 QStringLiteral("Schedule reminder"));
        QVERIFY2(catcher.warnings().isEmpty(), qPrintable(catcher.warnings().join('\n')));
    }

    void blankFieldsSendNothing_data()
    {
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("message");
        // Whitespace alone counts as blank, whether it is spaces or a newline.
        QTest::newRow("no number") << "  " << "Hi";
        QTest::newRow("no message") << "+1555" << " \n";
    }
    void blankFieldsSendNothing()
    {
        QFETCH(QString, to);
        QFETCH(QString, message);
        TestScope t;
        t.signIn();
        CreateReminderSheetState form;
        form.setToNumber(to);
        form.setMessage(message);
        syncAwait(form.saveAsync());
        QCOMPARE(t.snacks(), QStringList{"Add a recipient and a message."});
        QTest::qWait(20);
        // The pause lets any stray request arrive before the test asserts that none was sent.
        QCOMPARE(t.service.count(), 0);
    }

    // Without a pick the time keeps the seconds of the moment the sheet opened.
    void remindAtWithoutPick()
    {
        const LocalZone zone("America/New_York");
        // The clock reads 08:07:33.250 in New York, so the default time is 09:07:33.250 EST
        // (UTC-5), which is sent as 14:07:33.250Z with the milliseconds kept.
        CreateReminderSheetState::setClock([] { return QDateTime(QDate(2026, 3, 5), QTime(8, 7, 33, 250)); });
        TestScope t;
        t.service.onJson("POST", "/reminders", QJsonObject{});
        t.signIn();
        CreateReminderSheetState form;
        QSignalSpy finished(&form, &CreateReminderSheetState::finished);
        form.setChannel("voice");
        // Only the ends are trimmed; the space inside "0801 234" stays.
        form.setToNumber(" 0801 234 ");
        form.setMessage(" Call the supplier ");
        syncAwait(form.saveAsync());
        const auto posts = t.service.requestsTo("POST", "/reminders");
        QCOMPARE(posts.size(), 1);
        // The body sends the instant in UTC together with "timezone":"UTC", even though the local
        // zone here is New York.
        QCOMPARE(posts.first().body,
                 QByteArray(R"({"channel":"voice","to_number":"0801 234","message":"Call the supplier",)"
                            R"("remind_at":"2026-03-05T14:07:33.250Z","timezone":"UTC"})"));
        QCOMPARE(finished.size(), 1);
        QCOMPARE(t.snacks(), QStringList{QStringLiteral("Reminder scheduled \U0001F514")});
        // A good save emits finished once, shows the scheduled snack and clears the saving flag.
        QVERIFY(!form.saving());
    }

    // A pick sets the day, hour and minute with zero seconds; a past time is kept; cancel changes nothing.
    void remindAtAfterPick()
    {
        CreateReminderSheetState::setClock([] { return QDateTime(QDate(2026, 3, 5), QTime(8, 7, 33)); });
        TestScope t;
        t.service.onJson("POST", "/reminders", QJsonObject{});
        t.signIn();
        QVariantMap opened;
        QVariant answer;
        sheetAnswers(t.scope->sheets()).answer = [&](Sheets::Sheet url, const QVariantMap &props) {
            if (url == Sheets::Sheet::DateTimePicker)
                opened = props;
            return answer;
        };
        CreateReminderSheetState form;
        // The first picker answer is an empty QVariant, which counts as dismissed.
        syncAwait(form.pickAsync());
        // The picker opens on the form's time to the minute. Its range runs from today's real date
        // to 365 days later, and it does not use the injected clock.
        QCOMPARE(opened.value("initial").toString(), QStringLiteral("2026-03-05T09:07"));
        QCOMPARE(opened.value("first").toString(), QDate::currentDate().toString(Qt::ISODate));
        QCOMPARE(opened.value("last").toString(), QDate::currentDate().addDays(365).toString(Qt::ISODate));
        QCOMPARE(form.timeText(), QStringLiteral("2026-03-05  09:07")); // dismissed: unchanged

        // The picked date 2020-01-02 is in the past and is still accepted.
        answer = QVariantMap{{"date", "2020-01-02"}, {"hour", 7}, {"minute", 45}};
        syncAwait(form.pickAsync());
        QCOMPARE(form.timeText(), QStringLiteral("2020-01-02  07:45"));
        form.setToNumber("+1");
        form.setMessage("m");
        syncAwait(form.saveAsync());
        // Under UTC the picked 07:45 is sent with zero seconds and zero milliseconds and a Z
        // suffix.
        QCOMPARE(t.service.last().json().toObject().value("remind_at").toString(),
                 QStringLiteral("2020-01-02T07:45:00.000Z"));
    }

    // New York, the night the clocks skip 2:00-3:00: 2:30 is sent as 3:30 EDT (07:30Z), not as
    // 02:30Z five hours early.
    void remindAtInsideTheSpringForwardHour()
    {
        const LocalZone zone("America/New_York");
        TestScope t;
        t.service.onJson("POST", "/reminders", QJsonObject{});
        t.signIn();
        sheetAnswers(t.scope->sheets()).answer = [](Sheets::Sheet, const QVariantMap &) {
            // The picker returns 02:30 on 2026-03-08. New York skips that hour, so the form moves
            // the time to 03:30 EDT, which is UTC-4.
            return QVariant(QVariantMap{{"date", "2026-03-08"}, {"hour", 2}, {"minute", 30}});
        };
        CreateReminderSheetState form;
        syncAwait(form.pickAsync());
        QCOMPARE(form.timeText(), QStringLiteral("2026-03-08  03:30"));
        form.setToNumber("+1");
        form.setMessage("m");
        syncAwait(form.saveAsync());
        QCOMPARE(t.service.last().json().toObject().value("remind_at").toString(),
                 QStringLiteral("2026-03-08T07:30:00.000Z"));
    }

    void createRefused_data()
    {
        QTest::addColumn<QJsonObject>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("snack");
        // A non-empty text message from the server becomes the snack.
        QTest::newRow("with message") << QJsonObject{{"message", "Number not allowed"}} << 422 << "Number not allowed";
        QTest::newRow("without message") << QJsonObject{{"error", "x"}} << 500 << "Could not schedule reminder.";
        // Empty or not a text: never shown as the snack.
        QTest::newRow("empty message") << QJsonObject{{"message", ""}} << 422 << "Could not schedule reminder.";
        QTest::newRow("number message") << QJsonObject{{"message", 42}} << 422 << "Could not schedule reminder.";
        QTest::newRow("object message") << QJsonObject{{"message", QJsonObject{{"t", "x"}}}} << 422
                                        << "Could not schedule reminder.";
        QTest::newRow("list message") << QJsonObject{{"message", QJsonArray{"x"}}} << 422 << "Could not schedule reminder.";
        QTest::newRow("false message") << QJsonObject{{"message", false}} << 422 << "Could not schedule reminder.";
    }
    void createRefused()
    {
        QFETCH(QJsonObject, body);
        QFETCH(int, status);
        TestScope t;
        t.service.onJson("POST", "/reminders", body, status);
        t.signIn();
        CreateReminderSheetState form;
        QSignalSpy finished(&form, &CreateReminderSheetState::finished);
        form.setToNumber("+1");
        form.setMessage("m");
        syncAwait(form.saveAsync());
        // Only the first snack is compared.
        QTEST(t.snacks().value(0), "snack");
        QCOMPARE(finished.size(), 0);
        QVERIFY(!form.saving());
        // A refused save does not emit finished, clears the saving flag and keeps the typed
        // message, so the user can send it again.
        QCOMPARE(form.message(), QStringLiteral("m"));
    }

    void createTwiceSendsOnce()
    {
        TestScope t;
        // The reply is delayed 120 ms, so the second save() arrives while the first is still
        // running.
        t.service.on("POST", "/reminders", ServiceDouble::Reply::json(QJsonObject{}).after(120));
        t.signIn();
        CreateReminderSheetState form;
        form.setToNumber("+1");
        form.setMessage("m");
        form.save();
        form.save();
        // saving turns true as soon as save() is called. The second call is ignored while it is
        // set, so only one POST is sent.
        QVERIFY(form.saving());
        QVERIFY(spinUntil([&] { return !form.saving(); }));
        QCOMPARE(t.service.requestsTo("POST", "/reminders").size(), 1);
    }

    // After a create the list is fetched again.
    void createReloadsTheList()
    {
        TestScope t;
        t.service.onJson("GET", "/reminders", withData(QJsonArray{}));
        t.service.onJson("POST", "/reminders", QJsonObject{});
        t.signIn();
        RemindersScreenState screen;
        QVERIFY(spinUntil([&] { return screen.phase() == listphase::Empty; }));
        // The GET reply is replaced before the create, so the reload it triggers returns one
        // reminder.
        t.service.onJson("GET", "/reminders", withData(QJsonArray{QJsonObject{{"id", 5}, {"message", "New"}}}));
        CreateReminderSheetState form;
        form.setToNumber("+1");
        form.setMessage("New");
        syncAwait(form.saveAsync());
        // The screen is a separate object from the form, yet after the form's save it reloads and
        // shows the new reminder.
        QVERIFY(spinUntil([&] { return screen.phase() == listphase::List; }));
        QCOMPARE(screen.cards().first().toMap().value("message").toString(), QStringLiteral("New"));
    }

    void openCreateOpensTheSheet()
    {
        TestScope t;
        t.service.onJson("GET", "/reminders", withData(QJsonArray{}));
        t.signIn();
        // The sheet is dismissed at once with an empty result. The test only checks which sheet
        // was asked for: CreateReminder, and only once.
        sheetAnswers(t.scope->sheets()).answer = [](Sheets::Sheet, const QVariantMap &) { return QVariant(); };
        RemindersScreenState screen;
        screen.openCreate();
        QCOMPARE(sheetAnswers(t.scope->sheets()).shown, QList{Sheets::Sheet::CreateReminder});
    }
};

QTEST_MAIN(RemindersTest)
#include "test_reminders.moc"
