#include "support/qml_harness.h"
#include "support/test_scope.h"

#include "app/app_startup.h"
#include "core/theme/app_theme.h"
#include "ui/auth/onboarding_screen.h"

#include <QFontDatabase>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTest>

// What a first screen leaves out of its first frame is built right after it, or at once when
// the user needs it sooner.
namespace {
QQuickItem *find(QObject *root, const char *name)
{
    return root->findChild<QQuickItem *>(QString::fromLatin1(name));
}
} // namespace

class FirstFramePartsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QQuickStyle::setStyle(QStringLiteral("Material")); }

    // Start-up registers the whole family at once (a font added once texts exist made Qt
    // rebuild its engines under them): the weights no screen draws yet are there too.
    void startUpRegistersTheWholeFamily()
    {
        startup::prepareApplication();
        const QStringList styles = QFontDatabase::styles(AppTheme::kFontFamily);
        QVERIFY2(styles.size() >= 14, qPrintable(styles.join(", ")));
        QVERIFY(QFontDatabase::italic(AppTheme::kFontFamily, QStringLiteral("ExtraLight Italic"))
                || styles.contains(QStringLiteral("ExtraLight Italic")));
        QVERIFY(styles.contains(QStringLiteral("ExtraBold")));
    }

    void onboardingBuildsItsLaterPagesAfterTheFirstFrame()
    {
        TestScope t;
        QQmlEngine engine;
        auto object = createQml(engine, QStringLiteral("qrc:/Orvinta/ui/auth/OnboardingScreen.qml"));
        QVERIFY(object);
        auto *item = qobject_cast<QQuickItem *>(object.get());
        // Nothing drawn yet: only the welcome page exists.
        QVERIFY(!find(object.get(), "onboardingInterestVoice"));
        item->window()->show();
        QVERIFY(QTest::qWaitForWindowExposed(item->window()));
        QTRY_VERIFY(find(object.get(), "onboardingInterestVoice"));
    }

    void onboardingBuildsThemAtOnceWhenAPageIsAskedFor()
    {
        TestScope t;
        QQmlEngine engine;
        auto object = createQml(engine, QStringLiteral("qrc:/Orvinta/ui/auth/OnboardingScreen.qml"));
        QVERIFY(object);
        QVERIFY(!find(object.get(), "onboardingInterestVoice"));
        auto *state = object->findChild<OnboardingScreenState *>();
        QVERIFY(state);
        state->setPage(4);
        QVERIFY(find(object.get(), "onboardingInterestVoice"));
    }

    void dashboardBuildsThePromotionAfterTheFirstFrame()
    {
        TestScope t;
        t.signIn();
        QQmlEngine engine;
        auto object = createQml(engine, QStringLiteral("qrc:/Orvinta/ui/home/DashboardScreen.qml"));
        QVERIFY(object);
        auto *item = qobject_cast<QQuickItem *>(object.get());
        QQuickItem *promo = find(object.get(), "promoLoader");
        QVERIFY(promo);
        QVERIFY(!promo->property("item").value<QObject *>());
        item->window()->show();
        QVERIFY(QTest::qWaitForWindowExposed(item->window()));
        QTRY_VERIFY(promo->property("item").value<QObject *>());
    }

    // The carousel and the counters fade in from nothing, so they are built after the first
    // frame, in room held at their height: nothing below them moves when they arrive.
    void dashboardBuildsItsFadingCardsAfterTheFirstFrame()
    {
        TestScope t;
        t.signIn();
        QQmlEngine engine;
        auto object = createQml(engine, QStringLiteral("qrc:/Orvinta/ui/home/DashboardScreen.qml"));
        QVERIFY(object);
        auto *item = qobject_cast<QQuickItem *>(object.get());
        QQuickItem *carousel = find(object.get(), "carouselLoader");
        QQuickItem *stats = find(object.get(), "statsLoader");
        QQuickItem *grid = find(object.get(), "featureGrid");
        QQuickItem *activity = find(object.get(), "activityCard");
        QVERIFY(carousel && stats && grid && activity);
        QVERIFY(!carousel->property("item").value<QObject *>());
        QVERIFY(!stats->property("item").value<QObject *>());
        item->window()->show();
        QVERIFY(QTest::qWaitForWindowExposed(item->window()));
        const qreal gridY = grid->y(), activityY = activity->y();
        const qreal heldCarousel = carousel->height(), heldStats = stats->height();
        QTRY_VERIFY(carousel->property("item").value<QObject *>() && stats->property("item").value<QObject *>());
        auto *carouselItem = carousel->property("item").value<QQuickItem *>();
        auto *statsItem = stats->property("item").value<QQuickItem *>();
        QCOMPARE(carouselItem->implicitHeight(), heldCarousel);
        QCOMPARE(statsItem->implicitHeight(), heldStats);
        QCOMPARE(grid->y(), gridY);
        QCOMPARE(activity->y(), activityY);
    }

    void shellBuildsItsDrawersAfterTheFirstFrame()
    {
        TestScope t;
        t.signIn();
        QQmlEngine engine;
        auto object = createQml(engine, QStringLiteral("qrc:/Orvinta/widgets/frame/AppShell.qml"), {{"width", 700}});
        QVERIFY(object);
        auto *item = qobject_cast<QQuickItem *>(object.get());
        QQuickItem *profile = find(object.get(), "profileDrawerLoader");
        QQuickItem *menu = find(object.get(), "menuDrawerLoader");
        QVERIFY(profile && menu);
        QVERIFY(!profile->property("item").value<QObject *>());
        QVERIFY(!menu->property("item").value<QObject *>());
        item->window()->resize(700, 800);
        item->window()->show();
        QVERIFY(QTest::qWaitForWindowExposed(item->window()));
        QTRY_VERIFY(profile->property("item").value<QObject *>() && menu->property("item").value<QObject *>());
    }

    // Opened before its first frame is out, a drawer is built at once and opens.
    void shellOpensADrawerAskedForSooner_data()
    {
        QTest::addColumn<QString>("open");
        QTest::addColumn<QString>("loader");
        QTest::newRow("profile") << "openProfileDrawer" << "profileDrawerLoader";
        QTest::newRow("menu") << "openMenuDrawer" << "menuDrawerLoader";
    }
    void shellOpensADrawerAskedForSooner()
    {
        QFETCH(QString, open);
        QFETCH(QString, loader);
        TestScope t;
        t.signIn();
        QQmlEngine engine;
        auto object = createQml(engine, QStringLiteral("qrc:/Orvinta/widgets/frame/AppShell.qml"), {{"width", 700}});
        QVERIFY(object);
        auto *item = qobject_cast<QQuickItem *>(object.get());
        item->window()->resize(700, 800);
        QQuickItem *holder = find(object.get(), qPrintable(loader));
        QVERIFY(holder && !holder->property("item").value<QObject *>());
        QVERIFY(QMetaObject::invokeMethod(object.get(), qPrintable(open)));
        auto *drawer = holder->property("item").value<QObject *>();
        QVERIFY(drawer);
        QTRY_VERIFY(drawer->property("opened").toBool() || drawer->property("visible").toBool());
    }

    void bottomBarBuildsItsTabsWhenFirstShown()
    {
        TestScope t;
        t.signIn();
        QQmlEngine engine;
        auto object = createQml(engine, QStringLiteral("qrc:/Orvinta/widgets/frame/BottomBar.qml"), {{"visible", false}});
        QVERIFY(object);
        auto *bar = qobject_cast<QQuickItem *>(object.get());
        QVERIFY(!find(object.get(), "barNew"));
        bar->setVisible(true);
        QVERIFY(find(object.get(), "barNew"));
        // Hidden again (the window grew wide): the tabs stay, ready for the next time.
        bar->setVisible(false);
        QVERIFY(find(object.get(), "barNew"));
    }
};

QTEST_MAIN(FirstFramePartsTest)
#include "test_first_frame_parts.moc"
