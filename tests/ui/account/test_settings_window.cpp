// The account page in the real root window, reached through the router: the starting focus, the
// Tab order with the accessible names, Enter, the arrow keys in the devices list and Escape on a
// dialog.
#include "core/feedback.h"
#include "core/router/router.h"
#include "core/sheets.h"
#include "support/json_text.h"
#include "support/qml_harness.h"
#include "support/test_scope.h"
#include "support/window_driver.h"

#include <QAccessible>
#include <QClipboard>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTest>

namespace {
// Drives the real root window through the account page and checks what a keyboard user meets
// there. Window bundles one test's pieces: it stubs the service's GET replies, signs in, loads the
// root QML, shows and activates the window, reaches the settings page by router or rail, and waits
// until both session rows and both device rows exist. Each test registers any extra reply before
// open, then sends keys or clicks and reads the focused item's accessible name, so accessibility
// must be switched on first. Every test ends by requiring that no warning was caught.
QString accessibleName(QQuickItem *item)
{
    QAccessibleInterface *iface = item ? QAccessible::queryAccessibleInterface(item) : nullptr;
    return iface ? iface->text(QAccessible::Name) : QString();
}

QString focusedName(QQuickWindow *window)
{
    return accessibleName(window->activeFocusItem());
}

// Members are built in order and destroyed in reverse. The catcher therefore outlives the engine
// and root, and root, declared after engine, is destroyed before it.
struct Window
{
    WarningCatcher catcher;
    TestScope t;
    QQmlEngine engine;
    std::unique_ptr<QObject> root;
    WindowDriver drive;

    // Signed in on the dashboard, then to the page: by the router, or by the side rail's entry.
    bool open(bool viaRail = false, QJsonObject user = TestScope::defaultUser())
    {
        // Each stub is set before sign-in and loading, so the first requests already find a reply.
        // Two sessions and two devices give rows 0 and 1, which the tests address by name.
        t.service.onJson("GET", "/notifications", QJsonObject{{"data", QJsonArray{}}});
        t.service.onJson("GET", "/sessions",
                         QJsonObject{{"data", QJsonArray{QJsonObject{{"name", "Orvinta desktop"}, {"current", true},
                                                                     {"last_used_at", "2026-03-05T09:07:00Z"}},
                                                         QJsonObject{{"name", "Phone"}}}}});
        // The device with id 8 has no last_seen_at, so its row reads "registered", and the delete
        // test stubs /devices/8 for it.
        t.service.onJson("GET", "/devices",
                         QJsonObject{{"data", QJsonArray{QJsonObject{{"id", 7}, {"platform", "android"},
                                                                     {"last_seen_at", "2026-03-05T09:07:00Z"}},
                                                         QJsonObject{{"id", 8}, {"platform", "web"}}}}});
        t.service.onJson("GET", "/calendar/status", QJsonObject{{"data", QJsonObject{{"connected", false}}}});
        t.signIn(QStringLiteral("tok-1"), user);
        root = createQml(engine, QStringLiteral("qrc:/Orvinta/app/OrvintaApp.qml"));
        drive.window = qobject_cast<QQuickWindow *>(root.get());
        if (!drive.window)
            return false;
        drive.window->resize(1280, 800);
        drive.window->show();
        drive.window->requestActivate();
        // Key clicks go to the active window, so open fails here instead of letting later keys go
        // astray.
        if (!QTest::qWaitForWindowActive(drive.window))
            return false;
        // The rail path must first settle on the dashboard and click its account entry; a failure
        // at either step returns false.
        if (!viaRail) {
            t.scope->router()->go(QStringLiteral("/settings"));
        } else if (!drive.settledOn(QStringLiteral("dashboardScreen")) || !drive.click(QStringLiteral("railAccount"))) {
            return false;
        }
        // The page counts as open only once the second session row and the second device row
        // exist, so the lists hold their data before a test sends keys.
        return drive.settledOn(QStringLiteral("settingsScreen"))
               && spinUntil([&] { return item(QStringLiteral("removeDevice1")) && item(QStringLiteral("sessionRow1")); });
    }
    // Joined one per line so the result can serve as QVERIFY2's failure message.
    QString warnings() const { return catcher.warnings().join(QLatin1Char('\n')); }
    // Searches only the current page and gives nullptr when no page is shown; dialogs are found
    // from the window's content item instead.
    QQuickItem *item(const QString &name) const
    {
        QQuickItem *page = drive.page();
        return page ? findDelegate(page, name) : nullptr;
    }
};
} // namespace

