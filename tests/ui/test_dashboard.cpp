/*
 * Exercises the home dashboard at three levels: the dashboard namespace's pure helpers,
 * DashboardScreen, and BalanceCarousel. The helpers turn user, subscription, add-on, activity and
 * date JSON into display strings and row maps. DashboardScreen is driven against a TestScope's
 * service double, covering its reads, list phases, pull-to-refresh and routing. BalanceCarousel's
 * timed paging is checked both alone and inside its QML view. Most checks pair a _data table with
 * a slot that fetches the same columns by name. Screen tests register replies first, sign in, then
 * build the screen and spin the event loop until its asynchronous reads settle.
 */
#include "ui/home/dashboard_screen.h"

#include "core/network/session_notifier.h"
#include "core/providers/activity_provider.h"
#include "core/router/router.h"
#include "core/feedback.h"
#include "support/test_scope.h"
#include "support/local_zone.h"
#include "widgets/kit/loop_clock.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include "app/app_startup.h"

#include <QQuickView>
#include <QSignalSpy>
#include <QTest>
#include <cmath>
#include <ctime>
#include <functional>

namespace {
// Builds one activity record. type and sub are always set, but amount, direction and at are
// inserted only when given a defined value, so rows below can describe records missing any of
// them.
QJsonObject move(const QString &type, const QString &sub, const QJsonValue &amount,
                 const QJsonValue &direction = QJsonValue::Undefined, const QJsonValue &at = QJsonValue::Undefined)
{
    QJsonObject r{{QStringLiteral("type"), type}, {QStringLiteral("sub"), sub}};
    if (!amount.isUndefined())
        r.insert(QStringLiteral("amount"), amount);
    if (!direction.isUndefined())
        r.insert(QStringLiteral("direction"), direction);
    if (!at.isUndefined())
        r.insert(QStringLiteral("at"), at);
    return r;
}

// Wraps a value under "data", the envelope every reply served in these tests uses.
QJsonObject withData(const QJsonValue &data)
{
    return QJsonObject{{QStringLiteral("data"), data}};
}

// Collects one key from each map in the list, in order. A missing key yields an empty string, so
// the result always has one entry per item and lines up with an expected list.
QStringList labels(const QVariantList &list, const char *key)
{
    QStringList out;
    for (const QVariant &v : list)
        out << v.toMap().value(QLatin1String(key)).toString();
    return out;
}

// The dashboard's three reads, all answering.
void serveDashboard(TestScope &t, const QJsonArray &activity = {}, const QJsonObject &stats = {})
{
    // Registers all three reads so none goes unanswered. A test wanting another reply for one path
    // registers that path again afterwards, as statistics and activityCard do.
    t.service.onJson("GET", "/wallet/activity", withData(activity));
    t.service.onJson("GET", "/me/stats", withData(stats));
    t.service.onJson("GET", "/notifications", withData(QJsonArray{}));
}
} // namespace

// The dashboard's carousel, 400 px wide, with the four balances, in a prepared engine.
std::unique_ptr<QObject> carouselOfFour(QQmlEngine &engine)
{
    // The engine is prepared as the app's startup does before the carousel component is loaded
    // from resources.
    startup::prepareEngine(engine);
    QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/Orvinta/ui/home/DashboardCarousel.qml")));
    QVariantList items;
    // Every item has the same value, so only the labels tell the four pages apart.
    for (const char *label : {"ACCOUNT", "SMS", "VOICE", "POINTS"})
        items << QVariantMap{{"value", "1"}, {"label", label}};
    // The width is given at creation so the pages are sized from the start. On failure the object
    // is null and the component's errors are printed, so the caller's QVERIFY fails with a reason.
    std::unique_ptr<QObject> object(component.createWithInitialProperties({{"items", items}, {"width", 400}}));
    if (!object)
        qWarning().noquote() << component.errorString();
    return object;
}

// Notes each change of a property whose notifier only the meta-object knows.
class StepNote : public QObject
{
    Q_OBJECT
public:
    // Run on each step. While it is empty, step does nothing, which lets a test stop recording by
    // clearing it without breaking the connection.
    std::function<void()> note;
public slots:
    void step()
    {
        if (note)
            note();
    }
};

