/*
 * Checks detectCountry against two ServiceDouble servers that are started fresh for each test. It
 * asks its roots in turn and yields an upper-case country code, or nothing. init connects each
 * double's requestReceived signal to the order list, so a test can assert both the detected code
 * and whether the second root was reached. Each test scripts replies with on(), and can delay them
 * with after() or leave them unanswered with hang(); options() points the detector at both doubles
 * with a per-test deadline. cleanup clears any installed defaults before the doubles go away, so
 * one test's setDefaults cannot leak into the next.
 */
#include "core/countries/detect_country.h"
#include "service_double/service_double.h"
#include "support/sync_await.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonObject>
#include <QTest>
#include <memory>

// Registers the reply type with Qt's meta-type system so that fallsThrough_data can carry it in
// data columns and fallsThrough can read it back with QFETCH.
Q_DECLARE_METATYPE(ServiceDouble::Reply)

// Country detection against two local doubles standing in for the geolocation services.
class DetectCountryTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<ServiceDouble> first;
    // Both doubles are rebuilt in init and destroyed in cleanup, so scripted replies never carry
    // over between tests; bothUnreachable resets them early to free their ports.
    std::unique_ptr<ServiceDouble> second;
    QStringList order; // which double saw a request, in arrival order

    // Adds a trailing slash, so the URL handed to detectCountry has the path "/" that every test
    // scripts with on("GET", "/").
    static QUrl rootOf(const ServiceDouble &d) { return QUrl(d.root().toString() + QStringLiteral("/")); }

    // The 2000 ms default leaves room for the delayed replies; the stall tests pass 200 or 300 ms
    // so that the deadline, not a reply, ends the first request.
    DetectCountryOptions options(int timeoutMs = 2000) const
    {
        DetectCountryOptions o;
        // The first root is listed first, and the order assertions rely on it being asked first.
        o.roots = {rootOf(*first), rootOf(*second)};
        o.timeoutMs = timeoutMs;
        return o;
    }

    // Status defaults to 200; fallsThrough_data passes 404, 500, 502 and 503 to show that a
    // non-success status fails a root even when the body holds a code.
    static ServiceDouble::Reply json(const char *text, int status = 200)
    {
        return ServiceDouble::Reply::raw(QByteArray(text), "application/json", status);
    }

    // Maps no result to an empty string, so an expected value of "" in the data tables means
    // nothing was detected.
    static QString codeOf(const std::optional<Country> &c) { return c ? c->code : QString(); }

