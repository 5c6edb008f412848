// The sign-in screens by keyboard: every stop of the Tab chain has an accessible name, Tab moves
// between the fields, and Enter submits.
#include "core/countries/detect_country.h"
#include "core/router/router.h"
#include "ui/auth/onboarding_screen.h"
#include "support/qml_harness.h"
#include "ui/auth/auth_window.h"
#include "support/test_scope.h"

#include <QAccessible>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTest>

namespace {
// Returns an empty string when the item has no accessible interface, so such a stop shows up as an
// empty entry in the joined failure message.
QString accessibleName(QQuickItem *item)
{
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(item);
    return iface ? iface->text(QAccessible::Name) : QString();
}

// The focus chain in tree order, from the first item (the Tab order, where a form puts its
// show-password buttons after its fields, is tested in the root window).
QList<QQuickItem *> tabChain(QQuickWindow *window)
{
    QList<QQuickItem *> chain;
    // Passing true walks forward, so this is the first focusable item after the window's root
    // content item.
    QQuickItem *start = window->contentItem()->nextItemInFocusChain(true);
    // The focus chain wraps around, so the walk stops at the first item already collected, or at
    // null; each stop is listed once, in order.
    for (QQuickItem *it = start; it && !chain.contains(it); it = it->nextItemInFocusChain(true))
        chain << it;
    return chain;
}
} // namespace

class AuthKeyboardTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The style has to be chosen before any QML control is loaded, so it is set once for the
        // whole test case, ahead of every engine.
        QQuickStyle::setStyle(QStringLiteral("Material"));
        // With accessibility active, queryAccessibleInterface yields interfaces for Quick items,
        // and the names checked below come from them.
        QAccessible::setActive(true);
    }
    // Clears the detection defaults that everyStopHasAName points at each row's service double, so
    // later rows and functions don't reuse a root from a finished scope.
    void cleanup() { DetectCountryOptions::setDefaults(std::nullopt); }

    void everyStopHasAName_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QStringList>("expected");
        // Use -1 to leave the screen as it opens; any other value is passed to the onboarding
        // state's setPage.
        QTest::addColumn<int>("page"); // onboarding: the page shown
        const QString ui = QStringLiteral("qrc:/Orvinta/ui/auth/");
        QTest::newRow("login") << ui + "LoginScreen.qml"
                               << QStringList{"Email Address", "Password", "Show password", "Forgot Password?", "Login",
                                              "Sign in with a code instead", "Sign Up"} << -1;
        // "Show password" appears twice, once for each password field, and each one follows its
        // own field in tree order.
        QTest::newRow("register") << ui + "RegisterScreen.qml"
                                  << QStringList{"Full Name", "Email Address", "Phone Number", "Create Password",
                                                 "Show password", "Confirm Password", "Show password", "Register", "Login"} << -1;
        QTest::newRow("otp") << ui + "OtpLoginScreen.qml"
                             << QStringList{"Email or phone number", "Send me a code", "Log in", "Back"} << -1;
        QTest::newRow("forgot") << ui + "ForgotPasswordScreen.qml"
                                << QStringList{"Email Address", "Send Reset Code", "Login", "Back"} << -1;
        QTest::newRow("verify email") << ui + "VerifyEmailScreen.qml"
                                      << QStringList{"Change", "Verification code", "Verify Email", "Login", "Back"} << -1;
        QTest::newRow("reset") << ui + "ResetPasswordScreen.qml"
                               << QStringList{"Change", "Reset code", "New Password", "Show password",
                                              "Confirm Password", "Show password", "Reset Password", "Login", "Back"} << -1;
        // The country button's name combines the country and its dial code; here it is United
        // States with +1.
        QTest::newRow("verify phone") << ui + "VerifyPhoneScreen.qml"
                                      << QStringList{"Country: United States, +1", "Phone Number", "Text me, SMS code",
                                                     "Call me, Read aloud", "Send Code", "Log out"} << -1;
        QTest::newRow("onboarding") << ui + "OnboardingScreen.qml"
                                    << QStringList{"Continue", "Already have an account? Log in"} << -1;
        // On page 4 no card is chosen, so "Get Started" is inert and absent from the chain, while
        // "Back" joins it because the page is past 0.
        QTest::newRow("onboarding interests") << ui + "OnboardingScreen.qml"
                                              << QStringList{"Voice Calls, Automated voice broadcasts & TTS",
                                                             "Bulk SMS, add-on, OTPs, alerts and SMS campaigns",
                                                             "Bulk Email, add-on, Branded email campaigns", "Back",
                                                             "Already have an account? Log in"}
                                              << 4;
    }
    void everyStopHasAName()
    {
        QFETCH(QString, url);
        QFETCH(QStringList, expected);
        QFETCH(int, page);
        TestScope t;
        DetectCountryOptions geo;
        // Country detection is aimed at the service double's /geo path, so screens that detect a
        // country never leave the test.
        geo.roots = {QUrl(t.service.root().toString() + QStringLiteral("/geo"))};
        DetectCountryOptions::setDefaults(geo);
        // A signed-in user with phone_verified false is what the verify-phone row needs; the other
        // screens load with the same session.
        t.signIn(QStringLiteral("tok"), QJsonObject{{"name", "Ada"}, {"phone_verified", false}});
        QQmlEngine engine;
        // The object is declared after the engine, so it is destroyed before the engine at the end
        // of the row.
        auto object = createQml(engine, url);
        QVERIFY(object);
        auto *item = qobject_cast<QQuickItem *>(object.get());
        // The Tab chain is read from the item's window, so a windowless result would leave nothing
        // to walk.
        QVERIFY(item && item->window());
        if (page >= 0) {
            // The onboarding state is found as a child of the loaded root, then moved straight to
            // the row's page.
            auto *onboarding = object->findChild<OnboardingScreenState *>();
            QVERIFY(onboarding);
            onboarding->setPage(page);
        }
        QStringList names;
        for (QQuickItem *stop : tabChain(item->window()))
            names << accessibleName(stop);
        // On a mismatch the actual names are joined with " | ", so the failure message shows the
        // whole chain as it stands.
        QVERIFY2(names == expected, qPrintable(names.join(" | ")));
    }

    // In the real root window: the e-mail field has the focus once the page settles, Tab moves to
    // the password and Enter there signs in.
    void loginByKeyboard()
    {
        AuthWindow w(QStringLiteral("/login"));
        // A 401 with message "Nope" lets the test see that Enter really submitted: the error
        // banner must show that text.
        w.t.service.on("POST", "/auth/login", ServiceDouble::Reply::json(QJsonObject{{"message", "Nope"}}, 401));
        QVERIFY(w.open());
        QVERIFY(w.ui.settledOn("loginScreen"));
        QQuickWindow *window = w.window();
        // QTRY is used because focus lands on the e-mail field only after the screen settles, not
        // at once.
        QTRY_COMPARE(window->activeFocusItem()->objectName(), QStringLiteral("loginEmail"));
        // Iterating the QByteArray yields each character, and each one is sent as a single key
        // click to the focused field.
        for (char c : QByteArray("a@b.c"))
            QTest::keyClick(window, c);
        QTest::keyClick(window, Qt::Key_Tab);
        QCOMPARE(window->activeFocusItem()->objectName(), QStringLiteral("loginPassword"));
        for (char c : QByteArray("pw"))
            QTest::keyClick(window, c);
        QTest::keyClick(window, Qt::Key_Return);
        QTRY_COMPARE(w.t.service.requestsTo("POST", "/auth/login").size(), 1);
        // The body must carry exactly what was typed, with email before password.
        QCOMPARE(w.t.service.last().body, QByteArray("{\"email\":\"a@b.c\",\"password\":\"pw\"}"));
        auto *banner = w.ui.item(QStringLiteral("loginError"));
        // The banner appears only after the 401 reply is handled, so visibility is polled before
        // its message is read.
        QTRY_VERIFY(banner->isVisible());
        QCOMPARE(banner->property("message").toString(), QStringLiteral("Nope"));
    }
};

QTEST_MAIN(AuthKeyboardTest)
#include "test_auth_keyboard.moc"
