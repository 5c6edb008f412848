/*
 * Checks the redirect rule as a pure function over a table of session kinds, stored flags and
 * locations, then the route table and query parameters, then a live router from TestScope. The
 * later tests set Store flags and sign in through TestScope or SessionAccess, and read back the
 * router's location, its page and its pagesChanged signals. Each test builds its own TestScope.
 * Where a test sets Store flags, it sets them before it fetches the router.
 */
#include "core/network/session_access.h"
#include "core/router/router.h"
#include "support/test_scope.h"

#include <QJsonArray>
#include <QSignalSpy>
#include <QTest>

// The redirect rule and the router's history.
class RouterTest : public QObject
{
    Q_OBJECT

    static QJsonObject user(bool verified, QStringList addons = {})
    {
        // Builds only the two user fields the redirect rule reads: the phone flag and the add-on
        // list as a JSON array.
        return QJsonObject{{"phone_verified", verified}, {"addons", QJsonArray::fromStringList(addons)}};
    }

private slots:
    void rule_data()
    {
        // rule() turns each keyword into a SessionState. "out" leaves the default state, which
        // test_session shows is not signed in.
        QTest::addColumn<QString>("session"); // out | unverified | verified | sms | email
        QTest::addColumn<bool>("onboardingSeen");
        QTest::addColumn<bool>("wantsAddons");
        QTest::addColumn<QString>("location");
        // An empty string means redirectFor returned no value, because rule() compares
        // value_or(QString()).
        QTest::addColumn<QString>("expected"); // empty: stay

        // A user who has not seen onboarding is sent to /onboarding even from a non-public path,
        // ahead of /login.
        QTest::newRow("first run") << "out" << false << false << "/dashboard" << "/onboarding";
        QTest::newRow("signed out, seen") << "out" << true << false << "/dashboard" << "/login";
        QTest::newRow("signed out on public") << "out" << true << false << "/register" << "";
        // The query string does not stop /reset-password from counting as public.
        QTest::newRow("signed out reset with query") << "out" << true << false << "/reset-password?email=a@b.c" << "";
        QTest::newRow("signed out verify-phone is not public") << "out" << true << false << "/verify-phone" << "/login";
        QTest::newRow("signed out compose") << "out" << false << false << "/compose" << "/onboarding";
        // An unverified user is moved to /verify-phone from every location except that page
        // itself, including the public /login.
        QTest::newRow("unverified login") << "unverified" << true << false << "/login" << "/verify-phone";
        QTest::newRow("unverified dashboard") << "unverified" << true << false << "/dashboard" << "/verify-phone";
        QTest::newRow("unverified sms") << "unverified" << true << false << "/sms" << "/verify-phone";
        QTest::newRow("unverified stays") << "unverified" << true << false << "/verify-phone" << "";
        QTest::newRow("verified on login") << "verified" << true << false << "/login" << "/dashboard";
        QTest::newRow("verified on verify-phone") << "verified" << true << false << "/verify-phone" << "/dashboard";
        // wantsAddons turns the /dashboard redirect that a verified user gets from /login into
        // /addons. From /wallet there is no redirect, so the flag changes nothing there.
        QTest::newRow("verified wants addons") << "verified" << true << true << "/login" << "/addons";
        QTest::newRow("verified wants addons off public") << "verified" << true << true << "/wallet" << "";
        // A missing add-on also leads to /addons, but with wantsAddons false the callback must not
        // fire (checked in rule()).
        QTest::newRow("no sms addon") << "verified" << true << false << "/sms" << "/addons";
        QTest::newRow("no sms addon history") << "verified" << true << false << "/sms-history" << "/addons";
        QTest::newRow("sms addon history") << "sms" << true << false << "/sms-history" << "";
        QTest::newRow("no email addon") << "sms" << true << false << "/email" << "/addons";
        QTest::newRow("no email branding") << "sms" << true << false << "/email-branding" << "/addons";
        QTest::newRow("no email history") << "sms" << true << false << "/email-history" << "/addons";
        QTest::newRow("email addon") << "email" << true << false << "/email-branding" << "";
        // /compose maps to /sms only for mode=sms, otherwise to /voice. schedule is carried over
        // only when its value is exactly "1".
        QTest::newRow("compose sms scheduled") << "sms" << true << false << "/compose?mode=sms&schedule=1"
                                               << "/sms?schedule=1";
        QTest::newRow("compose plain") << "sms" << true << false << "/compose" << "/voice";
        // schedule=true is dropped, so the result is plain /voice.
        QTest::newRow("compose schedule other") << "sms" << true << false << "/compose?schedule=true" << "/voice";
        QTest::newRow("compose voice scheduled") << "sms" << true << false << "/compose?mode=voice&schedule=1"
                                                 << "/voice?schedule=1";
        // The rule leaves unknown paths alone; unknownPathIsTheRoutersError shows the router
        // turning them into an error page.
        QTest::newRow("unknown path stays") << "verified" << true << false << "/nowhere" << "";
    }
    void rule()
    {
        QFETCH(QString, session);
        QFETCH(bool, onboardingSeen);
        QFETCH(bool, wantsAddons);
        QFETCH(QString, location);
        QFETCH(QString, expected);
        SessionState state;
        if (session == "unverified")
            state = SessionState(QStringLiteral("t"), user(false));
        else if (session == "verified")
            state = SessionState(QStringLiteral("t"), user(true));
        else if (session == "sms")
            state = SessionState(QStringLiteral("t"), user(true, {"sms"}));
        else if (session == "email")
            state = SessionState(QStringLiteral("t"), user(true, {"email"}));
        // Records whether redirectFor called the callback it is given.
        bool consumed = false;
        // The brace list is the flags in order: onboarding seen, then wants add-ons.
        const auto next = redirectFor(state, QUrl(location), {onboardingSeen, wantsAddons}, [&] { consumed = true; });
        QCOMPARE(next.value_or(QString()), expected);
        // The callback must fire exactly when the result is /addons and wantsAddons was set.
        // Example: the "no sms addon" row gives /addons with wantsAddons false, so consumed must
        // stay false.
        QCOMPARE(consumed, expected == "/addons" && wantsAddons);
    }

