// The code-entry screens (e-mail verification, password reset), the forgotten-password screen and
// the resend cooldown, against the service double.
#include "ui/auth/auth_cooldown.h"
#include "core/feedback.h"
#include "core/router/router.h"
#include "ui/auth/forgot_password_screen.h"
#include "ui/auth/reset_password_screen.h"
#include "support/json_text.h"
#include "support/test_scope.h"
#include "ui/auth/verify_email_screen.h"

#include <QTest>

namespace {
// A sign-in reply written with single quotes and passed through j() before it is served. It has a
// token and a user whose phone is not verified, so the redirect rule sends the new session to
// phone verification.
const char *kUnverifiedAuth = "{'token':'t-1','user':{'name':'Ada','phone_verified':false}}";
} // namespace

class AuthCodesTest : public QObject
{
    Q_OBJECT

private slots:
    void mmss_data()
    {
        QTest::addColumn<int>("seconds");
        QTest::addColumn<QString>("text");
        // Seconds are shown as zero-padded minutes and seconds: 75 becomes 01:15.
        QTest::newRow("45") << 45 << "00:45";
        QTest::newRow("9") << 9 << "00:09";
        QTest::newRow("0") << 0 << "00:00";
        QTest::newRow("75") << 75 << "01:15";
    }
    void mmss()
    {
        QFETCH(int, seconds);
        QFETCH(QString, text);
        QCOMPARE(AuthCooldown::mmss(seconds), text);
    }

    // 45 ticks from 45 down to 0, then the timer stops; a restart begins at 45 again.
    void cooldownCountsDownAndStops()
    {
        AuthCooldown c;
        c.setTickInterval(2);
        QList<int> seen;
        // Each changed signal is recorded with the seconds value at that moment.
        connect(&c, &AuthCooldown::changed, &c, [&] { seen << c.seconds(); });
        c.start();
        QVERIFY(spinUntil([&] { return !c.running(); }));
        // 46 emissions in total: one for 45 when it starts, then one per tick down to 0.
        QCOMPARE(seen.size(), 46);
        QCOMPARE(seen.first(), 45);
        QCOMPARE(seen.at(1), 44);
        QCOMPARE(seen.last(), 0);
        QTest::qWait(20);
        // Nothing more is emitted once it stops, even after a 20 ms wait.
        QCOMPARE(seen.size(), 46);
        c.start();
        QCOMPARE(c.seconds(), 45);
        QVERIFY(c.running());
    }

