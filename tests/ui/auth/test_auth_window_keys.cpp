// The sign-in screens by keyboard in the real root window, after navigating to each: where typing
// goes once the page has settled, the Tab order, Enter in a field that is not the last, and button
// texts standing as written.
#include "ui/auth/auth_window.h"
#include "ui/auth/auth_form_state.h"
#include "ui/auth/reset_password_screen.h"
#include "ui/auth/verify_email_screen.h"

#include <QQuickStyle>

namespace {
// A user whose phone is not verified, used to sign in before visiting the phone verification page.
const QJsonObject kUnverified{{"name", "Ada"}, {"phone", "+233241234567"}, {"phone_verified", false}};

// Visible texts drawn in capitals although written otherwise.
QStringList capitalised(QQuickItem *item)
{
    // Walks the item tree depth first and skips invisible items along with their children. A
    // visible text whose font is AllUppercase is recorded only if capitals change it: "Resend
    // code" is recorded, "OK" is not.
    QStringList out;
    if (!item || !item->isVisible())
        return out;
    if (item->inherits("QQuickText")) {
        const QString text = item->property("text").toString();
        if (item->property("font").value<QFont>().capitalization() == QFont::AllUppercase && text != text.toUpper())
            out << text;
    }
    for (QQuickItem *child : item->childItems())
        out << capitalised(child);
    return out;
}
} // namespace

class AuthWindowKeysTest : public QObject
{
    Q_OBJECT

private slots:
    // The style is set once, before any window loads controls, because QQuickStyle has to be
    // chosen before QML controls are loaded.
    void initTestCase() { QQuickStyle::setStyle(QStringLiteral("Material")); }

    // Typing goes to the field the screen names once the page has settled in the stack.
    void startingFocus_data()
    {
        // For the two code screens, typing lands in the controller's code property, not in a text
        // property of the field item.
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("screen");
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("property");
        QTest::newRow("login") << "/login" << "loginScreen" << false << "loginEmail" << "text";
        QTest::newRow("code sign-in") << "/otp-login" << "otpLoginScreen" << false << "otpIdentifier" << "text";
        QTest::newRow("register") << "/register" << "registerScreen" << false << "registerName" << "text";
        QTest::newRow("forgot") << "/forgot-password" << "forgotPasswordScreen" << false << "forgotEmail" << "text";
        QTest::newRow("verify email") << "/verify-email?email=a%40b.c" << "verifyEmailScreen" << false
                                      << "verifyEmailCode" << "code";
        QTest::newRow("reset") << "/reset-password?email=a%40b.c" << "resetPasswordScreen" << false << "resetCode"
                               << "code";
        // Phone verification needs a signed-in session, so this row signs in before navigating.
        QTest::newRow("verify phone") << "/verify-phone" << "verifyPhoneScreen" << true << "verifyPhoneNumber"
                                      << "text";
    }
    void startingFocus()
    {
        QFETCH(QString, location);
        QFETCH(QString, screen);
        QFETCH(bool, signedIn);
        QFETCH(QString, field);
        QFETCH(QString, property);
        // Start elsewhere, so the page arrives by a transition of the stack.
        AuthWindow w(location.startsWith("/login") ? QStringLiteral("/register") : QStringLiteral("/login"));
        QVERIFY(w.open());
        // Signing in happens after the window opens and before navigation.
        if (signedIn)
            w.t.signIn(QStringLiteral("tok"), kUnverified);
        QVERIFY(w.goTo(location, screen));
        // A short wait lets the transition finish before focus is read.
        QTest::qWait(50);
        QCOMPARE(w.focusName(), field);
        w.ui.keys(QStringLiteral("7"));
        // What was typed arrived: in the field's text, or in the controller's code.
        QQuickItem *target = w.ui.item(field);
        QVERIFY(target);
        if (property == QLatin1String("code")) {
            QObject *ctl = screen == QLatin1String("verifyEmailScreen")
                               ? static_cast<QObject *>(w.controller<VerifyEmailScreenState>())
                               : static_cast<QObject *>(w.controller<ResetPasswordScreenState>());
            QCOMPARE(ctl->property("code").toString(), QStringLiteral("7"));
        } else {
            QVERIFY2(target->property("text").toString().endsWith('7'), qPrintable(target->property("text").toString()));
        }
    }

    // The first page, shown without a transition, must still give the e-mail field focus; QTRY
    // retries while the page settles.
    void startingFocusAtStartUp()
    {
        AuthWindow w(QStringLiteral("/login"));
        QVERIFY(w.open());
        QVERIFY(w.ui.settledOn("loginScreen"));
        QTRY_COMPARE(w.focusName(), QStringLiteral("loginEmail"));
    }