    void tableHas27PathsPublicFirst()
    {
        // Pins the size and the order of the table: 27 routes, /onboarding first and /audio last.
        // /verify-email is public while /verify-phone is not.
        QCOMPARE(routeTable().size(), 27);
        QCOMPARE(routeTable().first().path, QStringLiteral("/onboarding"));
        QCOMPARE(routeTable().last().path, QStringLiteral("/audio"));
        QVERIFY(isPublicPath("/verify-email"));
        QVERIFY(!isPublicPath("/verify-phone"));
    }

    void params_data()
    {
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("value");
        // A missing email query gives an empty string, not a missing key.
        QTest::newRow("reset without query") << "/reset-password" << "email" << QVariant(QString(""));
        // Percent-decoding turns %2B into + and %40 into @.
        QTest::newRow("verify email") << "/verify-email?email=a%2Bb%40c.io" << "email" << QVariant(QString("a+b@c.io"));
        QTest::newRow("voice schedule 1") << "/voice?schedule=1" << "schedule" << QVariant(true);
        // schedule is true only for "1"; "true" and an absent value both read as false.
        QTest::newRow("voice schedule true") << "/voice?schedule=true" << "schedule" << QVariant(false);
        QTest::newRow("sms no schedule") << "/sms" << "schedule" << QVariant(false);
    }
    void params()
    {
        QFETCH(QString, location);
        QFETCH(QString, key);
        QFETCH(QVariant, value);
        const RouteMatch m = matchRoute(QUrl(location));
        // These are all known paths, so matchRoute must report no error.
        QVERIFY(m.error.isEmpty());
        QCOMPARE(m.params.value(key), value);
    }

    void firstRunOpensOnboarding()
    {
        TestScope t;
        // Nothing is stored, so a new scope opens on onboarding.
        QCOMPARE(t.scope->router()->location(), QStringLiteral("/onboarding"));
    }

