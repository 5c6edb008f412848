// The dialogs of the account settings and the add-ons, and the sheets of the page frame (quick
// actions, documents, account deletion, notifications, the country sheet), each driven in the
// root window by clicks and keys to the end its caller acts on.
#include "core/router/router.h"
#include "core/sheets.h"
#include "support/qml_harness.h"
#include "support/sheet_road.h"
#include "support/test_scope.h"

#include <QAccessible>
#include <QQuickItem>
#include <QQuickStyle>
#include <QTest>

namespace {
// Starts from TestScope's default user and overlays each extra pair in order; insert replaces an
// existing key, so a later pair with the same key wins, and an empty list returns the default user
// unchanged.
QJsonObject userWith(std::initializer_list<std::pair<QString, QJsonValue>> extra)
{
    QJsonObject user = TestScope::defaultUser();
    for (const auto &[key, value] : extra)
        user.insert(key, value);
    return user;
}
} // namespace

// Each test slot builds its own Road r and stubs its endpoints on r.t.service before opening the
// screen, so a stub is in place before the first request can be made; each test ends by failing
// with the caught warnings if any were logged.
class SheetFlowsAccountTest : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before the slots. The style is set before any QML is loaded so the controls
    // resolve to Material, and accessibility is switched on so the accessible names read through
    // Road::spoken in countryPicked exist.
    void initTestCase()
    {
        QQuickStyle::setStyle(QStringLiteral("Material"));
        QAccessible::setActive(true);
    }

    // Settings, "Password": the dialog's checks stop a short or unmatched password in the dialog;
    // a good one is sent, the dialog closes and the snack says so.
    void changePassword_data()
    {
        // The expected dialog error is empty only for the row that should succeed; the test body
        // branches on that.
        QTest::addColumn<QString>("fresh");
        QTest::addColumn<QString>("confirm");
        QTest::addColumn<QString>("error");
        QTest::newRow("updated") << "new-pass-12" << "new-pass-12" << "";
        // "short12" is 7 characters, one under the 8 the message asks for, so it fails even though
        // both fields match.
        QTest::newRow("short") << "short12" << "short12" << "At least 8 characters";
        QTest::newRow("unmatched") << "new-pass-12" << "new-pass-13" << "Passwords do not match";
    }
    void changePassword()
    {
        QFETCH(QString, fresh);
        QFETCH(QString, confirm);
        QFETCH(QString, error);
        Road r;
        // The stub is registered for every row, so the failing rows prove by a POST count of zero
        // that the dialog's own checks, not the server, stopped them.
        r.t.service.onJson("POST", "/me/password", QJsonObject{{"message", "ok"}});
        QVERIFY(r.open(QStringLiteral("/settings"), QStringLiteral("settingsScreen")));
        QVERIFY(r.ui().tap(QStringLiteral("passwordButton")));
        QVERIFY(r.ui().waitFor(QStringLiteral("passwordUpdate")));
        // keys() types into whatever holds focus, so waiting until the current-password field has
        // it keeps "old-pass-1" from landing elsewhere.
        QTRY_COMPARE(r.focusedName(), QStringLiteral("currentPassword"));
        r.ui().keys(QStringLiteral("old-pass-1"));
        QVERIFY(r.ui().type(QStringLiteral("newPassword"), fresh));
        QVERIFY(r.ui().type(QStringLiteral("confirmPassword"), confirm));
        QVERIFY(r.ui().tap(QStringLiteral("passwordUpdate")));
        if (!error.isEmpty()) {
            QTRY_COMPARE(r.textOf(QStringLiteral("passwordError")), error);
            // After an error the dialog is still the one open sheet.
            QCOMPARE(r.openCount(), 1);
            QCOMPARE(r.posts("/me/password"), 0);
            QVERIFY(r.ui().tap(QStringLiteral("passwordCancel")));
            QTRY_COMPARE(r.openCount(), 0);
            // Cancel hands the focus back to the button that opened the dialog.
            QTRY_COMPARE(r.focusedName(), QStringLiteral("passwordButton"));
        } else {
            // QTRY_ polls until the single POST has been recorded before its body is read.
            QTRY_COMPARE(r.posts("/me/password"), 1);
            const QJsonObject body = r.lastBody("/me/password");
            QCOMPARE(body.value("current_password").toString(), QStringLiteral("old-pass-1"));
            QCOMPARE(body.value("new_password").toString(), fresh);
            QTRY_COMPARE(r.openCount(), 0);
            QTRY_COMPARE(r.snackShown(), QStringLiteral("Password updated."));
        }
        QVERIFY2(r.catcher.warnings().isEmpty(), qPrintable(r.warnings()));
    }

    // Settings, "Enable two-factor": the set-up dialog shows the secret, sends the typed code and,
    // once accepted, the card reads ON.
    void twoFactorSetUp()
    {
        Road r;
        // The enable stub supplies the secret the dialog must show verbatim; the GET /me stub
        // returns a user with two_factor_enabled set, which is the state the card's ON text is
        // checked against.
        r.t.service.onJson("POST", "/auth/2fa/enable", QJsonObject{{"secret", "JBFHX9CSUMMI2IFV"}});
        r.t.service.onJson("POST", "/auth/2fa/confirm", QJsonObject{{"message", "ok"}});
        r.t.service.onJson("GET", "/me", userWith({{"two_factor_enabled", true}}));
        QVERIFY(r.open(QStringLiteral("/settings"), QStringLiteral("settingsScreen")));
        QVERIFY(r.ui().tap(QStringLiteral("enable2faButton")));
        QVERIFY(r.ui().waitFor(QStringLiteral("twoFactorVerify")));
        QCOMPARE(r.textOf(QStringLiteral("secretText")), QStringLiteral("JBFHX9CSUMMI2IFV"));
        QTRY_COMPARE(r.focusedName(), QStringLiteral("twoFactorCode"));
        // The code dialog focuses its field first, so these keys fill the code that the confirm
        // body must carry.
        r.ui().keys(QStringLiteral("123456"));
        QVERIFY(r.ui().tap(QStringLiteral("twoFactorVerify")));
        QTRY_COMPARE(r.posts("/auth/2fa/confirm"), 1);
        QCOMPARE(r.lastBody("/auth/2fa/confirm").value("code").toString(), QStringLiteral("123456"));
        QTRY_COMPARE(r.openCount(), 0);
        QTRY_COMPARE(r.textOf(QStringLiteral("twoFactorText")),
                     QStringLiteral("Two-factor is ON. Your account is protected with an authenticator app."));
        QTRY_COMPARE(r.snackShown(), QStringLiteral("Two-factor authentication enabled."));
        QVERIFY2(r.catcher.warnings().isEmpty(), qPrintable(r.warnings()));
    }

    // Settings, caller ID: the chosen method is sent, the code dialog says where the code went,
    // and the verified code makes the number the caller ID; a refused code stays in the dialog.
    void callerIdVerify_data()
    {
        // The send method, the prompt the code dialog should show for it, and whether the verify
        // stub accepts the code.
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("prompt");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("text me") << "sms" << "Enter the code we texted you." << true;
        QTest::newRow("call me") << "call" << "Enter the code from the call." << true;
        // Takes the same SMS path as the first row and differs only in the verify response.
        QTest::newRow("refused code") << "sms" << "Enter the code we texted you." << false;
    }
    void callerIdVerify()
    {
        QFETCH(QString, method);
        QFETCH(QString, prompt);
        QFETCH(bool, accepted);
        // The user owns its caller ID, which makes the settings card offer verification of the
        // number.
        Road r(userWith({{"own_caller_id", true}}));
        r.t.service.onJson("POST", "/me/caller-id/send", QJsonObject{{"message", "Code sent."}});
        // Accepted: verify returns a user whose caller_id is set. Refused: a 422 whose message the
        // dialog does not show, since the error checked is "Invalid or expired code".
        if (accepted)
            r.t.service.onJson("POST", "/me/caller-id/verify",
                               QJsonObject{{"user", userWith({{"own_caller_id", true}, {"caller_id", "+2348012345678"}})}});
        else
            r.t.service.onJson("POST", "/me/caller-id/verify", QJsonObject{{"message", "Bad code"}}, 422);
        QVERIFY(r.open(QStringLiteral("/settings"), QStringLiteral("settingsScreen")));
        QCOMPARE(r.textOf(QStringLiteral("callerIdText")),
                 QStringLiteral("Verify +2348012345678 to use it as your caller ID on outbound calls. (Included in your plan.)"));
        // Only the call row switches the method; the SMS rows rely on the default, which the send
        // body then confirms as "sms".
        if (method == QLatin1String("call")) {
            QVERIFY(r.ui().tap(QStringLiteral("methodCall")));
            // The send button's label follows the chosen method.
            QTRY_COMPARE(r.read(QStringLiteral("sendCodeButton"), "label").toString(),
                         QStringLiteral("Call me with the code"));
        }
        QVERIFY(r.ui().tap(QStringLiteral("sendCodeButton")));
        QTRY_COMPARE(r.posts("/me/caller-id/send"), 1);
        QCOMPARE(r.lastBody("/me/caller-id/send").value("method").toString(), method);
        QVERIFY(r.ui().waitFor(QStringLiteral("callerIdVerify")));
        // The snack repeats the send stub's message.
        QTRY_COMPARE(r.snackShown(), QStringLiteral("Code sent."));
        QCOMPARE(r.textOf(QStringLiteral("callerIdPrompt")), prompt);
        QTRY_COMPARE(r.focusedName(), QStringLiteral("callerIdCode"));
        r.ui().keys(QStringLiteral("4321"));
        QVERIFY(r.ui().tap(QStringLiteral("callerIdVerify")));
        QTRY_COMPARE(r.posts("/me/caller-id/verify"), 1);
        QCOMPARE(r.lastBody("/me/caller-id/verify").value("code").toString(), QStringLiteral("4321"));
        if (accepted) {
            QTRY_COMPARE(r.openCount(), 0);
            QTRY_COMPARE(r.snackShown(), QStringLiteral("Your number is now your caller ID."));
            QTRY_COMPARE(r.textOf(QStringLiteral("callerIdText")),
                         QStringLiteral("Calls show your verified number: +2348012345678"));
        } else {
            QTRY_COMPARE(r.textOf(QStringLiteral("callerIdError")), QStringLiteral("Invalid or expired code"));
            QCOMPARE(r.openCount(), 1);
            // Only "Cancel" closes it; the card still offers the verification.
            QVERIFY(r.ui().tap(QStringLiteral("callerIdCancel")));
            QTRY_COMPARE(r.openCount(), 0);
            // The first find guards against a null item before isEnabled is read; QTRY_VERIFY
            // re-evaluates both until the button is back and enabled.
            QTRY_VERIFY(r.ui().find(QStringLiteral("sendCodeButton"))
                        && r.ui().find(QStringLiteral("sendCodeButton"))->isEnabled());
        }
        QVERIFY2(r.catcher.warnings().isEmpty(), qPrintable(r.warnings()));
    }

    // Add-ons: "Subscribe" opens the payment dialog; a confirmed payment closes it, says so and
    // fetches the add-ons again.
    void addonsPaymentConfirmed()
    {
        // The same user is used for the Road and as the user returned by the payment verify, so
        // only the add-on list changes.
        const QJsonObject user = userWith({{"addons", QJsonArray{"sms"}}});
        Road r(user);
        // sms is already active and email is not; email's button is the one tapped.
        const QJsonArray addons{QJsonObject{{"key", "sms"}, {"name", "Bulk SMS"}, {"price_minor", 499}},
                                QJsonObject{{"key", "email"}, {"name", "Bulk Email"}, {"price_minor", 900}}};
        r.t.service.onJson("GET", "/addons", QJsonObject{{"data", addons}, {"active", QJsonArray{"sms"}}});
        // The reference returned here is the one the payment verify must send back.
        r.t.service.onJson("POST", "/addons/subscribe",
                           QJsonObject{{"authorization_url", "https://pay.example/x"}, {"reference", "ref-9"}});
        r.t.service.onJson("POST", "/payments/verify", QJsonObject{{"status", "success"}, {"user", user}});
        QVERIFY(r.open(QStringLiteral("/addons"), QStringLiteral("addonsScreen")));
        // Waiting for the first fetch makes the add-on buttons exist before the tap and sets the
        // baseline of 1 for the refetch counted below.
        QTRY_COMPARE(r.sent("GET", "/addons"), 1);
        QVERIFY(r.ui().tap(QStringLiteral("addonButton_email")));
        QTRY_COMPARE(r.posts("/addons/subscribe"), 1);
        QCOMPARE(r.lastBody("/addons/subscribe").value("key").toString(), QStringLiteral("email"));
        QVERIFY(r.ui().waitFor(QStringLiteral("verifyButton")));
        QVERIFY(r.ui().tap(QStringLiteral("verifyButton")));
        QTRY_COMPARE(r.posts("/payments/verify"), 1);
        QCOMPARE(r.lastBody("/payments/verify").value("reference").toString(), QStringLiteral("ref-9"));
        QTRY_COMPARE(r.openCount(), 0);
        QTRY_COMPARE(r.snackShown(), QStringLiteral("Payment confirmed — add-on unlocked! 🎉"));
        // A second GET proves the add-ons were fetched again after the payment.
        QTRY_COMPARE(r.sent("GET", "/addons"), 2);
        QVERIFY2(r.catcher.warnings().isEmpty(), qPrintable(r.warnings()));
    }

    // The quick actions, from the rail's "New": a tapped row goes to its screen once the sheet
    // has gone.
    void quickActionGoesToItsScreen_data()
    {
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("screen");
        // Row object names are "quick_" followed by the action's title.
        QTest::newRow("bulk sms") << "quick_Bulk SMS" << "/sms" << "bulkSmsScreen";
        QTest::newRow("voice calls") << "quick_Voice Calls" << "/voice" << "voiceCallsScreen";
    }
    void quickActionGoesToItsScreen()
    {
        QFETCH(QString, row);
        QFETCH(QString, path);
        QFETCH(QString, screen);
        Road r;
        QVERIFY(r.open(QStringLiteral("/dashboard"), QStringLiteral("dashboardScreen")));
        QVERIFY(r.ui().tap(QStringLiteral("railNew")));
        QVERIFY(r.ui().waitFor(row));
        QVERIFY(r.ui().tap(row));
        // settledOn waits for the target screen; the router path then confirms the navigation went
        // through the router.
        QVERIFY(r.ui().settledOn(screen));
        QCOMPARE(r.t.scope->router()->path(), path);
        QVERIFY(r.sheetsGone());
        QVERIFY2(r.catcher.warnings().isEmpty(), qPrintable(r.warnings()));
    }

    // The menu drawer's documents: each shows its title and closes by its cross, a tap outside
    // or Escape.
    void documents_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("closeBy");
        // Four rows cover the three ways to close, the cross twice.
        QTest::newRow("help, cross") << "Help & support" << "cross";
        QTest::newRow("privacy, outside") << "Privacy policy" << "outside";
        QTest::newRow("terms, escape") << "Terms of service" << "escape";
        QTest::newRow("about, cross") << "About Orvinta" << "cross";
    }
    void documents()
    {
        QFETCH(QString, entry);
        QFETCH(QString, closeBy);
        Road r;
        QVERIFY(r.open(QStringLiteral("/dashboard"), QStringLiteral("dashboardScreen")));
        r.ui().window->resize(700, 900); // the compact frame, whose bottom bar holds the menu
        QVERIFY(r.ui().tap(QStringLiteral("bar_Menu")));
        // Menu entries are named "menu_" followed by the entry text.
        QVERIFY(r.ui().waitFor(QStringLiteral("menu_") + entry));
        QVERIFY(r.ui().tap(QStringLiteral("menu_") + entry));
        QVERIFY(r.ui().waitFor(QStringLiteral("docClose")));
        QCOMPARE(r.openCount(), 1);
        // The open document shows a title with the entry's text.
        QVERIFY(r.ui().find(entry));
        // An outside click lands at the top centre of the window, 20 pixels down, away from the
        // document sheet.
        if (closeBy == QLatin1String("cross"))
            QVERIFY(r.ui().tap(QStringLiteral("docClose")));
        else if (closeBy == QLatin1String("escape"))
            QTest::keyClick(r.ui().window, Qt::Key_Escape);
        else
            QTest::mouseClick(r.ui().window, Qt::LeftButton, {}, QPoint(r.ui().window->width() / 2, 20));
        // Closing a document leaves the route on the dashboard.
        QTRY_COMPARE(r.openCount(), 0);
        QVERIFY(r.sheetsGone());
        QCOMPARE(r.t.scope->router()->path(), QStringLiteral("/dashboard"));
        QVERIFY2(r.catcher.warnings().isEmpty(), qPrintable(r.warnings()));
    }

    // The profile drawer's "Delete account": only "Delete" deletes, and then sign-in shows;
    // "Cancel" and a tap outside leave the account as it was.
    void deleteAccount_data()
    {
        // The object name to tap in the confirmation, or empty for a click outside it.
        QTest::addColumn<QString>("answer");
        QTest::newRow("delete") << "deleteButton";
        QTest::newRow("cancel") << "cancelButton";
        QTest::newRow("outside") << "";
    }
    void deleteAccount()
    {
        QFETCH(QString, answer);
        Road r;
        // DELETE /me is stubbed for every row, so the zero count on the other rows shows nothing
        // was sent.
        r.t.service.onJson("DELETE", "/me", QJsonObject{{"message", "Deleted"}});
        QVERIFY(r.open(QStringLiteral("/dashboard"), QStringLiteral("dashboardScreen")));
        QVERIFY(r.ui().tap(QStringLiteral("headerAvatar")));
        QVERIFY(r.ui().waitFor(QStringLiteral("profile_delete")));
        QVERIFY(r.ui().tap(QStringLiteral("profile_delete")));
        QVERIFY(r.ui().waitFor(QStringLiteral("deleteButton")));
        QVERIFY(r.ui().find(QStringLiteral("Delete account?")));
        if (answer.isEmpty())
            QTest::mouseClick(r.ui().window, Qt::LeftButton, {}, QPoint(r.ui().window->width() - 10, 20));
        else
            QVERIFY(r.ui().tap(answer));
        // The confirmation closes for all three answers.
        QTRY_COMPARE(r.openCount(), 0);
        if (answer == QLatin1String("deleteButton")) {
            QTRY_COMPARE(r.sent("DELETE", "/me"), 1);
            QVERIFY(r.ui().settledOn(QStringLiteral("loginScreen")));
            // After deletion the session holds no token.
            QVERIFY(!r.t.session()->state().token());
        } else {
            // Back in the drawer, which stays open, on the entry that asked.
            QTRY_COMPARE(r.focusedName(), QStringLiteral("profile_delete"));
            QCOMPARE(r.sent("DELETE", "/me"), 0);
            QCOMPARE(r.t.scope->router()->path(), QStringLiteral("/dashboard"));
        }
        QVERIFY2(r.catcher.warnings().isEmpty(), qPrintable(r.warnings()));
    }

    // The header's bell: a tapped notification is marked read and the feed fetched again.
    void notificationMarkedRead()
    {
        Road r;
        // Two notifications, 21 and 22; only 22's read endpoint is stubbed and only 22's message
        // is tapped.
        const QJsonArray feed{QJsonObject{{"id", 21}, {"payload", QJsonObject{{"message", "Balance is low"}}}},
                              QJsonObject{{"id", 22}, {"payload", QJsonObject{{"message", "You earned points"}}}}};
        r.t.service.onJson("GET", "/notifications", Road::withData(feed));
        r.t.service.onJson("POST", "/notifications/22/read", QJsonObject{});
        QVERIFY(r.open(QStringLiteral("/dashboard"), QStringLiteral("dashboardScreen")));
        // The dashboard may fetch notifications more than once while opening, so the count is kept
        // as a baseline and the refetch is checked only as growth past it.
        const int fetched = r.sent("GET", "/notifications");
        QVERIFY(fetched >= 1);
        QVERIFY(r.ui().tap(QStringLiteral("headerBell")));
        QVERIFY(r.ui().waitFor(QStringLiteral("notificationList")));
        // The list's count of 2 matches the two items in the stubbed feed.
        QTRY_COMPARE(r.read(QStringLiteral("notificationList"), "count").toInt(), 2);
        QVERIFY(r.ui().tap(QStringLiteral("You earned points")));
        QTRY_COMPARE(r.posts("/notifications/22/read"), 1);
        QTRY_VERIFY(r.sent("GET", "/notifications") > fetched);
        // The untapped notification is never marked read.
        QCOMPARE(r.posts("/notifications/21/read"), 0);
        // Escape closes the sheet and the focus returns to the bell that opened it.
        QTest::keyClick(r.ui().window, Qt::Key_Escape);
        QTRY_COMPARE(r.openCount(), 0);
        QTRY_COMPARE(r.focusedName(), QStringLiteral("headerBell"));
        QVERIFY2(r.catcher.warnings().isEmpty(), qPrintable(r.warnings()));
    }

    // The recipient picker's country button: a searched and tapped country becomes the one typed
    // numbers are read in.
    void countryPicked_data()
    {
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("screen");
        QTest::newRow("bulk sms") << "/sms" << "bulkSmsScreen";
        QTest::newRow("voice calls") << "/voice" << "voiceCallsScreen";
    }
    void countryPicked()
    {
        QFETCH(QString, location);
        QFETCH(QString, screen);
        Road r;
        QVERIFY(r.open(location, screen));
        QVERIFY(r.ui().tap(QStringLiteral("recipientCountry")));
        QVERIFY(r.ui().waitFor(QStringLiteral("Select country")));
        // Typing narrows the country list before the row is tapped by its text.
        r.ui().keys(QStringLiteral("Nigeria"));
        QVERIFY(r.ui().tap(QStringLiteral("Nigeria")));
        QTRY_COMPARE(r.openCount(), 0);
        // The button's accessible name carries both the country and its dialing code.
        QTRY_COMPARE(Road::spoken(r.ui().find(QStringLiteral("recipientCountry"))), QStringLiteral("Country: Nigeria, +234"));
        QTRY_COMPARE(r.focusedName(), QStringLiteral("recipientCountry"));
        QVERIFY2(r.catcher.warnings().isEmpty(), qPrintable(r.warnings()));
    }
};

// QTEST_MAIN supplies main(); the .moc include is needed because the Q_OBJECT class is declared in
// this .cpp file.
QTEST_MAIN(SheetFlowsAccountTest)
#include "test_sheet_flows_account.moc"