class SettingsWindowTest : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before every test. The style is chosen before any QML is loaded, and accessibility
    // is turned on so that accessibleName finds interfaces.
    void initTestCase()
    {
        QQuickStyle::setStyle(QStringLiteral("Material"));
        QAccessible::setActive(true);
    }

    // Focus must land on the name field, and then each Tab must give the next name in the list, so
    // 13 names take 12 Tabs. The sessions list is one stop, its first row, whose name joins title,
    // subtitle and "This device" for the current session. Each device's remove button is its own
    // stop.
    void startingFocusAndTabOrder()
    {
        Window w;
        QVERIFY(w.open());
        QQuickWindow *window = w.drive.window;
        QTRY_COMPARE(window->activeFocusItem() ? window->activeFocusItem()->objectName() : QString(),
                     QStringLiteral("displayNameField"));
        const QStringList expected{"Display name",
                                   "Save name",
                                   "Password",
                                   "View plans",
                                   "Enable two-factor",
                                   "Daily spend cap ($)",
                                   "Low-balance alert at ($)",
                                   "Save limits",
                                   "Log out others",
                                   "Orvinta desktop, last used 3/5 09:07, This device",
                                   "Remove Android, last seen 3/5",
                                   "Remove Web, registered",
                                   "Connect Google Calendar"};
        QStringList names{focusedName(window)};
        for (qsizetype i = 1; i < expected.size(); ++i) {
            QTest::keyClick(window, Qt::Key_Tab);
            names << focusedName(window);
        }
        QCOMPARE(names, expected);
        // Back from the name field: the avatar, named for what it does.
        w.drive.item(QStringLiteral("displayNameField"))->forceActiveFocus();
        QTest::keyClick(window, Qt::Key_Backtab);
        QCOMPARE(focusedName(window), QStringLiteral("Change profile photo"));
        QVERIFY2(w.warnings().isEmpty(), qPrintable(w.warnings()));
    }

    // Reaching the page from the rail must give the settings path, a router depth of 1 and the
    // same starting focus as the router path.
    void reachedFromTheRail()
    {
        Window w;
        QVERIFY(w.open(true));
        QCOMPARE(w.t.scope->router()->path(), QStringLiteral("/settings"));
        QCOMPARE(w.t.scope->router()->depth(), 1);
        QTRY_COMPARE(w.drive.window->activeFocusItem() ? w.drive.window->activeFocusItem()->objectName() : QString(),
                     QStringLiteral("displayNameField"));
        QVERIFY2(w.warnings().isEmpty(), qPrintable(w.warnings()));
    }

    // The save reply is held back 200 ms, so the second Return arrives while the first save is in
    // flight. Only one PUT may go out, and it carries the default name with " Jr" after it.
    void enterSavesOnce()
    {
        Window w;
        w.t.service.on("PUT", "/me/profile",
                       ServiceDouble::Reply::json(QJsonObject{{"user", TestScope::defaultUser()}}).after(200));
        QVERIFY(w.open());
        QQuickWindow *window = w.drive.window;
        QTRY_COMPARE(window->activeFocusItem() ? window->activeFocusItem()->objectName() : QString(),
                     QStringLiteral("displayNameField"));
        QTest::keyClick(window, Qt::Key_End);
        // The byte array's characters, its leading space included, are typed one by one after End
        // has put the cursor past the name.
        for (char c : QByteArray(" Jr"))
            QTest::keyClick(window, c);
        QTest::keyClick(window, Qt::Key_Return);
        QTest::keyClick(window, Qt::Key_Return);
        QTRY_COMPARE(w.t.service.requestsTo("PUT", "/me/profile").size(), 1);
        QCOMPARE(w.t.service.requestsTo("PUT", "/me/profile").first().body, j("{'name':'Ada Obi Jr'}"));
        // Waiting beyond the reply's 200 ms shows the second Return was not queued to fire once
        // the first save ended.
        QTest::qWait(300);
        QCOMPARE(w.t.service.requestsTo("PUT", "/me/profile").size(), 1);
        QVERIFY2(w.warnings().isEmpty(), qPrintable(w.warnings()));
    }

    // Down moves from row 0 to row 1 and stops on the last row. Backtab from the first device
    // returns to the row focused last, not to row 0.
    void arrowsMoveThroughSessions()
    {
        Window w;
        QVERIFY(w.open());
        QQuickWindow *window = w.drive.window;
        QQuickItem *first = w.item(QStringLiteral("sessionRow0"));
        QVERIFY(first);
        first->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(window, Qt::Key_Down);
        QCOMPARE(focusedName(window), QStringLiteral("Phone, never used"));
        QTest::keyClick(window, Qt::Key_Down); // stays on the last row
        QCOMPARE(focusedName(window), QStringLiteral("Phone, never used"));
        // The list stays one Tab stop: Tab leaves it for the devices.
        QTest::keyClick(window, Qt::Key_Tab);
        QCOMPARE(focusedName(window), QStringLiteral("Remove Android, last seen 3/5"));
        QTest::keyClick(window, Qt::Key_Backtab);
        QCOMPARE(focusedName(window), QStringLiteral("Phone, never used"));
        QVERIFY2(w.warnings().isEmpty(), qPrintable(w.warnings()));
    }

    // Up and Down move between the two remove buttons. Space on the second one, the device with id
    // 8, must send exactly one DELETE for it.
    void arrowsMoveThroughDevices()
    {
        Window w;
        w.t.service.on("DELETE", "/devices/8", answer(200, "{}"));
        QVERIFY(w.open());
        QQuickWindow *window = w.drive.window;
        QQuickItem *first = w.item(QStringLiteral("removeDevice0"));
        QVERIFY(first);
        first->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(window, Qt::Key_Down);
        QCOMPARE(focusedName(window), QStringLiteral("Remove Web, registered"));
        QTest::keyClick(window, Qt::Key_Up);
        QCOMPARE(focusedName(window), QStringLiteral("Remove Android, last seen 3/5"));
        QTest::keyClick(window, Qt::Key_Down);
        QTest::keyClick(window, Qt::Key_Space);
        QTRY_COMPARE(w.t.service.requestsTo("DELETE", "/devices/8").size(), 1);
        QVERIFY2(w.warnings().isEmpty(), qPrintable(w.warnings()));
    }

    // A tap outside and Escape close the password dialog, not the authenticator set-up; its
    // "Cancel" does.
    void tapOutside()
    {
        Window w;
        w.t.service.onJson("POST", "/auth/2fa/enable", QJsonObject{{"secret", "JBFHX9CSUMMI2IFV"}});
        QVERIFY(w.open());
        QQuickWindow *window = w.drive.window;
        Sheets *sheets = w.t.scope->sheets();
        // A point 10 px in from the bottom-right corner, used as the tap outside the dialogs.
        const QPoint outside(window->width() - 10, window->height() - 10);

        QVERIFY(w.drive.click(QStringLiteral("passwordButton")));
        QTRY_COMPARE(sheets->openCount(), 1);
        // The 300 ms waits let a dialog finish entering before the tap, and the 250 ms waits let
        // it finish leaving before the next step.
        QTest::qWait(300);
        QTest::mouseClick(window, Qt::LeftButton, {}, outside);
        QTRY_COMPARE(sheets->openCount(), 0);
        QTest::qWait(250);

        QVERIFY(w.drive.click(QStringLiteral("enable2faButton")));
        QTRY_COMPARE(sheets->openCount(), 1);
        QTRY_COMPARE(window->activeFocusItem() ? window->activeFocusItem()->objectName() : QString(),
                     QStringLiteral("twoFactorCode"));
        QTest::qWait(300);
        // The 200 ms waits give a close time to happen before the count is checked, since QTRY
        // cannot wait for something that must not happen.
        QTest::mouseClick(window, Qt::LeftButton, {}, outside);
        QTest::qWait(200);
        QCOMPARE(sheets->openCount(), 1);
        QTest::keyClick(window, Qt::Key_Escape);
        QTest::qWait(200);
        QCOMPARE(sheets->openCount(), 1);
        QVERIFY(w.drive.clickItem(w.drive.find(QStringLiteral("twoFactorCancel"))));
        QTRY_COMPARE(sheets->openCount(), 0);
        QTest::qWait(250);
        // Cancel closes the set-up dialog without sending any confirmation request.
        QCOMPARE(w.t.service.requestsTo("POST", "/auth/2fa/confirm").size(), 0);
        QVERIFY2(w.warnings().isEmpty(), qPrintable(w.warnings()));
    }

    // A click on the secret's own text (which is selectable) copies it, as a click on its box does.
    void clickOnTheSecretTextCopies()
    {
        Window w;
        w.t.service.onJson("POST", "/auth/2fa/enable", QJsonObject{{"secret", "JBFHX9CSUMMI2IFV"}});
        QVERIFY(w.open());
        QQuickWindow *window = w.drive.window;
        // Clearing first means the later compare passes only if the click really copied the
        // secret.
        QGuiApplication::clipboard()->clear();
        QVERIFY(w.drive.click(QStringLiteral("enable2faButton")));
        QTRY_COMPARE(w.t.scope->sheets()->openCount(), 1);
        QQuickItem *text = nullptr;
        // The dialog's items lie outside the page, so the search starts from the window's content
        // item and waits until the text is visible.
        QTRY_VERIFY((text = findDelegate(window->contentItem(), QStringLiteral("secretText"))) && text->isVisible());
        QTest::qWait(300); // the dialog's entrance
        // The click goes to the text's centre in scene coordinates, so it lands on the selectable
        // text itself rather than on its surrounding box.
        const QPointF centre = text->mapToScene(QPointF(text->width() / 2, text->height() / 2));
        QTest::mouseClick(window, Qt::LeftButton, {}, centre.toPoint());
        QTRY_COMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("JBFHX9CSUMMI2IFV"));
        // The copy must raise exactly one snack, with this text.
        QCOMPARE(w.t.snacks(), QStringList{QStringLiteral("Secret copied")});
        // Cleared again so the secret does not stay on the shared clipboard after the test.
        QGuiApplication::clipboard()->clear();
        QVERIFY2(w.warnings().isEmpty(), qPrintable(w.warnings()));
    }

    // Focus starts in the current-password field. After one Tab, Escape must close the dialog with
    // no password request sent.
    void escapeClosesTheDialog()
    {
        Window w;
        QVERIFY(w.open());
        QQuickWindow *window = w.drive.window;
        QVERIFY(w.drive.click(QStringLiteral("passwordButton")));
        QTRY_COMPARE(w.t.scope->sheets()->openCount(), 1);
        QTRY_COMPARE(window->activeFocusItem() ? window->activeFocusItem()->objectName() : QString(),
                     QStringLiteral("currentPassword"));
        QTest::keyClick(window, Qt::Key_Tab);
        QCOMPARE(focusedName(window), QStringLiteral("New password (min 8)"));
        QTest::keyClick(window, Qt::Key_Escape);
        QTRY_COMPARE(w.t.scope->sheets()->openCount(), 0);
        QTest::qWait(250); // the dialog's exit
        QCOMPARE(w.t.service.requestsTo("POST", "/me/password").size(), 0);
        QVERIFY2(w.warnings().isEmpty(), qPrintable(w.warnings()));
    }
};

// A full GUI application is needed here, since these tests show and drive a real window.
QTEST_MAIN(SettingsWindowTest)
#include "test_settings_window.moc"
