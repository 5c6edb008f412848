// The server-backed data providers over real HTTP.
#include "support/json_text.h"
#include "support/test_scope.h"

#include "core/providers/data_providers.h"

#include <QJsonDocument>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QTest>

namespace {
// Reads the provider through its Qt property, the name QML uses, so an unknown name or a property
// holding another type comes back as a null pointer.
AsyncProviderBase *byName(DataProviders *p, const QString &name)
{
    return p->property(name.toUtf8().constData()).value<AsyncProviderBase *>();
}

// Turns the provider's current value into JSON text for comparison; objects come out with keys in
// sorted order, as QJsonObject keeps them, which is why expected texts list 'b' before 'id'.
QByteArray valueJson(AsyncProviderBase *provider)
{
    return JsonBody::encode(QJsonValue::fromVariant(provider->variantValue()));
}

// Any status other than these two keeps spinUntil waiting.
bool settled(AsyncProviderBase *p)
{
    return p->status() == AsyncProviderBase::Ready || p->status() == AsyncProviderBase::Failed;
}
} // namespace

class DataProvidersTest : public QObject
{
    Q_OBJECT

private slots:
    // Each provider: its one GET, what it holds, and which replies put it into its error state.
    void providers_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QByteArray>("value"); // empty: error state
        const char *list = "{'data':[{'id':1,'b':'x'}]}";
        const char *listValue = "[{'b':'x','id':1}]";
        struct Row { const char *name; const char *path; };
        const Row lists[] = {{"billingHistory", "/billing/history"}, {"reminders", "/reminders"},
                             {"ttsMessages", "/tts"}, {"audioClips", "/voice/audio-clips"},
                             {"emailHistory", "/email/history"}, {"scheduled", "/campaigns/scheduled"},
                             {"smsHistory", "/sms/history"}, {"voiceHistory", "/voice/recent"},
                             {"recordings", "/voice/recordings"}};
        // Every list provider shares three cases: a 'data' array becomes the value, a body without
        // 'data' becomes an empty list, and a body that is not an object is an error.
        for (const Row &r : lists) {
            QTest::addRow("%s list", r.name) << r.name << r.path << j(list) << j(listValue);
            QTest::addRow("%s no data", r.name) << r.name << r.path << j("{}") << j("[]");
            QTest::addRow("%s not an object", r.name) << r.name << r.path << j("[1,2]") << QByteArray();
        }
        // addons and notifications keep the whole body as their value; emailBranding and
        // dashboardStats unwrap 'data' and fail when it is missing or, for dashboardStats, a list
        // instead of an object.
        QTest::newRow("addons whole body") << "addons" << "/addons" << j("{'data':[{'key':'sms'}],'active':['sms']}")
                                           << j("{'active':['sms'],'data':[{'key':'sms'}]}");
        QTest::newRow("addons not an object") << "addons" << "/addons" << j("'x'") << QByteArray();
        QTest::newRow("notifications whole body") << "notifications" << "/notifications"
                                                  << j("{'data':[],'unread':2}") << j("{'data':[],'unread':2}");
        // An empty reply body is an error for notifications, not an empty value.
        QTest::newRow("notifications empty body") << "notifications" << "/notifications" << QByteArray() << QByteArray();
        QTest::newRow("emailBranding data") << "emailBranding" << "/email/branding"
                                            << j("{'data':{'is_custom':true}}") << j("{'is_custom':true}");
        QTest::newRow("emailBranding no data") << "emailBranding" << "/email/branding" << j("{}") << QByteArray();
        QTest::newRow("dashboardStats data") << "dashboardStats" << "/me/stats" << j("{'data':{'sms_sent':4}}")
                                             << j("{'sms_sent':4}");
        QTest::newRow("dashboardStats data list") << "dashboardStats" << "/me/stats" << j("{'data':[]}") << QByteArray();
    }
    void providers()
    {
        QFETCH(QString, name);
        QFETCH(QString, path);
        QFETCH(QByteArray, reply);
        QFETCH(QByteArray, value);
        TestScope t;
        t.signIn(QStringLiteral("tok-1"));
        t.service.on("GET", path, ServiceDouble::Reply::raw(reply, "application/json"));
        AsyncProviderBase *p = byName(t.scope->providers(), name);
        QVERIFY(p);
        QCOMPARE(t.service.count(), 0); // nothing before the first watch
        // The handle from watch() keeps the provider watched while it lives; dropping it early
        // would let the provider fall back to Idle before it settles.
        auto watch = p->watch();
        QVERIFY(spinUntil([&] { return settled(p); }));
        QCOMPARE(t.service.count(), 1);
        QCOMPARE(t.service.last().path, path);
        QCOMPARE(t.service.last().header("authorization"), QByteArray("Bearer tok-1"));
        if (value.isEmpty()) {
            QCOMPARE(p->status(), AsyncProviderBase::Failed);
            QVERIFY(!p->hasValue());
            // The error is held as a std::exception_ptr; rethrowing it is how the test checks its
            // type, and anything but a ShapeError fails the row.
            try {
                std::rethrow_exception(p->error());
            } catch (const ShapeError &) {
            } catch (...) {
                QFAIL("expected a ShapeError");
            }
        } else {
            QCOMPARE(p->status(), AsyncProviderBase::Ready);
            QCOMPARE(valueJson(p), value);
        }
    }

    void typedAccessorsAreTheQmlProperties()
    {
        TestScope t;
        DataProviders *p = t.scope->providers();
        // The untyped property and the typed accessor return the same object, so QML and C++ share
        // one provider and its state.
        QCOMPARE(byName(p, "smsHistory"), p->smsHistoryProvider());
        QCOMPARE(byName(p, "notifications"), p->notificationsProvider());
        QCOMPARE(byName(p, "dashboardStats"), p->dashboardStatsProvider());
        QCOMPARE(byName(p, "addons"), p->addonsProvider());
    }

    void watchUnwatchInvalidate()
    {
        TestScope t;
        t.signIn();
        // once answers only the first GET; later ones go to the onJson route, so a second fetch
        // shows as the value changing from [1] to [2].
        t.service.once("GET", "/reminders", ServiceDouble::Reply::json(QJsonObject{{"data", QJsonArray{1}}}));
        t.service.onJson("GET", "/reminders", QJsonObject{{"data", QJsonArray{2}}});
        auto *p = t.scope->providers()->remindersProvider();

        auto first = p->watch();
        auto second = p->watch(); // a second watcher shares the fetch
        QVERIFY(spinUntil([&] { return p->status() == AsyncProviderBase::Ready; }));
        QCOMPARE(*p->value(), QJsonArray{1});
        QCOMPARE(t.service.count(), 1);

        // Invalidating while watched refetches at once: the status turns Loading before
        // invalidate() returns, without waiting for the event loop.
        p->invalidate();
        QCOMPARE(p->status(), AsyncProviderBase::Loading);
        QCOMPARE(*p->value(), QJsonArray{1}); // the old value stays while it refetches
        QVERIFY(spinUntil([&] { return p->status() == AsyncProviderBase::Ready; }));
        QCOMPARE(*p->value(), QJsonArray{2});
        QCOMPARE(t.service.count(), 2);

        // Dropping the last watch handle sends the provider to Idle and clears its value without
        // another request; this happens later, hence spinUntil.
        first.reset();
        second.reset();
        QVERIFY(spinUntil([&] { return p->status() == AsyncProviderBase::Idle; }));
        QVERIFY(!p->hasValue());
        QCOMPARE(t.service.count(), 2);

        p->invalidate(); // nobody watches: no request
        // The short wait gives a queued fetch, if there were one, time to reach the service double
        // before the count is read.
        QTest::qWait(20);
        QCOMPARE(t.service.count(), 2);

        // A fresh watch after Idle fetches again, since the value was dropped.
        auto again = p->watch();
        QVERIFY(spinUntil([&] { return p->status() == AsyncProviderBase::Ready; }));
        QCOMPARE(t.service.count(), 3);
    }

    void errorKeepsOldData()
    {
        TestScope t;
        t.signIn();
        t.service.onJson("GET", "/sms/history", QJsonObject{{"data", QJsonArray{QJsonObject{{"id", 1}}}}});
        auto *p = t.scope->providers()->smsHistoryProvider();
        auto watch = p->watch();
        QVERIFY(spinUntil([&] { return p->status() == AsyncProviderBase::Ready; }));

        // The newer route for the same path answers from here on, with status 503.
        t.service.onJson("GET", "/sms/history", QJsonObject{{"message", "down"}}, 503);
        p->invalidate();
        QVERIFY(spinUntil([&] { return p->status() == AsyncProviderBase::Failed; }));
        QVERIFY(p->hasError());
        // A failed refetch keeps the last good value next to the error, and the error is an
        // ApiError carrying the HTTP status.
        QVERIFY(p->hasValue());
        QCOMPARE(p->value()->first().toObject().value("id").toInt(), 1);
        try {
            std::rethrow_exception(p->error());
        } catch (const ApiError &e) {
            QCOMPARE(e.status().value_or(0), 503);
        }

        t.service.onJson("GET", "/sms/history", QJsonObject{{"data", QJsonArray{}}});
        p->invalidate();
        // The next success clears the error and replaces the value, here with an empty list.
        QVERIFY(spinUntil([&] { return p->status() == AsyncProviderBase::Ready; }));
        QVERIFY(!p->hasError());
        QCOMPARE(p->value()->size(), 0);
    }

    // QML reaches the providers as Providers.<name> and holds them with ProviderWatch.
    void qmlWatchesThroughProviderWatch()
    {
        TestScope t;
        t.signIn();
        t.service.onJson("GET", "/sms/history", QJsonObject{{"data", QJsonArray{QJsonObject{{"id", 3}}}}});
        QQmlEngine engine;
        QQmlComponent component(&engine);
        // ProviderWatch holds Providers.smsHistory; the count and loading bindings only read
        // properties, and watchers() being exactly 1 shows that such reads do not add watches.
        component.setData("import QtQml\nimport Orvinta\n"
                          "QtObject {\n"
                          "  property ProviderWatch watch: ProviderWatch { provider: Providers.smsHistory }\n"
                          "  property int count: Providers.smsHistory.hasValue ? Providers.smsHistory.value.length : -1\n"
                          "  property bool loading: Providers.smsHistory.loading\n"
                          "  property AsyncProvider detail: Providers.recordingDetail(5)\n"
                          "}\n",
                          QUrl(QStringLiteral("inline.qml")));
        std::unique_ptr<QObject> view(component.create());
        QVERIFY2(view, qPrintable(component.errorString()));
        auto *p = t.scope->providers()->smsHistoryProvider();
        QCOMPARE(p->watchers(), 1);
        QVERIFY(spinUntil([&] { return view->property("count").toInt() == 1; }));
        // recordingDetail(5) from QML and recordingDetailProvider(5) from C++ give the same object
        // for the same id.
        QCOMPARE(view->property("detail").value<AsyncProviderBase *>(),
                 t.scope->providers()->recordingDetailProvider(5));
        // Destroying the view destroys its ProviderWatch, which releases the watch and lets the
        // provider go Idle.
        view.reset();
        QVERIFY(spinUntil([&] { return p->status() == AsyncProviderBase::Idle; }));
    }

    // Each provider fetches with the token of the moment, not the one it was made with.
    void readsTheClientAtFetchTime()
    {
        TestScope t;
        t.signIn(QStringLiteral("first"));
        t.service.onJson("GET", "/notifications", QJsonObject{{"data", QJsonArray{}}});
        auto *p = t.scope->providers()->notificationsProvider();
        auto watch = p->watch();
        QVERIFY(spinUntil([&] { return p->status() == AsyncProviderBase::Ready; }));
        // Signing in again changes the token without recreating the provider; the next fetch must
        // send the new one.
        t.signIn(QStringLiteral("second"));
        p->invalidate();
        // Waiting for both the second request and Ready makes last() the refetch rather than the
        // first call.
        QVERIFY(spinUntil([&] { return t.service.count() == 2 && p->status() == AsyncProviderBase::Ready; }));
        QCOMPARE(t.service.last().header("authorization"), QByteArray("Bearer second"));
    }
};

QTEST_MAIN(DataProvidersTest)
#include "test_data_providers.moc"