class DashboardTest : public QObject
{
    Q_OBJECT

private slots:
    void cleanup()
    {
        // The default interval is static and shared by every BalanceCarousel, so it is put back to
        // 0 after each test to keep a short interval from reaching the next one.
        // carouselDefaultInterval, declared last, expects a fresh carousel to report 5000 in that
        // state.
        BalanceCarousel::setDefaultInterval(0);
    }

    void balances_data()
    {
        QTest::addColumn<QJsonObject>("user");
        QTest::addColumn<QStringList>("values");
        // A user with a currency, symbol and fx_rate set. The expected values show these change
        // nothing: cash 1234 shows as $12.34 and voice_credit 50 as $0.50, both cents over 100,
        // while sms_credit and reward_points stay plain counts.
        QJsonObject rich{{QStringLiteral("currency"), QStringLiteral("NGN")},
                         {QStringLiteral("currency_symbol"), QStringLiteral("\u20A6")},
                         {QStringLiteral("fx_rate"), 1500},
                         {QStringLiteral("wallet"),
                          QJsonObject{{QStringLiteral("balances"),
                                       QJsonObject{{QStringLiteral("cash"), 1234},
                                                   {QStringLiteral("sms_credit"), 120},
                                                   {QStringLiteral("voice_credit"), 50},
                                                   {QStringLiteral("reward_points"), 9000}}}}}};
        QJsonObject noBalances{{QStringLiteral("wallet"), QJsonObject{}}};
        // A user with no wallet and a wallet without balances both give zeros in the same four
        // formats: dollars for the first and third, plain counts otherwise.
        QTest::newRow("no wallet") << QJsonObject{} << QStringList{"$0.00", "0", "$0.00", "0"};
        QTest::newRow("wallet without balances") << noBalances << QStringList{"$0.00", "0", "$0.00", "0"};
        QTest::newRow("dollars whatever the currency") << rich << QStringList{"$12.34", "120", "$0.50", "9000"};
    }
    void balances()
    {
        QFETCH(QJsonObject, user);
        QFETCH(QStringList, values);
        // balancesOf reads the user's balances, and balanceItems turns them into the carousel's
        // four maps in the fixed ACCOUNT, SMS, VOICE, POINTS order.
        const QVariantList items = dashboard::balanceItems(dashboard::balancesOf(user));
        QCOMPARE(labels(items, "value"), values);
        QCOMPARE(labels(items, "label"), (QStringList{"ACCOUNT", "SMS", "VOICE", "POINTS"}));
    }

    void validity_data()
    {
        QTest::addColumn<QJsonObject>("user");
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QString>("line");
        // Wraps a subscription object under the user's "subscription" key.
        auto sub = [](QJsonObject s) { return QJsonObject{{QStringLiteral("subscription"), s}}; };
        QJsonObject pro = sub({{QStringLiteral("renews_at"), QStringLiteral("2026-03-05T10:00:00Z")}});
        pro.insert(QStringLiteral("plan"), QJsonObject{{QStringLiteral("name"), QStringLiteral("Pro")}});
        // renews_at is present but not a date. The expected "Pro plan" shows current_period_end is
        // not used as a fallback in that case, and the plan name's line is shown instead.
        QJsonObject badRenew = sub({{QStringLiteral("renews_at"), QStringLiteral("soon")},
                                    {QStringLiteral("current_period_end"), QStringLiteral("2026-04-01T00:00:00Z")}});
        badRenew.insert(QStringLiteral("plan"), QJsonObject{{QStringLiteral("name"), QStringLiteral("Pro")}});
        QTest::newRow("no plan, no subscription") << QJsonObject{} << QByteArray("UTC") << "Free plan";
        QTest::newRow("renews_at") << pro << QByteArray("UTC") << "Valid until Mar 5, 2026";
        // 02:00 UTC on Mar 5 is 18:00 on Mar 4 in Los Angeles, which is still UTC−8 then, so the
        // date must be taken in the local zone.
        QTest::newRow("current_period_end in local time")
            << sub({{QStringLiteral("current_period_end"), QStringLiteral("2026-03-05T02:00:00Z")}})
            << QByteArray("America/Los_Angeles") << "Valid until Mar 4, 2026";
        QTest::newRow("unreadable renews_at is not replaced") << badRenew << QByteArray("UTC") << "Pro plan";
        // A subscription that is a string rather than an object is ignored, and a user without a
        // plan reads as Free plan.
        QTest::newRow("subscription not an object")
            << QJsonObject{{QStringLiteral("subscription"), QStringLiteral("2026-03-05")}} << QByteArray("UTC")
            << "Free plan";
        // Unlike the unreadable string above, a null renews_at counts as absent, so
        // current_period_end is used.
        QTest::newRow("renews_at null falls back")
            << sub({{QStringLiteral("renews_at"), QJsonValue::Null},
                    {QStringLiteral("current_period_end"), QStringLiteral("2027-01-09T12:00:00Z")}})
            << QByteArray("UTC") << "Valid until Jan 9, 2027";
    }
    void validity()
    {
        QFETCH(QJsonObject, user);
        QFETCH(QByteArray, zone);
        QFETCH(QString, line);
        // Held for the whole check so dates are formatted in the row's zone.
        const LocalZone inZone(zone.constData());
        const auto plan = user.value(QStringLiteral("plan"));
        // planName gets the plan only when it is a JSON object, and nullopt otherwise. Its result
        // is handed to validity as the line shown when no date can be given.
        const QString name = dashboard::planName(plan.isObject() ? std::optional(plan.toObject()) : std::nullopt);
        QCOMPARE(dashboard::validity(user, name), line);
    }

