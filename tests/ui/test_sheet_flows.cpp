// The sheets and dialogs of the wallet, settings, the composers and the campaign lists, each
// driven in the root window by clicks and keys: it opens, takes its input, closes and its caller
// acts on the answer.
#include "core/router/router.h"
#include "core/sheets.h"
#include "support/qml_harness.h"
#include "support/routed_window.h"
#include "support/sheet_road.h"
#include "support/test_scope.h"

#include <QAccessible>
#include <QQuickItem>
#include <QQuickStyle>
#include <QTest>

namespace {
// Two saved messages, as GET "/tts" lists them.
QJsonArray savedMessages()
{
    // The message with id 4 is listed first, and savedMessageMadeInTheLibrary deletes it through
    // /tts/4. "Greeting" is the row that savedMessageFillsTheComposer taps by name, and the voice
    // test expects its voice on the selector.
    return QJsonArray{QJsonObject{{"id", 4}, {"name", "Welcome"}, {"text", "Welcome aboard"}, {"voice", "Azure.en-US-JennyNeural"}},
                      QJsonObject{{"id", 5}, {"name", "Greeting"}, {"text", "Hello there"}, {"voice", "AWS.Polly.Amy-Neural"}}};
}
} // namespace

class SheetFlowsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QQuickStyle::setStyle(QStringLiteral("Material"));
        // Accessibility is switched on before any window exists, so the tests can read accessible
        // names through QAccessible.
        QAccessible::setActive(true);
    }

    // Wallet: "Add Funds" → a preset → pay sends the top-up; "Redeem" → a code → Enter redeems it.
    void walletSheets()
    {
        // Road supplies the scope as t, the window driver through ui(), a warning catcher and
        // counters of sent requests. Every test here ends by requiring no warnings.
        Road f;
        // Only the redeem route gets a reply body. For the top-up, the test checks only that it is
        // sent and what it carries.
        f.t.service.onJson("POST", "/wallet/redeem-promo", QJsonObject{{"message", "Promo applied."}});
        QVERIFY(f.open(QStringLiteral("/wallet"), QStringLiteral("walletScreen")));
        QVERIFY(f.ui().tap(QStringLiteral("actionAddFunds")));
        QVERIFY(f.ui().waitFor(QStringLiteral("payButton")));
        // The tapped preset must reach the request as amount_minor 2000, so the preset's object
        // name and its minor-unit amount must stay in step.
        QVERIFY(f.ui().tap(QStringLiteral("preset2000")));
        QVERIFY(f.ui().tap(QStringLiteral("payButton")));
        // QTRY_ macros poll while the event loop runs, so the asynchronous request and the sheet's
        // closing are waited on rather than read at once.
        QTRY_COMPARE(f.posts("/wallet/topup"), 1);
        QCOMPARE(f.lastBody("/wallet/topup").value("amount_minor").toInt(), 2000);
        QTRY_COMPARE(f.openCount(), 0);

        // The first sheet must be fully gone before the second is opened from the same screen.
        QVERIFY(f.sheetsGone());
        QVERIFY(f.ui().tap(QStringLiteral("actionRedeem")));
        QVERIFY(f.ui().waitFor(QStringLiteral("codeField")));
        QVERIFY(f.ui().type(QStringLiteral("codeField"), QStringLiteral("GIFT1")));
        // No button is tapped: pressing Return in the code field must submit it on its own.
        QTest::keyClick(f.ui().window, Qt::Key_Return);
        QTRY_COMPARE(f.posts("/wallet/redeem-promo"), 1);
        QCOMPARE(f.lastBody("/wallet/redeem-promo").value("code").toString(), QStringLiteral("GIFT1"));
        QTRY_COMPARE(f.openCount(), 0);
        QVERIFY2(f.catcher.warnings().isEmpty(), qPrintable(f.warnings()));
    }

    // Settings: "Disable" asks for the password in its dialog, and sends it once confirmed.
    void settingsDisableTwoFactor()
    {
        QJsonObject user = TestScope::defaultUser();
        // With two_factor_enabled true, the settings screen offers the disable button. Road is
        // built with this user in place of the default one.
        user.insert("two_factor_enabled", true);
        Road f(user);
        f.t.service.onJson("POST", "/auth/2fa/disable", QJsonObject{{"message", "Disabled."}});
        QVERIFY(f.open(QStringLiteral("/settings"), QStringLiteral("settingsScreen")));
        QVERIFY(f.ui().tap(QStringLiteral("disable2faButton")));
        QVERIFY(f.ui().waitFor(QStringLiteral("disableConfirm")));
        // keys types into whatever holds focus, so the dialog must put focus on its password field
        // as it opens.
        f.ui().keys(QStringLiteral("secret-pw"));
        QVERIFY(f.ui().tap(QStringLiteral("disableConfirm")));
        QTRY_COMPARE(f.posts("/auth/2fa/disable"), 1);
        QCOMPARE(f.lastBody("/auth/2fa/disable").value("password").toString(), QStringLiteral("secret-pw"));
        QTRY_COMPARE(f.openCount(), 0);
        QVERIFY2(f.catcher.warnings().isEmpty(), qPrintable(f.warnings()));
    }

    // SMS composer: scheduling opens the date and time picker; "Done" sets the send time.
    void smsDateTimePicker()
    {
        Road f;
        QVERIFY(f.open(QStringLiteral("/sms"), QStringLiteral("bulkSmsScreen")));
        // Turning the schedule switch on reveals the choose-time button, which is waited on before
        // it is tapped.
        QVERIFY(f.ui().tap(QStringLiteral("smsScheduleSwitch")));
        QVERIFY(f.ui().waitFor(QStringLiteral("smsChooseTime")));
        QVERIFY(f.ui().tap(QStringLiteral("smsChooseTime")));
        QVERIFY(f.ui().waitFor(QStringLiteral("pickerDone")));
        // A day a month ahead is chosen. Only that the scheduled-at text is no longer empty is
        // checked, not its value.
        QVERIFY(f.ui().tap(QStringLiteral("pickerNextMonth")));
        QVERIFY(f.ui().tap(QStringLiteral("pickerDone")));
        QTRY_COMPARE(f.openCount(), 0);
        QTRY_VERIFY(!f.read(QStringLiteral("smsScheduledAt"), "text").toString().isEmpty());
        QVERIFY2(f.catcher.warnings().isEmpty(), qPrintable(f.warnings()));
    }

    // Voice composer: the repeat sheet sets the frequency; the AI draft dialog sends its prompt.
    void voiceComposerSheets()
    {
        Road f;
        QVERIFY(f.open(QStringLiteral("/voice"), QStringLiteral("voiceCallsScreen")));
        QVERIFY(f.ui().tap(QStringLiteral("gridRepeat")));
        QVERIFY(f.ui().waitFor(QStringLiteral("frequencyDaily")));
        QVERIFY(f.ui().tap(QStringLiteral("frequencyDaily")));
        QTRY_COMPARE(f.openCount(), 0);
        // The tile's accessible name carries its current value, so the chosen frequency is read
        // through QAccessible rather than a QML property.
        QTRY_VERIFY(QAccessible::queryAccessibleInterface(f.ui().find(QStringLiteral("gridRepeat")))
                        ->text(QAccessible::Name)
                        .contains(QStringLiteral("Daily")));

        QVERIFY(f.sheetsGone());
        // "Text-to-Speech" shows the card that holds the draft.
        QVERIFY(f.ui().tap(QStringLiteral("sourceTab2")));
        QVERIFY(f.ui().waitFor(QStringLiteral("draftWithAi")));
        QVERIFY(f.ui().tap(QStringLiteral("draftWithAi")));
        QVERIFY(f.ui().waitFor(QStringLiteral("draftPrompt")));
        QVERIFY(f.ui().type(QStringLiteral("draftPrompt"), QStringLiteral("remind about tomorrow")));
        QVERIFY(f.ui().tap(QStringLiteral("draftGenerate")));
        QTRY_COMPARE(f.posts("/ai/draft-sms"), 1);
        QCOMPARE(f.lastBody("/ai/draft-sms").value("prompt").toString(), QStringLiteral("remind about tomorrow"));
        QTRY_COMPARE(f.openCount(), 0);
        QVERIFY2(f.catcher.warnings().isEmpty(), qPrintable(f.warnings()));
    }

    // The saved-message library from each composer: a tapped row fills the composer's text
    // (after what was typed, with the composer's own separator); Escape leaves it as it was.
    // Either way the focus is back on the control that opened the library.
    void savedMessageFillsTheComposer_data()
    {
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("opener");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("pick");
        QTest::addColumn<QString>("expected");
        // Voice has nothing typed, so it gets the message alone. SMS appends the message directly
        // to the typed "Hi team ". E-mail drops the trailing space and puts a blank line between
        // the two, giving "Hi team\n\nHello there". When dismissed, the typed text stays as it
        // was.
        QTest::newRow("voice, Saved TTS") << "/voice" << "voiceCallsScreen" << "sourceTab3" << "voiceSpeech" << ""
                                          << true << "Hello there";
        QTest::newRow("sms, Insert saved") << "/sms" << "bulkSmsScreen" << "smsInsertSaved" << "smsMessage"
                                           << "Hi team " << true << "Hi team Hello there";
        QTest::newRow("email, Insert saved text") << "/email" << "bulkEmailScreen" << "insertSavedText" << "emailMessage"
                                                  << "Hi team " << true << "Hi team\n\nHello there";
        QTest::newRow("email, dismissed") << "/email" << "bulkEmailScreen" << "insertSavedText" << "emailMessage"
                                          << "Hi team" << false << "Hi team";
    }
    void savedMessageFillsTheComposer()
    {
        QFETCH(QString, location);
        QFETCH(QString, screen);
        QFETCH(QString, opener);
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(bool, pick);
        QFETCH(QString, expected);
        Road f;
        // Exactly one GET /tts is expected per run, checked at the end, so opening, picking or
        // dismissing must not fetch the list again.
        f.t.service.onJson("GET", "/tts", Road::withData(savedMessages()));
        QVERIFY(f.open(location, screen));
        // The field is typed into only when the row gives text; the voice row starts empty.
        if (!typed.isEmpty())
            QVERIFY(f.ui().type(field, typed));
        QVERIFY(f.ui().tap(opener));
        QVERIFY(f.ui().waitFor(QStringLiteral("ttsList")));
        // The list is waited on until both saved messages are in it, so the row tap below does not
        // race the load.
        QTRY_COMPARE(f.read(QStringLiteral("ttsList"), "count").toInt(), 2);
        // "Greeting", the second message, is found by its text and tapped.
        if (pick)
            QVERIFY(f.ui().tap(QStringLiteral("Greeting")));
        else
            QTest::keyClick(f.ui().window, Qt::Key_Escape);
        QTRY_COMPARE(f.openCount(), 0);
        QTRY_COMPARE(f.textOf(field), expected);
        // Focus must return to the opener on both paths, pick and Escape.
        QTRY_COMPARE(f.focusedName(), opener);
        if (location == QLatin1String("/voice")) {
            // The message's voice comes with it, and the composer shows the speech card.
            QCOMPARE(f.read(QStringLiteral("voiceSelector"), "displayText").toString(),
                     QStringLiteral("Amy · Polly Neural"));
            QVERIFY(f.ui().find(QStringLiteral("speechCard")));
        }
        QCOMPARE(f.sent("GET", "/tts"), 1);
        QVERIFY2(f.catcher.warnings().isEmpty(), qPrintable(f.warnings()));
    }

    // Voice composer, "Call Settings": "Record this call" and "Done" mark the settings configured
    // and the sheet shows them again; the caller-ID row leads to the account settings.
    void voiceCallSettings()
    {
        Road f;
        QVERIFY(f.open(QStringLiteral("/voice"), QStringLiteral("voiceCallsScreen")));
        QQuickItem *tile = f.ui().find(QStringLiteral("gridCallSettings"));
        QVERIFY(tile);
        // The unconfigured spoken text ends with a single … character, and the comparison is exact
        // to it.
        QCOMPARE(Road::spoken(tile), QStringLiteral("Call Settings: Caller ID, recording…"));
        QVERIFY(f.ui().tap(QStringLiteral("gridCallSettings")));
        QVERIFY(f.ui().waitFor(QStringLiteral("callSettingsDone")));
        // Before anything is set, the caller-ID row invites verification and recording is off.
        QCOMPARE(f.textOf(QStringLiteral("callerIdValue")), QStringLiteral("Tap to verify your number as caller ID"));
        QVERIFY(!f.read(QStringLiteral("recordSwitch"), "checked").toBool());
        QVERIFY(f.ui().tap(QStringLiteral("recordSwitch")));
        QTRY_VERIFY(f.read(QStringLiteral("recordSwitch"), "checked").toBool());
        QVERIFY(f.ui().tap(QStringLiteral("callSettingsDone")));
        QTRY_COMPARE(f.openCount(), 0);
        // After Done, the tile's spoken text changes to "Configured" and focus returns to the
        // tile.
        QTRY_COMPARE(Road::spoken(f.ui().find(QStringLiteral("gridCallSettings"))), QStringLiteral("Call Settings: Configured"));
        QTRY_COMPARE(f.focusedName(), QStringLiteral("gridCallSettings"));

        QVERIFY(f.sheetsGone());
        QVERIFY(f.ui().tap(QStringLiteral("gridCallSettings")));
        QVERIFY(f.ui().waitFor(QStringLiteral("callerIdRow")));
        // On the second opening the switch is still on, so the sheet keeps what was chosen before.
        QVERIFY(f.read(QStringLiteral("recordSwitch"), "checked").toBool());
        // The caller-ID row routes to /settings, and the sheet must be closed on the way.
        QVERIFY(f.ui().tap(QStringLiteral("callerIdRow")));
        QVERIFY(f.ui().settledOn(QStringLiteral("settingsScreen")));
        QCOMPARE(f.t.scope->router()->path(), QStringLiteral("/settings"));
        QVERIFY(f.sheetsGone());
        QVERIFY2(f.catcher.warnings().isEmpty(), qPrintable(f.warnings()));
    }

    // E-mail composer, "Schedule for later": the date and time picker's choice is the time sent,
    // and the banner names it.
    void emailScheduleThroughThePicker()
    {
        Road f;
        // The reply counts one recipient, and the banner checked below says "1 recipient(s)".
        f.t.service.onJson("POST", "/email/schedule", QJsonObject{{"recipients", 1}});
        QVERIFY(f.open(QStringLiteral("/email"), QStringLiteral("bulkEmailScreen")));
        QVERIFY(f.ui().type(QStringLiteral("emailAddress"), QStringLiteral("ann@example.com")));
        QVERIFY(f.ui().tap(QStringLiteral("addEmail")));
        // The added address becomes an item that can be found by its text, and the test waits for
        // it before typing the subject.
        QTRY_VERIFY(f.ui().find(QStringLiteral("ann@example.com")));
        QVERIFY(f.ui().type(QStringLiteral("emailSubject"), QStringLiteral("News")));
        QVERIFY(f.ui().type(QStringLiteral("emailMessage"), QStringLiteral("Hello all")));
        QVERIFY(f.ui().tap(QStringLiteral("scheduleEmail")));
        QVERIFY(f.ui().waitFor(QStringLiteral("pickerDone")));
        QVERIFY(f.ui().tap(QStringLiteral("pickerNextMonth")));
        QVERIFY(f.ui().tap(QStringLiteral("pickerHour")));
        // Tapping the hour field moves focus there. The day cell "15" is then found inside
        // pickerGrid by its text and clicked.
        QTRY_COMPARE(f.focusedName(), QStringLiteral("pickerHour"));
        QVERIFY(f.ui().clickItem(f.findWithin(QStringLiteral("pickerGrid"), QStringLiteral("15"))));
        // The tapped day takes the keys: the arrows go on from it.
        QTRY_COMPARE(f.focusedName(), QStringLiteral("pickerGrid"));
        QVERIFY(f.ui().tap(QStringLiteral("pickerDone")));
        QTRY_COMPARE(f.posts("/email/schedule"), 1);
        const QJsonObject body = f.lastBody("/email/schedule");
        QCOMPARE(body.value("recipients").toArray(), QJsonArray{"ann@example.com"});
        QCOMPARE(body.value("subject").toString(), QStringLiteral("News"));
        QCOMPARE(body.value("body").toString(), QStringLiteral("Hello all"));
        // send_at is parsed as ISO with milliseconds. It must lie in the future, and its day is
        // compared in local time because the picker shows local days.
        const QDateTime sendAt = QDateTime::fromString(body.value("send_at").toString(), Qt::ISODateWithMs);
        QVERIFY(sendAt > QDateTime::currentDateTimeUtc());
        QCOMPARE(sendAt.toLocalTime().date().day(), 15);
        // The banner shows the local send time in the form yyyy-MM-dd HH:mm.
        QTRY_COMPARE(f.read(QStringLiteral("emailBanner"), "message").toString(),
                     QStringLiteral("Scheduled for %1 — 1 recipient(s). We'll email you when it sends.")
                         .arg(sendAt.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"))));
        QTRY_COMPARE(f.openCount(), 0);
        QVERIFY2(f.catcher.warnings().isEmpty(), qPrintable(f.warnings()));
    }

    // Reminders, "New reminder": a channel, a number, a message and a picked time; "Schedule
    // reminder" sends them, closes the sheet, says so and reloads the list.
    void createReminder()
    {
        Road f;
        f.t.service.onJson("POST", "/reminders", QJsonObject{{"id", 3}});
        QVERIFY(f.open(QStringLiteral("/reminders"), QStringLiteral("remindersScreen")));
        // The list's first GET is awaited before the sheet opens, so the reload after saving can
        // be counted as the second.
        QTRY_COMPARE(f.sent("GET", "/reminders"), 1);
        QVERIFY(f.ui().tap(QStringLiteral("addReminder")));
        QVERIFY(f.ui().waitFor(QStringLiteral("scheduleReminder")));
        QVERIFY(f.ui().tap(QStringLiteral("channelVoice")));
        // Choosing the voice channel relabels the message field for text-to-speech, and the test
        // waits for that label text.
        QTRY_VERIFY(f.ui().find(QStringLiteral("What to say (text-to-speech)")));
        // The number is typed with a space on each side, and the request must carry it trimmed to
        // "+15550001".
        QVERIFY(f.ui().type(QStringLiteral("reminderTo"), QStringLiteral(" +15550001 ")));
        QVERIFY(f.ui().type(QStringLiteral("reminderMessage"), QStringLiteral("Call the clinic")));
        const QString before = f.textOf(QStringLiteral("reminderTimeText"));
        QVERIFY(f.ui().tap(QStringLiteral("reminderTime")));
        QVERIFY(f.ui().waitFor(QStringLiteral("pickerDone")));
        // The picker opens over the reminder sheet, so two sheets are open. After Done,
        // sheetsSettled(1) waits until only the reminder sheet remains.
        QCOMPARE(f.openCount(), 2);
        QVERIFY(f.ui().tap(QStringLiteral("pickerNextMonth")));
        QVERIFY(f.ui().clickItem(f.findWithin(QStringLiteral("pickerGrid"), QStringLiteral("15"))));
        QVERIFY(f.ui().tap(QStringLiteral("pickerDone")));
        QVERIFY(f.sheetsSettled(1));
        QTRY_VERIFY(f.textOf(QStringLiteral("reminderTimeText")) != before);
        const QString shown = f.textOf(QStringLiteral("reminderTimeText"));
        QVERIFY(f.ui().tap(QStringLiteral("scheduleReminder")));
        QTRY_COMPARE(f.posts("/reminders"), 1);
        const QJsonObject body = f.lastBody("/reminders");
        QCOMPARE(body.value("channel").toString(), QStringLiteral("voice"));
        QCOMPARE(body.value("to_number").toString(), QStringLiteral("+15550001"));
        QCOMPARE(body.value("message").toString(), QStringLiteral("Call the clinic"));
        // The time is sent with the timezone "UTC". remind_at, read back in local time, must equal
        // the shown text, which has two spaces between date and time.
        QCOMPARE(body.value("timezone").toString(), QStringLiteral("UTC"));
        const QDateTime at = QDateTime::fromString(body.value("remind_at").toString(), Qt::ISODateWithMs);
        QCOMPARE(at.toLocalTime().toString(QStringLiteral("yyyy-MM-dd  HH:mm")), shown);
        QTRY_COMPARE(f.openCount(), 0);
        QTRY_COMPARE(f.snackShown(), QStringLiteral("Reminder scheduled 🔔"));
        // After a successful save, the list is fetched a second time.
        QTRY_COMPARE(f.sent("GET", "/reminders"), 2);
        QVERIFY2(f.catcher.warnings().isEmpty(), qPrintable(f.warnings()));
    }

    // A tapped row of a list opens that row's detail; Escape closes it and the focus is back in
    // the list.
    void rowOpensItsDetail_data()
    {
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("listPath");
        QTest::addColumn<QJsonArray>("items");
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("detail");
        QTest::addColumn<QString>("detailText");
        QTest::addColumn<QString>("list");
        // Each row gives the list endpoint with two items, the text of the second row to tap, the
        // detail item and its expected text, and the list's object name.
        const QJsonObject sms1{{"to", "+15550001"}, {"status", "sent"}}, sms2{{"to", "+15550002"}, {"status", "failed"}};
        QTest::newRow("sms history") << "/sms-history" << "smsHistoryScreen" << "/sms/history" << QJsonArray{sms1, sms2}
                                     << "+15550002" << "detailTitle" << "+15550002" << "historyList";
        const QJsonObject mail1{{"subject", "March news"}, {"to", "a@b.co"}}, mail2{{"subject", "April news"}, {"to", "c@d.co"}};
        QTest::newRow("email history") << "/email-history" << "emailHistoryScreen" << "/email/history"
                                       << QJsonArray{mail1, mail2} << "April news" << "detailTitle" << "April news"
                                       << "historyList";
        const QJsonObject rec1{{"id", 1}, {"to", "+15550003"}}, rec2{{"id", 2}, {"to", "+15550004"}};
        // For recordings, the detail text comes from GET /voice/recordings/2, so the tapped row
        // must be the one with id 2.
        QTest::newRow("recordings") << "/recordings" << "recordingsScreen" << "/voice/recordings" << QJsonArray{rec1, rec2}
                                    << "+15550004" << "summaryText" << "Asked to move the visit" << "recordingsList";
    }
    void rowOpensItsDetail()
    {
        QFETCH(QString, location);
        QFETCH(QString, screen);
        QFETCH(QString, listPath);
        QFETCH(QJsonArray, items);
        QFETCH(QString, row);
        QFETCH(QString, detail);
        QFETCH(QString, detailText);
        QFETCH(QString, list);
        Road f;
        f.t.service.onJson("GET", listPath, Road::withData(items));
        // This route is set for every row but is used only when recording 2 is opened.
        f.t.service.onJson("GET", "/voice/recordings/2",
                           Road::withData(QJsonObject{{"summary", QJsonObject{{"summary", "Asked to move the visit"}}}}));
        QVERIFY(f.open(location, screen));
        QQuickItem *rows = f.ui().item(list);
        QVERIFY(rows);
        QTRY_COMPARE(rows->property("count").toInt(), 2);
        QVERIFY(f.ui().tap(row));
        QVERIFY(f.ui().waitFor(detail));
        QTRY_COMPARE(f.textOf(detail), detailText);
        // The detail is a sheet, so exactly one is open.
        QCOMPARE(f.openCount(), 1);
        QTest::keyClick(f.ui().window, Qt::Key_Escape);
        QTRY_COMPARE(f.openCount(), 0);
        // After Escape, focus must sit somewhere inside the list, and currentIndex must be on the
        // tapped second row, index 1.
        QTRY_VERIFY(f.ui().window->activeFocusItem() && rows->isAncestorOf(f.ui().window->activeFocusItem()));
        QCOMPARE(rows->property("currentIndex").toInt(), 1);
        QVERIFY2(f.catcher.warnings().isEmpty(), qPrintable(f.warnings()));
    }

    // Bulk SMS, "Contact Groups": the chosen group's members become recipients.
    void groupPickerAddsTheMembers()
    {
        Road f;
        f.t.service.onJson("GET", "/contact-groups",
                           Road::withData(QJsonArray{QJsonObject{{"id", 3}, {"name", "Team"}, {"contacts_count", 1}},
                                               QJsonObject{{"id", 7}, {"name", "Crew"}, {"contacts_count", 2}}}));
        // This single contacts reply serves the group request. The group's two members give the
        // "2" in the snack.
        f.t.service.onJson("GET", "/contacts",
                           Road::withData(QJsonArray{QJsonObject{{"name", "Ann Lee"}, {"phone", "+15550001"}},
                                               QJsonObject{{"name", "Bo Ode"}, {"phone", "+15550002"}}}));
        QVERIFY(f.open(QStringLiteral("/sms"), QStringLiteral("bulkSmsScreen")));
        QVERIFY(f.ui().tap(QStringLiteral("recipientSources")));
        QVERIFY(f.ui().waitFor(QStringLiteral("recipientSource_groups")));
        QVERIFY(f.ui().tap(QStringLiteral("recipientSource_groups")));
        QVERIFY(f.ui().waitFor(QStringLiteral("groupList")));
        // Each name stands beside its tag icon, at the row's start, not in the row's middle.
        QQuickItem *list = f.ui().find(QStringLiteral("groupList"));
        QQuickItem *name = f.ui().find(QStringLiteral("Crew"));
        QVERIFY(list && name);
        // "Crew" must start within 80 px of the list's left edge. The failure message prints the x
        // that was found.
        QVERIFY2(name->mapToItem(list, QPointF(0, 0)).x() < 80, qPrintable(QString::number(name->mapToItem(list, QPointF(0, 0)).x())));
        QVERIFY(f.ui().tap(QStringLiteral("Crew")));
        QTRY_COMPARE(f.openCount(), 0);
        QTRY_COMPARE(f.sent("GET", "/contacts"), 1);
        // The contacts request carries the chosen group's id, 7, as the group_id query item.
        QCOMPARE(f.t.service.requestsTo("GET", "/contacts").first().query.queryItemValue("group_id"), QStringLiteral("7"));
        QTRY_COMPARE(f.snackShown(), QStringLiteral("Added 2 contact(s) from “Crew”."));
        QTRY_VERIFY(f.ui().find(QStringLiteral("Ann Lee")) && f.ui().find(QStringLiteral("Bo Ode")));
        QVERIFY2(f.catcher.warnings().isEmpty(), qPrintable(f.warnings()));
    }

    // In the library: a deleted row goes and the list is fetched again; a new message made with
    // "Save & use" is saved and written into the composer at once.
    void savedMessageMadeInTheLibrary()
    {
        Road f;
        f.t.service.onJson("GET", "/tts", Road::withData(savedMessages()));
        f.t.service.onJson("DELETE", "/tts/4", QJsonObject{});
        f.t.service.onJson("POST", "/tts",
                           Road::withData(QJsonObject{{"id", 9}, {"name", "Promo"}, {"text", "Sale ends Friday"},
                                                {"voice", "Telnyx.NaturalHD.andersen_johan"}}));
        QVERIFY(f.open(QStringLiteral("/sms"), QStringLiteral("bulkSmsScreen")));
        QVERIFY(f.ui().tap(QStringLiteral("smsInsertSaved")));
        QVERIFY(f.ui().waitFor(QStringLiteral("ttsList")));
        QTRY_COMPARE(f.read(QStringLiteral("ttsList"), "count").toInt(), 2);
        // ttsDelete0 is the first row's delete button, for the message with id 4. The list is then
        // fetched again while the library stays open.
        QVERIFY(f.ui().tap(QStringLiteral("ttsDelete0")));
        QTRY_COMPARE(f.sent("DELETE", "/tts/4"), 1);
        QTRY_COMPARE(f.sent("GET", "/tts"), 2);
        QCOMPARE(f.openCount(), 1);

        // The new-message form opens inside the same sheet as the list.
        QVERIFY(f.ui().tap(QStringLiteral("ttsNewToggle")));
        QVERIFY(f.ui().waitFor(QStringLiteral("ttsSave")));
        QVERIFY(f.ui().type(QStringLiteral("ttsName"), QStringLiteral("Promo")));
        QVERIFY(f.ui().type(QStringLiteral("ttsText"), QStringLiteral("Sale ends Friday")));
        QVERIFY(f.ui().tap(QStringLiteral("ttsSave")));
        QTRY_COMPARE(f.posts("/tts"), 1);
        const QJsonObject body = f.lastBody("/tts");
        QCOMPARE(body.value("name").toString(), QStringLiteral("Promo"));
        QCOMPARE(body.value("text").toString(), QStringLiteral("Sale ends Friday"));
        // The body must carry this voice id and language "en", even though the test entered
        // neither.
        QCOMPARE(body.value("voice").toString(), QStringLiteral("Telnyx.NaturalHD.andersen_johan"));
        QCOMPARE(body.value("language").toString(), QStringLiteral("en"));
        QTRY_COMPARE(f.openCount(), 0);
        // Save & use closes the library and places the new text into the empty SMS field
        // unchanged.
        QTRY_COMPARE(f.textOf(QStringLiteral("smsMessage")), QStringLiteral("Sale ends Friday"));
        QTRY_COMPARE(f.focusedName(), QStringLiteral("smsInsertSaved"));
        QVERIFY2(f.catcher.warnings().isEmpty(), qPrintable(f.warnings()));
    }

    // Voice composer, "Schedule Date": the picked day and time stand on the two tiles.
    void voiceScheduleThroughThePicker()
    {
        Road f;
        QVERIFY(f.open(QStringLiteral("/voice"), QStringLiteral("voiceCallsScreen")));
        // The tile's value before picking is kept so the change can be detected.
        const QString before = f.read(QStringLiteral("gridScheduleDate"), "value").toString();
        QVERIFY(f.ui().tap(QStringLiteral("gridScheduleDate")));
        QVERIFY(f.ui().waitFor(QStringLiteral("pickerDone")));
        QVERIFY(f.ui().tap(QStringLiteral("pickerNextMonth")));
        QVERIFY(f.ui().clickItem(f.findWithin(QStringLiteral("pickerGrid"), QStringLiteral("15"))));
        QVERIFY(f.ui().tap(QStringLiteral("pickerDone")));
        QTRY_COMPARE(f.openCount(), 0);
        QTRY_VERIFY(f.read(QStringLiteral("gridScheduleDate"), "value").toString() != before);
        // The leading space keeps digits inside a longer number from matching " 15".
        QVERIFY(f.read(QStringLiteral("gridScheduleDate"), "value").toString().contains(QStringLiteral(" 15")));
        // Picking a date also gives the time tile a value other than "Immediate".
        QVERIFY(f.read(QStringLiteral("gridTime"), "value").toString() != QStringLiteral("Immediate"));
        QTRY_COMPARE(f.focusedName(), QStringLiteral("gridScheduleDate"));
        QVERIFY2(f.catcher.warnings().isEmpty(), qPrintable(f.warnings()));
    }
};

QTEST_MAIN(SheetFlowsTest)
#include "test_sheet_flows.moc"
