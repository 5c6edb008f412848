/*
 * Checks what SessionState derives from the user JSON: money formatting, add-ons, phone
 * verification and the defaults when no user is set. It also checks refresh() on the
 * SessionNotifier from TestScope against a ServiceDouble. These tests cover the reply shape, a
 * sign-out that races the reply, and which user changes are written to the secure store.
 */
#include "core/network/session_access.h"
#include "support/test_scope.h"

#include <QJsonArray>
#include <QSignalSpy>
#include <QTest>
#include <limits>

class SessionTest : public QObject
{
    Q_OBJECT

private slots:
    void money_data()
    {
        QTest::addColumn<QJsonObject>("user");
        QTest::addColumn<qint64>("minor");
        QTest::addColumn<QString>("expected");
        // With no currency the state uses USD: minor units divided by 100, two decimals and a "$"
        // sign.
        QTest::newRow("usd") << QJsonObject{} << qint64(123) << "$1.23";
        // The minus sign comes after the symbol.
        QTest::newRow("usd negative") << QJsonObject{} << qint64(-150) << "$-1.50";
        QTest::newRow("usd cents only") << QJsonObject{{"currency", "USD"}} << qint64(5) << "$0.05";
        // USD ignores both the given symbol and the rate.
        QTest::newRow("usd ignores symbol and rate")
            << QJsonObject{{"currency", "USD"}, {"currency_symbol", "X"}, {"fx_rate", 3}} << qint64(100) << "$1.00";
        // Other currencies round up to whole units: 250 minor is 2.50, times 1.5 gives 3.75, shown
        // as ₦4.
        QTest::newRow("naira rounds up")
            << QJsonObject{{"currency", "NGN"}, {"currency_symbol", "₦"}, {"fx_rate", 1.5}} << qint64(250) << "₦4";
        // 1 minor is 0.01, times 1.0, which rounds up to 1.
        QTest::newRow("one minor unit rounds up")
            << QJsonObject{{"currency", "NGN"}, {"currency_symbol", "₦"}, {"fx_rate", 1.0}} << qint64(1) << "₦1";
        // 100000 minor is 1000, times 1500 gives 1500000, printed with no grouping.
        QTest::newRow("no separators")
            << QJsonObject{{"currency", "NGN"}, {"currency_symbol", "₦"}, {"fx_rate", 1500}} << qint64(100000)
            << "₦1500000";
        // A non-USD currency with no symbol still uses "$", and the default rate of 1 turns 1.99
        // into 2.
        QTest::newRow("default symbol") << QJsonObject{{"currency", "EUR"}} << qint64(199) << "$2";
        // A rate that is not a finite number above 0, or is past any reply number's range, is absent.
        const auto eur = [](const QJsonValue &rate) { return QJsonObject{{"currency", "EUR"}, {"fx_rate", rate}}; };
        // With an absent rate the value is treated as rate 1: 123.45 rounds up to $124.
        QTest::newRow("negative rate") << eur(-1) << qint64(12345) << "$124";
        QTest::newRow("zero rate") << eur(0) << qint64(12345) << "$124";
        QTest::newRow("rate 1e308") << eur(1e308) << qint64(12345) << "$124";
        QTest::newRow("rate 2^63") << eur(9223372036854775808.0) << qint64(12345) << "$124";
        QTest::newRow("rate as text") << eur("1.5") << qint64(12345) << "$124";
        // 1e-300 is a valid rate; 123.45e-300 rounds up to 1.
        QTest::newRow("tiny rate") << eur(1e-300) << qint64(12345) << "$1";
        QTest::newRow("high rate in range") << eur(1e12) << qint64(250) << "$2500000000000";
        // A product past the qint64 range is clamped to its maximum.
        QTest::newRow("high rate saturates") << eur(1e18) << std::numeric_limits<qint64>::max() << "$9223372036854775807";
    }
    void money()
    {
        QFETCH(QJsonObject, user);
        QFETCH(qint64, minor);
        QFETCH(QString, expected);
        // Every row uses the same token "t"; only the user object changes.
        QCOMPARE(SessionState(QStringLiteral("t"), user).money(minor), expected);
    }

    void derivedValues_data()
    {
        QTest::addColumn<QJsonObject>("user");
        QTest::addColumn<bool>("hasSms");
        QTest::addColumn<bool>("hasEmail");
        QTest::addColumn<bool>("phoneVerified");
        QTest::newRow("no addons") << QJsonObject{{"phone_verified", true}} << false << false << true;
        // Without phone_verified the user counts as unverified.
        QTest::newRow("both") << QJsonObject{{"addons", QJsonArray{"sms", "email"}}} << true << true << false;
        // Only a JSON true counts as verified; the text "true" and the number 1 do not.
        QTest::newRow("verified as text") << QJsonObject{{"phone_verified", "true"}} << false << false << false;
        QTest::newRow("verified as 1") << QJsonObject{{"phone_verified", 1}} << false << false << false;
        // Add-ons are read only from an array, so an object grants none.
        QTest::newRow("addons not a list") << QJsonObject{{"addons", QJsonObject{{"sms", true}}}} << false << false
                                           << false;
    }
    void derivedValues()
    {
        QFETCH(QJsonObject, user);
        const SessionState s(QStringLiteral("t"), user);
        QTEST(s.hasSms(), "hasSms");
        QTEST(s.hasEmail(), "hasEmail");
        QTEST(s.phoneVerified(), "phoneVerified");
    }

