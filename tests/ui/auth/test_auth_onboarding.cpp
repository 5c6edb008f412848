// Onboarding: pages, interests and the two first-run flags.
#include "core/router/router.h"
#include "ui/auth/onboarding_screen.h"
#include "support/test_scope.h"

#include <QTest>

class AuthOnboardingTest : public QObject
{
    Q_OBJECT

private slots:
    void pagesAndButtons()
    {
        TestScope t;
        OnboardingScreenState s;
        // The buttons ask for a move; `page` changes only once the view reports it settled.
        QList<int> asked;
        // Stands in for the view: it checks that each requested page is one step from the current
        // page, then settles on it. Example: from page 2, next asks for 3, and page() is 2, which
        // is 3 - 1.
        connect(&s, &OnboardingScreenState::moveRequested, &s, [&](int page) {
            asked << page;
            QCOMPARE(s.page(), page < s.page() ? page + 1 : page - 1);
            s.setPage(page);
        });
        QCOMPARE(s.page(), 0);
        QVERIFY(!s.showBack());
        QCOMPARE(s.mainLabel(), QStringLiteral("Continue"));
        // Each next raises one moveRequested, and the handler settles it, so four calls take the
        // page from 0 to 4.
        for (int i = 1; i <= 4; ++i) {
            s.next();
            QCOMPARE(s.page(), i);
            QVERIFY(s.showBack());
        }
        // The last page: "Get Started", dimmed and inert until a card is chosen.
        QCOMPARE(s.mainLabel(), QStringLiteral("Get Started"));
        QVERIFY(!s.canContinue());
        QVERIFY(s.showHint());
        // On the last page with no card chosen, next does nothing: no move is asked for, the route
        // stays put and the seen flag stays unset.
        s.next();
        QCOMPARE(s.page(), 4);
        QCOMPARE(t.scope->router()->path(), QStringLiteral("/onboarding"));
        QVERIFY(!Store::onboardingSeen);

        // Toggling the same key twice selects and then deselects it, bringing back the dimmed
        // state and the hint.
        s.toggle(QStringLiteral("voice"));
        QVERIFY(s.canContinue());
        QVERIFY(!s.showHint());
        s.toggle(QStringLiteral("voice"));
        QVERIFY(!s.canContinue());
        QVERIFY(s.showHint());

        s.back();
        QCOMPARE(s.page(), 3);
        // setPage moves without a request, and back on page 0 asks for nothing, so the recorded
        // moves end at 1, 2, 3, 4, 3.
        s.setPage(0);
        s.back();
        QCOMPARE(s.page(), 0);
        QCOMPARE(asked, (QList<int>{1, 2, 3, 4, 3}));
    }

    void getStarted_data()
    {
        QTest::addColumn<QStringList>("interests");
        QTest::addColumn<QString>("stored");
        // Voice alone stores "0"; any selection that includes sms or email stores "1", even
        // alongside voice.
        QTest::newRow("voice only") << QStringList{"voice"} << "0";
        QTest::newRow("sms") << QStringList{"sms"} << "1";
        QTest::newRow("email with voice") << QStringList{"voice", "email"} << "1";
    }
    void getStarted()
    {
        QFETCH(QStringList, interests);
        QFETCH(QString, stored);
        TestScope t;
        OnboardingScreenState s;
        s.setPage(4);
        for (const QString &key : interests)
            s.toggle(key);
        s.next();
        // Waits for the store's writes to finish before the secure values are read.
        syncAwait(Store::settled());
        QCOMPARE(t.secure.values.value(Store::kWantsAddons), stored);
        QCOMPARE(t.secure.values.value(Store::kOnboardingSeen), QStringLiteral("1"));
        QCOMPARE(Store::wantsAddons, stored == QLatin1String("1"));
        QCOMPARE(t.scope->router()->location(), QStringLiteral("/register"));
    }

    // "Log in" on any page marks onboarding seen and leaves the wants-add-ons flag alone.
    void logIn_data()
    {
        QTest::addColumn<int>("page");
        QTest::newRow("page 0") << 0;
        QTest::newRow("page 4") << 4;
    }
    void logIn()
    {
        QFETCH(int, page);
        TestScope t;
        OnboardingScreenState s;
        s.setPage(page);
        // The sms choice is made but never saved, because goLogin leaves the wants-add-ons key
        // unwritten.
        s.toggle(QStringLiteral("sms"));
        s.goLogin();
        syncAwait(Store::settled());
        QVERIFY(!t.secure.values.contains(Store::kWantsAddons));
        QVERIFY(!Store::wantsAddons);
        QCOMPARE(t.secure.values.value(Store::kOnboardingSeen), QStringLiteral("1"));
        QCOMPARE(t.scope->router()->location(), QStringLiteral("/login"));
        // A later signed-out visit goes to sign-in, not onboarding.
        t.scope->router()->go(QStringLiteral("/dashboard"));
        QCOMPARE(t.scope->router()->location(), QStringLiteral("/login"));
    }
};

QTEST_MAIN(AuthOnboardingTest)
#include "test_auth_onboarding.moc"
