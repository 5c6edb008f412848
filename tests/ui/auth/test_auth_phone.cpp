// Phone verification through its screen state, against the service double.
#include "support/test_access.h"
#include "core/countries/detect_country.h"
#include "core/feedback.h"
#include "core/router/router.h"
#include "core/sheets.h"
#include "support/json_text.h"
#include "support/test_scope.h"
#include "support/sheet_answers.h"
#include "ui/auth/verify_phone_screen.h"

#include <QTest>

namespace {
// The phone key is added only for a non-empty number, so the default user has no phone at all.
QJsonObject unverifiedUser(const QString &phone = {})
{
    QJsonObject user{{"name", "Ada"}, {"phone_verified", false}};
    if (!phone.isEmpty())
        user.insert("phone", phone);
    return user;
}

// A signed-in user whose phone is not verified, on the phone screen.
struct PhoneScope : TestScope
{
    // Signs in first and then routes to /verify-phone, so every test starts on the phone screen as
    // an unverified user.
    explicit PhoneScope(const QString &phone = {})
    {
        signIn(QStringLiteral("tok-1"), unverifiedUser(phone));
        scope->router()->go(QStringLiteral("/verify-phone"));
    }
};
} // namespace

class AuthPhoneTest : public QObject
{
    Q_OBJECT

private slots:
    // Clears the detection defaults that detectionAndPicker installs, so no other function picks
    // them up.
    void cleanup() { DetectCountryOptions::setDefaults(std::nullopt); }