    void defaultsWithoutUser()
    {
        const SessionState s;
        QVERIFY(!s.signedIn());
        QCOMPARE(s.currency(), QStringLiteral("USD"));
        QCOMPARE(s.currencySymbol(), QStringLiteral("$"));
        QCOMPARE(s.fxRate(), 1.0);
        // A default state has no avatar and no wallet.
        QVERIFY(!s.avatarUrl());
        QVERIFY(!s.wallet());
        // An empty avatar_url counts as no avatar.
        QVERIFY(SessionState(QStringLiteral("t"), QJsonObject{{"avatar_url", ""}}).avatarUrl() == std::nullopt);
        // A non-text add-on entry is turned into text, so 1 becomes "1".
        QCOMPARE(SessionState(QStringLiteral("t"), QJsonObject{{"addons", QJsonArray{1, "sms"}}}).addons(),
                 (QStringList{"1", "sms"}));
    }

    void firstStateIsWhatBootRead()
    {
        TestScope t;
        Store::token = QStringLiteral("stored");
        Store::user = QJsonObject{{"name", "B"}};
        // The new scope is built after the Store values are set, so its first session comes from
        // those values.
        TestScope::Fresh fresh(t);
        QCOMPARE(fresh.scope->session()->state().token().value(), QStringLiteral("stored"));
        // Start-up must not call the service.
        QCOMPARE(t.service.count(), 0); // no request at start-up
    }

    void refreshReplacesUserAndStoresIt()
    {
        TestScope t;
        t.signIn(QStringLiteral("tok"));
        t.service.onJson("GET", "/me", QJsonObject{{"name", "Fresh"}, {"phone_verified", true}});
        QSignalSpy changed(t.session(), &SessionNotifier::changed);
        // refresh() sends GET /me with the bearer token, replaces the user, emits changed once and
        // stores the new user under ov_user.
        syncAwait(t.session()->refresh());
        QCOMPARE(changed.count(), 1);
        QCOMPARE(t.session()->state().user()->value("name").toString(), QStringLiteral("Fresh"));
        QCOMPARE(t.service.last().header("authorization"), QByteArray("Bearer tok"));
        syncAwait(Store::settled());
        QVERIFY(t.secure.values.value("ov_user").contains("Fresh"));
    }

    void refreshSignedOutSendsNothing()
    {
        TestScope t;
        syncAwait(t.session()->refresh());
        // refresh() with no session returns without sending a request.
        QCOMPARE(t.service.count(), 0);
        QVERIFY(!t.session()->state().signedIn());
    }

    void refreshWithWrongShapeLeavesSession()
    {
        TestScope t;
        t.signIn();
        t.service.onJson("GET", "/me", QJsonArray{1});
        // A reply that is not a JSON object throws ShapeError, and the user set by signIn() is
        // kept.
        QVERIFY_THROWS_EXCEPTION(ShapeError, syncAwait(t.session()->refresh()));
        QCOMPARE(t.session()->state().user()->value("name").toString(), QStringLiteral("Ada Obi"));
    }

    // A sign-out while /me is under way is not undone by its reply.
    void signOutDuringRefreshStays()
    {
        TestScope t;
        t.signIn();
        // The reply arrives after 100 ms, and the sign-out at 20 ms comes first, so the late reply
        // must not bring the session back in memory or in the store.
        t.service.on("GET", "/me", ServiceDouble::Reply::json(QJsonObject{{"name", "Late"}}).after(100));
        auto task = t.session()->refresh();
        QTimer::singleShot(20, t.session(), [&] { t.session()->clearSession(); });
        syncAwait(std::move(task));
        QVERIFY(!t.session()->state().signedIn());
        syncAwait(Store::settled());
        QVERIFY(!t.secure.values.contains("ov_token"));
    }

    void memoryUpdateIsNotStored()
    {
        TestScope t;
        t.signIn();
        const int writes = t.secure.writes;
        // setMemoryUser changes only the in-memory user: the store's write count and the token
        // stay as they were.
        SessionAccess::setMemoryUser(t.session(), QJsonObject{{"name", "Mem"}});
        syncAwait(Store::settled());
        QCOMPARE(t.secure.writes, writes);
        QCOMPARE(t.session()->state().token().value(), QStringLiteral("tok-1"));
    }
};

QTEST_GUILESS_MAIN(SessionTest)
#include "test_session.moc"
