// The sign-in screens' requests in the real root window against the service double: where the user
// lands after signing in with the add-ons flag set, the registration's first field error in the
// reply's own order, one request per action under repeated Enter and retyping, and the smaller
// behaviours around them.
#include "ui/auth/auth_window.h"
#include "ui/auth/onboarding_screen.h"
#include "ui/auth/verify_email_screen.h"
#include "ui/auth/verify_phone_screen.h"

#include <QQuickStyle>

namespace {
// A signed-in user whose phone is already verified, in the single-quoted form these tests hand to
// AuthWindow::json; withUser splices it into the sign-in and phone-verify reply bodies so all
// three landing paths return the same account.
const char *kVerifiedUser = "{'name':'Ada','phone':'+233241234567','phone_verified':true,'addons':[]}";
// The same account with phone_verified false, passed straight to signIn; that flag is what sends
// the window to the phone verification screen in toPhoneCode and the tests that use it.
const QJsonObject kUnverified{{"name", "Ada"}, {"phone", "+233241234567"}, {"phone_verified", false}};

// The head must open exactly one object and leave it unclosed, because a single "}" is appended to
// close it. For example, withUser("{'user':", kVerifiedUser) yields "{'user':{...}}", with the
// user's own braces nested inside.
QByteArray withUser(const char *head, const char *user)
{
    return QByteArray(head) + user + "}";
}

// A visible text item showing `text`.
bool showsText(QQuickItem *item, const QString &text)
{
    // A hidden or fully transparent item counts as not showing, and its children are never
    // visited, so text under a hidden parent is not found even if the child itself is visible.
    if (!item || !item->isVisible() || item->opacity() <= 0)
        return false;
    // Only items inheriting QQuickText match, and only on an exact text comparison; a text field's
    // placeholder or a partial string does not count.
    if (item->inherits("QQuickText") && item->property("text").toString() == text)
        return true;
    const auto children = item->childItems();
    // Depth-first search over the item tree; the first matching descendant ends the walk.
    return std::any_of(children.begin(), children.end(), [&](QQuickItem *c) { return showsText(c, text); });
}
} // namespace

// Each test builds its own AuthWindow and registers the replies it needs on that window's service
// double, so no reply or request count carries over between rows or tests.
class AuthWindowRequestsTest : public QObject
{
    Q_OBJECT

    // Brings a signed-in user with an unverified phone to the code phase of phone verification.
    static bool toPhoneCode(AuthWindow &w)
    {
        // Signing in with the unverified account makes the window route to the phone screen; each
        // step returns false instead of asserting, so the calling test's QVERIFY reports the
        // failure.
        w.t.signIn(QStringLiteral("tok"), kUnverified);
        if (!w.ui.settledOn("verifyPhoneScreen"))
            return false;
        // Submit in the number phase asks the double for a code; that is the first of the
        // /auth/phone/send requests counted later in phoneChangeDuringResend.
        if (!w.ui.click("verifyPhoneSubmit"))
            return false;
        auto *ctl = w.controller<VerifyPhoneScreenState>();
        // A missing controller ends with false; otherwise the function waits up to 3000 ms for the
        // code phase to open.
        return ctl && spinUntil([&] { return ctl->codeSent(); }, 3000);
    }

private slots:
    // The style is set before any QML loads, since the window's controls pick their style when
    // they are created.
    void initTestCase() { QQuickStyle::setStyle(QStringLiteral("Material")); }