    void features_data()
    {
        QTest::addColumn<QStringList>("addons");
        QTest::addColumn<QStringList>("titles");
        // Voice Calls and Text to Speech always come first. "sms" adds Bulk SMS and "email" adds
        // Bulk Emails after them. Add-on names match case-sensitively, so "SMS" unlocks nothing.
        QTest::newRow("none") << QStringList{} << QStringList{"Voice Calls", "Text to Speech"};
        QTest::newRow("sms") << QStringList{"sms"} << QStringList{"Voice Calls", "Text to Speech", "Bulk SMS"};
        QTest::newRow("sms and email") << QStringList{"sms", "email"}
                                       << QStringList{"Voice Calls", "Text to Speech", "Bulk SMS", "Bulk Emails"};
        QTest::newRow("email only") << QStringList{"email"} << QStringList{"Voice Calls", "Text to Speech", "Bulk Emails"};
        QTest::newRow("other case unlocks nothing") << QStringList{"SMS"} << QStringList{"Voice Calls", "Text to Speech"};
    }
    void features()
    {
        QFETCH(QStringList, addons);
        // QTEST fetches the row's "titles" column itself, so no QFETCH is needed for it.
        QTEST(labels(dashboard::featureCards(addons), "title"), "titles");
    }

    void activityRows_data()
    {
        QTest::addColumn<QJsonObject>("record");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("icon");
        QTest::addColumn<QString>("amount");
        const QJsonValue credit(QStringLiteral("credit"));
        // Cash amounts are cents shown as dollars with a spaced sign: 1250 becomes "+ $12.50".
        // Credit and point amounts are plain numbers with no space, such as "+100".
        QTest::newRow("topup") << move("topup", "cash", 1250, credit) << "Top-up" << "add_card" << "+ $12.50";
        // A debit direction gives a minus sign. Purchases and conversions share the "Credit
        // purchase" label and swap icon.
        QTest::newRow("purchase") << move("purchase", "cash", 75, QStringLiteral("debit")) << "Credit purchase"
                                  << "swap_horiz" << "- $0.75";
        QTest::newRow("conversion") << move("conversion", "sms_credit", 100, credit) << "Credit purchase"
                                    << "swap_horiz" << "+100";
        QTest::newRow("voice usage") << move("usage", "voice_credit", 30, credit) << "Voice Call" << "phone" << "+30";
        // With no direction the sign is minus, as sms usage, reversal and clawback show; only
        // "credit" gives plus in these rows.
        QTest::newRow("sms usage") << move("usage", "sms_credit", 3) << "SMS Campaign" << "sms" << "-3";
        QTest::newRow("grant") << move("grant", "sms_credit", 50, credit) << "Plan credits" << "workspace_premium"
                               << "+50";
        QTest::newRow("reward") << move("reward", "reward_points", 10, credit) << "Reward" << "stars" << "+10";
        QTest::newRow("commission") << move("commission", "cash", 500, credit) << "Commission" << "groups"
                                    << "+ $5.00";
        QTest::newRow("refund") << move("refund", "cash", 100, credit) << "Refund" << "undo" << "+ $1.00";
        // A reversal takes the refund's label and icon, but without a direction it shows as a
        // debit.
        QTest::newRow("reversal") << move("reversal", "cash", 100) << "Refund" << "undo" << "- $1.00";
        // clawback is not a type with its own row, so it gets the generic Transaction label and
        // receipt icon.
        QTest::newRow("clawback") << move("clawback", "cash", 5) << "Transaction" << "receipt" << "- $0.05";
        // An empty record has no cash sub, so its missing amount prints as a plain 0, and with no
        // direction it is "-0".
        QTest::newRow("no type, no amount") << QJsonObject{} << "Transaction" << "receipt" << "-0";
        // A cash row without an amount still formats as dollars: "+ $0.00".
        QTest::newRow("cash without amount") << move("topup", "cash", QJsonValue::Undefined, credit) << "Top-up"
                                             << "add_card" << "+ $0.00";
    }
    void activityRows()
    {
        QFETCH(QJsonObject, record);
        const QVariantMap row = dashboard::activityRow(record);
        QTEST(row.value("label").toString(), "label");
        QTEST(row.value("icon").toString(), "icon");
        QTEST(row.value("amount").toString(), "amount");
    }

