/*
 * Tests the plans screen. It checks the pure plans:: helpers that pick which plans to offer, find
 * the next upgrade, format prices and build feature lists and cards. It then runs PlansScreenState
 * against a scripted ServiceDouble for stat tiles, list caching, plan switching and failures.
 * Finally it loads the whole QML app to check grid layout and keyboard order. Plan and user
 * objects come from plan() and userOn(), and plans::currentOf reads the user's plan out of a
 * SessionState, whose result feeds offered, nextPlan and card. openPlans scripts replies, signs in
 * as the given user and routes to /plans before a screen state is created.
 */
#include "ui/account/plans_screen.h"

#include "core/feedback.h"
#include "core/network/session_notifier.h"
#include "core/providers/plans_provider.h"
#include "core/router/router.h"
#include "money_window.h"

#include <QJsonArray>
#include <QQuickStyle>
#include <QTest>

namespace {
// Builds a plan with a key and a name. An undefined price leaves price_minor out. Extra keys are
// copied last, so they can add fields such as market or entitlements or overwrite the ones set
// here.
QJsonObject plan(const QString &key, const QString &name, const QJsonValue &price,
                 const QJsonObject &extra = {})
{
    QJsonObject p{{"key", key}, {"name", name}};
    if (!price.isUndefined())
        p.insert("price_minor", price);
    for (auto it = extra.begin(); it != extra.end(); ++it)
        p.insert(it.key(), it.value());
    return p;
}

// Starts from TestScope::defaultUser, sets plan to current unless current is undefined, then
// applies extra. For example, userOn(QJsonValue(), {{"market", "US"}}) is the default user with a
// top-level market and no plan set here.
QJsonObject userOn(const QJsonValue &current, const QJsonObject &extra = {})
{
    QJsonObject u = TestScope::defaultUser();
    if (!current.isUndefined())
        u.insert("plan", current);
    for (auto it = extra.begin(); it != extra.end(); ++it)
        u.insert(it.key(), it.value());
    return u;
}

// Reduces plans to their keys so that rows compare order and membership as a short list.
QStringList keys(const QJsonArray &plans)
{
    QStringList out;
    for (const QJsonValue &p : plans)
        out << p.toObject().value("key").toString();
    return out;
}

// Listed out of price order (5000, 1000, 2500), so every test that uses it also exercises sorting
// by price.
const QJsonArray kThree{plan("business", "Business", 5000), plan("starter", "Starter", 1000),
                        plan("pro", "Pro", 2500)};

// Scripts /plans and an empty notifications reply, signs in with a fixed token as user, and routes
// to /plans. A once() reply scripted before this call, as in keptForTheRun, answers the first
// /plans request instead of this list.
void openPlans(TestScope &t, const QJsonObject &user, const QJsonArray &list = kThree)
{
    t.service.onJson("GET", "/plans", QJsonObject{{"data", list}});
    t.service.onJson("GET", "/notifications", QJsonObject{{"data", QJsonArray{}}});
    t.signIn(QStringLiteral("tok-1"), user);
    t.scope->router()->go(QStringLiteral("/plans"));
    QCOMPARE(t.scope->router()->path(), QStringLiteral("/plans"));
}
} // namespace

// Slots ending in _data feed rows to the slot of the same name. Slots that need a service build
// their own TestScope, so each starts with a fresh service double and session.
class PlansTest : public QObject
{
    Q_OBJECT

private slots:
    // The Quick Controls style must be set before the window tests create their first control.
    void initTestCase() { QQuickStyle::setStyle(QStringLiteral("Material")); }

