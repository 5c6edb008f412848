// Every screen's load against a service that takes the request and never answers: the screen
// shows its failure text once the client's deadline has passed, having sent one request, and
// "Try again" (or a pull) then sends exactly one more, which loads the list once the service
// answers. Deadlines are the client's short test time-outs; the margins are wide.
#include "core/router/router.h"
#include "support/qml_harness.h"
#include "support/routed_window.h"
#include "support/test_scope.h"
#include "support/window_driver.h"

#include <QAccessible>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QQuickStyle>
#include <QTest>
#include <memory>

namespace {
constexpr int kConnectMs = 1000;
constexpr int kReceiveMs = 1500;

QJsonObject withData(const QJsonValue &data)
{
    return QJsonObject{{"data", data}};
}
} // namespace

class LoadDeadlinesTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QQuickStyle::setStyle(QStringLiteral("Material"));
        QAccessible::setActive(true);
    }

    void stalledLoad_data()
    {
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("failure");
        // How the person asks again: the "Try again" button, a pull of the list, or not at all.
        QTest::addColumn<QString>("retry");
        QTest::addColumn<QString>("loaded"); // an item that shows once the list has loaded
        QTest::addColumn<QJsonValue>("answer");
        const QJsonObject one{{"id", 1}, {"name", "Ada"}, {"phone", "+15550001"}, {"to", "+15550001"},
                              {"title", "T"}, {"status", "sent"}, {"message", "Hello"}};
        QTest::newRow("contacts") << "/contacts" << "contactsScreen" << "/contacts" << "Could not load contacts"
                                  << "retryButton" << "contactsPage" << QJsonValue(withData(QJsonArray{one}));
        QTest::newRow("sms history") << "/sms-history" << "smsHistoryScreen" << "/sms/history"
                                     << QStringLiteral("Couldn\u2019t load. Pull to retry.") << "historyList"
                                     << "" << QJsonValue(withData(QJsonArray{one}));
        QTest::newRow("reminders") << "/reminders" << "remindersScreen" << "/reminders" << "Could not load reminders."
                                   << "remindersList" << "" << QJsonValue(withData(QJsonArray{one}));
        QTest::newRow("recordings") << "/recordings" << "recordingsScreen" << "/voice/recordings"
                                    << "Could not load recordings." << "recordingsList" << ""
                                    << QJsonValue(withData(QJsonArray{one}));
        QTest::newRow("billing") << "/billing" << "billingScreen" << "/billing/history"
                                 << "Could not load billing history." << "" << "" << QJsonValue();
        QTest::newRow("tts") << "/tts" << "ttsScreen" << "/tts" << "Could not load messages." << "" << ""
                             << QJsonValue();
        QTest::newRow("wallet") << "/wallet" << "walletScreen" << "/wallet/activity" << "Could not load transactions."
                                << "" << "" << QJsonValue();
    }
    void stalledLoad()
    {
        QFETCH(QString, location);
        QFETCH(QString, screen);
        QFETCH(QString, path);
        QFETCH(QString, failure);
        QFETCH(QString, retry);
        QFETCH(QString, loaded);
        QFETCH(QJsonValue, answer);
        QElapsedTimer clock;
        clock.start();
        qint64 askedAt = -1, firstAskedAt = -1;
        TestScope t(kConnectMs, kReceiveMs);
        // The service takes every request and answers none, from the dashboard on.
        auto stalled = std::make_shared<bool>(true);
        t.service.setFallback([stalled](const ServiceDouble::Request &) {
            return *stalled ? ServiceDouble::Reply::hang() : ServiceDouble::Reply::json(withData(QJsonArray{}));
        });
        t.service.on("GET", path, ServiceDouble::Reply::hang());
        t.signIn();
        // When the last request for `path` reached the service.
        connect(&t.service, &ServiceDouble::requestReceived, this, [&] {
            if (t.service.last().path == path) {
                askedAt = clock.elapsed();
                if (firstAskedAt < 0)
                    firstAskedAt = askedAt;
            }
        });
        WarningCatcher catcher;
        RoutedWindow w;
        QVERIFY(w.open(t, QStringLiteral("/dashboard"), QStringLiteral("dashboardScreen")));
        const WindowDriver &ui = w.ui;
        // The load starts once the screen is routed to, not before.
        const qint64 routedAt = clock.elapsed();
        t.scope->router()->go(location);
        QVERIFY(ui.settledOn(screen));
        const auto sent = [&] { return int(t.service.requestsTo("GET", path).size()); };

        QVERIFY(spinUntil([&] { return sent() >= 1; }));
        // The failure shows once the deadline has passed, not before, and not long after.
        QVERIFY2(spinUntil([&] { return ui.find(failure) != nullptr; }, kConnectMs + kReceiveMs + 10000),
                 qPrintable(QStringLiteral("no \"%1\" %2 ms after the request").arg(failure).arg(clock.elapsed() - askedAt)));
        // A list the dashboard shares (the wallet's activity) was asked for before the route.
        const qint64 from = firstAskedAt < routedAt ? 0 : routedAt;
        QVERIFY2(clock.elapsed() - from >= kReceiveMs * 9 / 10, qPrintable(QString::number(clock.elapsed() - from)));
        // Nothing asks again by itself: the failure stays, with the one request it made.
        QTest::qWait(kConnectMs + kReceiveMs);
        QCOMPARE(sent(), 1);
        QVERIFY(ui.find(failure));
        if (retry.isEmpty()) {
            QVERIFY2(catcher.warnings().isEmpty(), qPrintable(catcher.warnings().join('\n')));
            return;
        }

        // The service is back: asking again sends one request, which loads the list.
        *stalled = false;
        t.service.on("GET", path, ServiceDouble::Reply::json(answer));
        if (retry == QLatin1String("retryButton"))
            QVERIFY(ui.tap(retry));
        else
            QVERIFY(QMetaObject::invokeMethod(ui.item(retry), "refreshRequested"));
        QVERIFY2(spinUntil([&] { return sent() == 2; }),
                 qPrintable(QStringLiteral("%1 request(s) after asking again").arg(sent())));
        QVERIFY(spinUntil([&] { return ui.find(failure) == nullptr; }, kReceiveMs + 10000));
        if (!loaded.isEmpty())
            QTRY_VERIFY(ui.item(loaded) && ui.item(loaded)->isVisible());
        else
            QTRY_COMPARE(ui.item(retry)->property("count").toInt(), 1);
        QTest::qWait(200);
        QCOMPARE(sent(), 2);

        // A stall again: asking again while the earlier answer still stands sends one more, and
        // a second stall ends at the deadline as the first did.
        *stalled = true;
        t.service.on("GET", path, ServiceDouble::Reply::hang());
        if (retry == QLatin1String("retryButton")) {
            t.scope->router()->go(QStringLiteral("/dashboard"));
            QVERIFY(ui.settledOn(QStringLiteral("dashboardScreen")));
            t.scope->router()->go(location);
            QVERIFY(ui.settledOn(screen));
        } else {
            QVERIFY(QMetaObject::invokeMethod(ui.item(retry), "refreshRequested"));
        }
        QVERIFY(spinUntil([&] { return sent() == 3; }));
        QVERIFY(spinUntil([&] { return ui.find(failure) != nullptr; }, kConnectMs + kReceiveMs + 10000));
        QCOMPARE(sent(), 3);
        QVERIFY2(catcher.warnings().isEmpty(), qPrintable(catcher.warnings().join('\n')));
    }
};

QTEST_MAIN(LoadDeadlinesTest)
#include "test_load_deadlines.moc"