    void verifyEmailCodeFilter_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::addColumn<bool>("submitted");
        // Characters that are not digits are removed, and only the first six digits are kept. Six
        // kept digits start verification with no tap.
        QTest::newRow("pasted with hyphens") << "12-34-56" << "123456" << true;
        QTest::newRow("pasted with spaces") << "12 34 56" << "123456" << true;
        QTest::newRow("seven digits keep six") << "1234567" << "123456" << true;
        QTest::newRow("five digits") << "12345" << "12345" << false;
        QTest::newRow("letters dropped") << "ab12" << "12" << false;
    }
    void verifyEmailCodeFilter()
    {
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        QFETCH(bool, submitted);
        TestScope t;
        // The double answers every verify request. Only the submitted rows should reach it.
        t.service.on("POST", "/auth/verify-email", answer(200, j("{'message':'ok'}")));
        VerifyEmailScreenState s;
        s.setEmail(QStringLiteral("ada@example.com"));
        s.setCode(typed);
        QCOMPARE(s.code(), kept);
        if (submitted) {
            // The sixth digit verifies without a tap.
            QVERIFY(s.loading());
            QVERIFY(spinUntil([&] { return !s.loading(); }));
            // The body holds the email first, then the code.
            QCOMPARE(t.service.last().body, QByteArray("{\"email\":\"ada@example.com\",\"code\":\"123456\"}"));
        } else {
            QTest::qWait(20);
            QCOMPARE(t.service.count(), 0);
        }
    }

    void verifyEmailButtonNeedsSixDigits()
    {
        TestScope t;
        VerifyEmailScreenState s;
        s.setCode(QStringLiteral("12345"));
        syncAwait(s.verifyAsync());
        // Asking to verify with fewer than six digits sets this error and sends nothing.
        QCOMPARE(s.error(), QStringLiteral("Enter the 6-digit code from your email."));
        QCOMPARE(t.service.count(), 0);
        // Typing removes a shown error.
        s.setCode(QStringLiteral("1234"));
        QCOMPARE(s.error(), QString());
    }

    // A sixth digit typed again while the first verification runs does not start a second one at
    // once; when the first ends, the retyped code is verified. Retyping once it has ended verifies again.
    void verifyEmailOneRequestAtATime()
    {
        TestScope t;
        // Every verify attempt fails after 150 ms, which keeps the first request open while the
        // code is typed again.
        t.service.on("POST", "/auth/verify-email", answer(422, j("{'message':'Invalid code'}")).after(150));
        VerifyEmailScreenState s;
        s.setCode(QStringLiteral("123456"));
        QVERIFY(s.loading());
        // Dropping to five digits and typing a sixth again sets up a second automatic verify while
        // the first is still running.
        s.setCode(QStringLiteral("12345"));
        s.setCode(QStringLiteral("123457"));
        // An Enter as well. The check below shows it joins the waiting verify instead of adding a
        // third request.
        s.verifyAsync(); // Enter while it runs
        QTest::qWait(50);
        // After 50 ms only the first request has been sent, because the second waits for it to
        // finish.
        QCOMPARE(t.service.requestsTo("POST", "/auth/verify-email").size(), 1);
        QVERIFY(spinUntil([&] { return t.service.requestsTo("POST", "/auth/verify-email").size() == 2; }));
        // The retry sends the newest code, not the one from the first request.
        QVERIFY(t.service.requestsTo("POST", "/auth/verify-email").last().body.contains("123457"));
        QVERIFY(spinUntil([&] { return !s.loading(); }));
        QTest::qWait(30);
        QCOMPARE(t.service.requestsTo("POST", "/auth/verify-email").size(), 2);
        // The error comes from the second failure's message.
        QCOMPARE(s.error(), QStringLiteral("Invalid code"));

        s.setCode(QStringLiteral("12345"));
        s.setCode(QStringLiteral("123458"));
        QVERIFY(spinUntil([&] { return !s.loading(); }));
        // Once nothing is running, typing a sixth digit again verifies right away.
        QCOMPARE(t.service.requestsTo("POST", "/auth/verify-email").size(), 3);
    }

    // E-mail verification ranks message before errors.code.
    void verifyEmailFailures_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("error");
        // A top-level message is used before errors.code. errors.code gives its first entry. An
        // errors member without code falls back to the fixed text.
        QTest::newRow("message first") << 422 << j("{'message':'Invalid','errors':{'code':['Expired']}}") << "Invalid";
        QTest::newRow("errors.code") << 422 << j("{'errors':{'code':['Expired']}}") << "Expired";
        QTest::newRow("fallback") << 500 << j("{'errors':{'email':['x']}}") << "That code is invalid or has expired.";
        // A 200 whose body is not an object, or that has a token but no user, counts as a failed
        // verify.
        QTest::newRow("reply not an object") << 200 << j("[1]") << "Could not verify. Please try again.";
        QTest::newRow("token without user") << 200 << j("{'token':'t'}") << "Could not verify. Please try again.";
    }
    void verifyEmailFailures()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, error);
        TestScope t;
        t.service.on("POST", "/auth/verify-email", answer(status, body));
        VerifyEmailScreenState s;
        s.setCode(QStringLiteral("123456"));
        QVERIFY(spinUntil([&] { return !s.loading(); }));
        QCOMPARE(s.error(), error);
        // No failure may start a session.
        QVERIFY(!t.session()->signedIn());
    }

    // Signed in or not, the screen goes to "/dashboard" and the redirect rule decides.
    void verifyEmailSuccessLandings_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("onboardingSeen");
        QTest::addColumn<QString>("location");
        // With a token and a user the session starts, and the unverified phone redirects to
        // /verify-phone. Without a token, the onboarding flag decides between /onboarding and
        // /login.
        QTest::newRow("session, unverified phone") << j(kUnverifiedAuth) << false << "/verify-phone";
        QTest::newRow("no token, first run") << j("{'message':'Verified'}") << false << "/onboarding";
        QTest::newRow("no token, onboarding seen") << j("{'message':'Verified'}") << true << "/login";
    }
    void verifyEmailSuccessLandings()
    {
        QFETCH(QByteArray, body);
        QFETCH(bool, onboardingSeen);
        QFETCH(QString, location);
        TestScope t;
        // The onboarding flag is static, so each row sets it before the screen is built.
        Store::onboardingSeen = onboardingSeen;
        t.service.on("POST", "/auth/verify-email", answer(200, body));
        VerifyEmailScreenState s;
        s.setCode(QStringLiteral("123456"));
        QVERIFY(spinUntil([&] { return !s.loading(); }));
        QCOMPARE(s.error(), QString());
        QCOMPARE(t.scope->router()->location(), location);
    }

    // The line is inert for 45 seconds after the screen opens and after each successful resend.
    void verifyEmailResend()
    {
        TestScope t;
        // The once replies are used up in order: success first, then a 500. After that the on
        // reply answers with an empty object.
        t.service.once("POST", "/auth/resend-code", answer(200, j("{'message':'Check your inbox again'}")));
        t.service.once("POST", "/auth/resend-code", answer(500, j("{'message':'Mail down'}")));
        t.service.on("POST", "/auth/resend-code", answer(200, j("{}")));
        VerifyEmailScreenState s;
        s.setEmail(QStringLiteral("ada@example.com"));
        // The cooldown starts at 45 as soon as the screen opens, so an early resend sends nothing.
        QCOMPARE(s.cooldown(), 45);
        QCOMPARE(s.mmss(), QStringLiteral("00:45"));
        syncAwait(s.resendAsync());
        QCOMPARE(t.service.count(), 0);

        // A 2 ms tick runs the 45-second countdown in about 90 ms.
        s.setTickInterval(2);
        QVERIFY(spinUntil([&] { return s.cooldown() == 0; }));
        auto running = s.resendAsync();
        // resending is already true before the request is awaited.
        QVERIFY(s.resending());
        syncAwait(std::move(running));
        QVERIFY(!s.resending());
        QCOMPARE(t.service.last().body, QByteArray("{\"email\":\"ada@example.com\"}"));
        QCOMPARE(t.snacks(), QStringList{"Check your inbox again"});
        // A successful resend starts the cooldown again at 45.
        QCOMPARE(s.cooldown(), 45);

        // A failed resend leaves the count at 0: the line is active again at once.
        QVERIFY(spinUntil([&] { return s.cooldown() == 0; }));
        syncAwait(s.resendAsync());
        // The 500 gives the fixed failure text and leaves the cooldown at 0, so the next resend
        // goes out at once.
        QCOMPARE(t.snacks().last(), QStringLiteral("Could not resend the code."));
        QCOMPARE(s.cooldown(), 0);
        syncAwait(s.resendAsync());
        // The empty reply has no message, so the fixed sent text is shown.
        QCOMPARE(t.snacks().last(), QStringLiteral("A new code has been sent."));
        QCOMPARE(t.service.requestsTo("POST", "/auth/resend-code").size(), 3);
    }

    void verifyEmailWithoutAddressSendsEmpty()
    {
        TestScope t;
        t.service.on("POST", "/auth/verify-email", answer(200, j("{}")));
        VerifyEmailScreenState s;
        s.setCode(QStringLiteral("654321"));
        QVERIFY(spinUntil([&] { return !s.loading(); }));
        // With no address set, the email is sent as an empty string, not left out.
        QCOMPARE(t.service.last().body, QByteArray("{\"email\":\"\",\"code\":\"654321\"}"));
    }

    void verifyEmailBack_data()
    {
        QTest::addColumn<bool>("pushed");
        QTest::addColumn<QString>("location");
        // When the screen was pushed, back pops to /register. When it replaced /register, back
        // goes to /login.
        QTest::newRow("page beneath") << true << "/register";
        QTest::newRow("nothing beneath") << false << "/login";
    }
    void verifyEmailBack()
    {
        QFETCH(bool, pushed);
        QFETCH(QString, location);
        TestScope t;
        Store::onboardingSeen = true;
        t.scope->router()->go(QStringLiteral("/register"));
        if (pushed)
            t.scope->router()->push(QStringLiteral("/verify-email?email=a%40b"));
        else
            t.scope->router()->go(QStringLiteral("/verify-email?email=a%40b"));
        VerifyEmailScreenState s;
        s.back();
        QCOMPARE(t.scope->router()->location(), location);
    }

    void forgotPassword_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("requests");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("location");
        // The address is trimmed and must contain an at-sign. Failing that check sends nothing and
        // keeps the page.
        QTest::newRow("empty") << "  " << 200 << j("{}") << 0 << "Please enter a valid email." << "/forgot-password";
        QTest::newRow("no at sign") << "ada" << 200 << j("{}") << 0 << "Please enter a valid email." << "/forgot-password";
        // Success always moves on, carrying the trimmed address percent-encoded in the query, even
        // for an unknown account.
        QTest::newRow("unknown address still goes on") << " nobody@example.com " << 200
            << j("{'message':'If an account exists...'}") << 1 << "" << "/reset-password?email=nobody%40example.com";
        QTest::newRow("request failure") << "a@b.c" << 429 << j("{'message':'Too many attempts'}") << 1
                                         << "Too many attempts" << "/forgot-password";
        // A failure with an empty body reuses the invalid-email text as its fallback.
        QTest::newRow("failure without message") << "a@b.c" << 500 << QByteArray("") << 1
                                                 << "Please enter a valid email." << "/forgot-password";
    }
    void forgotPassword()
    {
        QFETCH(QString, email);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(int, requests);
        QFETCH(QString, error);
        QFETCH(QString, location);
        TestScope t;
        Store::onboardingSeen = true;
        t.scope->router()->go(QStringLiteral("/forgot-password"));
        t.service.on("POST", "/auth/forgot-password", answer(status, body));
        ForgotPasswordScreenState s;
        s.setEmail(email);
        syncAwait(s.submitAsync());
        QCOMPARE(t.service.count(), requests);
        QCOMPARE(s.error(), error);
        QCOMPARE(t.scope->router()->location(), location);
        QVERIFY(!s.loading());
        if (requests)
            QCOMPARE(t.service.last().json().toObject().value("email").toString(), email.trimmed());
    }

    void forgotPasswordWithoutReply()
    {
        TestScope t(300, 300);
        // A reply that never comes ends as a failure and shows the same fallback text as an empty
        // failed reply.
        t.service.on("POST", "/auth/forgot-password", ServiceDouble::Reply::hang());
        ForgotPasswordScreenState s;
        s.setEmail(QStringLiteral("a@b.c"));
        syncAwait(s.submitAsync());
        QCOMPARE(s.error(), QStringLiteral("Please enter a valid email."));
    }

    // The checks stop at the first failure, in this order.
    void resetChecks_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("confirm");
        QTest::addColumn<QString>("error");
        // The code is checked first, then the length (at least eight characters), then an exact
        // match. A trailing space in the confirmation is enough to fail.
        QTest::newRow("five digits before the password") << "12345" << "short" << "x"
                                                         << "Enter the 6-digit code from your email.";
        QTest::newRow("seven characters") << "123456" << "abcdefg" << "abcdefg" << "Password must be at least 8 characters.";
        QTest::newRow("mismatch") << "123456" << "abcdefgh" << "abcdefgh " << "Passwords do not match.";
    }
    void resetChecks()
    {
        QFETCH(QString, code);
        QFETCH(QString, password);
        QFETCH(QString, confirm);
        QFETCH(QString, error);
        TestScope t;
        ResetPasswordScreenState s;
        s.setCode(code);
        s.setPassword(password);
        s.setConfirm(confirm);
        syncAwait(s.submitAsync());
        QCOMPARE(s.error(), error);
        // A failed check sends nothing.
        QCOMPARE(t.service.count(), 0);
        // The code entry here never verifies by itself.
        QCOMPARE(s.code(), code);
    }

    void resetSuccess_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("snack");
        QTest::newRow("server text") << j("{'message':'All set'}") << "All set";
        QTest::newRow("fallback") << j("{}") << "Your password has been reset.";
    }
    void resetSuccess()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, snack);
        TestScope t;
        Store::onboardingSeen = true;
        t.service.on("POST", "/auth/reset-password", answer(200, body));
        ResetPasswordScreenState s;
        s.setEmail(QStringLiteral("ada@example.com"));
        s.setCode(QStringLiteral("123456"));
        // Six digits on this screen do not submit by themselves.
        QCOMPARE(t.service.count(), 0);
        // Eight small letters pass here although registration would refuse them.
        s.setPassword(QStringLiteral("abcdefgh"));
        s.setConfirm(QStringLiteral("abcdefgh"));
        syncAwait(s.submitAsync());
        // The body fields go in this order: email, code, password, password_confirmation.
        QCOMPARE(t.service.last().body, QByteArray("{\"email\":\"ada@example.com\",\"code\":\"123456\","
                                                   "\"password\":\"abcdefgh\",\"password_confirmation\":\"abcdefgh\"}"));
        QCOMPARE(t.snacks(), QStringList{snack});
        // A reset always lands on /login and shows the server's message, or the fixed text when
        // there is none.
        QCOMPARE(t.scope->router()->location(), QStringLiteral("/login"));
    }

    void resetFailures_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("error");
        // A top-level message is used first, then errors.code, then errors.password, and otherwise
        // the fixed invalid-code text.
        QTest::newRow("message first") << 422 << j("{'message':'Bad','errors':{'code':['C'],'password':['P']}}") << "Bad";
        QTest::newRow("errors.code") << 422 << j("{'errors':{'code':['C'],'password':['P']}}") << "C";
        QTest::newRow("errors.password") << 422 << j("{'errors':{'password':['P']}}") << "P";
        QTest::newRow("fallback") << 500 << j("{}") << "That code is invalid or has expired.";
    }
    void resetFailures()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, error);
        TestScope t;
        t.service.on("POST", "/auth/reset-password", answer(status, body));
        ResetPasswordScreenState s;
        s.setCode(QStringLiteral("123456"));
        s.setPassword(QStringLiteral("abcdefgh"));
        s.setConfirm(QStringLiteral("abcdefgh"));
        syncAwait(s.submitAsync());
        QCOMPARE(s.error(), error);
        // A failure keeps the typed password, and loading ends.
        QCOMPARE(s.password(), QStringLiteral("abcdefgh"));
        QVERIFY(!s.loading());
    }

    void resetResendShowsFixedText()
    {
        TestScope t;
        t.service.on("POST", "/auth/forgot-password", answer(200, j("{'message':'If an account exists...'}")));
        ResetPasswordScreenState s;
        s.setEmail(QStringLiteral("ada@example.com"));
        QCOMPARE(s.cooldown(), 45);
        s.setTickInterval(2);
        QVERIFY(spinUntil([&] { return s.cooldown() == 0; }));
        syncAwait(s.resendAsync());
        // Resending from the reset screen asks /auth/forgot-password again.
        QCOMPARE(t.service.last().path, QStringLiteral("/auth/forgot-password"));
        // The server's message is ignored here and the fixed text is shown.
        QCOMPARE(t.snacks(), QStringList{"A new code has been sent."});
        QCOMPARE(s.cooldown(), 45);
    }

    void resetBack_data()
    {
        QTest::addColumn<bool>("pushed");
        QTest::addColumn<QString>("location");
        // When pushed over /login, back pops to it. When it replaced /login, back goes to
        // /forgot-password.
        QTest::newRow("page beneath") << true << "/login";
        QTest::newRow("nothing beneath") << false << "/forgot-password";
    }
    void resetBack()
    {
        QFETCH(bool, pushed);
        QFETCH(QString, location);
        TestScope t;
        Store::onboardingSeen = true;
        t.scope->router()->go(QStringLiteral("/login"));
        if (pushed)
            t.scope->router()->push(QStringLiteral("/reset-password"));
        else
            t.scope->router()->go(QStringLiteral("/reset-password"));
        ResetPasswordScreenState s;
        s.back();
        QCOMPARE(t.scope->router()->location(), location);
    }
};

QTEST_MAIN(AuthCodesTest)
#include "test_auth_codes.moc"