private slots:
    void init()
    {
        order.clear();
        first = std::make_unique<ServiceDouble>();
        second = std::make_unique<ServiceDouble>();
        connect(first.get(), &ServiceDouble::requestReceived, this, [this] { order << "first"; });
        connect(second.get(), &ServiceDouble::requestReceived, this, [this] { order << "second"; });
    }
    void cleanup()
    {
        // Runs before the doubles are destroyed, since noArgumentsUsesInstalledDefaults installs
        // options pointing at them; doing it here also covers a test that failed before its own
        // reset.
        DetectCountryOptions::setDefaults(std::nullopt);
        first.reset();
        second.reset();
    }

    // A default-constructed value holds two https roots and a 5000 ms deadline; only the count and
    // scheme are checked, not the hosts.
    void defaultsAreTheTwoPublicRootsWithFiveSeconds()
    {
        const DetectCountryOptions o;
        QCOMPARE(o.roots.size(), 2);
        for (const QUrl &root : o.roots)
            QCOMPARE(root.scheme(), QStringLiteral("https"));
        QCOMPARE(o.timeoutMs, 5000);
    }

    void firstAnswers()
    {
        // The code arrives in lower case and the expected "GH" shows it is upper-cased, while the
        // name comes from the country field. The second double is scripted too, so the order check
        // proves it was never asked once the first root succeeded.
        first->on("GET", "/", json("{\"success\":true,\"country_code\":\"gh\",\"country\":\"Ghana\"}"));
        second->on("GET", "/", json("{\"country\":\"KE\"}"));

        const auto found = syncAwait(detectCountry(options()));
        QCOMPARE(codeOf(found), QStringLiteral("GH"));
        QCOMPARE(found->name, QStringLiteral("Ghana"));
        QCOMPARE(order, QStringList{"first"});
        // A plain request: GET of the root, no token, no headers of the service's client.
        const auto &req = first->last();
        QCOMPARE(req.method, QByteArray("GET"));
        QCOMPARE(req.path, QStringLiteral("/"));
        QVERIFY(!req.headers.contains("authorization"));
    }

    // Each row gives both replies, the expected code ("" for none) and whether the second double
    // must see a request. The rows through "second in lower case" make the first root fail; the
    // last three show first answers that still count.
    void fallsThrough_data()
    {
        QTest::addColumn<ServiceDouble::Reply>("firstReply");
        QTest::addColumn<ServiceDouble::Reply>("secondReply");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<bool>("secondAsked");

        // The fallback answer carries its code under country with no success field, a shape the
        // second root accepts.
        const auto ke = json("{\"ip\":\"1.2.3.4\",\"country\":\"KE\"}");
        QTest::newRow("success false") << json("{\"success\":false,\"country_code\":\"NG\"}") << ke << "KE" << true;
        QTest::newRow("http 500") << json("{\"country_code\":\"NG\"}", 500) << ke << "KE" << true;
        QTest::newRow("http 404 not scripted") << json("{\"message\":\"x\"}", 404) << ke << "KE" << true;
        QTest::newRow("empty body") << ServiceDouble::Reply::raw("", "application/json") << ke << "KE" << true;
        QTest::newRow("not json") << ServiceDouble::Reply::raw("<html>hi</html>", "text/html") << ke << "KE" << true;
        QTest::newRow("json array") << json("[\"NG\"]") << ke << "KE" << true;
        QTest::newRow("no code at all") << json("{\"success\":true}") << ke << "KE" << true;
        // A well-formed code that the detector still refuses, so the second root is tried. The
        // next row shows that if the second then fails, the result is empty rather than the first
        // root's "FJ".
        QTest::newRow("code not in table") << json("{\"success\":true,\"country_code\":\"FJ\"}") << ke << "KE" << true;
        QTest::newRow("unknown, then failure") << json("{\"success\":true,\"country_code\":\"FJ\"}")
                                               << json("{}", 503) << "" << true;
        QTest::newRow("both fail") << json("{}", 500) << json("{}", 502) << "" << true;
        QTest::newRow("second in lower case") << json("{\"success\":false}") << json("{\"country\":\"ng\"}")
                                              << "NG" << true;
        // With a null country_code the country field is used instead; "ZA" is accepted, so the
        // second double is never asked.
        QTest::newRow("null code uses country") << json("{\"country_code\":null,\"country\":\"ZA\"}")
                                                << ke << "ZA" << false;
        // Only a JSON boolean false marks failure: the text "false" here, and an absent field in
        // the next row, both let the code through.
        QTest::newRow("success as text is not false") << json("{\"success\":\"false\",\"country_code\":\"NG\"}")
                                                      << ke << "NG" << false;
        QTest::newRow("success missing is not false") << json("{\"country_code\":\"IN\"}") << ke << "IN" << false;
    }
    void fallsThrough()
    {
        QFETCH(ServiceDouble::Reply, firstReply);
        QFETCH(ServiceDouble::Reply, secondReply);
        QFETCH(QString, expected);
        QFETCH(bool, secondAsked);
        first->on("GET", "/", firstReply);
        second->on("GET", "/", secondReply);

        const auto found = syncAwait(detectCountry(options()));
        QCOMPARE(codeOf(found), expected);
        // The parentheses keep the commas inside the braced lists from splitting the QCOMPARE
        // macro arguments.
        QCOMPARE(order, (secondAsked ? QStringList{"first", "second"} : QStringList{"first"}));
    }

    void secondOnlyAfterFirstFails()
    {
        // The first reply is delayed by 100 ms before it reports failure; the test expects the
        // second root's "GB" and the first root still reached first.
        first->on("GET", "/", json("{\"success\":false}").after(100));
        second->on("GET", "/", json("{\"country\":\"GB\"}"));
        QCOMPARE(codeOf(syncAwait(detectCountry(options()))), QStringLiteral("GB"));
        QCOMPARE(order, (QStringList{"first", "second"}));
    }

    void bothUnreachable()
    {
        // Ports that nobody listens on any more.
        const QUrl a = rootOf(*first), b = rootOf(*second);
        // Destroying the doubles closes their listeners, so both saved roots fail to connect and
        // the result must be empty.
        first.reset();
        second.reset();
        DetectCountryOptions o;
        o.roots = {a, b};
        o.timeoutMs = 2000;
        QCOMPARE(codeOf(syncAwait(detectCountry(o))), QString());
    }

    void stalledFirstTimesOut()
    {
        // hang() never answers, so only the 300 ms deadline can end the first request. The check
        // that at least 250 ms elapsed allows for timer slack while proving the wait happened
        // before the fallback.
        first->on("GET", "/", ServiceDouble::Reply::hang());
        second->on("GET", "/", json("{\"country\":\"CA\"}"));
        QElapsedTimer clock;
        clock.start();
        const auto found = syncAwait(detectCountry(options(300)));
        QCOMPARE(codeOf(found), QStringLiteral("CA"));
        QCOMPARE(order, (QStringList{"first", "second"}));
        QVERIFY2(clock.elapsed() >= 250, qPrintable(QString::number(clock.elapsed())));
    }

    void bothStalledGiveNothing()
    {
        first->on("GET", "/", ServiceDouble::Reply::hang());
        second->on("GET", "/", ServiceDouble::Reply::hang());
        // With 200 ms each, both requests time out and nothing is detected; the order shows that
        // the second root was still tried after the first timed out.
        QCOMPARE(codeOf(syncAwait(detectCountry(options(200)))), QString());
        QCOMPARE(order, (QStringList{"first", "second"}));
    }

    void slowButInTimeIsKept()
    {
        // The deadline is for the whole request; an answer before it counts.
        first->on("GET", "/", json("{\"success\":true,\"country_code\":\"DE\"}").after(150));
        // The 150 ms delay is well inside the 1500 ms deadline, so the reply is used; the second
        // double has nothing scripted and is never reached.
        QCOMPARE(codeOf(syncAwait(detectCountry(options(1500)))), QStringLiteral("DE"));
        QCOMPARE(order, QStringList{"first"});
    }

    void noArgumentsUsesInstalledDefaults()
    {
        first->on("GET", "/", json("{\"success\":true,\"country_code\":\"JP\"}"));
        // Installs the doubles as the process-wide defaults that the argument-less detectCountry()
        // reads.
        DetectCountryOptions::setDefaults(options());
        QCOMPARE(codeOf(syncAwait(detectCountry())), QStringLiteral("JP"));
        QCOMPARE(order, QStringList{"first"});
        DetectCountryOptions::setDefaults(std::nullopt);
        // After the installed defaults are cleared, defaults() falls back to the roots given by
        // defaultRoots().
        QCOMPARE(DetectCountryOptions::defaults().roots, DetectCountryOptions::defaultRoots());
    }
};

// Creates a QCoreApplication without a GUI and runs the slots; the network requests need its event
// loop.
QTEST_GUILESS_MAIN(DetectCountryTest)
#include "test_detect_country.moc"
