#include "support/qml_harness.h"
#include "support/test_scope.h"

#include "app/app_startup.h"
#include "core/theme/app_theme.h"
#include "ui/auth/onboarding_screen.h"
#include "widgets/kit/balance_carousel.h"

#include <QFontDatabase>
#include <QImage>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <functional>

// What a first screen leaves out of its first frame is built right after it, or at once when
// the user needs it sooner.
namespace {
QQuickItem *find(QObject *root, const char *name)
{
    return root->findChild<QQuickItem *>(QString::fromLatin1(name));
}

// What a Loader holds (an item, or a drawer), null while it holds nothing.
QObject *loaded(const QQuickItem *loader)
{
    return loader->property("item").value<QObject *>();
}

// A first screen, made offscreen in a window that is not shown yet.
struct FirstScreen
{
    enum Session { SignedOut, SignedIn };
    explicit FirstScreen(const QString &url, Session session, const QVariantMap &props = {})
    {
        if (session == SignedIn)
            t.signIn();
        object = createQml(engine, QStringLiteral("qrc:/Orvinta/") + url, props);
    }
    QQuickItem *item() const { return qobject_cast<QQuickItem *>(object.get()); }
    QQuickItem *child(const char *name) const { return find(object.get(), name); }
    bool show(QSize size = QSize(1280, 800)) const
    {
        item()->window()->resize(size);
        item()->window()->show();
        return QTest::qWaitForWindowExposed(item()->window());
    }

