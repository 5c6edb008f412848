/*
 * Checks ApiClient against a local service double set up by TestScope. Each test builds its own
 * scope, runs the client's task to completion with syncAwait, then inspects the request the double
 * recorded or the ApiError that was thrown. The checks cover how requests are formed, which errors
 * end the session and how failures are classified. They also cover the pure helpers that validate
 * reply shapes, path ids and API roots. Several tests are data-driven, with one row per case in
 * the matching _data method.
 */
#include "support/test_scope.h"

#include <QJsonArray>
#include <QTcpSocket>
#include <QTest>

class ApiClientTest : public QObject
{
    Q_OBJECT

private slots:
    void pathsGoUnderApiV1AndCarryAccept()
    {
        TestScope t;
        t.service.onJson("POST", "/voice/calls/12/hangup", QJsonObject{});
        // pathId(12) yields the "12" segment. The recorded path must match it exactly, and a POST
        // with no body must send an empty one.
        syncAwait(t.api()->post(QStringLiteral("/voice/calls/%1/hangup").arg(pathId(12))));
        QCOMPARE(t.service.last().path, QStringLiteral("/voice/calls/12/hangup"));
        QCOMPARE(t.service.last().header("accept"), QByteArray("application/json"));
        QVERIFY(t.service.last().body.isEmpty());
    }

    void bearerFollowsTheSessionAtSendTime()
    {
        TestScope t;
        t.service.onJson("GET", "/me", QJsonObject{});
        syncAwait(t.api()->get(QStringLiteral("/me")));
        // Before sign-in the header is absent altogether, not sent empty.
        QVERIFY(!t.service.last().headers.contains("authorization"));

        t.signIn(QStringLiteral("abc"));
        syncAwait(t.api()->get(QStringLiteral("/me")));
        QCOMPARE(t.service.last().header("authorization"), QByteArray("Bearer abc"));

        // Clearing the session between calls shows the token is read for each request, not
        // captured when the client was made.
        t.session()->clearSession();
        syncAwait(t.api()->get(QStringLiteral("/me")));
        QVERIFY(!t.service.last().headers.contains("authorization"));
    }

    void bodyKeepsKeyOrder()
    {
        TestScope t;
        t.service.onJson("POST", "/x", QJsonObject{});
        syncAwait(t.api()->post(QStringLiteral("/x"), JsonBody{{QStringLiteral("zeta"), 1},
                                                                {QStringLiteral("alpha"), QStringLiteral("a\"b")},
                                                                {QStringLiteral("limit"), QJsonValue::Null}}));
        // The expected body keeps insertion order (zeta before alpha), escapes the inner quote and
        // writes the null value as JSON null instead of dropping the key.
        QCOMPARE(t.service.last().body, QByteArray("{\"zeta\":1,\"alpha\":\"a\\\"b\",\"limit\":null}"));
        QCOMPARE(t.service.last().header("content-type"), QByteArray("application/json"));
    }

