#include "support/sync_await.h"
#include "support/wire_faults.h"

#include "core/network/api_client.h"
#include "core/network/reply_stop.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <atomic>
#include <future>

using Reply = ServiceDouble::Reply;
Q_DECLARE_METATYPE(ServiceDouble::Reply)

// The client against a server that misbehaves on purpose: redirects, replies cut short,
// connections that drop after a request, bytes that trickle.
class WireTest : public QObject
{
    Q_OBJECT

    struct Client
    {
        ServiceDouble service;
        std::unique_ptr<ApiClient> api;
        QList<ApiError> hooked;

        explicit Client(int totalMs = 60000, int bytesTotalMs = 180000, int receiveMs = 2000, int connectMs = 2000)
        {
            ApiClient::Options o;
            o.root = service.root();
            o.connectTimeoutMs = connectMs;
            o.receiveTimeoutMs = receiveMs;
            o.totalTimeoutMs = totalMs;
            o.bytesTotalTimeoutMs = bytesTotalMs;
            api = std::make_unique<ApiClient>(o);
            api->setTokenSource([] { return std::optional<QString>(QStringLiteral("secret-token")); });
            api->setErrorHook([this](const ApiError &e) { hooked << e; });
        }
    };

    static ApiError failureOf(QCoro::Task<QJsonValue> task)
    {
        try {
            syncAwait(std::move(task));
        } catch (const ApiError &e) {
            return e;
        }
        throw std::runtime_error("the request succeeded");
    }

private slots:
    void noRedirectIsFollowed_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("method");
        for (int status : {301, 302, 303, 307, 308})
            for (const QByteArray method : {"GET", "POST", "DELETE"})
                QTest::addRow("%d %s", status, method.constData()) << status << method;
    }
    void noRedirectIsFollowed()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, method);
        Client c;
        // Another host, ready to take whatever follows the redirect.
        QTcpServer elsewhere;
        QVERIFY(elsewhere.listen(QHostAddress(QStringLiteral("127.0.0.2")), 0));
        const QByteArray target = "http://127.0.0.2:" + QByteArray::number(elsewhere.serverPort()) + "/steal";
        c.service.on(method, "/me", wirefault::redirect(status, target));

        const JsonBody body{{QStringLiteral("password"), QStringLiteral("hunter2")}};
        auto task = method == "GET"    ? c.api->get(QStringLiteral("/me"))
                    : method == "POST" ? c.api->post(QStringLiteral("/me"), body)
                                       : c.api->del(QStringLiteral("/me"));
        const ApiError e = failureOf(std::move(task));
        QVERIFY2(e.kind() == ApiError::Kind::Http, e.what());
        QCOMPARE(e.status(), std::optional<int>(status));
        QCOMPARE(c.hooked.size(), 1); // the error hook sees it like any other failure
        QCOMPARE(c.hooked.first().status(), std::optional<int>(status));
        QTest::qWait(50);
        QVERIFY(!elsewhere.hasPendingConnections());
    }

    // A reply that ends with a network error failed, whatever its status line said.
    void cutOffReplyIsAConnectionFailure_data()
    {
        QTest::addColumn<Reply>("reply");
        QTest::addColumn<QByteArray>("method");
        QTest::newRow("short Content-Length, GET") << wirefault::shortBody() << QByteArray("GET");
        QTest::newRow("short Content-Length, DELETE") << wirefault::shortBody(200, "{}", 40) << QByteArray("DELETE");
        QTest::newRow("short Content-Length, POST 201") << wirefault::shortBody(201, "{\"ok\":1}", 90) << QByteArray("POST");
        QTest::newRow("broken chunks, GET") << wirefault::brokenChunks() << QByteArray("GET");
        QTest::newRow("broken chunks, POST") << wirefault::brokenChunks() << QByteArray("POST");
        QTest::newRow("short Content-Length, 500") << wirefault::shortBody(500) << QByteArray("GET");
        QTest::newRow("PDF bytes cut short")
            << wirefault::thenClose("HTTP/1.1 200 OK\r\nContent-Type: application/pdf\r\nContent-Length: 1000\r\n\r\n"
                                    + QByteArray(100, 'p'))
            << QByteArray("BYTES");
    }
    void cutOffReplyIsAConnectionFailure()
    {
        QFETCH(Reply, reply);
        QFETCH(QByteArray, method);
        Client c;
        c.service.on(method == "BYTES" ? "GET" : method, "/x", reply);
        std::optional<ApiError> e;
        try {
            if (method == "BYTES") {
                const QByteArray bytes = syncAwait(c.api->getBytes(QStringLiteral("/x")));
                QFAIL(qPrintable(QStringLiteral("took %1 bytes as the whole body").arg(bytes.size())));
            }
            auto task = method == "GET"    ? c.api->get(QStringLiteral("/x"))
                        : method == "POST" ? c.api->post(QStringLiteral("/x"), JsonBody{{QStringLiteral("a"), 1}})
                                           : c.api->del(QStringLiteral("/x"));
            const QJsonValue v = syncAwait(std::move(task));
            QFAIL(qPrintable(QStringLiteral("took a cut-off reply as success: ") + QString::fromUtf8(QJsonDocument(QJsonArray{v}).toJson())
                             + QString::number(c.service.count())));
        } catch (const ApiError &err) {
            e = err;
        }
        QVERIFY(e);
        QCOMPARE(e->kind(), ApiError::Kind::Connection);
        QVERIFY(!e->hasReply());
        QCOMPARE(c.hooked.size(), 1);
    }

    // Only the close ends a body sent without a length, so a close half-way looks like an end:
    // a JSON body that does not parse, or a file without a length, was cut off, whatever the
    // status line said and whatever the operation reads of it.
    void closeDelimitedCutIsAConnectionFailure_data()
    {
        QTest::addColumn<Reply>("reply");
        QTest::addColumn<QByteArray>("method");
        const QByteArray pdf = "%PDF-1.4\n" + QByteArray(96, 'p');
        for (const QByteArray method : {"GET", "POST", "POST bare", "PUT", "DELETE", "DELETE bare", "JSON RAW"}) {
            QTest::addRow("%s, closed", method.constData()) << wirefault::closeDelimited() << method;
            QTest::addRow("%s, reset", method.constData()) << wirefault::closeDelimitedReset() << method;
        }
        QTest::newRow("201 POST, closed") << wirefault::closeDelimited("{\"ok\":", 201) << QByteArray("POST");
        QTest::newRow("JSON RAW, not JSON") << wirefault::closeDelimited("<html>", 200, "text/html") << QByteArray("JSON RAW");
        QTest::newRow("file, closed") << wirefault::closeDelimited(pdf, 200, "application/pdf") << QByteArray("BYTES");
        QTest::newRow("file, reset") << wirefault::closeDelimitedReset(pdf) << QByteArray("BYTES");
    }
    void closeDelimitedCutIsAConnectionFailure()
    {
        QFETCH(Reply, reply);
        QFETCH(QByteArray, method);
        Client c;
        const QByteArray verb = method.split(' ').first();
        c.service.on(verb == "JSON" || verb == "BYTES" ? "GET" : verb, "/x", reply);
        const std::optional<JsonBody> body = method.endsWith("bare") ? std::nullopt
                                                                     : std::optional(JsonBody{{QStringLiteral("a"), 1}});
        std::optional<ApiError> e;
        try {
            if (verb == "BYTES" || verb == "JSON") {
                auto task = verb == "BYTES" ? c.api->getBytes(QStringLiteral("/x")) : c.api->getJsonBytes(QStringLiteral("/x"));
                const QByteArray bytes = syncAwait(std::move(task));
                QFAIL(qPrintable(QStringLiteral("took %1 bytes as the whole body").arg(bytes.size())));
            }
            auto task = verb == "GET"    ? c.api->get(QStringLiteral("/x"))
                        : verb == "POST" ? c.api->post(QStringLiteral("/x"), body)
                        : verb == "PUT"  ? c.api->put(QStringLiteral("/x"), body)
                                         : c.api->del(QStringLiteral("/x"), body);
            const QJsonValue v = syncAwait(std::move(task));
            QFAIL(qPrintable(QStringLiteral("took a cut-off reply as success: ")
                             + QString::fromUtf8(QJsonDocument(QJsonArray{v}).toJson(QJsonDocument::Compact))));
        } catch (const ApiError &err) {
            e = err;
        }
        QVERIFY(e);
        QCOMPARE(e->kind(), ApiError::Kind::Connection);
        QVERIFY(!e->hasReply());
        QCOMPARE(c.hooked.size(), 1);
    }

    // A body that only the close ends is fine when it is whole: JSON that parses, or nothing.
    void closeDelimitedWholeReplyIsTaken_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("method");
        QTest::newRow("GET object") << QByteArray("{\"data\":{\"ok\":true}}") << QByteArray("GET");
        QTest::newRow("DELETE empty") << QByteArray() << QByteArray("DELETE");
        QTest::newRow("POST a number") << QByteArray("42") << QByteArray("POST");
        QTest::newRow("JSON RAW list") << QByteArray("{\"data\":[1,2]}") << QByteArray("JSON RAW");
        QTest::newRow("file, empty") << QByteArray() << QByteArray("BYTES");
    }
    void closeDelimitedWholeReplyIsTaken()
    {
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, method);
        Client c;
        const QByteArray verb = method.split(' ').first();
        c.service.on(verb == "JSON" || verb == "BYTES" ? "GET" : verb, "/x", wirefault::closeDelimited(body));
        if (verb == "BYTES" || verb == "JSON") {
            auto task = verb == "BYTES" ? c.api->getBytes(QStringLiteral("/x")) : c.api->getJsonBytes(QStringLiteral("/x"));
            QCOMPARE(syncAwait(std::move(task)), body);
        } else {
            auto task = verb == "GET"    ? c.api->get(QStringLiteral("/x"))
                        : verb == "POST" ? c.api->post(QStringLiteral("/x"))
                                         : c.api->del(QStringLiteral("/x"));
            QCOMPARE(syncAwait(std::move(task)), ApiClient::decode(body));
        }
        QVERIFY(c.hooked.isEmpty());
    }

    // A chunked JSON body read later (a long list) is checked for its end by a scan, not a parse:
    // one cut short, at a chunk's end or inside a string, is still a connection failure, and a
    // whole one is read, short or long (a long one is scanned on a worker).
    void chunkedJsonReadLater_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("whole");
        QTest::addColumn<bool>("taken");
        QByteArray big = "{\"data\":[";
        for (int i = 0; i < 30000; ++i)
            big += (i ? "," : "") + QByteArray("{\"id\":") + QByteArray::number(i) + ",\"name\":\"A \\\"b\\\" [c]\",\"tags\":[\"x\"]}";
        big += "],\"total\":30000}";
        const QByteArray small = "{\"data\":[{\"n\":\"}]\\\"\"},{\"n\":\"x\"}]}";
        QTest::newRow("whole") << small << true << true;
        QTest::newRow("whole, long") << big << true << true;
        QTest::newRow("cut at a chunk's end") << small.left(20) << false << false;
        QTest::newRow("cut inside a string") << small.left(13) << false << false;
        QTest::newRow("cut, long") << big.left(big.size() - 40) << false << false;
        QTest::newRow("long, cut after its last bracket but one") << big.left(big.size() - 1) << false << false;
    }
    void chunkedJsonReadLater()
    {
        QFETCH(QByteArray, body);
        QFETCH(bool, whole);
        QFETCH(bool, taken);
        Client c;
        c.service.on("GET", "/x", wirefault::chunked(body, whole, 1000));
        try {
            const QByteArray got = syncAwait(c.api->getJsonBytes(QStringLiteral("/x")));
            QVERIFY2(taken, "took a cut-off body as whole");
            QCOMPARE(got, body);
        } catch (const ApiError &e) {
            QVERIFY2(!taken, "a whole body refused");
            QCOMPARE(e.kind(), ApiError::Kind::Connection);
            QCOMPARE(c.hooked.size(), 1);
        }
    }

    // A long body is copied out of the reply in pieces into one array: every byte in its place, with
    // a length or chunked, whatever the operation reads of it.
    void longBodyIsReadWhole_data()
    {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<bool>("chunked");
        for (const QByteArray method : {"GET", "JSON RAW", "BYTES"}) {
            QTest::addRow("%s, with a length", method.constData()) << method << false;
            if (method != "BYTES") // a file without a length is never known to be whole
                QTest::addRow("%s, chunked", method.constData()) << method << true;
        }
    }
    void longBodyIsReadWhole()
    {
        QFETCH(QByteArray, method);
        QFETCH(bool, chunked);
        QJsonArray list;
        for (int i = 0; i < 300000; ++i)
            list.append(1000000 + i * 7);
        const QByteArray body = QJsonDocument(QJsonObject{{QStringLiteral("data"), list}}).toJson(QJsonDocument::Compact);
        QVERIFY(body.size() > 3 * (512 << 10));
        Client c;
        c.service.on("GET", "/x", chunked ? wirefault::chunked(body, true, 70000) : Reply::raw(body, "application/json"));
        if (method == "GET") {
            QCOMPARE(syncAwait(c.api->get(QStringLiteral("/x"))).toObject().value(QStringLiteral("data")).toArray(), list);
        } else {
            auto task = method == "BYTES" ? c.api->getBytes(QStringLiteral("/x")) : c.api->getJsonBytes(QStringLiteral("/x"));
            QCOMPARE(syncAwait(std::move(task)), body);
        }
        QVERIFY(c.hooked.isEmpty());
    }

    // One deadline rule for every request, with a body or none: an answer that comes after the
    // connect deadline but within the receive deadline is taken (15 s, 20 s and an answer at 16 s,
    // scaled down by ten).
    void lateAnswerWithinTheReceiveDeadline_data()
    {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<bool>("withBody");
        QTest::newRow("GET") << QByteArray("GET") << false;
        for (const QByteArray method : {"POST", "PUT", "DELETE"}) {
            QTest::addRow("%s with a body", method.constData()) << method << true;
            QTest::addRow("%s without a body", method.constData()) << method << false;
        }
        QTest::newRow("file") << QByteArray("BYTES") << false;
        QTest::newRow("JSON fetched raw") << QByteArray("JSON RAW") << false;
    }
    void lateAnswerWithinTheReceiveDeadline()
    {
        QFETCH(QByteArray, method);
        QFETCH(bool, withBody);
        ServiceDouble service;
        ApiClient::Options o;
        o.root = service.root();
        o.connectTimeoutMs = 1500;
        o.receiveTimeoutMs = 2000;
        ApiClient api(o);
        QList<ApiError> hooked;
        api.setErrorHook([&hooked](const ApiError &e) { hooked << e; });
        const QByteArray verb = method == "BYTES" || method == "JSON RAW" ? QByteArray("GET") : method;
        service.on(verb, "/late", Reply::json(QJsonObject{{QStringLiteral("ok"), true}}).after(1600));
        const std::optional<JsonBody> body = withBody ? std::optional(JsonBody{{QStringLiteral("a"), 1}}) : std::nullopt;
        QByteArray got;
        try {
            if (method == "BYTES" || method == "JSON RAW") {
                auto task = method == "BYTES" ? api.getBytes(QStringLiteral("/late")) : api.getJsonBytes(QStringLiteral("/late"));
                got = syncAwait(std::move(task));
            } else {
                auto task = verb == "GET"    ? api.get(QStringLiteral("/late"))
                            : verb == "POST" ? api.post(QStringLiteral("/late"), body)
                            : verb == "PUT"  ? api.put(QStringLiteral("/late"), body)
                                             : api.del(QStringLiteral("/late"), body);
                got = QJsonDocument(syncAwait(std::move(task)).toObject()).toJson(QJsonDocument::Compact);
            }
        } catch (const ApiError &e) {
            QFAIL(qPrintable(QStringLiteral("ended before the answer: kind %1").arg(int(e.kind()))));
        }
        QCOMPARE(got, QByteArray("{\"ok\":true}"));
        QVERIFY(hooked.isEmpty());
    }

    // The same rule ends a silent server: at the receive deadline, not the connect one.
    void silentServerEndsAtTheReceiveDeadline_data()
    {
        QTest::addColumn<QByteArray>("method");
        QTest::newRow("GET") << QByteArray("GET");
        QTest::newRow("POST without a body") << QByteArray("POST");
        QTest::newRow("DELETE without a body") << QByteArray("DELETE");
    }
    void silentServerEndsAtTheReceiveDeadline()
    {
        QFETCH(QByteArray, method);
        Client c(60000, 180000, /*receiveMs*/ 600, /*connectMs*/ 300);
        c.service.on(method, "/silent", Reply::hang());
        QElapsedTimer clock;
        clock.start();
        auto task = method == "GET" ? c.api->get(QStringLiteral("/silent"))
                    : method == "POST" ? c.api->post(QStringLiteral("/silent"))
                                       : c.api->del(QStringLiteral("/silent"));
        const ApiError e = failureOf(std::move(task));
        QCOMPARE(e.kind(), ApiError::Kind::Timeout);
        // Not at the connect deadline (300 ms), but after 600 ms of silence.
        QVERIFY2(clock.elapsed() >= 550 && clock.elapsed() < 3000, qPrintable(QString::number(clock.elapsed())));
    }

    // The server read the whole request and the connection dropped before any reply: anything
    // but a GET reaches the server once, and the caller sees a connection failure.
    void droppedConnectionNeverResendsNonGet_data()
    {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<bool>("withBody");
        QTest::addColumn<bool>("warm");
        for (bool warm : {true, false}) {
            const char *conn = warm ? "kept connection" : "new connection";
            QTest::addRow("POST with body, %s", conn) << QByteArray("POST") << true << warm;
            QTest::addRow("POST without body, %s", conn) << QByteArray("POST") << false << warm;
            QTest::addRow("PUT, %s", conn) << QByteArray("PUT") << true << warm;
            QTest::addRow("DELETE, %s", conn) << QByteArray("DELETE") << false << warm;
        }
    }
    void droppedConnectionNeverResendsNonGet()
    {
        QFETCH(QByteArray, method);
        QFETCH(bool, withBody);
        QFETCH(bool, warm);
        Client c;
        c.service.onJson("GET", "/warm", QJsonObject{});
        c.service.on(method, "/sms/send", wirefault::closeWithoutReply());
        if (warm)
            syncAwait(c.api->get(QStringLiteral("/warm"))); // leaves a kept-alive connection behind

        std::optional<JsonBody> body;
        if (withBody)
            body = JsonBody{{QStringLiteral("recipients"), QJsonArray{QStringLiteral("+15550100")}},
                            {QStringLiteral("body"), QStringLiteral("Hi")}};
        auto task = method == "POST" ? c.api->post(QStringLiteral("/sms/send"), body)
                    : method == "PUT" ? c.api->put(QStringLiteral("/sms/send"), body)
                                      : c.api->del(QStringLiteral("/sms/send"), body);
        const ApiError e = failureOf(std::move(task));
        QCOMPARE(e.kind(), ApiError::Kind::Connection);
        QTest::qWait(200); // a late re-send would show here
        QCOMPARE(c.service.requestsTo(method, "/sms/send").size(), 1);
        if (withBody)
            QCOMPARE(c.service.requestsTo(method, "/sms/send").first().json().toObject().value("body").toString(),
                     QStringLiteral("Hi"));

        // The client goes on working afterwards.
        c.service.onJson(method, "/after", QJsonObject{{QStringLiteral("ok"), true}});
        auto next = method == "POST" ? c.api->post(QStringLiteral("/after"), body)
                    : method == "PUT" ? c.api->put(QStringLiteral("/after"), body)
                                      : c.api->del(QStringLiteral("/after"), body);
        QCOMPARE(syncAwait(std::move(next)).toObject().value("ok"), QJsonValue(true));
    }

    // Bytes that keep coming never let the silence time-out pass; the overall deadline ends it.
    void tricklingReplyHitsTheOverallDeadline_data()
    {
        QTest::addColumn<bool>("bytes");
        QTest::addColumn<bool>("jsonRaw");
        QTest::newRow("JSON") << false << false;
        QTest::newRow("JSON fetched raw (the address book)") << false << true;
        QTest::newRow("PDF") << true << false;
    }
    void tricklingReplyHitsTheOverallDeadline()
    {
        QFETCH(bool, bytes);
        QFETCH(bool, jsonRaw);
        Client c(/*totalMs*/ 400, /*bytesTotalMs*/ 700, /*receiveMs*/ 300);
        c.service.on("GET", "/slow", wirefault::trickle(50));
        QElapsedTimer clock;
        clock.start();
        std::optional<ApiError> e;
        try {
            if (bytes)
                syncAwait(c.api->getBytes(QStringLiteral("/slow")));
            else if (jsonRaw)
                syncAwait(c.api->getJsonBytes(QStringLiteral("/slow")));
            else
                syncAwait(c.api->get(QStringLiteral("/slow")));
        } catch (const ApiError &err) {
            e = err;
        }
        QVERIFY(e);
        QCOMPARE(e->kind(), ApiError::Kind::Timeout);
        QCOMPARE(c.hooked.size(), 1);
        // The PDF has the longer deadline.
        QVERIFY2(clock.elapsed() >= (bytes ? 650 : 350), qPrintable(QString::number(clock.elapsed())));
        QVERIFY2(clock.elapsed() < (bytes ? 3000 : 2500), qPrintable(QString::number(clock.elapsed())));
    }

    // The server answers at once, but this thread is busy past the connect and receive time-outs
    // before it handles the answer (a long layout, a machine under load). The answer already
    // delivered counts: a time-out is the server's silence, not ours.
    void answerDeliveredWhileBusyIsNoTimeout()
    {
        std::promise<quint16> port;
        auto portReady = port.get_future();
        // Its own thread, so it answers while this one sleeps.
        std::atomic_bool asked = false;
        std::unique_ptr<QThread> server(QThread::create([&port, &asked] {
            QTcpServer listener;
            listener.listen(QHostAddress::LocalHost);
            port.set_value(listener.serverPort());
            if (!listener.waitForNewConnection(10000))
                return;
            QTcpSocket *socket = listener.nextPendingConnection();
            QByteArray head;
            while (!head.contains("\r\n\r\n") && socket->waitForReadyRead(10000))
                head += socket->readAll();
            asked = true;
            QThread::msleep(100); // the client's thread is asleep by now
            socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 11\r\n\r\n"
                          "{\"ok\":true}");
            socket->waitForBytesWritten(10000);
            socket->waitForDisconnected(3000);
        }));
        server->start();
        const auto join = qScopeGuard([&] { server->wait(); });
        ApiClient::Options o;
        o.root = QUrl(QStringLiteral("http://127.0.0.1:%1/api/v1").arg(portReady.get()));
        o.connectTimeoutMs = 150;
        o.receiveTimeoutMs = 150;
        o.totalTimeoutMs = 400;
        ApiClient api(o);
        QList<ApiError> hooked;
        api.setErrorHook([&hooked](const ApiError &e) { hooked << e; });

        auto task = api.get(QStringLiteral("/ping"));
        QVERIFY(spinUntil([&] { return asked.load(); }));
        QThread::msleep(800); // every deadline passes while the answer waits in the queue
        QJsonValue body;
        try {
            body = syncAwait(std::move(task));
        } catch (const ApiError &e) {
            QFAIL(qPrintable(QStringLiteral("the answer was dropped: kind %1").arg(int(e.kind()))));
        }
        QCOMPARE(body.toObject().value("ok"), QJsonValue(true));
        QVERIFY(hooked.isEmpty());
    }

    // Stopping a reply whose error has come in but whose end has not: it ends with its own error,
    // and Qt is not made to record a second one.
    void stoppingAFailedReplyKeepsItsError()
    {
        QTest::failOnWarning(QRegularExpression(QStringLiteral("Internal problem")));
        QNetworkAccessManager nam;
        std::unique_ptr<QNetworkReply> reply(nam.get(QNetworkRequest(QUrl(QStringLiteral("http://127.0.0.1:9/")))));
        QObject::connect(reply.get(), &QNetworkReply::errorOccurred, reply.get(), [r = reply.get()] { stopReply(r); });
        QSignalSpy finished(reply.get(), &QNetworkReply::finished);
        QVERIFY(finished.wait(5000));
        QCOMPARE(reply->error(), QNetworkReply::ConnectionRefusedError);
    }

    void defaultsAreTheRealDeadlines()
    {
        const ApiClient::Options o;
        QCOMPARE(o.connectTimeoutMs, 15000);
        QCOMPARE(o.receiveTimeoutMs, 20000);
        QCOMPARE(o.totalTimeoutMs, 60000);
        QVERIFY(o.bytesTotalTimeoutMs > o.totalTimeoutMs);
    }
};

QTEST_GUILESS_MAIN(WireTest)
#include "test_wire.moc"
