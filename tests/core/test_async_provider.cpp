/*
 * Drives AsyncProvider and AsyncProviderFamily against the service double. A provider fetches only
 * while someone holds a watch from watch(), and drops its value once the last watch goes. It keeps
 * old data while invalidate refetches, and records a failure without losing that data. The
 * double's request count measures how many fetches actually ran. Tests wait with spinUntil, qWait
 * or the QTRY macros, because fetches complete on the event loop.
 */
#include "core/providers/async_provider.h"
#include "support/test_scope.h"

#include <QJsonArray>
#include <QTest>
#include <algorithm>
#include <memory>
#include <vector>

// Watching, disposal, invalidation and the error state of the server-backed providers.
class AsyncProviderTest : public QObject
{
    Q_OBJECT

    static AsyncProvider<QJsonArray> *listProvider(TestScope &t, QObject *owner)
    {
        ApiClient *api = t.api();
        // The fetch captures the client pointer and unwraps the list under data. The owner QObject
        // parents the provider so it is destroyed with the test.
        return new AsyncProvider<QJsonArray>(
            [api]() -> QCoro::Task<QJsonArray> { co_return reply::listUnderData(co_await api->get("/things")); },
            owner);
    }

private slots:
    void watchFetchesUnwatchDisposes()
    {
        TestScope t;
        QObject owner;
        t.service.onJson("GET", "/things", QJsonObject{{"data", QJsonArray{1, 2}}});
        auto *p = listProvider(t, &owner);
        // A new provider is Idle and sends nothing until it is watched.
        QCOMPARE(p->status(), AsyncProviderBase::Idle);
        QCOMPARE(t.service.count(), 0);
        {
            auto watch = p->watch();
            QVERIFY(spinUntil([&] { return p->status() == AsyncProviderBase::Ready; }));
            QCOMPARE(p->value()->size(), 2);
            auto second = p->watch(); // a second watcher shares the fetch
            // Two watchers, one request.
            QCOMPARE(t.service.count(), 1);
        }
        // Leaving the block drops both watches, so the provider returns to Idle and discards its
        // value. The next watch therefore fetches again, making two requests.
        QVERIFY(spinUntil([&] { return p->status() == AsyncProviderBase::Idle; }));
        QVERIFY(!p->hasValue());
        auto again = p->watch();
        QVERIFY(spinUntil([&] { return p->status() == AsyncProviderBase::Ready; }));
        QCOMPARE(t.service.count(), 2);
    }

    void rewatchInSameTurnKeepsData()
    {
        TestScope t;
        QObject owner;
        t.service.onJson("GET", "/things", QJsonObject{{"data", QJsonArray{1}}});
        auto *p = listProvider(t, &owner);
        auto watch = p->watch();
        QVERIFY(spinUntil([&] { return p->hasValue(); }));
        // Dropping the last watch and watching again before the event loop runs keeps the value
        // and sends no second request.
        watch.reset();
        watch = p->watch();
        QTest::qWait(20);
        QVERIFY(p->hasValue());
        QCOMPARE(t.service.count(), 1);
    }

    void invalidateRefetchesKeepingOldDataAndErrorKeepsIt()
    {
        TestScope t;
        QObject owner;
        t.service.onJson("GET", "/things", QJsonObject{{"data", QJsonArray{1}}});
        auto *p = listProvider(t, &owner);
        auto watch = p->watch();
        QVERIFY(spinUntil([&] { return p->status() == AsyncProviderBase::Ready; }));

        // The next reply is a 500 delayed by 50 ms, so the Loading state with the old data can be
        // seen before it fails.
        t.service.on("GET", "/things", ServiceDouble::Reply::json(QJsonObject{{"message", "down"}}, 500).after(50));
        p->invalidate();
        QCOMPARE(p->status(), AsyncProviderBase::Loading);
        QVERIFY(p->hasValue()); // old data while it refetches
        QVERIFY(spinUntil([&] { return p->status() == AsyncProviderBase::Failed; }));
        QVERIFY(p->hasError());
        // After the failure the previous one-element list is still there, next to the error.
        QCOMPARE(p->value()->size(), 1);
        try {
            // error() holds the thrown exception; rethrowing it recovers the ApiError and its
            // status.
            std::rethrow_exception(p->error());
        } catch (const ApiError &e) {
            QCOMPARE(e.status().value_or(0), 500);
        }

        t.service.onJson("GET", "/things", QJsonObject{{"data", QJsonArray{1, 2, 3}}});
        p->invalidate();
        // A successful refetch clears the error and replaces the value.
        QVERIFY(spinUntil([&] { return p->status() == AsyncProviderBase::Ready; }));
        QVERIFY(!p->hasError());
        QCOMPARE(p->value()->size(), 3);
    }

    void invalidateUnwatchedDropsWithoutFetching()
    {
        TestScope t;
        QObject owner;
        t.service.onJson("GET", "/things", QJsonObject{{"data", QJsonArray{}}});
        auto *p = listProvider(t, &owner);
        p->invalidate();
        QTest::qWait(20);
        // With no watchers, no request reaches the double within the wait.
        QCOMPARE(t.service.count(), 0);
    }