    void longDate_data()
    {
        QTest::addColumn<QJsonValue>("at");
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QString>("text");
        // A time without an offset is read as local, so it shows unchanged in any zone.
        QTest::newRow("no zone is local") << QJsonValue(QStringLiteral("2026-03-05T09:07:00")) << QByteArray("Asia/Kolkata")
                                          << "Mar 5, 2026 \u00B7 09:07";
        // Asia/Kolkata is UTC+5:30, so 09:07Z shows as 14:37. Fractional seconds in the string are
        // accepted.
        QTest::newRow("utc shown in local time") << QJsonValue(QStringLiteral("2026-03-05T09:07:00.000000Z"))
                                                 << QByteArray("Asia/Kolkata") << "Mar 5, 2026 \u00B7 14:37";
        QTest::newRow("afternoon in 24 hours") << QJsonValue(QStringLiteral("2026-10-31T23:59:00Z")) << QByteArray("UTC")
                                               << "Oct 31, 2026 \u00B7 23:59";
        // A missing value or an unreadable string both fall back to "Earlier" rather than an empty
        // date.
        QTest::newRow("missing") << QJsonValue() << QByteArray("UTC") << "Earlier";
        QTest::newRow("unreadable") << QJsonValue(QStringLiteral("last week")) << QByteArray("UTC") << "Earlier";
    }
    void longDate()
    {
        QFETCH(QJsonValue, at);
        QFETCH(QByteArray, zone);
        const LocalZone inZone(zone.constData());
        QTEST(dashboard::longDate(at), "text");
    }

    void statistics_data()
    {
        QTest::addColumn<QJsonObject>("reply");
        QTest::addColumn<int>("status");
        QTest::addColumn<QStringList>("values");
        // Counts get comma thousands separators: 1500 becomes "1,500" and 1000000 becomes
        // "1,000,000", while 999 and 0 stay bare.
        QTest::newRow("separators") << withData(QJsonObject{{"voice_calls", 1500}, {"sms_sent", 999},
                                                            {"emails_sent", 1000000}, {"tts_used", 0}})
                                    << 200 << QStringList{"1,500", "999", "1,000,000", "0"};
        QTest::newRow("missing keys") << withData(QJsonObject{{"sms_sent", 12}}) << 200
                                      << QStringList{"0", "12", "0", "0"};
        // A failed read, or a 200 reply without data, leaves all four values at 0 instead of
        // showing an error.
        QTest::newRow("failed") << QJsonObject{{"message", "down"}} << 500 << QStringList{"0", "0", "0", "0"};
        QTest::newRow("no data object") << QJsonObject{} << 200 << QStringList{"0", "0", "0", "0"};
    }
    void statistics()
    {
        QFETCH(QJsonObject, reply);
        QFETCH(int, status);
        QFETCH(QStringList, values);
        TestScope t;
        serveDashboard(t);
        // Registered after serveDashboard, replacing its /me/stats reply and status for this row.
        t.service.onJson("GET", "/me/stats", reply, status);
        t.signIn();
        DashboardScreen screen;
        QCOMPARE(labels(screen.statistics(), "value"), (QStringList{"0", "0", "0", "0"})); // loading
        // The >= lets the 500 row stop waiting too: the wait ends on any status at or past Ready,
        // not only on success.
        QVERIFY(spinUntil([&] { return dashboardStats(t.scope.get())->status() >= AsyncProviderBase::Ready; }));
        QCOMPARE(labels(screen.statistics(), "value"), values);
        // The four labels keep this fixed order whatever keys the reply holds.
        QCOMPARE(labels(screen.statistics(), "label"), (QStringList{"Voice Calls", "SMS Sent", "Emails Sent", "TTS Used"}));
    }