    void errorHookEndsSession_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("signsOut");
        // A 401 signs out whether or not it has a body.
        QTest::newRow("401") << 401 << QByteArray("{\"message\":\"expired\"}") << true;
        QTest::newRow("401 no body") << 401 << QByteArray() << true;
        // Only a 403 whose JSON object has code email_unverified signs out; the same word as plain
        // text or as a bare JSON string does not.
        QTest::newRow("403 email_unverified") << 403 << QByteArray("{\"code\":\"email_unverified\"}") << true;
        QTest::newRow("403 other code") << 403 << QByteArray("{\"code\":\"forbidden\"}") << false;
        QTest::newRow("403 text body") << 403 << QByteArray("email_unverified") << false;
        QTest::newRow("403 json text") << 403 << QByteArray("\"email_unverified\"") << false;
        // A server error keeps the session.
        QTest::newRow("500") << 500 << QByteArray("{\"message\":\"boom\"}") << false;
    }
    void errorHookEndsSession()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, signsOut);
        TestScope t;
        t.signIn();
        t.service.on("GET", "/me", ServiceDouble::Reply::raw(body, "application/json", status));
        try {
            syncAwait(t.api()->get(QStringLiteral("/me")));
            QFAIL("expected an ApiError");
        } catch (const ApiError &e) {
            QCOMPARE(e.kind(), ApiError::Kind::Http);
            // value_or(0) makes a missing status fail the comparison instead of throwing.
            QCOMPARE(e.status().value_or(0), status);
        }
        QCOMPARE(!t.session()->state().signedIn(), signsOut);
        // Store::settled() is awaited so any pending write has landed before the secure store is
        // checked for the token.
        syncAwait(Store::settled());
        QCOMPARE(!t.secure.values.contains(Store::kToken), signsOut);
    }

    void timeoutReachesCallerWithoutReply()
    {
        TestScope t(2000, 150);
        t.signIn();
        t.service.on("GET", "/me", ServiceDouble::Reply::hang());
        try {
            syncAwait(t.api()->get(QStringLiteral("/me")));
            QFAIL("expected a time-out");
        } catch (const ApiError &e) {
            QCOMPARE(e.kind(), ApiError::Kind::Timeout);
            // A time-out carries no reply and, unlike a 401, leaves the user signed in.
            QVERIFY(!e.hasReply());
        }
        QVERIFY(t.session()->state().signedIn());
    }

    // A connection that drops before the answer ends the request as a connection failure, and
    // the network layer does not send it again, whatever the verb.
    void droppedConnectionIsNotAskedAgain_data()
    {
        QTest::addColumn<QByteArray>("verb");
        // A GET the network layer may ask once more on a dropped kept connection: a one-shot body
        // for it, too, made the layer report two errors for one reply.
        QTest::newRow("POST") << QByteArray("POST");
        QTest::newRow("DELETE") << QByteArray("DELETE");
    }
    void droppedConnectionIsNotAskedAgain()
    {
        QFETCH(QByteArray, verb);
        TestScope t(5000, 5000);
        t.signIn();
        // The double aborts the socket as soon as the request arrives, so no status line is ever
        // written.
        t.service.on(verb, "/x", ServiceDouble::Reply::onWire([](QTcpSocket *socket) { socket->abort(); }));
        const QString path = QStringLiteral("/x");
        try {
            if (verb == "GET")
                syncAwait(t.api()->get(path));
            else if (verb == "POST")
                syncAwait(t.api()->post(path, JsonBody().add(QStringLiteral("a"), 1)));
            else
                syncAwait(t.api()->del(path));
            QFAIL("expected a connection failure");
        } catch (const ApiError &e) {
            QCOMPARE(e.kind(), ApiError::Kind::Connection);
        }
        // The wait gives any resend time to reach the double; a count of exactly one shows nothing
        // was sent again.
        QTest::qWait(200);
        QCOMPARE(t.service.requestsTo(verb, path).size(), 1);
    }

    void connectionFailure()
    {
        Store::reset();
        // No TestScope is used here, so Store::reset clears stored state itself. Port 1 on
        // loopback is expected to refuse the connection.
        ApiClient client(ApiClient::Options{QUrl(QStringLiteral("http://127.0.0.1:1")), 2000, 2000});
        try {
            syncAwait(client.get(QStringLiteral("/me")));
            QFAIL("expected a connection error");
        } catch (const ApiError &e) {
            QCOMPARE(e.kind(), ApiError::Kind::Connection);
        }
    }

    void errorBodyKeys()
    {
        TestScope t;
        // Status 422 with all four keys: message, error and code are read as top-level strings,
        // and fieldError gives the message listed under errors for that field.
        t.service.on("POST", "/login", ServiceDouble::Reply::raw(
            "{\"message\":\"Bad\",\"error\":\"E\",\"code\":\"c\",\"errors\":{\"code\":[\"Wrong code\"]}}", "application/json", 422));
        try {
            syncAwait(t.api()->post(QStringLiteral("/login")));
            QFAIL("expected an ApiError");
        } catch (const ApiError &e) {
            QCOMPARE(e.message().value(), QStringLiteral("Bad"));
            QCOMPARE(e.error().value(), QStringLiteral("E"));
            QCOMPARE(e.code().value(), QStringLiteral("c"));
            QCOMPARE(e.fieldError(QStringLiteral("code")).value(), QStringLiteral("Wrong code"));
            // A field with no entry gives an empty optional, not an empty string.
            QVERIFY(!e.fieldError(QStringLiteral("password")));
        }
    }

    void replyShapes()
    {
        // listUnderData accepts a body without data and returns an empty list, while wholeBody and
        // recordUnderData throw ShapeError on the wrong shape. An HTML body decodes to a value
        // wholeBody also rejects.
        QCOMPARE(reply::listUnderData(QJsonObject{}).size(), 0);
        QVERIFY_THROWS_EXCEPTION(ShapeError, reply::wholeBody(QJsonArray{}));
        QVERIFY_THROWS_EXCEPTION(ShapeError, reply::recordUnderData(QJsonObject{}));
        QVERIFY_THROWS_EXCEPTION(ShapeError, reply::wholeBody(ApiClient::decode("<html>")));
        QCOMPARE(ApiClient::decode("{\"a\":1}").toObject().value("a").toInt(), 1);
    }

    void pathIds_data()
    {
        QTest::addColumn<QJsonValue>("id");
        QTest::addColumn<QString>("expected");
        QTest::newRow("int") << QJsonValue(12) << QStringLiteral("12");
        QTest::newRow("digits text") << QJsonValue(QStringLiteral("34")) << QStringLiteral("34");
        // Anything but a whole number or a string of digits must throw RequestError, so values
        // like "../admin" or "5?x=1" can never reshape the request path.
        QTest::newRow("traversal") << QJsonValue(QStringLiteral("../admin")) << QString();
        QTest::newRow("fraction") << QJsonValue(1.5) << QString();
        QTest::newRow("query") << QJsonValue(QStringLiteral("5?x=1")) << QString();
        QTest::newRow("null") << QJsonValue() << QString();
    }
    void pathIds()
    {
        QFETCH(QJsonValue, id);
        QFETCH(QString, expected);
        // A null expected string marks the rows that must throw.
        if (expected.isNull())
            QVERIFY_THROWS_EXCEPTION(RequestError, pathId(id));
        else
            QCOMPARE(pathId(id), expected);
    }

    void rootMustBeSecureUnlessLoopback_data()
    {
        QTest::addColumn<QString>("root");
        QTest::addColumn<bool>("ok");
        QTest::newRow("https") << "https://api.example.com" << true;
        QTest::newRow("http loopback") << "http://127.0.0.1:8787" << true;
        QTest::newRow("http localhost") << "http://localhost:8787" << true;
        // Plain http is accepted only for loopback hosts, and other schemes never.
        QTest::newRow("http remote") << "http://api.example.com" << false;
        QTest::newRow("ftp") << "ftp://127.0.0.1" << false;
    }
    void rootMustBeSecureUnlessLoopback()
    {
        QFETCH(QString, root);
        QFETCH(bool, ok);
        QCOMPARE(ApiClient::isAcceptableRoot(QUrl(root)), ok);
    }
};

QTEST_GUILESS_MAIN(ApiClientTest)
#include "test_api_client.moc"
