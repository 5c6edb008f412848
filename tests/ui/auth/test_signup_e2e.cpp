// A new user's whole road, in the real window offscreen against the service double: first start,
// onboarding, registration, e-mail verification, phone verification, dashboard.
#include "core/countries/detect_country.h"
#include "core/router/router.h"
#include "support/qml_harness.h"
#include "support/test_scope.h"
#include "support/window_driver.h"

#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTest>

namespace {
// Turns single quotes into double quotes so bodies can be written inline; for example, "{'a':1}"
// becomes {"a":1}. An apostrophe inside a value would be turned into a quote as well.
QByteArray j(const char *text)
{
    return QByteArray(text).replace('\'', '"');
}

// A raw body sent with the JSON content type and the given status.
ServiceDouble::Reply answer(int status, const QByteArray &body)
{
    return ServiceDouble::Reply::raw(body, "application/json", status);
}
} // namespace

// A single test drives the real app window through every screen; helper wrappers forward to the
// WindowDriver so the steps read short.
class SignupE2eTest : public QObject
{
    Q_OBJECT

    WindowDriver ui;
    // Points into the root object created inside the test and is reset at the end, so it never
    // outlives that object.
    QQuickWindow *window = nullptr;

    QQuickItem *page() const { return ui.page(); }
    bool settledOn(const QString &screen) const { return ui.settledOn(screen); }
    QQuickItem *item(const QString &name) const { return ui.item(name); }
    bool click(const QString &name) const { return ui.click(name); }
    void keys(const QString &text) const { ui.keys(text); }
    bool type(const QString &name, const QString &text) const { return ui.type(name, text); }

private slots:
    void initTestCase() { QQuickStyle::setStyle(QStringLiteral("Material")); }

    void newUserReachesTheDashboard()
    {
        TestScope t;
        // No screen under test reaches the internet: the country guess asks the double, which knows none.
        DetectCountryOptions geo;
        // The country guess is pointed at the double's /geo, with a 1000 ms timeout.
        geo.roots = {QUrl(t.service.root().toString() + QStringLiteral("/geo"))};
        geo.timeoutMs = 1000;
        DetectCountryOptions::setDefaults(geo);
        // Any request with no registered reply gets an empty data list instead of failing.
        t.service.setFallback([](const ServiceDouble::Request &) {
            return ServiceDouble::Reply::json(QJsonObject{{QStringLiteral("data"), QJsonArray{}}});
        });
        // A 404 from /geo leaves the country unknown.
        t.service.on("GET", "/geo", answer(404, j("{}")));
        t.service.on("POST", "/auth/register", answer(201, j("{'message':'Registered'}")));
        t.service.on("POST", "/auth/verify-email",
                     answer(200, j("{'token':'tok-new','user':{'name':'Ada Obi','email':'ada@example.com',"
                                   "'phone':'+233 24 123 4567','phone_verified':false,'addons':[]}}")));
        t.service.on("POST", "/auth/phone/send", answer(200, j("{'message':'Code sent'}")));
        t.service.on("POST", "/auth/phone/verify",
                     answer(200, j("{'user':{'name':'Ada Obi','email':'ada@example.com','phone':'+233241234567',"
                                   "'phone_verified':true,'addons':[]}}")));

        QQmlEngine engine;
        WarningCatcher catcher;
        auto root = createQml(engine, QStringLiteral("qrc:/Orvinta/app/OrvintaApp.qml"));
        // If the app root fails to load, the captured QML warnings are printed as the failure
        // message.
        QVERIFY2(root, qPrintable(catcher.warnings().join('\n')));
        window = qobject_cast<QQuickWindow *>(root.get());
        QVERIFY(window);
        ui.window = window;
        window->resize(1280, 1000);
        window->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(window));

        // First start: onboarding, five pages; the last needs a choice.
        QCOMPARE(t.scope->router()->location(), QStringLiteral("/onboarding"));
        QVERIFY(settledOn("onboardingScreen"));
        auto *pages = item("onboardingPages");
        QVERIFY(pages);
        // Four clicks move the view through indexes 1 to 4, so the five pages are indexes 0 to 4.
        for (int i = 1; i <= 4; ++i) {
            QVERIFY(click("onboardingNext"));
            QTRY_COMPARE(pages->property("currentIndex").toInt(), i);
            // Let the page slide in: a press on a moving page view only stops it.
            QTest::qWait(450);
        }
        QVERIFY(item("onboardingHint")->isVisible());
        // On the last page, Next stays dimmed until an interest is picked, so the location does
        // not change.
        QVERIFY(click("onboardingNext")); // dimmed: nothing happens
        QCOMPARE(t.scope->router()->location(), QStringLiteral("/onboarding"));
        QVERIFY(click("onboardingInterestVoice"));
        QTRY_VERIFY(!item("onboardingHint")->isVisible());
        QVERIFY(click("onboardingNext"));

