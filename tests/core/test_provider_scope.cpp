#include "support/test_scope.h"

#include "core/detached.h"
#include "core/providers/data_providers.h"
#include "core/sheets.h"

#include <QTest>

// Tearing a scope down ends the work it owns, at once, although the event loop never turns
// again: requests under way are aborted and everyone waiting on them, or on an open sheet,
// runs to the end (so no coroutine frame is left behind).
class ProviderScopeTest : public QObject
{
    Q_OBJECT

    struct Ends
    {
        int request = 0, sheet = 0, detached = 0;
        bool requestFailed = false;
    };

    static QCoro::Task<> request(ApiClient *api, Ends *ends)
    {
        try {
            co_await api->get(QStringLiteral("/me"));
        } catch (const ApiError &) {
            ends->requestFailed = true;
        }
        ++ends->request;
    }
    static QCoro::Task<> sheet(Sheets *sheets, Ends *ends)
    {
        const QVariant answer = co_await sheets->show(Sheets::Sheet::QuickActions);
        if (!answer.isValid())
            ++ends->sheet;
    }
    // A detached action, as the screens start theirs, counted where its frame is destroyed.
    struct Owner : QObject
    {
        Ends *ends = nullptr;
        QCoro::Task<> act(ApiClient *api)
        {
            struct Count
            {
                Ends *ends;
                ~Count() { ++ends->detached; }
            } count{ends};
            co_await api->post(QStringLiteral("/sms/send"));
        }
    };

private slots:
    void teardownEndsTheWorkUnderWay()
    {
        Ends ends;
        Owner owner;
        owner.ends = &ends;
        {
            TestScope t(60000, 60000);
            t.signIn();
            t.service.setFallback([](const ServiceDouble::Request &) { return ServiceDouble::Reply::hang(); });
            request(t.api(), &ends);
            sheet(t.scope->sheets(), &ends);
            Detached(lcCore(), "test", &owner).start(&Owner::act, t.api());
            AsyncProviderBase *provider = t.scope->providers()->remindersProvider();
            auto watch = provider->watch();
            QVERIFY(spinUntil([&] { return t.service.count() == 3; }));
            QCOMPARE(provider->status(), AsyncProviderBase::Loading);
            QCOMPARE(ends.request + ends.sheet + ends.detached, 0);
            watch.reset();
            t.scope.reset();
            QCOMPARE(ends.request, 1);
            QVERIFY(ends.requestFailed);
            QCOMPARE(ends.sheet, 1);
            QCOMPARE(ends.detached, 1);
        }
    }

    // A request made while the scope goes is refused before it is sent.
    void nothingIsSentOnceShutDown()
    {
        TestScope t;
        t.api()->shutDown();
        QVERIFY_THROWS_EXCEPTION(ApiError, syncAwait(t.api()->get(QStringLiteral("/me"))));
        QCOMPARE(t.service.count(), 0);
    }
};

QTEST_GUILESS_MAIN(ProviderScopeTest)
#include "test_provider_scope.moc"
