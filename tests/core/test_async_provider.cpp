#include "core/providers/async_provider.h"
#include "support/test_scope.h"

#include <QJsonArray>
#include <QTest>

// Watching, disposal, invalidation and the error state of the server-backed providers.
class AsyncProviderTest : public QObject
{
    Q_OBJECT

    static AsyncProvider<QJsonArray> *listProvider(TestScope &t, QObject *owner)
    {
        ApiClient *api = t.api();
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
        QCOMPARE(p->status(), AsyncProviderBase::Idle);
        QCOMPARE(t.service.count(), 0);
        {
            auto watch = p->watch();
            QVERIFY(spinUntil([&] { return p->status() == AsyncProviderBase::Ready; }));
            QCOMPARE(p->value()->size(), 2);
            auto second = p->watch(); // a second watcher shares the fetch
            QCOMPARE(t.service.count(), 1);
        }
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

        t.service.on("GET", "/things", ServiceDouble::Reply::json(QJsonObject{{"message", "down"}}, 500).after(50));
        p->invalidate();
        QCOMPARE(p->status(), AsyncProviderBase::Loading);
        QVERIFY(p->hasValue()); // old data while it refetches
        QVERIFY(spinUntil([&] { return p->status() == AsyncProviderBase::Failed; }));
        QVERIFY(p->hasError());
        QCOMPARE(p->value()->size(), 1);
        try {
            std::rethrow_exception(p->error());
        } catch (const ApiError &e) {
            QCOMPARE(e.status().value_or(0), 500);
        }

        t.service.onJson("GET", "/things", QJsonObject{{"data", QJsonArray{1, 2, 3}}});
        p->invalidate();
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
        QCOMPARE(detail("7"), detail("7"));
        QVERIFY(detail("7") != detail("8"));
        auto watch = detail("7")->watch();
        QVERIFY(spinUntil([&] { return detail("7")->hasValue(); }));
        QCOMPARE(detail("7")->value()->value("id").toInt(), 7);
    }
};

QTEST_GUILESS_MAIN(AsyncProviderTest)
#include "test_async_provider.moc"
