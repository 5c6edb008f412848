// The client against the development stand-in of the service, in the real window offscreen:
// a returning user signs in with the demo account and lands on a dashboard filled from it.
#include "core/providers/data_providers.h"
#include "core/router/router.h"
#include "support/standin_scope.h"
#include "support/test_scope.h"

#include <QQuickStyle>
#include <QTest>

class StandinE2eTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QQuickStyle::setStyle(QStringLiteral("Material")); }

    void demoUserSignsInToTheDashboard()
    {
        standin::Options options = standinOptions();
        standin::Service service(options);
        QVERIFY(service.start(0) != 0);

        TestScope t;
        useStandin(t, service);

        StandinWindow w;
        QVERIFY2(w.open(QSize(1280, 900)), qPrintable(w.warnings()));
        QVERIFY(w.signIn());
        WindowDriver &ui = w.ui;
        QCOMPARE(t.scope->router()->location(), QStringLiteral("/dashboard"));
        QVERIFY(t.session()->state().phoneVerified());
        auto *stats = t.scope->providers()->dashboardStatsProvider();
        auto *feed = t.scope->providers()->notificationsProvider();
        QVERIFY(spinUntil([&] {
            return stats->status() == AsyncProviderBase::Ready && feed->status() == AsyncProviderBase::Ready;
        }, 10000));
        QVERIFY(stats->value().has_value());

        // Signing out from here returns to sign-in.
        syncAwait(t.session()->logout());
        QVERIFY(ui.settledOn(QStringLiteral("loginScreen")));
        syncAwait(Store::settled());
        QVERIFY(!t.secure.values.contains(Store::kToken));
        QVERIFY2(w.warnings().isEmpty(), qPrintable(w.warnings()));
    }
};

QTEST_MAIN(StandinE2eTest)
#include "test_standin_e2e.moc"