    void composeChainsToAddons()
    {
        TestScope t;
        t.signIn(QStringLiteral("t"), user(true));
        // The redirects chain: /compose?mode=sms goes to /sms, and with no sms add-on that goes on
        // to /addons.
        t.scope->router()->go("/compose?mode=sms");
        QCOMPARE(t.scope->router()->location(), QStringLiteral("/addons"));
    }

    void wantsAddonsIsConsumedOnce()
    {
        TestScope t;
        Store::onboardingSeen = true;
        Store::wantsAddons = true;
        Router *router = t.scope->router();
        // Onboarding is seen and there is no session, so the router starts on /login.
        QCOMPARE(router->location(), QStringLiteral("/login"));
        SessionAccess::setSession(t.session(), QStringLiteral("t"), user(true));
        QCOMPARE(router->location(), QStringLiteral("/addons"));
        // The redirect to /addons cleared the flag in memory, so the next /login visit lands on
        // /dashboard.
        QVERIFY(!Store::wantsAddons);
        router->go("/login");
        QCOMPARE(router->location(), QStringLiteral("/dashboard"));
        // Waits for the pending store writes so the backend value can be read.
        syncAwait(Store::settled());
        QCOMPARE(t.secure.values.value("ov_wants_addons"), QStringLiteral("0"));
    }

    void sessionChangesMoveTheUser()
    {
        TestScope t;
        Store::onboardingSeen = true;
        Router *router = t.scope->router();
        QSignalSpy pages(router, &Router::pagesChanged);
        // Setting the session alone moves the router, with no go() call.
        SessionAccess::setSession(t.session(), QStringLiteral("t"), user(false));
        QCOMPARE(router->location(), QStringLiteral("/verify-phone"));
        SessionAccess::setSession(t.session(), QStringLiteral("t"), user(true));
        QCOMPARE(router->location(), QStringLiteral("/dashboard"));
        router->go("/wallet");
        const int before = int(pages.count());
        // When the current location is still allowed after a user update, the router must not emit
        // pagesChanged.
        SessionAccess::setMemoryUser(t.session(), user(true)); // still allowed: stay
        QCOMPARE(router->location(), QStringLiteral("/wallet"));
        QCOMPARE(int(pages.count()), before);
        t.session()->clearSession(); // e.g. a 401
        // With onboarding seen, losing the session sends the user to /login.
        QCOMPARE(router->location(), QStringLiteral("/login"));
    }

    void pushAndPop()
    {
        TestScope t;
        t.signIn(QStringLiteral("t"), user(true, {"email"}));
        Router *router = t.scope->router();
        QSignalSpy pages(router, &Router::pagesChanged);
        router->go("/email");
        router->push("/email-branding");
        QCOMPARE(router->depth(), 2);
        QVERIFY(router->canPop());
        router->pop();
        QCOMPARE(router->location(), QStringLiteral("/email"));
        // A pop at depth 1 leaves the depth at 1 and emits no signal.
        router->pop();
        QCOMPARE(router->depth(), 1);
        // The view learns each step as a typed change; the last pop had nothing to pop.
        QList<Router::Change> changes;
        // Each spy entry holds the Change as its first argument.
        for (const QList<QVariant> &args : std::as_const(pages))
            changes << args.at(0).value<Router::Change>();
        // go() reports Replace, push() reports Push and pop() reports Pop.
        QCOMPARE(changes, (QList<Router::Change>{Router::Change::Replace, Router::Change::Push, Router::Change::Pop}));
    }

    void unknownPathIsTheRoutersError()
    {
        TestScope t;
        t.signIn(QStringLiteral("t"), user(true));
        t.scope->router()->go("/nowhere");
        const QVariantMap page = t.scope->router()->currentPage();
        // An unknown path yields a page with no screen and a non-empty error.
        QVERIFY(page.value("screen").toString().isEmpty());
        QVERIFY(!page.value("error").toString().isEmpty());
    }
};

QTEST_GUILESS_MAIN(RouterTest)
#include "test_router.moc"