    // offered() keeps the current plan and dearer ones, sorted by ascending price_minor, and drops
    // cheaper ones: Free at 0 is gone for a Starter user at 1000. A user with no plan sees every
    // plan. In the market rows, a plan's market must match the market on the user's plan object,
    // or else the user's top-level market. A plan with no market passes in each row, nothing is
    // filtered when neither side has a market, and a plan without price_minor sorts first.
    void filterAndSort_data()
    {
        QTest::addColumn<QJsonArray>("all");
        QTest::addColumn<QJsonObject>("user");
        QTest::addColumn<QStringList>("offered");
        QJsonArray four{plan("b", "Business", 5000), plan("free", "Free", 0), plan("s", "Starter", 1000),
                        plan("p", "Pro", 2500)};
        QTest::newRow("cheaper never offered") << four << userOn(QJsonObject{{"key", "s"}, {"price_minor", 1000}})
                                               << QStringList{"s", "p", "b"};
        QTest::newRow("free user sees all") << four << userOn(QJsonValue()) << QStringList{"free", "s", "p", "b"};
        QJsonArray markets{plan("ng", "Starter", 1000, {{"market", "NG"}}), plan("us", "Starter", 1000, {{"market", "US"}}),
                           plan("any", "Pro", 2000), plan("none-price", "Gift", QJsonValue::Undefined, {{"market", "NG"}})};
        QTest::newRow("plan market") << markets << userOn(QJsonObject{{"market", "NG"}})
                                     << QStringList{"none-price", "ng", "any"};
        QTest::newRow("user market") << markets << userOn(QJsonValue(), {{"market", "US"}})
                                     << QStringList{"us", "any"};
        QTest::newRow("no market anywhere") << markets << userOn(QJsonValue())
                                            << QStringList{"none-price", "ng", "us", "any"};
        QTest::newRow("plan market before user market")
            << markets << userOn(QJsonObject{{"market", "NG"}}, {{"market", "US"}}) << QStringList{"none-price", "ng", "any"};
    }
    void filterAndSort()
    {
        QFETCH(QJsonArray, all);
        QFETCH(QJsonObject, user);
        // currentOf reads from a session, so the row's user is wrapped in a SessionState with a
        // throwaway token.
        const auto current = plans::currentOf(SessionState(QStringLiteral("t"), user));
        QTEST(keys(plans::offered(all, current)), "offered");
    }

    // nextPlan gives the next dearer offered plan. It gives none when the current plan is the
    // dearest, when is_highest is set even though dearer plans exist, when the key is not in the
    // list, and when the plan object is empty.
    void nextPlan_data()
    {
        QTest::addColumn<QJsonObject>("current");
        QTest::addColumn<QString>("next");
        QTest::newRow("starter to pro") << QJsonObject{{"key", "starter"}, {"price_minor", 1000}} << "pro";
        QTest::newRow("pro to business") << QJsonObject{{"key", "pro"}, {"price_minor", 2500}} << "business";
        QTest::newRow("last") << QJsonObject{{"key", "business"}, {"price_minor", 5000}} << "";
        QTest::newRow("highest") << QJsonObject{{"key", "starter"}, {"price_minor", 1000}, {"is_highest", true}} << "";
        QTest::newRow("not in the list") << QJsonObject{{"key", "legacy"}, {"price_minor", 1000}} << "";
        QTest::newRow("no plan") << QJsonObject{} << "";
    }
    void nextPlan()
    {
        QFETCH(QJsonObject, current);
        const auto c = plans::currentOf(SessionState(QStringLiteral("t"), userOn(current)));
        const auto next = plans::nextPlan(plans::offered(kThree, c), c);
        // An absent result is compared as an empty key.
        QTEST(next ? next->value("key").toString() : QString(), "next");
    }

