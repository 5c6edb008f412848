#include "app/app_startup.h"
#include "core/router/router.h"
#include "support/qml_harness.h"
#include "support/test_scope.h"

#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTest>

// Start-up with a slow, locked or broken keychain: the window is there at once with the brand,
// and the route (with its redirect rule) waits for the read.
class StartupTest : public QObject
{
    Q_OBJECT

    static QQuickItem *currentPage(QObject *window)
    {
        auto *stack = window->findChild<QQuickItem *>(QStringLiteral("routerStack"));
        return stack ? stack->property("currentItem").value<QQuickItem *>() : nullptr;
    }

private slots:
    void initTestCase() { QQuickStyle::setStyle(QStringLiteral("Material")); }
    void cleanup() { StartupGate::instance()->setStoreRead(true); }

    void brandUntilTheStoreIsRead()
    {
        TestScope t;
        t.secure.values = {{Store::kToken, QStringLiteral("tok-1")},
                           {Store::kUser, QStringLiteral("{\"name\":\"Ada\",\"phone_verified\":true}")},
                           {Store::kOnboardingSeen, QStringLiteral("1")}};
        t.secure.delayMs = 150; // a keychain that takes its time (an unlock prompt, a slow service)
        WarningCatcher catcher;
        catcher.clear();

        StartupGate::instance()->setStoreRead(false);
        QQmlEngine engine;
        auto window = createQml(engine, startup::rootViewUrl().toString());
        QVERIFY2(window, qPrintable(catcher.warnings().join('\n')));
        auto boot = startup::readStoreThenOpen();

        auto *splash = window->findChild<QQuickItem *>(QStringLiteral("startupSplash"));
        QVERIFY(splash);
        QVERIFY(splash->isVisible());
        // The brand is built only for the splash, and stands in the middle of it.
        auto *holder = splash->findChild<QQuickItem *>(QStringLiteral("splashBrand"));
        QVERIFY(holder);
        auto *brand = holder->property("item").value<QQuickItem *>();
        QVERIFY(brand && brand->isVisible() && brand->width() > 0);
        const QPointF offCentre = brand->mapToItem(splash, QPointF(brand->width() / 2, brand->height() / 2))
                                  - QPointF(splash->width() / 2, splash->height() / 2);
        QVERIFY2(offCentre.manhattanLength() <= 1, qPrintable(QString::number(offCentre.manhattanLength()))); // whole pixels
        QVERIFY(!currentPage(window.get()));
        QCOMPARE(window->property("color").value<QColor>(), QColor(0xF5, 0xF6, 0xFB));
        QTest::qWait(300);
        QVERIFY(!currentPage(window.get())); // still reading: no route, no redirect yet

        QVERIFY(spinUntil([&] { return currentPage(window.get()) != nullptr; }, 3000));
        QVERIFY(StartupGate::instance()->storeRead());
        QVERIFY(!splash->isVisible());
        QVERIFY(!holder->property("item").value<QQuickItem *>());
        // The session was built from what the read found: the returning user is signed in.
        QCOMPARE(t.scope->router()->location(), QStringLiteral("/dashboard"));
        QVERIFY2(catcher.warnings().isEmpty(), qPrintable(catcher.warnings().join('\n')));
    }

    // A keychain that could not be read is not an empty one: sign-in, not onboarding.
    void unreadableKeychainOffersSignIn_data()
    {
        QTest::addColumn<bool>("fails");
        QTest::addColumn<QString>("location");
        QTest::newRow("read failed") << true << QStringLiteral("/login");
        QTest::newRow("nothing stored") << false << QStringLiteral("/onboarding");
    }
    void unreadableKeychainOffersSignIn()
    {
        QFETCH(bool, fails);
        QFETCH(QString, location);
        TestScope t;
        if (fails)
            t.secure.failingReads.insert(Store::kToken);
        StartupGate::instance()->setStoreRead(false);
        QQmlEngine engine;
        auto window = createQml(engine, startup::rootViewUrl().toString());
        QVERIFY(window);
        auto boot = startup::readStoreThenOpen();
        QVERIFY(spinUntil([&] { return currentPage(window.get()) != nullptr; }, 3000));
        QCOMPARE(t.scope->router()->location(), location);
    }

    void keychainWaitsLongEnoughToUnlock()
    {
        QCOMPARE(KeychainSecureStore::kDefaultTimeoutMs, 60000);
    }
};

QTEST_MAIN(StartupTest)
#include "test_startup.moc"