    void composeE164_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("dial");
        QTest::addColumn<QString>("number");
        // A number typed with its own plus keeps its own code and ignores the dial code; brackets,
        // spaces and dashes are removed.
        QTest::newRow("own code kept, brackets gone") << "+1 (202) 555-0123" << "233" << "+12025550123";
        // After the plus, spaces and the dash go but the dot is kept, giving "+4420.79460958".
        QTest::newRow("other marks after a plus stay") << " +44 20.7946-0958 " << "1" << "+4420.79460958";
        // The leading 00 is dropped and the rest is treated as national, so "0044..." becomes
        // "+233" followed by "442079460958".
        QTest::newRow("leading 00 is dropped") << "0044 20 7946 0958" << "233" << "+233442079460958";
        QTest::newRow("US national number") << "(202) 555-0123" << "1" << "+12025550123";
        // The national trunk zero is dropped: "024 123 4567" becomes 241234567 under 233, giving
        // "+233241234567".
        QTest::newRow("national with trunk zero") << "024 123 4567" << "233" << "+233241234567";
        QTest::newRow("letters dropped") << "24x123y4567" << "233" << "+233241234567";
        // Empty input still yields a plus followed by the dial code.
        QTest::newRow("empty") << "" << "1" << "+1";
    }
    void composeE164()
    {
        QFETCH(QString, typed);
        QFETCH(QString, dial);
        QFETCH(QString, number);
        QCOMPARE(TestAccess::composeE164(typed, dial), number);
    }

    void acceptableLength_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("sent");
        // Seven national digits under "1" make eight.
        QTest::newRow("7 national digits under 1") << "555 0123" << true;
        // Six national digits plus the single dial digit make seven, one short, so no request is
        // sent and the error names the country.
        QTest::newRow("6 national digits under 1") << "555 012" << false;
        QTest::newRow("empty") << "" << false;
    }
    void acceptableLength()
    {
        QFETCH(QString, typed);
        QFETCH(bool, sent);
        PhoneScope t;
        t.service.on("POST", "/auth/phone/send", answer(200, j("{}")));
        // The other tests in this class build the state with the same arguments;
        // detectionAndPicker is the one that uses the default ones.
        VerifyPhoneScreenState s(false, nullptr);
        s.setPhone(typed);
        syncAwait(s.sendAsync(QStringLiteral("sms"), false));
        QCOMPARE(t.service.requestsTo("POST", "/auth/phone/send").size(), sent ? 1 : 0);
        // The error text names the country that is current when sending, United States here.
        if (!sent)
            QCOMPARE(s.error(), QStringLiteral("Enter a valid phone number for United States."));
        QCOMPARE(s.codeSent(), sent);
    }

    void phonePrefilledFromSession()
    {
        PhoneScope t(QStringLiteral("+233241234567"));
        VerifyPhoneScreenState s(false, nullptr);
        QCOMPARE(s.phone(), QStringLiteral("+233241234567"));
        // The prefilled number is kept as it is, and the country stays United States even though
        // the number carries +233.
        QCOMPARE(s.countryCode(), QStringLiteral("US"));
        QCOMPARE(s.method(), QStringLiteral("sms"));
    }

    // A first send by text shows the spinner and no snack.
    void firstSendByText()
    {
        PhoneScope t;
        // The 100 ms delay keeps the request in flight, so loading can be checked while it runs.
        t.service.on("POST", "/auth/phone/send", answer(200, j("{'message':'Code sent'}")).after(100));
        VerifyPhoneScreenState s(false, nullptr);
        s.setPhone(QStringLiteral("(202) 555-0123"));
        auto running = s.sendAsync(QStringLiteral("sms"), false);
        QVERIFY(s.loading());
        QVERIFY(!s.resending());
        syncAwait(std::move(running));
        QCOMPARE(t.service.last().body, QByteArray("{\"phone\":\"+12025550123\",\"method\":\"sms\"}"));
        QVERIFY(s.codeSent());
        QCOMPARE(s.sentTo(), QStringLiteral("+12025550123"));
        // A successful send starts a 45-second count, which mmss renders as "00:45".
        QCOMPARE(s.cooldown(), 45);
        QCOMPARE(s.mmss(), QStringLiteral("00:45"));
        QVERIFY(t.snacks().isEmpty());
        QVERIFY(!s.loading());
    }

    // A first send by call keeps the main button busy too, so repeated taps or Enter place
    // one call only; it announces the returned text.
    void firstSendByCallIsOneCall()
    {
        PhoneScope t;
        // The 150 ms delay keeps the first call pending while two more sendSelected calls arrive;
        // they must not place more calls.
        t.service.on("POST", "/auth/phone/send", answer(200, j("{'message':'Calling you now'}")).after(150));
        VerifyPhoneScreenState s(false, nullptr);
        s.setPhone(QStringLiteral("+12025550123"));
        s.setMethod(QStringLiteral("call"));
        s.sendSelected();
        QVERIFY(s.loading());
        // A call send sets resending as well as loading, unlike the text send in firstSendByText.
        QVERIFY(s.resending());
        s.sendSelected();
        s.sendSelected();
        QVERIFY(spinUntil([&] { return !s.loading(); }));
        // This short wait gives any extra request a chance to reach the service double before the
        // requests are counted.
        QTest::qWait(30);
        QCOMPARE(t.service.requestsTo("POST", "/auth/phone/send").size(), 1);
        QCOMPARE(t.service.last().json().toObject().value("method").toString(), QStringLiteral("call"));
        QCOMPARE(t.snacks(), QStringList{"Calling you now"});
        QVERIFY(!s.resending());
    }

    void repeatedTextSendIsOneRequest()
    {
        PhoneScope t;
        // The delay keeps the first text send busy, so the second sendSelected finds it still
        // running.
        t.service.on("POST", "/auth/phone/send", answer(200, j("{}")).after(150));
        VerifyPhoneScreenState s(false, nullptr);
        s.setPhone(QStringLiteral("+12025550123"));
        s.sendSelected();
        s.sendSelected();
        QVERIFY(spinUntil([&] { return !s.loading(); }));
        QCOMPARE(t.service.requestsTo("POST", "/auth/phone/send").size(), 1);
    }

    // The cooldown limits the resend line and "Call me with the code instead", not the main button.
    void resendAndCallInstead()
    {
        PhoneScope t;
        t.service.on("POST", "/auth/phone/send", answer(200, j("{'message':'Sent again'}")));
        VerifyPhoneScreenState s(false, nullptr);
        s.setPhone(QStringLiteral("+12025550123"));
        syncAwait(s.sendAsync(QStringLiteral("sms"), false));
        // Both of these come straight after a send, inside the 45-second count, so neither reaches
        // the service.
        s.resend();
        s.callInstead();
        QTest::qWait(30);
        QCOMPARE(t.service.requestsTo("POST", "/auth/phone/send").size(), 1);

        // "Change" keeps the count running, and the main button sends at once.
        s.setCode(QStringLiteral("12"));
        // change leaves the code phase and empties the code, but the cooldown keeps counting.
        s.change();
        QVERIFY(!s.codeSent());
        QCOMPARE(s.code(), QString());
        QVERIFY(s.cooldown() > 0);
        // The main-button path, with false as its last argument, is not held back by the cooldown,
        // so a second request goes out.
        syncAwait(s.sendAsync(QStringLiteral("sms"), false));
        QCOMPARE(t.service.requestsTo("POST", "/auth/phone/send").size(), 2);

        // A 2 ms tick runs the count from 45 down to 0 quickly; it is set back to 1000 so the new
        // count is still 45 when checked.
        s.setTickInterval(2);
        QVERIFY(spinUntil([&] { return s.cooldown() == 0; }));
        s.setTickInterval(1000);
        s.callInstead();
        // callInstead sets resending but not loading, so the main button stays free.
        QVERIFY(s.resending());
        QVERIFY(!s.loading());
        QVERIFY(spinUntil([&] { return !s.resending(); }));
        QCOMPARE(t.service.last().json().toObject().value("method").toString(), QStringLiteral("call"));
        // Calling instead sends the method as "call" but leaves the selected method as sms.
        QCOMPARE(s.method(), QStringLiteral("sms"));
        // Only the call-instead send produces a snack; the two earlier text sends through the main
        // button produce none.
        QCOMPARE(t.snacks(), QStringList{"Sent again"});
        QCOMPARE(s.cooldown(), 45);
    }

    void sendFailures_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("error");
        // Error priority for sends: the message comes first, then the first entry of errors.phone,
        // then the fixed fallback.
        QTest::newRow("message first") << 422 << j("{'message':'Bad number','errors':{'phone':['Invalid phone']}}")
                                       << "Bad number";
        QTest::newRow("errors.phone") << 422 << j("{'errors':{'phone':['Invalid phone']}}") << "Invalid phone";
        // errors.code is ignored for sends, so this body falls through to the fallback.
        QTest::newRow("fallback") << 503 << j("{'errors':{'code':['x']}}") << "Could not send the code. Please try again.";
    }
    void sendFailures()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, error);
        PhoneScope t;
        // The first send succeeds once with an empty body; later sends get the row's failing
        // status and body.
        t.service.once("POST", "/auth/phone/send", answer(200, j("{}")));
        t.service.on("POST", "/auth/phone/send", answer(status, body));
        VerifyPhoneScreenState s(false, nullptr);
        s.setPhone(QStringLiteral("+12025550123"));
        syncAwait(s.sendAsync(QStringLiteral("sms"), false));
        s.setTickInterval(2);
        QVERIFY(spinUntil([&] { return s.cooldown() == 0; }));
        // A failed resend stays in the code phase and starts no count.
        syncAwait(s.sendAsync(QStringLiteral("sms"), true));
        QCOMPARE(s.error(), error);
        QVERIFY(s.codeSent());
        // No new count is started, so the cooldown stays at the 0 it reached.
        QCOMPARE(s.cooldown(), 0);
        QVERIFY(!s.resending());
        QVERIFY(t.snacks().isEmpty());
    }

    void verifyCode_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::addColumn<bool>("sent");
        // The code keeps digits only and at most eight of them, and fewer than four digits sends
        // nothing. Example: "1234-5678-9" gives 123456789, which is cut to 12345678.
        QTest::newRow("3 digits") << "123" << "123" << false;
        QTest::newRow("4 digits") << "1234" << "1234" << true;
        QTest::newRow("up to 8 digits") << "1234-5678-9" << "12345678" << true;
    }
    void verifyCode()
    {
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        QFETCH(bool, sent);
        PhoneScope t;
        t.service.on("POST", "/auth/phone/verify",
                     answer(200, j("{'user':{'name':'Ada','phone':'+12025550123','phone_verified':true}}")));
        VerifyPhoneScreenState s(false, nullptr);
        s.setCode(typed);
        QCOMPARE(s.code(), kept);
        syncAwait(s.verifyAsync());
        // count() covers every request made to the double, so 0 means nothing was sent at all.
        QCOMPARE(t.service.count(), sent ? 1 : 0);
        if (sent) {
            // On success the session takes the returned user, whose phone is verified, and the
            // route moves to /dashboard.
            QVERIFY(t.session()->phoneVerified());
            QCOMPARE(t.scope->router()->location(), QStringLiteral("/dashboard"));
        } else {
            QCOMPARE(s.error(), QStringLiteral("Enter the code from the message."));
        }
    }

    void verifyFailures_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("error");
        QTest::newRow("message first") << 422 << j("{'message':'Wrong code','errors':{'code':['Expired']}}") << "Wrong code";
        QTest::newRow("errors.code") << 422 << j("{'errors':{'code':['Expired']}}") << "Expired";
        // An empty body has neither a message nor errors.code, so the fixed fallback is shown.
        QTest::newRow("fallback") << 500 << QByteArray("") << "That code is invalid or has expired.";
    }
    void verifyFailures()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, error);
        PhoneScope t;
        t.service.on("POST", "/auth/phone/verify", answer(status, body));
        VerifyPhoneScreenState s(false, nullptr);
        s.setCode(QStringLiteral("123456"));
        syncAwait(s.verifyAsync());
        QCOMPARE(s.error(), error);
        // A failed verify stays on the phone route.
        QCOMPARE(t.scope->router()->location(), QStringLiteral("/verify-phone"));
        // Typing clears the error.
        s.setCode(QStringLiteral("12345"));
        QCOMPARE(s.error(), QString());
    }

    void logoutIsLocal()
    {
        PhoneScope t;
        // With onboarding marked as seen, the signed-out user is sent to /login rather than to
        // onboarding.
        Store::onboardingSeen = true;
        VerifyPhoneScreenState s(false, nullptr);
        s.logout();
        // Logging out makes no request; only local sign-in state is cleared.
        QCOMPARE(t.service.count(), 0);
        QVERIFY(!t.session()->signedIn());
        QCOMPARE(t.scope->router()->location(), QStringLiteral("/login"));
    }

    // Detection fills the country and reports it; a country picked first wins over the guess.
    void detectionAndPicker_data()
    {
        QTest::addColumn<bool>("pickFirst");
        QTest::addColumn<QString>("country");
        QTest::newRow("detected") << false << "GH";
        QTest::newRow("picked wins") << true << "NG";
    }
    void detectionAndPicker()
    {
        QFETCH(bool, pickFirst);
        QFETCH(QString, country);
        PhoneScope t;
        // The /geo reply is held back by 120 ms, so a pick made first lands before detection
        // answers.
        t.service.on("GET", "/geo", answer(200, j("{'country_code':'GH','success':true}")).after(120));
        t.service.on("POST", "/me/country", answer(200, j("{}")));
        t.service.on("POST", "/auth/phone/send", answer(200, j("{}")));
        DetectCountryOptions o;
        o.roots = {QUrl(t.service.root().toString() + QStringLiteral("/geo"))};
        // The 2000 ms timeout is well above the 120 ms delay, so detection always answers within
        // it.
        o.timeoutMs = 2000;
        DetectCountryOptions::setDefaults(o);
        // Every sheet is answered with Nigeria's country map, standing in for a user choosing NG
        // in the picker.
        sheetAnswers(t.scope->sheets()).answer = [](Sheets::Sheet, const QVariantMap &) {
            return QVariant(countryByCode(QStringLiteral("NG"))->toVariantMap());
        };

        // Built with default arguments, unlike the other tests; the test then waits for the
        // detected country to be reported.
        VerifyPhoneScreenState s;
        if (pickFirst) {
            syncAwait(s.pickCountryAsync());
            QCOMPARE(s.countryCode(), QStringLiteral("NG"));
            QVERIFY(s.countryPicked());
        }
        // The detected GH is reported to /me/country even after a pick; only the country shown on
        // screen keeps the picked NG.
        QVERIFY(spinUntil([&] { return t.service.requestsTo("POST", "/me/country").size() == 1; }));
        QCOMPARE(t.service.requestsTo("POST", "/me/country").first().body, QByteArray("{\"country\":\"GH\"}"));
        QCOMPARE(s.countryCode(), country);

        s.setPhone(QStringLiteral("024 123 4567"));
        syncAwait(s.sendAsync(QStringLiteral("sms"), false));
        // The trunk zero of "024 123 4567" is dropped under the final country's dial code.
        // Example: GH's 233 gives "+233241234567".
        const QString dial = countryByCode(country)->dial;
        QCOMPARE(s.sentTo(), QStringLiteral("+") + dial + QStringLiteral("241234567"));
    }

    void dismissedPickerKeepsCountry()
    {
        PhoneScope t;
        // A null answer stands for a dismissed sheet, so the country stays United States and
        // counts as not picked.
        sheetAnswers(t.scope->sheets()).answer = [](Sheets::Sheet, const QVariantMap &) { return QVariant(); };
        VerifyPhoneScreenState s(false, nullptr);
        syncAwait(s.pickCountryAsync());
        QCOMPARE(s.countryCode(), QStringLiteral("US"));
        QVERIFY(!s.countryPicked());
    }
};

QTEST_MAIN(AuthPhoneTest)
#include "test_auth_phone.moc"
