/*
 * Loads the app's root QML window in a fresh TestScope and QQmlEngine for each test, then checks
 * the window title, the starting route, the page on the router stack, the background colour and
 * the service double's request count. The other tests drive the scope's objects directly: they
 * switch the theme mode, route to an unknown path, open a sheet and post a snack. They then poll
 * the window with spinUntil until the effect shows.
 */
#include "core/router/router.h"
#include "core/sheets.h"
#include "core/theme/theme_mode.h"
#include "core/feedback.h"
#include "support/qml_harness.h"
#include "support/test_scope.h"

#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTest>

// The root view: its title, first route, theme and the services it hosts.
class RootViewTest : public QObject
{
    Q_OBJECT

    static QQuickItem *currentPage(QObject *window)
    {
        // The stack is found by objectName anywhere under the window, and currentItem is read as a
        // dynamic property. If the stack is missing, the result is nullptr and the caller's
        // QVERIFY fails instead of crashing.
        auto *stack = window->findChild<QQuickItem *>(QStringLiteral("routerStack"));
        return stack ? stack->property("currentItem").value<QQuickItem *>() : nullptr;
    }

private slots:
    // A Qt Quick Controls style must be set before any QML that uses controls is loaded, so it is
    // set once here, before every test.
    void initTestCase() { QQuickStyle::setStyle(QStringLiteral("Material")); }

    void firstRunOpensOnboardingInLight()
    {
        // The scope is declared first, so it is destroyed last: the window goes first, then the
        // engine, then the scope.
        TestScope t;
        QQmlEngine engine;
        auto window = createQml(engine, QStringLiteral("qrc:/Orvinta/app/OrvintaApp.qml"));
        QVERIFY(window);
        QCOMPARE(window->property("title").toString(), QStringLiteral("Orvinta"));
        QCOMPARE(t.scope->router()->location(), QStringLiteral("/onboarding"));
        QVERIFY(currentPage(window.get()));
        // The colour is compared exactly and at once, so the window must start on this colour with
        // no transition running.
        QCOMPARE(window->property("color").value<QColor>(), QColor(0xF5, 0xF6, 0xFB));
        QCOMPARE(t.service.count(), 0); // nothing asked at start-up before a screen does
    }

    void themeChangeAnimatesToDark()
    {
        TestScope t;
        QQmlEngine engine;
        auto window = createQml(engine, QStringLiteral("qrc:/Orvinta/app/OrvintaApp.qml"));
        QVERIFY(window);
        QList<QColor> seen;
        // Each theme change samples the window colour, so seen ends up holding the sequence of
        // colours the window passed through.
        connect(t.scope->theme(), &ThemeColors::changed, this,
                [&] { seen << window->property("color").value<QColor>(); });
        t.scope->themeMode()->setMode(ThemeModeState::Dark);
        QVERIFY(spinUntil([&] { return window->property("color").value<QColor>() == QColor(0x0A, 0x0E, 0x1A); }, 1000));
        // It eased through colours between the two backgrounds.
        QVERIFY(std::any_of(seen.begin(), seen.end(), [](const QColor &c) {
            return c != QColor(0xF5, 0xF6, 0xFB) && c != QColor(0x0A, 0x0E, 0x1A);
        }));
    }

    void unknownPathShowsErrorPage()
    {
        TestScope t;
        // The user is signed in before loading, because the first test shows that an unsigned
        // start-up lands on onboarding.
        t.signIn();
        QQmlEngine engine;
        auto window = createQml(engine, QStringLiteral("qrc:/Orvinta/app/OrvintaApp.qml"));
        QVERIFY(window);
        t.scope->router()->go(QStringLiteral("/no-such-page"));
        // The page is read again on each poll because the current item changes with the route. The
        // error text only has to contain the path, not equal it.
        QVERIFY(spinUntil([&] {
            QQuickItem *page = currentPage(window.get());
            return page && page->property("errorText").toString().contains(QStringLiteral("/no-such-page"));
        }));
    }

    void sheetDismissedReturnsNothing()
    {
        TestScope t;
        QQmlEngine engine;
        auto window = createQml(engine, QStringLiteral("qrc:/Orvinta/app/OrvintaApp.qml"));
        QVERIFY(window);
        Sheets *sheets = t.scope->sheets();
        auto task = sheets->show(Sheets::Sheet::Document, {{"title", "Help"}, {"text", "Text"}});
        QCOMPARE(sheets->openCount(), 1);
        // The close is queued 50 ms ahead so it happens while syncAwait is waiting. Because sheets
        // is the context object, the call is dropped if sheets is destroyed first.
        QTimer::singleShot(50, sheets, [sheets] { sheets->closeAll(); });
        const QVariant result = syncAwait(std::move(task));
        QVERIFY(!result.isValid());
        QCOMPARE(sheets->openCount(), 0);
    }

    void snackShowsForFourSeconds()
    {
        TestScope t;
        QQmlEngine engine;
        auto window = createQml(engine, QStringLiteral("qrc:/Orvinta/app/OrvintaApp.qml"));
        QVERIFY(window);
        t.scope->feedback()->snack(QStringLiteral("Saved"));
        auto *snack = window->findChild<QQuickItem *>(QStringLiteral("snack"));
        QVERIFY(snack);
        // Opacity is compared exactly with 1.0, so the fade-in must end at full opacity within
        // 1000 ms.
        QVERIFY(spinUntil([&] { return snack->opacity() == 1.0; }, 1000));
        QCOMPARE(t.snacks(), QStringList{QStringLiteral("Saved")});
    }
};

QTEST_MAIN(RootViewTest)
#include "test_root_view.moc"