    // Prices are in minor units: 2900 gives $29 with no cents and 2999 gives $29.99. A zero or
    // missing price gives $0 and is not per month. price_display replaces the computed text as
    // given, while perMonth still follows price_minor, so Free at price 0 is not per month.
    void prices_data()
    {
        QTest::addColumn<QJsonObject>("plan");
        QTest::addColumn<QString>("price");
        QTest::addColumn<bool>("perMonth");
        QTest::newRow("whole") << plan("a", "A", 2900) << "$29" << true;
        QTest::newRow("cents") << plan("a", "A", 2999) << "$29.99" << true;
        QTest::newRow("zero") << plan("a", "A", 0) << "$0" << false;
        QTest::newRow("missing") << plan("a", "A", QJsonValue::Undefined) << "$0" << false;
        QTest::newRow("display text") << plan("a", "A", 2900, {{"price_display", "\u20A645,000"}}) << "\u20A645,000" << true;
        QTest::newRow("display text, free") << plan("a", "A", 0, {{"price_display", "Free"}}) << "Free" << false;
    }
    void prices()
    {
        QFETCH(QJsonObject, plan);
        QTEST(plans::priceText(plan), "price");
        QTEST(plans::perMonth(plan), "perMonth");
    }

    // The Starter row has 7 lines led by a minutes line, with 120.5 cut to 120. Pro and Business
    // have 6 and the other plans 4, all led by Pay-as-you-go calling. voice_recording and
    // ads_enabled each add a line to the other plans (4 to 6). An included_voice_min of 0 still
    // reads Pay-as-you-go.
    void features_data()
    {
        QTest::addColumn<QJsonObject>("plan");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("minutes");
        const QJsonObject mins{{"included_voice_min", 120.5}};
        QTest::newRow("starter") << plan("s", "Starter", 1000, {{"entitlements", mins}}) << 7 << "120 Call Minutes"
                                 << "120 Call Minutes";
        QTest::newRow("pro") << plan("p", "Pro", 2500) << 6 << "Pay-as-you-go calling" << "Pay-as-you-go";
        QTest::newRow("business") << plan("b", "Business", 5000) << 6 << "Pay-as-you-go calling" << "Pay-as-you-go";
        QTest::newRow("other, plain") << plan("f", "Free", 0) << 4 << "Pay-as-you-go calling" << "Pay-as-you-go";
        QTest::newRow("other, recording and ads")
            << plan("f", "Free", 0, {{"entitlements", QJsonObject{{"voice_recording", true}, {"ads_enabled", true},
                                                                   {"included_voice_min", 0}}}})
            << 6 << "Pay-as-you-go calling" << "Pay-as-you-go";
    }
    void features()
    {
        QFETCH(QJsonObject, plan);
        const QStringList list = plans::features(plan);
        QTEST(int(list.size()), "count");
        // first() needs a non-empty list, which every row provides.
        QTEST(list.first(), "first");
        QTEST(plans::minutesLine(plan), "minutes");
    }

    // Pins the exact wording and order. For other plans, Voice Recording comes second and
    // Ad-supported comes last.
    void featureLists()
    {
        const QJsonObject other = plan("f", "Free", 0, {{"entitlements", QJsonObject{{"voice_recording", true}, {"ads_enabled", true}}}});
        QCOMPARE(plans::features(other), (QStringList{"Pay-as-you-go calling", "Voice Recording", "Basic Dashboard",
                                                     "Contact Management", "Community Support", "Ad-supported"}));
        QCOMPARE(plans::features(plan("p", "Pro", 1)),
                 (QStringList{"Pay-as-you-go calling", "Everything in Starter", "Advanced Call Management", "Text-to-Speech",
                              "Enhanced Analytics", "Priority Support"}));
        // A Starter card beside a Pro card: the Pro card gets one empty line.
        const plans::Current none;
        // The third argument is the feature count to match. Pro has 6 lines against 7 here and
        // gets a padding of 1, while Starter has 7 and gets 0.
        QCOMPARE(plans::card(plan("p", "Pro", 2500), none, 7).value("padding").toInt(), 1);
        QCOMPARE(plans::card(plan("s", "Starter", 1000), none, 7).value("padding").toInt(), 0);
    }