        // Registration.
        QVERIFY(settledOn("registerScreen"));
        QCOMPARE(t.scope->router()->location(), QStringLiteral("/register"));
        // Finishing onboarding marks it seen; picking the voice interest leaves wantsAddons unset.
        QVERIFY(Store::onboardingSeen);
        QVERIFY(!Store::wantsAddons);
        QVERIFY(type("registerName", "Ada Obi"));
        QVERIFY(type("registerEmail", "ada@example.com"));
        QVERIFY(type("registerPhone", "+233 24 123 4567"));
        QVERIFY(type("registerPassword", "Abcdefg1"));
        // Enter in the confirmation submits.
        QVERIFY(type("registerConfirm", "Abcdefg1"));
        QTest::keyClick(window, Qt::Key_Return);

        // E-mail verification: the sixth digit sends the code by itself.
        QVERIFY(settledOn("verifyEmailScreen"));
        // The e-mail travels in the query with "@" encoded as %40, and the screen receives it
        // decoded.
        QCOMPARE(t.scope->router()->location(), QStringLiteral("/verify-email?email=ada%40example.com"));
        QCOMPARE(page()->property("email").toString(), QStringLiteral("ada@example.com"));
        QCOMPARE(t.service.requestsTo("POST", "/auth/register").first().body,
                 QByteArray("{\"name\":\"Ada Obi\",\"email\":\"ada@example.com\",\"password\":\"Abcdefg1\","
                            "\"phone\":\"+233 24 123 4567\"}"));
        // Registration alone does not sign the user in; the token comes from the e-mail check.
        QVERIFY(!t.session()->signedIn());
        // The dashes are dropped: the request body carries 123456, and the sixth digit sends it
        // without Enter.
        QVERIFY(type("verifyEmailCode", "12-34-56"));

        // Signed in with an unverified phone: phone verification, number taken from the account.
        QVERIFY(settledOn("verifyPhoneScreen"));
        QCOMPARE(t.service.requestsTo("POST", "/auth/verify-email").size(), 1);
        QCOMPARE(t.service.requestsTo("POST", "/auth/verify-email").first().body,
                 QByteArray("{\"email\":\"ada@example.com\",\"code\":\"123456\"}"));
        QVERIFY(t.session()->signedIn());
        // The number shown is the account's own, spaces kept, while the send body at 438 carries
        // it without spaces and with method sms.
        QCOMPARE(item("verifyPhoneNumber")->property("text").toString(), QStringLiteral("+233 24 123 4567"));
        QVERIFY(click("verifyPhoneSubmit"));
        QTRY_VERIFY(item("verifyPhoneCode") && item("verifyPhoneCode")->isVisible());
        QCOMPARE(t.service.requestsTo("POST", "/auth/phone/send").first().body,
                 QByteArray("{\"phone\":\"+233241234567\",\"method\":\"sms\"}"));
        QTRY_VERIFY(item("verifyPhoneCode")->hasActiveFocus());
        keys(QStringLiteral("654321"));
        QVERIFY(click("verifyPhoneSubmit"));

        // The dashboard.
        QTRY_COMPARE(t.scope->router()->location(), QStringLiteral("/dashboard"));
        QCOMPARE(t.service.requestsTo("POST", "/auth/phone/verify").first().body, QByteArray("{\"code\":\"654321\"}"));
        QVERIFY(t.session()->phoneVerified());
        QTRY_VERIFY(page() && page()->objectName() != QLatin1String("verifyPhoneScreen"));
        // Waits for the Store's pending writes before reading the saved token from secure storage.
        syncAwait(Store::settled());
        QCOMPARE(t.secure.values.value(Store::kToken), QStringLiteral("tok-new"));
        QVERIFY2(catcher.warnings().isEmpty(), qPrintable(catcher.warnings().join('\n')));
        // Restores the default country-guess options so later tests do not reach the double's
        // address.
        DetectCountryOptions::setDefaults(std::nullopt);
        window = nullptr;
    }
};

QTEST_MAIN(SignupE2eTest)
#include "test_signup_e2e.moc"