    TestScope t;
    QQmlEngine engine;
    std::unique_ptr<QObject> object;
};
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
        const FirstScreen v(QStringLiteral("ui/auth/OnboardingScreen.qml"), FirstScreen::SignedOut);
        QVERIFY(v.object);
        // Nothing drawn yet: only the welcome page exists.
        QVERIFY(!v.child("onboardingInterestVoice"));
        QVERIFY(v.show());
        QTRY_VERIFY(v.child("onboardingInterestVoice"));
    }

    // The logo and the welcome page enter from fully transparent, so the first frame shows
    // neither: they are built once it is out, and nothing shown moves when they arrive.
    void onboardingBuildsItsLogoAndWelcomeAfterTheFirstFrame()
    {
        const FirstScreen v(QStringLiteral("ui/auth/OnboardingScreen.qml"), FirstScreen::SignedOut);
        QVERIFY(v.object);
        const auto welcome = [&]() -> QQuickItem * {
            for (QQuickItem *text : v.object->findChildren<QQuickItem *>())
                if (text->property("text").toString() == QLatin1String("Welcome to Orvinta"))
                    return text;
            return nullptr;
        };
        QQuickItem *logoRow = v.child("authLogoRow");
        QQuickItem *progress = v.child("onboardingProgress");
        QVERIFY(logoRow && progress);
        QVERIFY(!loaded(logoRow));
        QVERIFY(!welcome());
        QVERIFY(v.show());
        const qreal logoHeight = logoRow->parentItem()->height(), progressY = progress->y();
        QTRY_VERIFY(loaded(logoRow) && welcome());
        QCOMPARE(logoRow->parentItem()->height(), logoHeight);
        QCOMPARE(progress->y(), progressY);
        // Both end their entrance at rest, fully shown.
        QTRY_COMPARE(welcome()->property("opacity").toReal(), 1.0);
        QTRY_COMPARE(qobject_cast<QQuickItem *>(loaded(logoRow))->opacity(), 1.0);
        QCOMPARE(welcome()->property("visible").toBool(), true);
    }

    // Start-up opens the font engines of the first screens' text styles while the type loader
    // works; every text that exists before a first screen's first frame is in one of them.
    void firstScreensUseTheTextStylesOpenedAtStartUp_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("signedIn");
        QTest::newRow("onboarding") << QStringLiteral("ui/auth/OnboardingScreen.qml") << false;
        QTest::newRow("dashboard") << QStringLiteral("ui/home/DashboardScreen.qml") << true;
    }
    void firstScreensUseTheTextStylesOpenedAtStartUp()
    {
        QFETCH(QString, url);
        QFETCH(bool, signedIn);
        const FirstScreen v(url, signedIn ? FirstScreen::SignedIn : FirstScreen::SignedOut);
        QVERIFY(v.object);
        int texts = 0;
        const std::function<void(QQuickItem *)> check = [&](QQuickItem *item) {
            if (item->inherits("QQuickText")) {
                ++texts;
                const QFont font = item->property("font").value<QFont>();
                const auto &styles = AppTheme::firstScreenTextStyles();
                const bool opened = std::any_of(styles.begin(), styles.end(), [&](const AppTheme::TextStyle &s) {
                    return s.pixelSize == font.pixelSize() && s.weight == font.weight();
                });
                QVERIFY2(opened, qPrintable(QStringLiteral("%1 px, weight %2: \"%3\"")
                                                .arg(font.pixelSize()).arg(font.weight())
                                                .arg(item->property("text").toString())));
            }
            for (QQuickItem *child : item->childItems())
                check(child);
        };
        check(v.item());
        QVERIFY(texts > 3);
    }

    void onboardingBuildsThemAtOnceWhenAPageIsAskedFor()
    {
        const FirstScreen v(QStringLiteral("ui/auth/OnboardingScreen.qml"), FirstScreen::SignedOut);
        QVERIFY(v.object);
        QVERIFY(!v.child("onboardingInterestVoice"));
        auto *state = v.object->findChild<OnboardingScreenState *>();
        QVERIFY(state);
        state->setPage(4);
        QVERIFY(v.child("onboardingInterestVoice"));
    }

    void dashboardBuildsThePromotionAfterTheFirstFrame()
    {
        FirstScreen v(QStringLiteral("ui/home/DashboardScreen.qml"), FirstScreen::SignedIn);
        QVERIFY(v.object);
        QQuickItem *promo = v.child("promoLoader");
        QVERIFY(promo && !loaded(promo));
        QVERIFY(v.show());
        QTRY_VERIFY(loaded(promo));
    }

    // The carousel and the counters fade in from nothing, so they are built after the first
    // frame, in room held at their height: nothing below them moves when they arrive.
    void dashboardBuildsItsFadingCardsAfterTheFirstFrame()
    {
        FirstScreen v(QStringLiteral("ui/home/DashboardScreen.qml"), FirstScreen::SignedIn);
        QVERIFY(v.object);
        QQuickItem *carousel = v.child("carouselLoader");
        QQuickItem *stats = v.child("statsLoader");
        QQuickItem *grid = v.child("featureGrid");
        QQuickItem *activity = v.child("activityCard");
        QVERIFY(carousel && stats && grid && activity);
        QVERIFY(!loaded(carousel) && !loaded(stats));
        QVERIFY(v.show());
        const qreal gridY = grid->y(), activityY = activity->y();
        const qreal heldCarousel = carousel->height(), heldStats = stats->height();
        QTRY_VERIFY(loaded(carousel) && loaded(stats));
        QCOMPARE(loaded(carousel)->property("implicitHeight").toReal(), heldCarousel);
        QCOMPARE(loaded(stats)->property("implicitHeight").toReal(), heldStats);
        QCOMPARE(grid->y(), gridY);
        QCOMPARE(activity->y(), activityY);
    }

    // Below the carousel the dashboard draws from a picture of its own once the first frame is
    // out; that picture looks as the cards drawn in the window do, shadows included.
    void dashboardLowerPartLooksTheSameFromItsPicture()
    {
        BalanceCarousel::setDefaultInterval(60'000); // the carousel stays on its page
        FirstScreen v(QStringLiteral("ui/home/DashboardScreen.qml"), FirstScreen::SignedIn);
        QVERIFY(v.object);
        QQuickItem *lower = v.child("dashboardLower");
        QVERIFY(lower);
        auto *layer = lower->property("layer").value<QObject *>();
        QVERIFY(layer);
        QVERIFY(!layer->property("enabled").toBool());
        QVERIFY(v.show(QSize(1280, 800)));
        QQuickWindow *window = v.item()->window();
        if (window->rendererInterface()->graphicsApi() == QSGRendererInterface::Software) {
            // It draws only what changed: no picture of its own (run on a display to compare).
            QTest::qWait(200);
            QVERIFY(!layer->property("enabled").toBool());
            QSKIP("the software renderer draws no picture of its own");
        }
        QTRY_VERIFY(layer->property("enabled").toBool());
        // The part in view, from the first card's shadow down to the window's bottom.
        const QRect part = lower->mapRectToScene(QRectF(0, 0, lower->width(), lower->height())).toRect()
                               & QRect(QPoint(0, 0), window->size());
        QVERIFY(part.height() > 100);
        // Entrances (the counters', the promotion's, the rows') end before a picture is taken.
        auto settled = [&] {
            QImage last;
            return [&, last]() mutable {
                const QImage now = window->grabWindow().copy(part);
                const bool same = now == last;
                last = now;
                return same;
            };
        };
        QVERIFY(QTest::qWaitFor(settled(), 10000));
        const QImage fromPicture = window->grabWindow().copy(part).convertToFormat(QImage::Format_RGB32);
        layer->setProperty("enabled", false);
        QVERIFY(QTest::qWaitFor(settled(), 10000));
        const QImage drawn = window->grabWindow().copy(part).convertToFormat(QImage::Format_RGB32);
        int most = 0;
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x) {
                const QRgb a = fromPicture.pixel(x, y), b = drawn.pixel(x, y);
                most = qMax(most, qMax(qAbs(qRed(a) - qRed(b)), qMax(qAbs(qGreen(a) - qGreen(b)), qAbs(qBlue(a) - qBlue(b)))));
            }
        // Blending in the picture first rounds a shadow's faint pixels a level or two apart.
        QVERIFY2(most <= 2, qPrintable(QString::number(most)));
        BalanceCarousel::setDefaultInterval(0);
    }

    // That picture is made a second after the first frame, holds only the part in view, and
    // gives way to the cards drawn directly while the list moves.
    void dashboardLowerPictureHoldsThePartInView()
    {
        BalanceCarousel::setDefaultInterval(60'000);
        FirstScreen v(QStringLiteral("ui/home/DashboardScreen.qml"), FirstScreen::SignedIn);
        QVERIFY(v.object);
        QQuickItem *lower = v.child("dashboardLower");
        QQuickItem *list = v.child("dashboardList");
        QVERIFY(lower && list);
        auto *layer = lower->property("layer").value<QObject *>();
        QVERIFY(layer);
        QVERIFY(v.show(QSize(800, 700)));
        QQuickWindow *window = v.item()->window();
        if (window->rendererInterface()->graphicsApi() == QSGRendererInterface::Software)
            QSKIP("the software renderer draws no picture of its own");
        QTRY_VERIFY(v.item()->property("laterParts").toBool());
        QVERIFY(!layer->property("enabled").toBool());
        QTRY_VERIFY(layer->property("enabled").toBool());

        auto inView = [&] {
            const QRectF shown = lower->mapRectToScene(lower->boundingRect());
            const QRectF view = list->mapRectToScene(list->boundingRect());
            return shown.height() > 100 && shown.top() >= std::floor(view.top()) - 1
                   && shown.bottom() <= std::ceil(view.bottom()) + 1 && shown.left() >= view.left() - 1
                   && shown.right() <= view.right() + 1;
        };
        QVERIFY(inView());
        const qreal end = list->property("contentHeight").toReal() - list->height();
        QVERIFY(end > 100);
        list->setProperty("contentY", end);
        QTRY_VERIFY(inView());
        // At the end the last card's shadow reaches the bottom of the view, and so does the picture.
        const QRectF shown = lower->mapRectToScene(lower->boundingRect());
        QVERIFY(shown.bottom() >= list->mapRectToScene(list->boundingRect()).bottom() - 1);

        QVERIFY(QMetaObject::invokeMethod(list, "flick", Q_ARG(qreal, 0), Q_ARG(qreal, 2500)));
        QTRY_VERIFY(list->property("moving").toBool());
        QVERIFY(!layer->property("enabled").toBool());
        QTRY_VERIFY_WITH_TIMEOUT(!list->property("moving").toBool(), 10000);
        QTRY_VERIFY(layer->property("enabled").toBool());
        QVERIFY(inView());
        BalanceCarousel::setDefaultInterval(0);
    }

    void shellBuildsItsDrawersAfterTheFirstFrame()
    {
        FirstScreen v(QStringLiteral("widgets/frame/AppShell.qml"), FirstScreen::SignedIn, {{"width", 700}});
        QVERIFY(v.object);
        QQuickItem *profile = v.child("profileDrawerLoader");
        QQuickItem *menu = v.child("menuDrawerLoader");
        QVERIFY(profile && menu);
        QVERIFY(!loaded(profile) && !loaded(menu));
        QVERIFY(v.show(QSize(700, 800)));
        QTRY_VERIFY(loaded(profile) && loaded(menu));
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
        FirstScreen v(QStringLiteral("widgets/frame/AppShell.qml"), FirstScreen::SignedIn, {{"width", 700}});
        QVERIFY(v.object);
        v.item()->window()->resize(700, 800);
        QQuickItem *holder = v.child(qPrintable(loader));
        QVERIFY(holder && !loaded(holder));
        QVERIFY(QMetaObject::invokeMethod(v.object.get(), qPrintable(open)));
        QObject *drawer = loaded(holder);
        QVERIFY(drawer);
        QTRY_VERIFY(drawer->property("opened").toBool() || drawer->property("visible").toBool());
    }

    // A screen that brings its own header gets no plain bar behind it; one without gets the
    // plain bar, across the top of the frame, with the avatar that opens the profile drawer.
    void shellBuildsThePlainHeaderOnlyForScreensWithoutOne_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QVariantMap>("props");
        QTest::addColumn<bool>("plain");
        QTest::newRow("titled frame") << "widgets/frame/AppShell.qml" << QVariantMap{{"title", "Wallet"}} << true;
        QTest::newRow("dashboard, its own header") << "ui/home/DashboardScreen.qml" << QVariantMap() << false;
    }
    void shellBuildsThePlainHeaderOnlyForScreensWithoutOne()
    {
        QFETCH(QString, url);
        QFETCH(QVariantMap, props);
        QFETCH(bool, plain);
        FirstScreen v(url, FirstScreen::SignedIn, props);
        QVERIFY(v.object);
        QVERIFY(v.show());
        QQuickItem *holder = v.child("defaultHeader");
        QQuickItem *slot = v.child("headerSlot");
        QVERIFY(holder && slot);
        auto *bar = qobject_cast<QQuickItem *>(loaded(holder));
        QCOMPARE(bar != nullptr, plain);
        QQuickItem *avatar = v.child("headerAvatar");
        QVERIFY(avatar && avatar->isVisible());
        if (!plain) {
            QVERIFY(v.child("headerTitle"));
            return;
        }
        QCOMPARE(slot->height(), 68.0);
        QCOMPARE(bar->mapRectToItem(slot, QRectF(0, 0, bar->width(), bar->height())), QRectF(0, 0, slot->width(), 68));
        QVERIFY(bar->isAncestorOf(avatar));
        QQuickItem *profile = v.child("profileDrawerLoader");
        QTest::mouseClick(v.item()->window(), Qt::LeftButton, {},
                          avatar->mapToScene(QPointF(avatar->width() / 2, avatar->height() / 2)).toPoint());
        QTRY_VERIFY(loaded(profile) && loaded(profile)->property("opened").toBool());
    }

    // Asked for while the drawer's file is still being read in the background, it opens too.
    void shellOpensTheProfileDrawerWhileItLoads()
    {
        FirstScreen v(QStringLiteral("widgets/frame/AppShell.qml"), FirstScreen::SignedIn);
        QVERIFY(v.object);
        QQuickItem *holder = v.child("profileDrawerLoader");
        QVERIFY(holder);
        QVERIFY(v.show());
        constexpr int kLoading = 2; // Loader.Loading
        QTRY_VERIFY(holder->property("status").toInt() == kLoading || loaded(holder));
        QVERIFY(QMetaObject::invokeMethod(v.object.get(), "openProfileDrawer"));
        QTRY_VERIFY(loaded(holder) && loaded(holder)->property("opened").toBool());
    }

    void bottomBarBuildsItsTabsWhenFirstShown()
    {
        FirstScreen v(QStringLiteral("widgets/frame/BottomBar.qml"), FirstScreen::SignedIn, {{"visible", false}});
        QVERIFY(v.object);
        QVERIFY(!v.child("barNew"));
        v.item()->setVisible(true);
        QVERIFY(v.child("barNew"));
        // Hidden again (the window grew wide): the tabs stay, ready for the next time.
        v.item()->setVisible(false);
        QVERIFY(v.child("barNew"));
    }

    // The centre action's pulse, whatever its step rate: a 2.7 s cycle each way, growing to
    // 1.06x over 1.3 s (ease-in-out, in quarter-pixel steps of its width), the shimmer from 1.0 s.
    void bottomBarPulseKeepsItsCycle()
    {
        FirstScreen v(QStringLiteral("widgets/frame/BottomBar.qml"), FirstScreen::SignedIn, {{"width", 400}});
        QVERIFY(v.object);
        QQuickItem *fab = v.child("barNew");
        auto *pulse = v.object->findChild<QObject *>(QStringLiteral("barPulse"));
        QVERIFY(fab && pulse);
        QCOMPARE(pulse->property("duration").toInt(), 2700);
        QObject *disc = nullptr;
        for (QQuickItem *item : fab->findChildren<QQuickItem *>())
            if (QByteArray(item->metaObject()->className()) == "GradientBox")
                disc = item;
        QVERIFY(disc);
        auto ease = [](qreal t) { return t < 0.5 ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3) / 2; };
        qreal widest = 1;
        int seen = 0;
        auto check = [&] {
            const qreal ms = pulse->property("position").toReal() * 2700;
            const qreal scale = fab->scale();
            const qreal grown = 1 + 0.06 * ease(qMin<qreal>(1, ms / 1300));
            QVERIFY2(qAbs(scale - grown) <= 0.5 / (4 * fab->width()) + 1e-9,
                     qPrintable(QStringLiteral("%1 at %2 ms").arg(scale).arg(ms)));
            const qreal shimmer = disc->property("shimmer").toReal();
            QCOMPARE(shimmer < 0, ms < 1000);
            if (ms >= 1000)
                QVERIFY(qAbs(shimmer - (ms - 1000) / 1700) < 1e-9);
            widest = qMax(widest, scale);
            ++seen;
        };
        connect(pulse, SIGNAL(positionChanged()), this, SLOT(noteStep()));
        step = check;
        QVERIFY(v.show(QSize(400, 120)));
        // Until the cycle has turned back from its far end.
        qreal furthest = 0;
        QVERIFY(QTest::qWaitFor([&] {
            const qreal at = pulse->property("position").toReal();
            furthest = qMax(furthest, at);
            return (furthest > 0.9 && at < furthest) || QTest::currentTestFailed();
        }, 10000));
        step = nullptr;
        QVERIFY(!QTest::currentTestFailed());
        QVERIFY(seen > 5);
        QCOMPARE(widest, 1 + std::round(0.06 * 4 * fab->width()) / (4 * fab->width()));
    }

public slots:
    void noteStep()
    {
        if (step)
            step();
    }

private:
    std::function<void()> step;
};

QTEST_MAIN(FirstFramePartsTest)
#include "test_first_frame_parts.moc"