    // Tab goes from field to field; the show-password buttons come after the fields.
    void tabOrder_data()
    {
        // Each row lists every focus stop in Tab order; the show-password buttons come after the
        // last text field.
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QStringList>("stops");
        QTest::newRow("login") << "/login" << "loginScreen"
                               << QStringList{"loginEmail", "loginPassword", "loginPasswordEye", "loginForgot",
                                              "loginSubmit", "loginWithCode", "loginSignUp"};
        QTest::newRow("register") << "/register" << "registerScreen"
                                  << QStringList{"registerName", "registerEmail", "registerPhone", "registerPassword",
                                                 "registerConfirm", "registerPasswordEye", "registerConfirmEye",
                                                 "registerSubmit", "registerLogin"};
        QTest::newRow("reset") << "/reset-password?email=a%40b.c" << "resetPasswordScreen"
                               << QStringList{"resetCode", "resetPassword", "resetConfirm", "resetPasswordEye",
                                              "resetConfirmEye", "resetSubmit", "resetLogin", "resetBack"};
    }
    void tabOrder()
    {
        QFETCH(QString, location);
        QFETCH(QString, screen);
        QFETCH(QStringList, stops);
        // /forgot-password is the start because it appears in none of the rows, so every target
        // arrives by a transition.
        AuthWindow w(QStringLiteral("/forgot-password"));
        QVERIFY(w.open());
        QVERIFY(w.goTo(location, screen));
        QTRY_COMPARE(w.focusName(), stops.first());
        QStringList forward{w.focusName()};
        // Pressing Tab one time fewer than the number of stops should visit each stop once,
        // starting from the focused first field.
        for (int i = 1; i < stops.size(); ++i) {
            w.key(Qt::Key_Tab);
            forward << w.focusName();
        }
        QCOMPARE(forward, stops);
        // And back again.
        QStringList backward{w.focusName()};
        // Backtab from the last stop walks the same stops in reverse, so reversing the list must
        // give the original order.
        for (int i = 1; i < stops.size(); ++i) {
            w.key(Qt::Key_Backtab);
            backward << w.focusName();
        }
        std::reverse(backward.begin(), backward.end());
        QCOMPARE(backward, stops);
    }

    // Enter in a field that is not the last moves to the next one and sends nothing.
    void enterMovesOn_data()
    {
        // Each row lists the fields in order; Enter is pressed in every field except the last.
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QStringList>("fields");
        QTest::newRow("login") << "/login" << "loginScreen" << QStringList{"loginEmail", "loginPassword"};
        QTest::newRow("register") << "/register" << "registerScreen"
                                  << QStringList{"registerName", "registerEmail", "registerPhone", "registerPassword",
                                                 "registerConfirm"};
        QTest::newRow("reset") << "/reset-password?email=a%40b.c" << "resetPasswordScreen"
                               << QStringList{"resetCode", "resetPassword", "resetConfirm"};
    }
    void enterMovesOn()
    {
        QFETCH(QString, location);
        QFETCH(QString, screen);
        QFETCH(QStringList, fields);
        AuthWindow w(QStringLiteral("/forgot-password"));
        // A login reply is registered, so a submit would reach the double and raise the count
        // checked at the end.
        w.t.service.on("POST", "/auth/login", AuthWindow::json(401, "{'message':'Nope'}"));
        QVERIFY(w.open());
        QVERIFY(w.goTo(location, screen));
        QTRY_COMPARE(w.focusName(), fields.first());
        for (int i = 1; i < fields.size(); ++i) {
            w.key(Qt::Key_Return);
            QCOMPARE(w.focusName(), fields.at(i));
            // An empty error after each Enter shows that no client check ran.
            QCOMPARE(w.controller<AuthFormState>()->error(), QString());
        }
        QCOMPARE(w.t.service.count(), 0);
    }

    // No button of the kit or of these screens draws its text in capitals.
    void textsStandAsWritten_data()
    {
        // Onboarding is included, so the check covers pages other than the sign-in forms too.
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("screen");
        QTest::newRow("login") << "/login" << "loginScreen";
        QTest::newRow("register") << "/register" << "registerScreen";
        QTest::newRow("verify email") << "/verify-email?email=a%40b.c" << "verifyEmailScreen";
        QTest::newRow("reset") << "/reset-password?email=a%40b.c" << "resetPasswordScreen";
        QTest::newRow("onboarding") << "/onboarding" << "onboardingScreen";
    }
    void textsStandAsWritten()
    {
        QFETCH(QString, location);
        QFETCH(QString, screen);
        AuthWindow w(QStringLiteral("/forgot-password"));
        QVERIFY(w.open());
        QVERIFY(w.goTo(location, screen));
        QCOMPARE(capitalised(w.ui.page()), QStringList());
    }

    // Enter in the identifier, the only field of the first phase, sends the code request and opens
    // the code phase with its resend button.
    void codeSignInButtonsStandAsWritten()
    {
        AuthWindow w(QStringLiteral("/login"));
        w.t.service.on("POST", "/auth/otp/request", AuthWindow::json(200, "{'message':'Sent'}"));
        QVERIFY(w.open());
        QVERIFY(w.goTo("/otp-login", "otpLoginScreen"));
        QVERIFY(w.ui.type("otpIdentifier", "a@b.c"));
        w.key(Qt::Key_Return);
        // The resend button only appears after the reply arrives, so the check retries until it
        // shows.
        QTRY_VERIFY(w.ui.item("otpResend") && w.ui.item("otpResend")->isVisible());
        QCOMPARE(capitalised(w.ui.page()), QStringList());
        QCOMPARE(w.ui.item("otpResend")->property("text").toString(), QStringLiteral("Resend code"));
        // The code phase gives its field the focus.
        QTRY_COMPARE(w.focusName(), QStringLiteral("otpCode"));
    }
};

QTEST_MAIN(AuthWindowKeysTest)
#include "test_auth_window_keys.moc"