    // A reply that arrives after disposal is dropped.
    void lateReplyAfterDisposalIsIgnored()
    {
        TestScope t;
        QObject owner;
        t.service.on("GET", "/things", ServiceDouble::Reply::json(QJsonObject{{"data", QJsonArray{1}}}).after(80));
        auto *p = listProvider(t, &owner);
        {
            auto watch = p->watch();
            // The watch lasts about 10 ms, less than the 80 ms reply delay. Waiting past the reply
            // shows it leaves the provider Idle and empty.
            QTest::qWait(10);
        }
        QTest::qWait(150);
        QCOMPARE(p->status(), AsyncProviderBase::Idle);
        QVERIFY(!p->hasValue());
    }

    void keepAliveSurvivesUnwatch()
    {
        TestScope t;
        QObject owner;
        t.service.onJson("GET", "/things", QJsonObject{{"data", QJsonArray{1}}});
        auto *p = listProvider(t, &owner);
        // With keep-alive the value outlives the last watch, and invalidate refetches with no
        // watcher.
        p->setKeepAlive(true);
        {
            auto watch = p->watch();
            QVERIFY(spinUntil([&] { return p->hasValue(); }));
        }
        QTest::qWait(20);
        QVERIFY(p->hasValue());
        p->invalidate(); // refetches though nobody watches
        QVERIFY(spinUntil([&] { return t.service.count() == 2 && p->status() == AsyncProviderBase::Ready; }));
    }

    void familyKeysByString()
    {
        TestScope t;
        QObject owner;
        ApiClient *api = t.api();
        t.service.onJson("GET", "/items/7", QJsonObject{{"data", QJsonObject{{"id", 7}}}});
        AsyncProviderFamily<QJsonObject> detail(
            [api](QString id) -> QCoro::Task<QJsonObject> {
                co_return reply::recordUnderData(co_await api->get("/items/" + id));
            },
            &owner);
        // The same key gives the same provider pointer; different keys give different ones.
        QCOMPARE(detail("7"), detail("7"));
        QVERIFY(detail("7") != detail("8"));
        auto watch = detail("7")->watch();
        QVERIFY(spinUntil([&] { return detail("7")->hasValue(); }));
        QCOMPARE(detail("7")->value()->value("id").toInt(), 7);
    }

    // Fetches nobody waits for any more (every watcher left, or a newer fetch began) stop their
    // requests: a host gets only six connections, and a request asked for now must not queue
    // behind requests that will never answer.
    void abandonedFetchesFreeTheirConnections_data()
    {
        QTest::addColumn<bool>("refetch");
        QTest::newRow("watchers left") << false;
        QTest::newRow("fetched again") << true;
    }
    void abandonedFetchesFreeTheirConnections()
    {
        QFETCH(bool, refetch);
        TestScope t(60000, 60000); // the held requests would hold their connections for a minute
        t.signIn();
        t.service.on("GET", "/hold", ServiceDouble::Reply::hang());
        t.service.onJson("GET", "/now", QJsonObject{});
        std::vector<std::unique_ptr<AsyncProvider<QJsonValue>>> providers;
        std::vector<AsyncProviderBase::Watch> watches;
        // Six providers each hold one hanging /hold request, as many requests as the host's
        // connections.
        for (int i = 0; i < 6; ++i) {
            auto fetch = [api = t.api()] { return api->get(QStringLiteral("/hold")); };
            providers.push_back(std::make_unique<AsyncProvider<QJsonValue>>(fetch));
            watches.push_back(providers.back()->watch());
        }
        // QTRY waits until all six reach the double, so the connections are really in use.
        QTRY_COMPARE(t.service.requestsTo("GET", "/hold").size(), 6);
        if (refetch) {
            // The fetches asked again answer at once; the six before them are abandoned.
            t.service.onJson("GET", "/hold", QJsonObject{});
            for (auto &p : providers)
                p->invalidate();
            // Twelve requests: the six abandoned ones plus six new ones that answer at once.
            QTRY_COMPARE(t.service.requestsTo("GET", "/hold").size(), 12);
            QTRY_VERIFY(std::all_of(providers.begin(), providers.end(), [](const auto &p) { return p->status() == AsyncProviderBase::Ready; }));
        } else {
            // Dropping every watch must bring each provider back to Idle and stop its held
            // request.
            watches.clear();
            QTRY_VERIFY(std::all_of(providers.begin(), providers.end(), [](const auto &p) { return p->status() == AsyncProviderBase::Idle; }));
        }
        auto now = t.api()->get(QStringLiteral("/now"));
        // The /now request must reach the double within 10 s; if the abandoned requests still held
        // their connections it would queue behind them for their whole minute.
        QVERIFY2(spinUntil([&] { return t.service.requestsTo("GET", "/now").size() == 1; }, 10000),
                 "the request waits behind abandoned ones");
        syncAwait(std::move(now));
    }
};

QTEST_GUILESS_MAIN(AsyncProviderTest)
#include "test_async_provider.moc"