    // The redirect rule decides the landing: with the wants-add-ons flag set, "/addons" once.
    void landingWithAddonsFlag_data()
    {
        // One row per way of signing in: password, one-time code, and completing phone
        // verification.
        QTest::addColumn<QString>("how");
        QTest::newRow("password") << "password";
        QTest::newRow("code") << "code";
        QTest::newRow("phone verification") << "phone";
    }
    void landingWithAddonsFlag()
    {
        QFETCH(QString, how);
        AuthWindow w(QStringLiteral("/login"));
        const QByteArray signedIn = withUser("{'token':'tok-new','user':", kVerifiedUser);
        // Every endpoint any row touches is registered up front, so the three rows share a single
        // setup and differ only in which screens they drive.
        w.t.service.on("POST", "/auth/login", AuthWindow::json(200, signedIn.constData()));
        w.t.service.on("POST", "/auth/otp/request", AuthWindow::json(200, "{'message':'Sent'}"));
        w.t.service.on("POST", "/auth/otp/login", AuthWindow::json(200, signedIn.constData()));
        w.t.service.on("POST", "/auth/phone/send", AuthWindow::json(200, "{'message':'Sent'}"));
        w.t.service.on("POST", "/auth/phone/verify",
                       AuthWindow::json(200, withUser("{'user':", kVerifiedUser).constData()));
        QVERIFY(w.open());
        QVERIFY(w.ui.settledOn("loginScreen"));
        // The flag is set only after the login screen has settled, so it is the sign-in's
        // redirect, not the window's opening, that reads it.
        Store::wantsAddons = true;
        if (how == QLatin1String("password")) {
            QVERIFY(w.ui.type("loginEmail", "a@b.c"));
            QVERIFY(w.ui.type("loginPassword", "pw"));
            w.key(Qt::Key_Return);
        } else if (how == QLatin1String("code")) {
            QVERIFY(w.goTo("/otp-login", "otpLoginScreen"));
            QVERIFY(w.ui.type("otpIdentifier", "a@b.c"));
            w.key(Qt::Key_Return);
            // The code field appears only after the /auth/otp/request reply arrives, so the test
            // waits for it before typing.
            QTRY_VERIFY(w.ui.item("otpCode")->isVisible());
            QVERIFY(w.ui.type("otpCode", "123456"));
            w.key(Qt::Key_Return);
        } else {
            QVERIFY(toPhoneCode(w));
            QVERIFY(w.ui.type("verifyPhoneCode", "654321"));
            w.key(Qt::Key_Return);
        }
        // The landing is /addons for every row, and the flag is cleared on the way, so the detour
        // happens once rather than on every later sign-in.
        QTRY_COMPARE(w.router()->location(), QStringLiteral("/addons"));
        QVERIFY(!Store::wantsAddons);
        // The screen, still alive under the new page, does not send the user on.
        QTest::qWait(300);
        QCOMPARE(w.router()->location(), QStringLiteral("/addons"));
    }