    void activityCard_data()
    {
        QTest::addColumn<QJsonObject>("reply");
        QTest::addColumn<int>("status");
        QTest::addColumn<listphase::Phase>("phase");
        QTest::addColumn<int>("rows");
        QJsonArray six;
        // Six cash top-ups with amounts 0 to 5, more than the card shows.
        for (int i = 0; i < 6; ++i)
            six << move("topup", "cash", i);
        QTest::newRow("six movements show four") << withData(six) << 200 << listphase::List << 4;
        QTest::newRow("two") << withData(QJsonArray{move("reward", "reward_points", 1), move("grant", "x", 2)}) << 200
                             << listphase::List << 2;
        QTest::newRow("empty") << withData(QJsonArray{}) << 200 << listphase::Empty << 0;
        // A 200 reply without data, or with data that is not an array, is an Error phase, not
        // Empty. Only an actual empty array gives Empty.
        QTest::newRow("no data") << QJsonObject{} << 200 << listphase::Error << 0;
        QTest::newRow("data not a list") << withData(QJsonObject{}) << 200 << listphase::Error << 0;
        QTest::newRow("server error") << QJsonObject{{"message", "down"}} << 503 << listphase::Error << 0;
    }
    void activityCard()
    {
        QFETCH(QJsonObject, reply);
        QFETCH(int, status);
        TestScope t;
        serveDashboard(t);
        t.service.onJson("GET", "/wallet/activity", reply, status);
        t.signIn();
        DashboardScreen screen;
        // The screen starts loading as soon as it is constructed after sign-in.
        QCOMPARE(screen.activityPhase(), listphase::Loading);
        QVERIFY(spinUntil([&] { return screen.activityPhase() != listphase::Loading; }));
        QTEST(screen.activityPhase(), "phase");
        // The size is cast to int to match the column's type, which QTEST requires.
        QTEST(int(screen.activityRows().size()), "rows");
    }

    // The screen's first reads, and nothing else.
    void firstRequests()
    {
        TestScope t;
        serveDashboard(t);
        t.signIn();
        {
            DashboardScreen screen;
            // Two requests, not three: /notifications is served but this screen does not read it.
            // Once the count reaches 2, the short wait gives any extra request time to arrive
            // before the list is checked.
            QVERIFY(spinUntil([&] { return t.service.count() == 2; }));
            QTest::qWait(20);
            QStringList sent;
            for (const auto &r : t.service.requests()) {
                sent << QString::fromLatin1(r.method) + QLatin1Char(' ') + r.path;
                // Each request carries the token that signIn set up.
                QCOMPARE(r.header("authorization"), QByteArray("Bearer tok-1"));
            }
            // Sorted because the two reads may go out in either order.
            sent.sort();
            QCOMPARE(sent, (QStringList{"GET /me/stats", "GET /wallet/activity"}));
        }
        // Dropped once nobody watches; opened again, fetched again.
        QTest::qWait(20);
        // With the screen destroyed and a short wait, the activity provider is back to Idle.
        // Building a new screen therefore fetches both reads again, bringing the total to four.
        QCOMPARE(activityProvider(t.scope.get())->status(), AsyncProviderBase::Idle);
        DashboardScreen again;
        QVERIFY(spinUntil([&] { return t.service.count() == 4; }));
    }