    void cards()
    {
        // Only key is set, so in these calls isCurrent depends on the key alone.
        plans::Current c;
        c.key = QStringLiteral("pro");
        const QVariantMap pro = plans::card(plan("pro", "Pro", 2500), c, 6);
        QVERIFY(pro.value("isCurrent").toBool());
        QVERIFY(pro.value("pro").toBool());
        // Icons by plan: star for Pro, send for Starter, work for Business and card_giftcard for
        // anything else, such as Gold.
        QCOMPARE(pro.value("icon").toString(), QStringLiteral("star"));
        QCOMPARE(plans::card(plan("s", "Starter", 1), c, 6).value("icon").toString(), QStringLiteral("send"));
        QCOMPARE(plans::card(plan("b", "Business", 1), c, 6).value("icon").toString(), QStringLiteral("work"));
        QCOMPARE(plans::card(plan("x", "Gold", 1), c, 6).value("icon").toString(), QStringLiteral("card_giftcard"));
        QVERIFY(!plans::card(plan("s", "Starter", 1), c, 6).value("isCurrent").toBool());
    }

    void statTiles_data()
    {
        QTest::addColumn<QJsonObject>("user");
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<QStringList>("captions");
        // Rebuilds the expected renewal date as today plus 30 days in "Mon D, YYYY" form with
        // fixed English month names, so the row does not depend on locale.
        const QString renews = [] {
            const QDate d = QDate::currentDate().addDays(30);
            static const char *m[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
            return QStringLiteral("%1 %2, %3").arg(QLatin1String(m[d.month() - 1])).arg(d.day()).arg(d.year());
        }();
        // A free user sees Free, 0 minutes, no billing and 0% savings. A paying user sees the plan
        // name, minutes cut from 120.5 to 120, the renewal date and a dash for savings.
        QTest::newRow("free user") << userOn(QJsonValue()) << QStringList{"Free", "0", "Free", "0%"}
                                   << QStringList{"Active Plan", "This Month", "No billing", "Upgrade & Save"};
        QTest::newRow("paying user")
            << userOn(QJsonObject{{"key", "pro"}, {"name", "Pro"}, {"price_minor", 2500},
                                  {"entitlements", QJsonObject{{"included_voice_min", 120.5}}}})
            << QStringList{"Pro", "120", renews, "\u2014"} << QStringList{"Active Plan", "This Month", "In 30 days", "Upgrade & Save"};
    }
    void statTiles()
    {
        QFETCH(QJsonObject, user);
        TestScope t;
        openPlans(t, user);
        PlansScreenState screen;
        QStringList values, captions, labels;
        // The tiles are read right after construction without waiting for /plans. Labels are the
        // same for every user, and only values and captions vary by row.
        for (const QVariant &v : screen.stats()) {
            values << v.toMap().value("value").toString();
            captions << v.toMap().value("caption").toString();
            labels << v.toMap().value("label").toString();
        }
        QCOMPARE(labels, (QStringList{"Current Plan", "Minutes Left", "Renews On", "Savings"}));
        QTEST(values, "values");
        QTEST(captions, "captions");
    }

    // Kept for the run: reopening shows the list without a request, also after it failed; the
    // refresh control fetches it again.
    void keptForTheRun()
    {
        TestScope t;
        // Only the first /plans request fails with 503, and later ones get the list scripted by
        // openPlans.
        t.service.once("GET", "/plans", ServiceDouble::Reply::json(QJsonObject{{"message", "down"}}, 503));
        openPlans(t, userOn(QJsonValue()));
        {
            // Each screen lives in its own block and is destroyed before the next is built, so the
            // stored result is what carries over.
            PlansScreenState screen;
            QVERIFY(spinUntil([&] { return screen.phase() == listphase::Error; }));
            QVERIFY(!screen.errorText().isEmpty());
        }
        QTest::qWait(20);
        {
            PlansScreenState again;
            // A new screen shows the stored Error at once and sends no second request.
            QCOMPARE(again.phase(), listphase::Error);
            QCOMPARE(t.service.requestsTo("GET", "/plans").size(), 1);
            // Refresh is the only thing that fetches again. The third screen then shows three
            // plans with two requests in all.
            again.refresh();
            QVERIFY(spinUntil([&] { return again.phase() == listphase::List; }));
        }
        QTest::qWait(20);
        PlansScreenState third;
        QCOMPARE(third.phase(), listphase::List);
        QCOMPARE(third.cards().size(), 3);
        QCOMPARE(t.service.requestsTo("GET", "/plans").size(), 2);
    }

    void replyWithoutList()
    {
        TestScope t;
        // A 200 body whose list sits under plans instead of data must leave the provider Failed.
        t.service.onJson("GET", "/plans", QJsonObject{{"plans", QJsonArray{}}});
        t.signIn();
        auto *p = plansProvider(t.scope.get());
        auto watch = p->watch();
        QVERIFY(spinUntil([&] { return p->status() == AsyncProviderBase::Failed; }));
    }

    // Upgrade posts the next plan's key, puts the returned user into the session, shows a snack
    // and fetches /plans again. The screen then offers Business next and drops Starter.
    void switchPlan()
    {
        TestScope t;
        const QJsonObject starter{{"key", "starter"}, {"name", "Starter"}, {"price_minor", 1000}};
        openPlans(t, userOn(starter));
        t.service.onJson("POST", "/account/dev-plan",
                         QJsonObject{{"user", userOn(QJsonObject{{"key", "pro"}, {"name", "Pro"}, {"price_minor", 2500}})}});
        PlansScreenState screen;
        QVERIFY(spinUntil([&] { return screen.phase() == listphase::List; }));
        QCOMPARE(screen.upgradeLabel(), QStringLiteral("Upgrade to Pro"));
        screen.upgrade();
        QVERIFY(spinUntil([&] { return !t.snacks().isEmpty(); }));
        QCOMPARE(t.snacks().first(), QStringLiteral("Plan updated \u2014 features unlocked"));
        // The request body carries only the key.
        QCOMPARE(t.service.requestsTo("POST", "/account/dev-plan").first().body, QByteArray(R"({"key":"pro"})"));
        QCOMPARE(t.session()->state().plan()->value("key").toString(), QStringLiteral("pro"));
        // The switch triggers a second plan-list fetch.
        QVERIFY(spinUntil([&] { return t.service.requestsTo("GET", "/plans").size() == 2; }));
        QVERIFY(spinUntil([&] { return screen.phase() == listphase::List; }));
        QCOMPARE(screen.upgradeLabel(), QStringLiteral("Upgrade to Business"));
        QCOMPARE(screen.cards().size(), 2); // Starter is now cheaper than the plan
    }

    void switchFails_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("http error") << 500 << QByteArray(R"({"message":"x"})");
        // A 200 reply without a user counts as a failure just like an HTTP error.
        QTest::newRow("no user") << 200 << QByteArray(R"({"ok":true})");
    }
    void switchFails()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        TestScope t;
        openPlans(t, userOn(QJsonObject{{"key", "starter"}, {"price_minor", 1000}}));
        t.service.on("POST", "/account/dev-plan", ServiceDouble::Reply::raw(body, "application/json", status));
        PlansScreenState screen;
        QVERIFY(spinUntil([&] { return screen.phase() == listphase::List; }));
        // chooseAsync takes a plan key and syncAwait waits for it to finish. After a failure the
        // session keeps starter, and the short wait lets a stray second /plans fetch be counted.
        syncAwait(screen.chooseAsync(QStringLiteral("pro")));
        QCOMPARE(t.snacks(), QStringList{"Could not switch plan."});
        QCOMPARE(t.session()->state().plan()->value("key").toString(), QStringLiteral("starter"));
        QTest::qWait(20);
        QCOMPARE(t.service.requestsTo("GET", "/plans").size(), 1);
    }

    // Equal widths and row heights in the window; above 760 px up to four plans a row, else two.
    void gridInTheWindow_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("plansPerRow");
        // The Starter user is offered all three plans, so from 761 px the first row holds all
        // three, while 760 still gives two.
        QTest::newRow("700") << 700 << 2;
        QTest::newRow("760") << 760 << 2;
        QTest::newRow("761") << 761 << 3;
        QTest::newRow("1000") << 1000 << 3;
    }
    void gridInTheWindow()
    {
        QFETCH(int, width);
        QFETCH(int, plansPerRow);
        TestScope t;
        QAccessible::setActive(true);
        openPlans(t, userOn(QJsonObject{{"key", "starter"}, {"price_minor", 1000}}));
        QQmlEngine engine;
        auto root = createQml(engine, QStringLiteral("qrc:/Orvinta/app/OrvintaApp.qml"));
        QVERIFY(root);
        WindowDriver w{qobject_cast<QQuickWindow *>(root.get())};
        w.window->resize(width, 900);
        QVERIFY(w.settledOn(QStringLiteral("plansScreen")));
        QList<QQuickItem *> cards;
        // Collects visible items whose QML type name starts with PlansPlanCard, refilling cards on
        // each call so the last poll's items remain.
        auto visibleCards = [&] {
            cards.clear();
            for (QQuickItem *item : moneywin::items(w.page(), QString()))
                if (QByteArray(item->metaObject()->className()).startsWith("PlansPlanCard") && item->isVisible())
                    cards << item;
            return cards.size();
        };
        QVERIFY(spinUntil([&] { return visibleCards() == 3; }));
        // Positions of the cells, which the entrance animation does not move.
        for (QQuickItem *&c : cards)
            c = c->parentItem();
        QCOMPARE(cards.size(), 3);
        // Sorted by row and then column in scene coordinates, so the first element is the top-left
        // cell.
        std::sort(cards.begin(), cards.end(), [](QQuickItem *a, QQuickItem *b) {
            const QPointF pa = a->mapToScene({0, 0}), pb = b->mapToScene({0, 0});
            return pa.y() != pb.y() ? pa.y() < pb.y() : pa.x() < pb.x();
        });
        const qreal firstY = cards.first()->mapToScene({0, 0}).y();
        int inFirstRow = 0;
        // Widths must match within one pixel in every cell, heights only among cells that share
        // the first cell's row.
        for (QQuickItem *c : cards) {
            QVERIFY(qAbs(c->width() - cards.first()->width()) <= 1.0);
            if (qFuzzyCompare(c->mapToScene({0, 0}).y(), firstY)) {
                ++inFirstRow;
                QCOMPARE(c->height(), cards.first()->height());
            }
        }
        QCOMPARE(inFirstRow, plansPerRow);

        // Keyboard: the current plan's button is out of the chain; the others and Upgrade are in.
        const auto choose = moneywin::items(w.page(), "choosePlan");
        QQuickItem *first = nullptr;
        // Takes the first enabled, visible choosePlan button as the starting point for the tab
        // walk.
        for (QQuickItem *c : choose)
            if (c->isEnabled() && c->isVisible())
                first = first ? first : c;
        QVERIFY(first);
        first->forceActiveFocus(Qt::TabFocusReason);
        const QStringList names = moneywin::tabNames(w.window, w.page());
        // The chain may or may not begin with Upgrade Now. Either way is accepted as long as
        // Choose Plan Business comes before Upgrade to Pro.
        QVERIFY2(moneywin::inOrder(names, {"Choose Plan Business", "Upgrade to Pro"}) ||
                     moneywin::inOrder(names, {"Upgrade Now", "Choose Plan Business", "Upgrade to Pro"}),
                 qPrintable(names.join(" | ")));
        // The current plan's button must not be reachable by Tab.
        QVERIFY(!names.contains(QStringLiteral("Current Plan Starter")));
    }
};

// Generates main, which creates the application object before running every slot.
QTEST_MAIN(PlansTest)
#include "test_plans.moc"