    // Registration shows the first field error in the order the reply sent the fields.
    void registrationErrorOrder_data()
    {
        // Each row gives a 422 body and the text expected in registerError; the first field that
        // has a string message wins, in the order the body lists the fields.
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("shown");
        QTest::newRow("phone before email")
            << QByteArray("{'message':'Bad','errors':{'phone':['Phone taken'],'email':['Email taken']}}") << "Phone taken";
        // zeta comes first but has no messages, so it is skipped; beta's "B" is shown even though
        // alpha sorts before it alphabetically.
        QTest::newRow("empty list first")
            << QByteArray("{'errors':{'zeta':[],'beta':['B'],'alpha':['A']},'message':'Bad'}") << "B";
        // A message object outside errors, a key written with an escape, and a list whose later
        // entry is an object still give the first string of the first field, "P".
        QTest::newRow("escaped key, nested values")
            << QByteArray("{'message':{'errors':{'a':['no']}},'errors':{'ph\\u006fne':['P',{'x':['y']}],'email':['E']}}")
            << "P";
        // An empty errors object has no field message, so the top-level message is shown instead.
        QTest::newRow("empty object: message") << QByteArray("{'message':'Bad','errors':{}}") << "Bad";
    }
    void registrationErrorOrder()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, shown);
        AuthWindow w(QStringLiteral("/login"));
        w.t.service.on("POST", "/auth/register", AuthWindow::json(422, body.constData()));
        QVERIFY(w.open());
        QVERIFY(w.goTo("/register", "registerScreen"));
        QVERIFY(w.ui.type("registerName", "Ada Obi"));
        QVERIFY(w.ui.type("registerEmail", "ada@example.com"));
        QVERIFY(w.ui.type("registerPhone", "+233 24 123 4567"));
        QVERIFY(w.ui.type("registerPassword", "Abcdefg1"));
        QVERIFY(w.ui.type("registerConfirm", "Abcdefg1"));
        w.key(Qt::Key_Return);
        // Exactly one register request for one Enter; QTRY waits for it to reach the double.
        QTRY_COMPARE(w.t.service.requestsTo("POST", "/auth/register").size(), 1);
        QTRY_COMPARE(w.ui.item("registerError")->property("message").toString(), shown);
    }

    // Enter while a check runs does nothing.
    void verifyEmailEnterWhileChecking()
    {
        AuthWindow w(QStringLiteral("/login"));
        w.t.service.on("POST", "/auth/verify-email", AuthWindow::json(422, "{'message':'Invalid'}", 400));
        QVERIFY(w.open());
        QVERIFY(w.goTo("/verify-email?email=a%40b.c", "verifyEmailScreen"));
        QVERIFY(w.ui.type("verifyEmailCode", "123456"));
        w.key(Qt::Key_Return);
        w.key(Qt::Key_Return);
        // The error appears only once the first check has ended.
        QTRY_COMPARE(w.controller<VerifyEmailScreenState>()->error(), QStringLiteral("Invalid"));
        w.key(Qt::Key_Return); // the same code again, once the check has ended: a new request
        // The count reaches two here only because of the third Enter; the second Enter, pressed
        // during the check, was dropped rather than queued.
        QTRY_COMPARE(w.t.service.requestsTo("POST", "/auth/verify-email").size(), 2);
        // The 600 ms wait gives any queued extra request time to show up before the count is
        // checked again.
        QTest::qWait(600);
        QCOMPARE(w.t.service.requestsTo("POST", "/auth/verify-email").size(), 2);
    }

    // A code retyped while a check runs is verified when the running check ends.
    void verifyEmailRetypedWhileChecking()
    {
        AuthWindow w(QStringLiteral("/login"));
        w.t.service.on("POST", "/auth/verify-email", AuthWindow::json(422, "{'message':'Invalid'}", 400));
        QVERIFY(w.open());
        QVERIFY(w.goTo("/verify-email?email=a%40b.c", "verifyEmailScreen"));
        QVERIFY(w.ui.type("verifyEmailCode", "123456"));
        // Typing six digits sends the check by itself, with no Enter.
        QTRY_COMPARE(w.t.service.requestsTo("POST", "/auth/verify-email").size(), 1);
        // Backspace and "7" turn 123456 into 123457 while the first check is still running.
        w.key(Qt::Key_Backspace);
        w.ui.keys("7"); // a sixth digit while the check runs: no second request yet
        QCOMPARE(w.t.service.requestsTo("POST", "/auth/verify-email").size(), 1);
        // The retyped code goes out only after the running check ends, and its body carries
        // 123457, not the code that was first sent.
        QTRY_COMPARE(w.t.service.requestsTo("POST", "/auth/verify-email").size(), 2);
        QCOMPARE(w.t.service.requestsTo("POST", "/auth/verify-email").last().body,
                 QByteArray("{\"email\":\"a@b.c\",\"code\":\"123457\"}"));
        QTRY_COMPARE(w.controller<VerifyEmailScreenState>()->error(), QStringLiteral("Invalid"));
        QTest::qWait(600);
        // Still two after 600 ms: the error reply does not trigger a further check of the same
        // code.
        QCOMPARE(w.t.service.requestsTo("POST", "/auth/verify-email").size(), 2);
    }

    // Double Enter on the identifier, then triple Enter on the code, must each give a single
    // request, both for the code request and for the sign-in.
    void codeSignInEnterWhileChecking()
    {
        AuthWindow w(QStringLiteral("/login"));
        w.t.service.on("POST", "/auth/otp/request", AuthWindow::json(200, "{'message':'Sent'}", 300));
        w.t.service.on("POST", "/auth/otp/login", AuthWindow::json(401, "{'message':'Invalid'}", 400));
        QVERIFY(w.open());
        QVERIFY(w.goTo("/otp-login", "otpLoginScreen"));
        QVERIFY(w.ui.type("otpIdentifier", "a@b.c"));
        w.key(Qt::Key_Return);
        w.key(Qt::Key_Return);
        QTRY_VERIFY(w.ui.item("otpCode")->isVisible());
        QCOMPARE(w.t.service.requestsTo("POST", "/auth/otp/request").size(), 1);
        QTRY_COMPARE(w.focusName(), QStringLiteral("otpCode"));
        // Four digits only, so any sign-in request in this test comes from Enter, not from a
        // completed code.
        w.ui.keys("1234");
        for (int i = 0; i < 3; ++i)
            w.key(Qt::Key_Return);
        QTRY_COMPARE(w.ui.item("otpError")->property("message").toString(), QStringLiteral("Invalid"));
        // Three Enters produced one /auth/otp/login request; the extra presses during the check
        // were dropped.
        QCOMPARE(w.t.service.requestsTo("POST", "/auth/otp/login").size(), 1);
    }

    // The same one-request rule on the phone screen, for both sending the code and checking it.
    void phoneEnterWhileSendingAndChecking()
    {
        AuthWindow w(QStringLiteral("/login"));
        w.t.service.on("POST", "/auth/phone/send", AuthWindow::json(200, "{'message':'Sent'}", 300));
        w.t.service.on("POST", "/auth/phone/verify", AuthWindow::json(422, "{'message':'Invalid'}", 400));
        QVERIFY(w.open());
        w.t.signIn(QStringLiteral("tok"), kUnverified);
        QVERIFY(w.ui.settledOn("verifyPhoneScreen"));
        // The number field, pre-filled from the account, has focus, so Enter acts as Send Code.
        QTRY_COMPARE(w.focusName(), QStringLiteral("verifyPhoneNumber"));
        w.key(Qt::Key_Return);
        w.key(Qt::Key_Return);
        auto *ctl = w.controller<VerifyPhoneScreenState>();
        QTRY_VERIFY(ctl->codeSent());
        // Two Enters produced one send.
        QCOMPARE(w.t.service.requestsTo("POST", "/auth/phone/send").size(), 1);
        QTRY_COMPARE(w.focusName(), QStringLiteral("verifyPhoneCode"));
        w.ui.keys("1234");
        for (int i = 0; i < 3; ++i)
            w.key(Qt::Key_Return);
        QTRY_COMPARE(ctl->error(), QStringLiteral("Invalid"));
        // Three Enters on the code produced one verify request.
        QCOMPARE(w.t.service.requestsTo("POST", "/auth/phone/verify").size(), 1);
    }

    // "Change" while a resend runs: the old resend no longer opens the code phase; "Send Code"
    // to the same number waits for it instead of sending again.
    void phoneChangeDuringResend_data()
    {
        // The flag says whether Send Code is pressed after Change while the resend is still
        // pending.
        QTest::addColumn<bool>("sendAgain");
        QTest::newRow("change only") << false;
        QTest::newRow("change, then Send Code") << true;
    }
    void phoneChangeDuringResend()
    {
        QFETCH(bool, sendAgain);
        AuthWindow w(QStringLiteral("/login"));
        w.t.service.on("POST", "/auth/phone/send", AuthWindow::json(200, "{'message':'Sent'}", 400));
        QVERIFY(w.open());
        QVERIFY(toPhoneCode(w));
        auto *ctl = w.controller<VerifyPhoneScreenState>();
        // A tick interval of 1 runs the resend cooldown down at once; resend can only be clicked
        // once the cooldown reaches 0.
        ctl->setTickInterval(1);
        QTRY_COMPARE(ctl->cooldown(), 0);
        QVERIFY(w.ui.click("verifyPhoneResend"));
        // The resend is in flight here, since every send reply is held back.
        QVERIFY(ctl->resending());
        QVERIFY(w.ui.click("verifyPhoneChange"));
        // Change leaves the code phase at once, without waiting for the pending resend.
        QVERIFY(!ctl->codeSent());
        if (sendAgain) {
            QTRY_VERIFY(w.ui.item("verifyPhoneSubmit")->isVisible());
            QVERIFY(w.ui.click("verifyPhoneSubmit"));
            // Two Submit clicks to the same number while the resend runs; neither adds a send,
            // because they wait for the pending resend instead.
            QVERIFY(w.ui.click("verifyPhoneSubmit"));
        }
        QTRY_VERIFY(!ctl->resending() && !ctl->loading());
        QTest::qWait(600);
        // Two sends in both rows: the one in toPhoneCode and the resend.
        QCOMPARE(w.t.service.requestsTo("POST", "/auth/phone/send").size(), 2);
        // The code phase reopens only in the row that pressed Send Code; the old resend alone no
        // longer opens it.
        QCOMPARE(ctl->codeSent(), sendAgain);
    }

    // Tapping the resend line leaves the focus in the code boxes.
    void resendKeepsCodeFocus()
    {
        AuthWindow w(QStringLiteral("/login"));
        w.t.service.on("POST", "/auth/resend-code", AuthWindow::json(200, "{'message':'New code'}"));
        QVERIFY(w.open());
        QVERIFY(w.goTo("/verify-email?email=a%40b.c", "verifyEmailScreen"));
        auto *ctl = w.controller<VerifyEmailScreenState>();
        // The cooldown is sped up as in phoneChangeDuringResend so the resend line can be tapped
        // at once.
        ctl->setTickInterval(1);
        QTRY_COMPARE(ctl->cooldown(), 0);
        QVERIFY(w.ui.click("verifyEmailResend"));
        QTRY_COMPARE(w.t.service.requestsTo("POST", "/auth/resend-code").size(), 1);
        QTRY_VERIFY(!ctl->resending());
        QCOMPARE(w.focusName(), QStringLiteral("verifyEmailCode"));
        // The key lands in the code boxes and becomes the code, which proves the focus stayed
        // there after the resend.
        w.ui.keys("5");
        QCOMPARE(ctl->code(), QStringLiteral("5"));
    }

    // After a sign-in with an unverified phone the phone page is built once: one country guess.
    void phonePageBuiltOnce()
    {
        AuthWindow w(QStringLiteral("/login"));
        // The account has no phone field and phone_verified false, so the sign-in leads to phone
        // verification with no number to prefill.
        w.t.service.on("POST", "/auth/login",
                       AuthWindow::json(200, "{'token':'tok','user':{'name':'Ada','phone_verified':false}}"));
        QVERIFY(w.open());
        QVERIFY(w.ui.settledOn("loginScreen"));
        QVERIFY(w.ui.type("loginEmail", "a@b.c"));
        QVERIFY(w.ui.type("loginPassword", "pw"));
        w.key(Qt::Key_Return);
        QVERIFY(w.ui.settledOn("verifyPhoneScreen"));
        // After 500 ms there is still exactly one /geo request, so the page was not built a second
        // time; the window also stays on /verify-phone.
        QTest::qWait(500);
        QCOMPARE(w.t.service.requestsTo("GET", "/geo").size(), 1);
        QCOMPARE(w.router()->location(), QStringLiteral("/verify-phone"));
    }

    // The centred hint of the phone code shows while the field is focused and empty.
    void phoneCodeHintShows()
    {
        AuthWindow w(QStringLiteral("/login"));
        w.t.service.on("POST", "/auth/phone/send", AuthWindow::json(200, "{'message':'Sent'}"));
        QVERIFY(w.open());
        QVERIFY(toPhoneCode(w));
        QTRY_COMPARE(w.focusName(), QStringLiteral("verifyPhoneCode"));
        // The hint is searched for across the whole page through showsText, so it counts only
        // while visible and not transparent.
        QVERIFY(showsText(w.ui.page(), QStringLiteral("Enter code")));
        w.ui.keys("1");
        // One digit hides the hint.
        QVERIFY(!showsText(w.ui.page(), QStringLiteral("Enter code")));
    }

    // Onboarding: `page` changes when a move settles, not when it starts.
    void onboardingPageFollowsTheView()
    {
        // Started at /dashboard, the window settles on onboarding instead.
        AuthWindow w(QStringLiteral("/dashboard"), false);
        QVERIFY(w.open());
        QVERIFY(w.ui.settledOn("onboardingScreen"));
        auto *ctl = w.ui.page()->findChild<OnboardingScreenState *>();
        QVERIFY(ctl);
        QVERIFY(w.ui.click("onboardingNext"));
        // Straight after Next, page still reads 0; it becomes 1 only when the move settles, and it
        // then agrees with the view's currentIndex.
        QCOMPARE(ctl->page(), 0);
        QTRY_COMPARE(ctl->page(), 1);
        QCOMPARE(w.ui.item("onboardingPages")->property("currentIndex").toInt(), 1);
        QVERIFY(w.ui.item("onboardingBack")->isVisible());
        QTest::qWait(100); // the row lays out its new button
        QVERIFY(w.ui.click("onboardingBack"));
        // The same rule going back: page stays 1 until the move to 0 settles.
        QCOMPARE(ctl->page(), 1);
        QTRY_COMPARE(ctl->page(), 0);
    }
};

QTEST_MAIN(AuthWindowRequestsTest)
#include "test_auth_window_requests.moc"