    void pullToRefresh()
    {
        TestScope t;
        serveDashboard(t, QJsonArray{move("topup", "cash", 100, QStringLiteral("credit"))});
        // /me is served a user whose cash balance is 990 cents, so a refreshed balance can be told
        // from the sign-in one.
        QJsonObject fresh = TestScope::defaultUser();
        fresh.insert(QStringLiteral("wallet"),
                     QJsonObject{{QStringLiteral("balances"), QJsonObject{{QStringLiteral("cash"), 990}}}});
        t.service.onJson("GET", "/me", fresh);
        t.signIn();
        DashboardScreen screen;
        QVERIFY(spinUntil([&] { return screen.activityPhase() == listphase::List; }));
        QVERIFY(spinUntil([&] { return dashboardStats(t.scope.get())->status() == AsyncProviderBase::Ready; }));
        // Cleared so the request indexes below count from the refresh alone.
        t.service.clearRequests();

        QSignalSpy refreshing(&screen, &DashboardScreen::refreshingChanged);
        syncAwait(screen.refreshAsync());
        // refreshing goes true and then back to false, giving two notifications.
        QCOMPARE(refreshing.size(), 2);
        QVERIFY(!screen.refreshing());
        // The balance comes from the re-read /me: 990 cents shows as $9.90.
        QCOMPARE(screen.balances().first().toMap().value("value").toString(), QStringLiteral("$9.90"));
        // /me is sent first and the list re-reads follow, so requests 1 and 2 are sorted and
        // checked below.
        QCOMPARE(t.service.requests().first().path, QStringLiteral("/me"));
        // The card keeps its rows while the re-fetch runs.
        QCOMPARE(screen.activityPhase(), listphase::List);
        // /me plus the two re-reads makes three requests.
        QVERIFY(spinUntil([&] { return t.service.count() == 3; }));
        QStringList after;
        for (int i = 1; i < 3; ++i)
            after << t.service.requests().at(i).path;
        after.sort();
        QCOMPARE(after, (QStringList{"/me/stats", "/wallet/activity"}));
    }

    void pullToRefreshFailsSilently()
    {
        TestScope t;
        serveDashboard(t);
        t.service.onJson("GET", "/me", QJsonObject{{QStringLiteral("message"), QStringLiteral("oops")}}, 500);
        t.signIn();
        DashboardScreen screen;
        QVERIFY(spinUntil([&] { return t.service.count() == 2; }));
        t.service.clearRequests();
        // A failed /me ends the refresh quietly. refreshing is false, no list re-read follows
        // within 50 ms, no snack is shown and the session stays signed in.
        syncAwait(screen.refreshAsync());
        QVERIFY(!screen.refreshing());
        QTest::qWait(50);
        QCOMPARE(t.service.count(), 1);
        QCOMPARE(t.service.last().path, QStringLiteral("/me"));
        QVERIFY(t.snacks().isEmpty());
        QVERIFY(t.session()->signedIn());
    }

    void pullToRefresh401EndsSession()
    {
        TestScope t;
        serveDashboard(t);
        // A 401 on /me, unlike the 500 above, must end the session.
        t.service.onJson("GET", "/me", QJsonObject{{QStringLiteral("message"), QStringLiteral("expired")}}, 401);
        t.signIn();
        auto screen = std::make_unique<DashboardScreen>();
        // Started without awaiting, so the screen can be destroyed once the session has ended.
        screen->refresh();
        QVERIFY(spinUntil([&] { return !t.session()->signedIn(); }));
        screen.reset(); // the screen leaves while nothing is pending
        // The wait lets any queued work run after the screen is gone before the test ends.
        QTest::qWait(20);
    }

