// Password and code sign-in through their screen states, against the service double.
#include "ui/auth/login_screen.h"
#include "ui/auth/otp_login_screen.h"
#include "core/router/router.h"
#include "support/json_text.h"
#include "support/test_scope.h"

#include <QJsonDocument>
#include <QTest>

namespace {
// This success body has a token and a user whose phone_verified is true; the login and code rows
// below show that it signs in and leads to /dashboard.
const char *kVerifiedAuth = "{'token':'t-9','user':{'name':'Ada','phone_verified':true}}";
} // namespace

class AuthSignInTest : public QObject
{
    Q_OBJECT

private slots:
    // Password sign-in: what each reply leads to.
    void loginOutcomes_data()
    {
        // Each row gives a reply status and body, the error the screen should show, and where the
        // router should be afterwards.
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("location");

        QTest::newRow("success") << 200 << j(kVerifiedAuth) << "" << "/dashboard";
        QTest::newRow("401 message") << 401 << j("{'message':'Wrong password'}") << "Wrong password" << "/login";
        // The email_unverified code sends the user to verification with the trimmed e-mail
        // percent-encoded, and shows no error, even though message is set.
        QTest::newRow("403 unverified") << 403 << j("{'code':'email_unverified','message':'Verify first'}") << ""
                                        << "/verify-email?email=ada%2B1%40example.com";
        // Any other 403 code falls back to showing the message and stays on /login.
        QTest::newRow("403 other code") << 403 << j("{'code':'blocked','message':'Account blocked'}")
                                        << "Account blocked" << "/login";
        // A numeric message is shown as its text, so "42" appears.
        QTest::newRow("message not a text") << 422 << j("{'message':42}") << "42" << "/login";
        // Without a message the screen uses its fixed fallback, even when errors is present.
        QTest::newRow("no message") << 422 << j("{'errors':{}}") << "Invalid email or password" << "/login";
        // A body that is not JSON gets the same fallback as a missing message.
        QTest::newRow("body not JSON") << 500 << QByteArray("<html>oops</html>") << "Invalid email or password"
                                       << "/login";
        // A 200 reply without a token is treated as a failure with the connection text and does
        // not navigate.
        QTest::newRow("no token in a success") << 200 << j("{'user':{}}")
                                               << "Could not reach the server. Is the API running?" << "/login";
    }
    // Every row also checks the request that was sent, so the trimming rule holds whatever the
    // reply.
    void loginOutcomes()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, error);
        QFETCH(QString, location);

        TestScope t;
        Store::onboardingSeen = true;
        // The screen starts at /login, so rows that expect /login show the reply caused no
        // navigation.
        t.scope->router()->go(QStringLiteral("/login"));
        t.service.on("POST", "/auth/login", answer(status, body));
        LoginScreenState s;
        s.setEmail(QStringLiteral("  ada+1@example.com "));
        s.setPassword(QStringLiteral(" secret "));
        syncAwait(s.submitAsync());

        QCOMPARE(s.error(), error);
        QCOMPARE(s.loading(), false);
        QCOMPARE(t.scope->router()->location(), location);
        // The e-mail goes trimmed, the password exactly as typed.
        const QJsonObject sent = t.service.last().json().toObject();
        QCOMPARE(sent.value("email").toString(), QStringLiteral("ada+1@example.com"));
        QCOMPARE(sent.value("password").toString(), QStringLiteral(" secret "));
    }

    // Login does no checks before sending: empty fields still make one request, and the server's
    // message becomes the error.
    void loginEmptyFieldsAreSent()
    {
        TestScope t;
        t.service.on("POST", "/auth/login", answer(422, j("{'message':'The email field is required.'}")));
        LoginScreenState s;
        syncAwait(s.submitAsync());
        QCOMPARE(t.service.count(), 1);
        QCOMPARE(t.service.last().body, QByteArray("{\"email\":\"\",\"password\":\"\"}"));
        QCOMPARE(s.error(), QStringLiteral("The email field is required."));
    }

    void loginWithoutReplyShowsFallback()
    {
        TestScope t(2000, 200);
        // A reply that never comes ends with the same fallback text as a body without a message.
        t.service.on("POST", "/auth/login", ServiceDouble::Reply::hang());
        LoginScreenState s;
        syncAwait(s.submitAsync());
        QCOMPARE(s.error(), QStringLiteral("Invalid email or password"));
    }

    // The first submit leaves an error behind; the second must clear it as soon as it starts and
    // keep loading true until its reply arrives.
    void loginBusyWhileRunningAndErrorClearedOnRetry()
    {
        TestScope t;
        t.service.on("POST", "/auth/login", answer(401, j("{'message':'No'}")));
        LoginScreenState s;
        syncAwait(s.submitAsync());
        QCOMPARE(s.error(), QStringLiteral("No"));
        // The delay keeps the second request running long enough for the checks between start and
        // await.
        t.service.on("POST", "/auth/login", answer(401, j("{'message':'No'}")).after(200));
        auto running = s.submitAsync();
        QVERIFY(s.loading());
        QCOMPARE(s.error(), QString());
        syncAwait(std::move(running));
        QVERIFY(!s.loading());
    }

    // A screen closed while its request runs is left alone when the reply comes.
    void loginClosedScreenIsNotTouched()
    {
        // The state is deleted before its delayed 401 reply arrives; awaiting the task afterwards
        // must not crash, and the router stays at /login.
        TestScope t;
        Store::onboardingSeen = true;
        t.scope->router()->go(QStringLiteral("/login"));
        t.service.on("POST", "/auth/login", answer(401, j("{'message':'No'}")).after(100));
        auto *s = new LoginScreenState;
        auto running = s->submitAsync();
        delete s;
        syncAwait(std::move(running));
        QCOMPARE(t.scope->router()->location(), QStringLiteral("/login"));
    }

    // An identifier of spaces is rejected before any request, so the screen stays in its first
    // phase.
    void otpRequestNeedsIdentifier()
    {
        TestScope t;
        OtpLoginScreenState s;
        s.setIdentifier(QStringLiteral("   "));
        syncAwait(s.sendCodeAsync());
        QCOMPARE(s.error(), QStringLiteral("Enter your email or phone number."));
        QCOMPARE(t.service.count(), 0);
        QVERIFY(!s.codeSent());
        QVERIFY(!s.loading());
    }

    void otpRequestOutcomes_data()
    {
        // A 2xx reply enters the code phase with the server's message or a fallback as info; a
        // failure stays in the first phase with the message or a fallback as error.
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("codeSent");
        QTest::addColumn<QString>("info");
        QTest::addColumn<QString>("error");

        QTest::newRow("server text") << 200 << j("{'message':'Check your inbox'}") << true << "Check your inbox" << "";
        QTest::newRow("fallback text") << 200 << j("{}") << true << "A code has been sent." << "";
        QTest::newRow("failure message") << 429 << j("{'message':'Slow down'}") << false << "" << "Slow down";
        QTest::newRow("failure without message") << 500 << j("{}") << false << ""
                                                 << "Could not send a code. Try again.";
    }
    // The identifier is sent trimmed, and sentToText names the trimmed value in every row, success
    // or failure.
    void otpRequestOutcomes()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, codeSent);
        QFETCH(QString, info);
        QFETCH(QString, error);

        TestScope t;
        t.service.on("POST", "/auth/otp/request", answer(status, body));
        OtpLoginScreenState s;
        s.setIdentifier(QStringLiteral("  +233241234567 "));
        syncAwait(s.sendCodeAsync());
        QCOMPARE(t.service.last().json().toObject().value("identifier").toString(), QStringLiteral("+233241234567"));
        QCOMPARE(s.codeSent(), codeSent);
        QCOMPARE(s.info(), info);
        QCOMPARE(s.error(), error);
        QCOMPARE(s.sentToText(), QStringLiteral("We sent a 6-digit code to +233241234567. Enter it below."));
    }

    // The once reply answers only the first code request and the on reply answers later ones, so
    // the first request succeeds and the resend fails.
    void otpFailedSecondRequestStaysOnCodePhase()
    {
        TestScope t;
        t.service.once("POST", "/auth/otp/request", answer(200, j("{'message':'Sent'}")));
        t.service.on("POST", "/auth/otp/request", answer(500, j("{}")));
        OtpLoginScreenState s;
        s.setIdentifier(QStringLiteral("ada@example.com"));
        syncAwait(s.sendCodeAsync());
        s.setCode(QStringLiteral("1234"));
        syncAwait(s.sendCodeAsync());
        // A failed resend keeps the code phase and the typed code, clears the earlier info and
        // shows the fallback error.
        QVERIFY(s.codeSent());
        QCOMPARE(s.code(), QStringLiteral("1234"));
        QCOMPARE(s.info(), QString());
        QCOMPARE(s.error(), QStringLiteral("Could not send a code. Try again."));
    }

    void otpCodeFieldKeepsDigits_data()
    {
        // The code setter keeps digits only and at most six: "1234567" becomes "123456", and
        // "a1b2" becomes "12".
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::newRow("separators") << "12-34-56" << "123456";
        QTest::newRow("seven digits") << "1234567" << "123456";
        QTest::newRow("letters") << "a1b2" << "12";
        QTest::newRow("spaces") << " 9 8 " << "98";
    }
    void otpCodeFieldKeepsDigits()
    {
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        TestScope t;
        OtpLoginScreenState s;
        s.setCode(typed);
        QCOMPARE(s.code(), kept);
    }

    // Three digits are refused locally with a message; four or more are sent, so four is the
    // shortest code accepted.
    void otpVerifyChecksLength_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("sent");
        QTest::newRow("3 digits") << "123" << false;
        QTest::newRow("4 digits") << "1234" << true;
        QTest::newRow("5 digits") << "12345" << true;
    }
    void otpVerifyChecksLength()
    {
        QFETCH(QString, code);
        QFETCH(bool, sent);
        TestScope t;
        t.service.on("POST", "/auth/otp/login", answer(200, j(kVerifiedAuth)));
        OtpLoginScreenState s;
        s.setIdentifier(QStringLiteral(" ada@example.com "));
        s.setCode(code);
        syncAwait(s.verifyAsync());
        QCOMPARE(t.service.count(), sent ? 1 : 0);
        if (sent) {
            // The body holds the trimmed identifier followed by the code as typed.
            QCOMPARE(t.service.last().body,
                     QByteArray("{\"identifier\":\"ada@example.com\",\"code\":\"") + code.toUtf8() + "\"}");
            QVERIFY(t.session()->signedIn());
            QCOMPARE(t.scope->router()->location(), QStringLiteral("/dashboard"));
        } else {
            QCOMPARE(s.error(), QStringLiteral("Enter the code we sent you."));
        }
    }

    // Code sign-in ranks errors.code before message.
    void otpVerifyOutcomes_data()
    {
        // Each row is a failed verify reply and the error it should show.
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("error");

        // A null token with two_factor set gives the password sign-in message and does not sign
        // in.
        QTest::newRow("two factor") << 200 << j("{'token':null,'two_factor':true}")
                                    << "This account uses two-factor authentication — please sign in with your password.";
        // An entry under errors.code wins over message.
        QTest::newRow("errors.code before message") << 422 << j("{'message':'Invalid','errors':{'code':['Code expired']}}")
                                                    << "Code expired";
        // Errors under any key other than code are ignored, so message is used.
        QTest::newRow("message") << 422 << j("{'message':'Invalid','errors':{'identifier':['x']}}") << "Invalid";
        QTest::newRow("fallback") << 500 << QByteArray("oops") << "That code is invalid or has expired.";
        // A token with no user fails with this connection text, which differs from the password
        // login's wording.
        QTest::newRow("token without user") << 200 << j("{'token':'t'}")
                                            << "Could not reach the server. Check your connection.";
    }
    // After any verify failure the screen keeps the code phase, the code and the info text, and
    // the session stays signed out.
    void otpVerifyOutcomes()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, error);
        TestScope t;
        t.service.on("POST", "/auth/otp/request", answer(200, j("{'message':'Sent'}")));
        t.service.on("POST", "/auth/otp/login", answer(status, body));
        OtpLoginScreenState s;
        s.setIdentifier(QStringLiteral("ada@example.com"));
        syncAwait(s.sendCodeAsync());
        s.setCode(QStringLiteral("123456"));
        syncAwait(s.verifyAsync());
        QCOMPARE(s.error(), error);
        QVERIFY(s.codeSent());
        QCOMPARE(s.code(), QStringLiteral("123456"));
        QVERIFY(!t.session()->signedIn());
        QVERIFY(!s.loading());
        // The info line's text stays; the view hides it while an error shows.
        QCOMPARE(s.info(), QStringLiteral("Sent"));
    }

    // While verify runs, useDifferent and resend do nothing; once it finishes, useDifferent
    // returns to the first phase.
    void otpUseDifferentReturnsToFirstPhase()
    {
        TestScope t;
        t.service.on("POST", "/auth/otp/request", answer(200, j("{'message':'Sent'}")));
        // The delay keeps verify running while useDifferent and resend are called.
        t.service.on("POST", "/auth/otp/login", answer(422, j("{'message':'Nope'}")).after(150));
        OtpLoginScreenState s;
        s.setIdentifier(QStringLiteral("ada@example.com"));
        syncAwait(s.sendCodeAsync());
        s.setCode(QStringLiteral("1234"));

        // Inert while a request runs, like "Resend code".
        auto running = s.verifyAsync();
        s.useDifferent();
        s.resend();
        QVERIFY(s.codeSent());
        syncAwait(std::move(running));
        // Only the first request reached the request endpoint, so resend sent nothing while verify
        // was running.
        QCOMPARE(t.service.requestsTo("POST", "/auth/otp/request").size(), 1);

        // Returning clears the code, error and info but keeps the identifier for editing.
        s.useDifferent();
        QVERIFY(!s.codeSent());
        QCOMPARE(s.code(), QString());
        QCOMPARE(s.error(), QString());
        QCOMPARE(s.info(), QString());
        QCOMPARE(s.identifier(), QStringLiteral("ada@example.com"));
    }
};

QTEST_MAIN(AuthSignInTest)
#include "test_auth_signin.moc"