    // A desktop has no touch pull: F5 and Ctrl+R refresh as the pull does.
    void refreshShortcuts_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        // Columns are plain ints and are cast back to the key and modifier enums when clicked.
        QTest::newRow("F5") << int(Qt::Key_F5) << int(Qt::NoModifier);
        QTest::newRow("Ctrl+R") << int(Qt::Key_R) << int(Qt::ControlModifier);
    }
    void refreshShortcuts()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        TestScope t;
        serveDashboard(t);
        t.service.onJson("GET", "/me", TestScope::defaultUser());
        t.signIn();
        QQuickView view;
        // The view's engine is prepared before setSource so the screen loads as it would in the
        // app. The root item is then sized to the 1000×800 view.
        startup::prepareEngine(*view.engine());
        view.setResizeMode(QQuickView::SizeRootObjectToView);
        view.resize(1000, 800);
        view.setSource(QUrl(QStringLiteral("qrc:/Orvinta/ui/home/DashboardScreen.qml")));
        // On failure, the first QML error is printed as the reason.
        QVERIFY2(view.status() == QQuickView::Ready, qPrintable(view.errors().isEmpty() ? QString() : view.errors().first().toString()));
        view.show();
        view.requestActivate();
        // The window must be active for key clicks to reach the shortcuts.
        QVERIFY(QTest::qWaitForWindowActive(&view));
        // Waiting for the first activity read ensures the key press is counted as a refresh, not
        // as the initial load.
        QVERIFY(spinUntil([&] { return t.service.requestsTo("GET", "/wallet/activity").size() == 1; }));
        QTest::keyClick(&view, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        // The shortcut re-reads /me and then refetches the activity list, giving a second activity
        // request.
        QVERIFY(spinUntil([&] { return t.service.requestsTo("GET", "/me").size() == 1; }));
        QVERIFY(spinUntil([&] { return t.service.requestsTo("GET", "/wallet/activity").size() == 2; }));
    }

    void navigation()
    {
        TestScope t;
        serveDashboard(t);
        t.signIn();
        DashboardScreen screen;
        // go pushes the route onto the scope's router, giving a path of /wallet at depth 1.
        screen.go(QStringLiteral("/wallet"));
        QCOMPARE(t.scope->router()->path(), QStringLiteral("/wallet"));
        QCOMPARE(t.scope->router()->depth(), 1);
    }

    // The carousel with a short interval: forward each tick, wrapping round, from the swiped page.
    void carousel()
    {
        // A 40 ms interval keeps the ticks quick enough to wait for.
        BalanceCarousel::setDefaultInterval(40);
        BalanceCarousel c;
        QCOMPARE(c.interval(), 40);
        QCOMPARE(c.page(), 0);
        QSignalSpy ask(&c, &BalanceCarousel::advanceRequested);

        // Not attached to a view: ticks do nothing.
        QTest::qWait(100);
        QCOMPARE(ask.size(), 0);

        c.setAttached(true);
        QVERIFY(ask.wait(500));
        // advanceRequested carries the page the carousel asks to move to.
        QCOMPARE(ask.takeFirst().first().toInt(), 1); // "SMS" after the first tick
        // settle reports the page actually reached, and the next tick counts from there.
        c.settle(1);

        // From the last of four pages, the next tick wraps round to page 0.
        c.settle(3); // "POINTS"
        ask.clear();
        QVERIFY(ask.wait(500));
        QCOMPARE(ask.takeFirst().first().toInt(), 0); // back to "ACCOUNT"

        c.settle(0);
        // Settling on 2 after 0 stands for a user's swipe: the next request is 3, counted from the
        // swiped page.
        c.settle(2); // a swipe to "VOICE"
        ask.clear();
        QVERIFY(ask.wait(500));
        QCOMPARE(ask.takeFirst().first().toInt(), 3);
    }

    // The view: each tick animates to the next page (450 ms) and reports it; the last page wraps round.
    void carouselView()
    {
        // 500 ms between ticks is longer than the 450 ms slide, so each slide ends before the next
        // tick.
        BalanceCarousel::setDefaultInterval(500);
        TestScope t;
        QQmlEngine engine;
        const std::unique_ptr<QObject> object = carouselOfFour(engine);
        QVERIFY(object);
        auto *paging = object->property("carousel").value<BalanceCarousel *>();
        QVERIFY(paging);
        // Built inside its view, the carousel is attached without any call.
        QVERIFY(paging->attached());
        QList<int> seen;
        connect(paging, &BalanceCarousel::pageChanged, this, [&] { seen << paging->page(); });
        // Four pages at 500 ms each take about 2 s, so 6000 ms leaves room on a slow machine.
        QVERIFY(spinUntil([&] { return seen.size() >= 4; }, 6000));
        QCOMPARE(seen.mid(0, 4), (QList<int>{1, 2, 3, 0}));
        auto *pages = object->findChild<QQuickItem *>(QStringLiteral("balancePages"));
        QVERIFY(pages);
        // After wrapping back to page 0, the list sits exactly at its origin.
        QCOMPARE(pages->property("contentX").toDouble(), pages->property("originX").toDouble());
    }

    // A slide keeps its curve and length (450 ms, ease-out cubic) in steps on whole pixels, fewer
    // than the display's rate would draw, and ends on the page exactly.
    void carouselSlideCurve()
    {
        // A one-minute interval keeps any tick out of the measurement; the slide is started by
        // hand below.
        BalanceCarousel::setDefaultInterval(60'000);
        TestScope t;
        QQmlEngine engine;
        const std::unique_ptr<QObject> object = carouselOfFour(engine);
        QVERIFY(object);
        auto *paging = object->property("carousel").value<BalanceCarousel *>();
        auto *pages = object->findChild<QQuickItem *>(QStringLiteral("balancePages"));
        QVERIFY(paging && pages);
        // The target position depends on the list's width, so the check waits until it is laid
        // out.
        QTRY_VERIFY(pages->width() > 0);
        const qreal from = pages->property("contentX").toDouble();
        // Page 1 lies one page width past the list's origin.
        const qreal to = pages->property("originX").toDouble() + pages->width();
        QElapsedTimer clock;
        QList<QPair<qint64, qreal>> steps;
        // From the moment the slide's clock starts.
        auto *slide = object->findChild<LoopClock *>(QStringLiteral("pagerSlide"));
        QVERIFY(slide);
        StepNote note;
        // Records the time since the slide started and the position at each contentX change.
        note.note = [&] { steps << qMakePair(clock.elapsed(), pages->property("contentX").toDouble()); };
        // connect returns false when the signal or slot is not found, which the QVERIFY turns into
        // a failure.
        QVERIFY(connect(pages, SIGNAL(contentXChanged()), &note, SLOT(step())));
        qint64 settledAt = -1;
        connect(paging, &BalanceCarousel::pageChanged, this, [&] { settledAt = clock.elapsed(); });
        // The clock starts when the slide's LoopClock starts running, so every time is measured
        // from the slide's start.
        connect(slide, &LoopClock::runningChanged, this, [&] { if (slide->running()) clock.start(); });
        // Calls the QML function animateTo with page 1, passed as a QVariant.
        QMetaObject::invokeMethod(object.get(), "animateTo", Q_ARG(QVariant, 1));
        QVERIFY(spinUntil([&] { return settledAt >= 0; }, 5000));
        // Recording stops so later position changes are not added to the steps.
        note.note = nullptr;
        QCOMPARE(paging->page(), 1);
        // The 450 ms slide may settle at most 10 ms early.
        QVERIFY2(settledAt >= 440, qPrintable(QString::number(settledAt)));
        QVERIFY(!steps.isEmpty());
        QCOMPARE(steps.last().second, to);
        // At 60 Hz a 450 ms slide would draw about 27 frames, so at most 20 steps shows the slide
        // steps more coarsely than the display.
        QVERIFY2(steps.size() <= 20, qPrintable(QString::number(steps.size())));
        // Each step was computed after the previous one was seen and before it was seen itself,
        // so it lies between the curve at those two moments (a millisecond either way).
        auto curve = [&](qint64 ms) {
            // Ease-out cubic: at 225 ms, p is 0.5 and progress is 1 − 0.125, i.e. 87.5% of the
            // way.
            const qreal p = qBound<qreal>(0, ms / 450.0, 1);
            return from + (to - from) * (1 - std::pow(1 - p, 3));
        };
        qint64 seenBefore = 0;
        qreal last = from;
        for (const auto &[ms, x] : steps) {
            QVERIFY(x >= last);
            QCOMPARE(x, std::round(x));
            // Each step must also be a whole pixel and never move back.
            QVERIFY2(x >= curve(seenBefore - 1) - 1 && x <= curve(ms + 1) + 1,
                     qPrintable(QStringLiteral("%1 px seen at %2 ms, after %3 ms").arg(x).arg(ms).arg(seenBefore)));
            last = x;
            seenBefore = ms;
        }
        // The interval is reset here as well as in cleanup.
        BalanceCarousel::setDefaultInterval(0);
    }

    void carouselDefaultInterval()
    {
        BalanceCarousel c;
        QCOMPARE(c.interval(), 5000);
        QCOMPARE(c.count(), 4);
    }
};

QTEST_MAIN(DashboardTest)
#include "test_dashboard.moc"
