/*
 * Checks the wallet screen's state object and its free helper functions against a local service
 * double that answers each path with a canned reply. Most tests sign in, go to /wallet, and build
 * a WalletScreenState that reads the session user for its balances and fetches /wallet/activity
 * for its movements. Other tests drive sheets, the promo code and refresh, and look at the message
 * queue and the requests the double recorded. Tests that need real QML build it in their own
 * engine, either a single sheet or the whole root window.
 */
#include "ui/account/wallet_screen.h"
#include "support/local_zone.h"
#include "support/sheet_answers.h"

#include "app/app_startup.h"
#include "core/feedback.h"
#include "core/network/session_notifier.h"
#include "core/providers/activity_provider.h"
#include "core/router/router.h"
#include "core/sheets.h"
#include "money_window.h"
#include "support/tone_name.h"
#include "widgets/kit/balance_carousel.h"

#include <QJsonArray>
#include <QQuickStyle>
#include <QSignalSpy>
#include <QTest>

namespace {
// Builds one activity record. Fields passed as QJsonValue::Undefined are left out, not stored as
// null, so rows can test records that lack an amount or a direction.
QJsonObject move(const QString &type, const QString &sub, const QJsonValue &amount,
                 const QJsonValue &direction = QJsonValue::Undefined, const QJsonValue &at = QJsonValue::Undefined)
{
    // type and sub are always present, even when empty.
    QJsonObject r{{"type", type}, {"sub", sub}};
    if (!amount.isUndefined())
        r.insert("amount", amount);
    if (!direction.isUndefined())
        r.insert("direction", direction);
    if (!at.isUndefined())
        r.insert("at", at);
    return r;
}

QJsonObject withData(const QJsonValue &data)
{
    // The activity and notification replies both wrap their payload in a "data" member.
    return QJsonObject{{"data", data}};
}

QStringList column(const QVariantList &list, const char *key)
{
    // Collects one field from each map in order. A map without the key gives an empty string, so
    // the list length always matches the input.
    QStringList out;
    for (const QVariant &v : list)
        out << v.toMap().value(QLatin1String(key)).toString();
    return out;
}

void serveWallet(TestScope &t, const QJsonArray &activity = {})
{
    // Registers only the two GET replies the wallet needs to load. Tests that post something add
    // their own reply.
    t.service.onJson("GET", "/wallet/activity", withData(activity));
    // An empty notifications list is served too, so the signed-in shell's own fetch is answered.
    t.service.onJson("GET", "/notifications", withData(QJsonArray{}));
}

// Signed in and standing on the wallet.
void openWallet(TestScope &t, QJsonObject user = TestScope::defaultUser())
{
    // A failed QCOMPARE below records the failure and returns from this helper only, so the
    // calling test keeps running.
    t.signIn(QStringLiteral("tok-1"), user);
    t.scope->router()->go(QStringLiteral("/wallet"));
    QCOMPARE(t.scope->router()->path(), QStringLiteral("/wallet"));
}
} // namespace

// Holds a LocalZone set to UTC for the whole run, so every date written without a zone is read as
// UTC unless a test sets its own zone.
class WalletTest : public QObject
{
    Q_OBJECT
    const LocalZone m_utc{"UTC"};

private slots:
    // The style has to be set before any QML is created, which is why it goes in initTestCase.
    void initTestCase() { QQuickStyle::setStyle(QStringLiteral("Material")); }
    // Runs after every test and puts the carousel's default interval back to 0, so no test passes
    // a changed value on to the next.
    void cleanup() { BalanceCarousel::setDefaultInterval(0); }

    void carouselValues_data()
    {
        QTest::addColumn<QJsonObject>("user");
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<QString>("main");
        // cash and voice_credit are minor units shown as dollars, for example cash 1234 becomes
        // $12.34 and voice 50 becomes $0.50. sms_credit and reward_points are plain counts. The
        // currency, symbol and fx_rate here do not change the carousel.
        QJsonObject rich{{"currency", "NGN"},
                         {"currency_symbol", "\u20A6"},
                         {"fx_rate", 1500},
                         {"wallet", QJsonObject{{"balances", QJsonObject{{"cash", 1234},
                                                                          {"sms_credit", 120},
                                                                          {"voice_credit", 50},
                                                                          {"reward_points", 9000}}}}}};
        // No wallet, no balances object, or a wallet that is not an object all fall back to four
        // zero values.
        QTest::newRow("no wallet") << QJsonObject{} << QStringList{"$0.00", "0", "$0.00", "0"} << "$0.00";
        QTest::newRow("wallet without balances")
            << QJsonObject{{"wallet", QJsonObject{}}} << QStringList{"$0.00", "0", "$0.00", "0"} << "$0.00";
        QTest::newRow("wallet not an object")
            << QJsonObject{{"wallet", "rich"}} << QStringList{"$0.00", "0", "$0.00", "0"} << "$0.00";
        QTest::newRow("dollars whatever the currency") << rich << QStringList{"$12.34", "120", "$0.50", "9000"} << "$12.34";
    }
    void carouselValues()
    {
        QFETCH(QJsonObject, user);
        TestScope t;
        serveWallet(t);
        QJsonObject u = TestScope::defaultUser();
        // The row's keys are laid over the default user, so a row names only the fields it
        // changes.
        for (auto it = user.begin(); it != user.end(); ++it)
            u.insert(it.key(), it.value());
        openWallet(t, u);
        WalletScreenState wallet;
        // The values must come in a fixed order: cash, sms, voice, rewards. The labels on the next
        // line follow the same order.
        QTEST(column(wallet.balances(), "value"), "values");
        QCOMPARE(column(wallet.balances(), "label"),
                 (QStringList{"WALLET BALANCE", "SMS CREDIT", "VOICE CREDIT", "REWARD POINTS"}));
        QTEST(wallet.mainBalance(), "main");
    }

    // Totals count cash only, over the whole list; five rows at most.
    void totalsOverTheWholeList()
    {
        TestScope t;
        // The served cash amounts give the expected totals. Credits are 1000 + 250 = 1250, shown
        // as $12.50. Debits are 300 + 125 = 425, shown as $4.25, because the last cash record has
        // no direction and counts as a debit. Moves in any other sub are left out of both totals.
        QJsonArray seven{move("topup", "cash", 1000, "credit"), move("usage", "cash", 300, "debit"),
                         move("usage", "voice_credit", 50, "debit"), move("usage", "sms_credit", 4),
                         move("reward", "reward_points", 10, "credit"), move("topup", "cash", 250, "credit"),
                         move("usage", "cash", 125)};
        serveWallet(t, seven);
        openWallet(t);
        WalletScreenState wallet;
        // Straight after construction the list is still loading and the totals read zero.
        QCOMPARE(wallet.txPhase(), listphase::Loading);
        QCOMPARE(wallet.totalCredits(), QStringLiteral("$0.00"));
        QVERIFY(spinUntil([&] { return wallet.txPhase() == listphase::List; }));
        // Seven records arrive, but only five rows are kept. The totals still cover all seven.
        QCOMPARE(wallet.txRows().size(), 5);
        QCOMPARE(wallet.totalCredits(), QStringLiteral("$12.50"));
        QCOMPARE(wallet.totalDebits(), QStringLiteral("$4.25"));

        // totals() returns dollars as doubles. Cash 1000 credit gives 10.0, cash 300 debit gives
        // 3.0, and the voice debit is ignored.
        const auto t3 = wallet::totals(QJsonArray{move("topup", "cash", 1000, "credit"), move("usage", "cash", 300, "debit"),
                                                  move("usage", "voice_credit", 50, "debit")});
        QCOMPARE(t3.credits, 10.0);
        QCOMPARE(t3.debits, 3.0);
    }

    void failedListCountsAsEmpty()
    {
        TestScope t;
        // A 500 on the activity fetch must end in the Error phase, not Empty, while the totals and
        // rows still look empty.
        t.service.onJson("GET", "/wallet/activity", QJsonObject{{"message", "down"}}, 500);
        openWallet(t);
        WalletScreenState wallet;
        QVERIFY(spinUntil([&] { return wallet.txPhase() == listphase::Error; }));
        QCOMPARE(wallet.totalCredits(), QStringLiteral("$0.00"));
        QCOMPARE(wallet.totalDebits(), QStringLiteral("$0.00"));
        QVERIFY(wallet.txRows().isEmpty());
    }

    void rows_data()
    {
        QTest::addColumn<QJsonObject>("record");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("icon");
        QTest::addColumn<QString>("tone");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("amountTone");
        // Cash amounts are shown as "+ $" or "- $" with a space after the sign. Other subs show a
        // bare signed count such as "+50". When a record has no direction its amount is negative,
        // as the conversion and no-type rows show.
        QTest::newRow("topup") << move("topup", "cash", 2000, "credit") << "Added Funds" << "arrow_downward" << "Positive"
                               << "+ $20.00" << "Positive";
        QTest::newRow("purchase") << move("purchase", "sms_credit", 50, "credit") << "Credit purchase" << "swap_horiz"
                                  << "Indigo" << "+50" << "Positive";
        QTest::newRow("conversion") << move("conversion", "cash", 5) << "Credit purchase" << "swap_horiz" << "Indigo"
                                    << "- $0.05" << "Negative";
        QTest::newRow("voice usage") << move("usage", "voice_credit", 30, "debit") << "Voice call" << "phone" << "Cyan"
                                     << "-30" << "Negative";
        QTest::newRow("sms usage") << move("usage", "sms_credit", 2, "debit") << "SMS sent" << "sms" << "Indigo" << "-2"
                                   << "Negative";
        QTest::newRow("grant") << move("grant", "voice_credit", 100, "credit") << "Plan credits" << "workspace_premium"
                               << "Orange" << "+100" << "Positive";
        QTest::newRow("reward") << move("reward", "reward_points", 5, "credit") << "Reward" << "stars" << "Orange" << "+5"
                                << "Positive";
        QTest::newRow("commission") << move("commission", "cash", 150, "credit") << "Commission" << "groups" << "Violet"
                                    << "+ $1.50" << "Positive";
        QTest::newRow("refund") << move("refund", "cash", 100, "credit") << "Refund" << "undo" << "Caution" << "+ $1.00"
                                << "Positive";
        QTest::newRow("reversal") << move("reversal", "cash", 100, "credit") << "Refund" << "undo" << "Caution"
                                  << "+ $1.00" << "Positive";
        QTest::newRow("clawback") << move("clawback", "cash", 100, "debit") << "Adjustment" << "report" << "Negative"
                                  << "- $1.00" << "Negative";
        // An unknown type falls back to Transaction/receipt/Neutral. A cash record with no amount
        // shows zero dollars.
        QTest::newRow("unknown type") << move("mystery", "cash", QJsonValue::Undefined, "credit") << "Transaction"
                                      << "receipt" << "Neutral" << "+ $0.00" << "Positive";
        // This record has no sub, so its amount is formatted as a count, -3, not as dollars.
        QTest::newRow("no type") << QJsonObject{{"amount", 3}} << "Transaction" << "receipt" << "Neutral" << "-3"
                                 << "Negative";
    }
    void rows()
    {
        QFETCH(QJsonObject, record);
        const QVariantMap row = wallet::txRow(record);
        QTEST(row.value("label").toString(), "label");
        QTEST(row.value("icon").toString(), "icon");
        // Tones come back as ints. toneName turns them into names so the table can list readable
        // values.
        QTEST(toneName(row.value("tone").toInt()), "tone");
        QTEST(row.value("amount").toString(), "amount");
        QTEST(toneName(row.value("amountTone").toInt()), "amountTone");
    }

    void dates_data()
    {
        QTest::addColumn<QJsonValue>("at");
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QString>("text");
        // A value that is missing, null, a number, or text that cannot be parsed all read
        // "Earlier".
        QTest::newRow("none") << QJsonValue() << QByteArray("UTC") << "Earlier";
        QTest::newRow("null") << QJsonValue(QJsonValue::Null) << QByteArray("UTC") << "Earlier";
        QTest::newRow("unreadable") << QJsonValue("yesterday") << QByteArray("UTC") << "Earlier";
        QTest::newRow("a number") << QJsonValue(1700000000) << QByteArray("UTC") << "Earlier";
        // The output is a 12-hour clock with no leading zero on the hour. Midnight reads 12:05 AM
        // and half past noon reads 12:30 PM.
        QTest::newRow("just after midnight") << QJsonValue("2026-03-05T00:05:00") << QByteArray("UTC")
                                             << "Mar 5, 2026 \u00B7 12:05 AM";
        QTest::newRow("half past noon") << QJsonValue("2026-03-05T12:30:00") << QByteArray("UTC")
                                        << "Mar 5, 2026 \u00B7 12:30 PM";
        QTest::newRow("afternoon") << QJsonValue("2026-03-05T13:07:00") << QByteArray("UTC") << "Mar 5, 2026 \u00B7 1:07 PM";
        QTest::newRow("before noon") << QJsonValue("2026-03-05T11:59:00") << QByteArray("UTC")
                                     << "Mar 5, 2026 \u00B7 11:59 AM";
        // A trailing Z marks UTC. 02:07 UTC on 5 March is 18:07 on 4 March in this zone, eight
        // hours behind, so the day changes too.
        QTest::newRow("zone to local time") << QJsonValue("2026-03-05T02:07:00Z") << QByteArray("America/Los_Angeles")
                                            << "Mar 4, 2026 \u00B7 6:07 PM";
    }
    void dates()
    {
        QFETCH(QJsonValue, at);
        QFETCH(QByteArray, zone);
        // The row's zone is held for the length of the check and replaces the test's UTC zone
        // while longDate runs.
        const LocalZone local(zone.constData());
        QTEST(wallet::longDate(at), "text");
    }

    void payLabel_data()
    {
        QTest::addColumn<QJsonObject>("money");
        QTest::addColumn<qint64>("amount");
        QTest::addColumn<QString>("label");
        // Without a currency the label is in dollars: 1000 minor units reads $10.00.
        QTest::newRow("USD default") << QJsonObject{} << qint64(1000) << "Pay $10.00 with card";
        QTest::newRow("USD $20") << QJsonObject{{"currency", "USD"}} << qint64(2000) << "Pay $20.00 with card";
        // 500 minor units is $5.00. Multiplied by 1500.5 that gives 7502.5, which rounds up to
        // 7503. The converted amount is shown without decimals after the user's currency symbol.
        QTest::newRow("converted and rounded up")
            << QJsonObject{{"currency", "NGN"}, {"currency_symbol", "\u20A6"}, {"fx_rate", 1500.5}} << qint64(500)
            << "Pay \u20A67503 with card";
    }
    void payLabel()
    {
        QFETCH(QJsonObject, money);
        QFETCH(qint64, amount);
        QJsonObject u = TestScope::defaultUser();
        for (auto it = money.begin(); it != money.end(); ++it)
            u.insert(it.key(), it.value());
        // payLabel reads only the session it is given. No signed-in scope is needed here.
        QTEST(wallet::payLabel(SessionState(QStringLiteral("t"), u), amount), "label");
    }

    // Every opening of the add-funds sheet starts on 1000; the chosen amount is what is sent.
    void addFundsSheet()
    {
        TestScope t;
        serveWallet(t);
        t.service.onJson("POST", "/wallet/topup", QJsonObject{{"authorization_url", "https://checkout.example/abc"}});
        openWallet(t);
        WalletScreenState wallet;
        QVariantList opened;
        // One answer for each of the three openings. The null answer in the middle stands for a
        // dismissed sheet.
        QVariantList answers{2000, QVariant(), 5000};
        sheetAnswers(t.scope->sheets()).answer = [&](Sheets::Sheet url, const QVariantMap &props) {
            // Only the add-funds sheet's starting amount is recorded, so the check below sees what
            // each opening passed in.
            if (url == Sheets::Sheet::WalletAddFunds)
                opened << props.value("amount");
            return answers.takeFirst();
        };
        syncAwait(wallet.openAddFundsAsync());
        syncAwait(wallet.openAddFundsAsync()); // dismissed: nothing sent
        syncAwait(wallet.openAddFundsAsync());
        // Each opening starts on 1000, even after 2000 was chosen the time before.
        QCOMPARE(opened, (QVariantList{1000, 1000, 1000}));
        const auto sent = t.service.requestsTo("POST", "/wallet/topup");
        // The dismissed opening sends nothing, so only the two chosen amounts are posted, in
        // order.
        QCOMPARE(sent.size(), 2);
        QCOMPARE(sent.at(0).body, QByteArray(R"({"amount_minor":2000})"));
        QCOMPARE(sent.at(1).body, QByteArray(R"({"amount_minor":5000})"));
    }

    // The sheet itself: 1000 chosen at first, a tap on $20 changes the button at once.
    void addFundsSheetView()
    {
        TestScope t;
        openWallet(t);
        QQmlEngine engine;
        // The sheet is built on its own in a fresh engine, starting on 1000. The fixed width gives
        // it room to lay out its presets.
        auto sheet = createQml(engine, Sheets::urlOf(Sheets::Sheet::WalletAddFunds).toString(), {{"amount", 1000}, {"width", 520}});
        QVERIFY(sheet);
        auto *pay = sheet->findChild<QQuickItem *>("payButton");
        QVERIFY(pay);
        QCOMPARE(pay->property("label").toString(), QStringLiteral("Pay $10.00 with card"));
        // Listens for the done signal before any clicks, so the single emission from the pay
        // button is caught.
        QSignalSpy done(sheet.get(), SIGNAL(done(QVariant)));
        auto *twenty = moneywin::item(qobject_cast<QQuickItem *>(sheet.get()), "preset2000");
        QVERIFY(twenty);
        QCOMPARE(twenty->property("text").toString(), QStringLiteral("$20"));
        // The click changes both the sheet's amount and the pay label at once, with no event loop
        // turn in between.
        QMetaObject::invokeMethod(twenty, "clicked");
        QCOMPARE(sheet->property("amount").toInt(), 2000);
        QCOMPARE(pay->property("label").toString(), QStringLiteral("Pay $20.00 with card"));
        QMetaObject::invokeMethod(pay, "clicked");
        QCOMPARE(done.size(), 1);
        // done carries the chosen amount in minor units.
        QCOMPARE(done.first().first().value<QVariant>().toInt(), 2000);
    }

    void topUpOutcomes_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("message");
        // A 200 with a non-empty authorization_url is the only case that gives the "opened tab"
        // message. A missing or empty URL gives the unavailable text.
        QTest::newRow("address") << 200 << QByteArray(R"({"authorization_url":"https:\/\/checkout.example/x"})")
                                 << "Complete your payment in the opened tab.";
        QTest::newRow("no address") << 200 << QByteArray(R"({"ok":true})") << "Checkout is unavailable right now.";
        QTest::newRow("empty address") << 200 << QByteArray(R"({"authorization_url":""})")
                                       << "Checkout is unavailable right now.";
        // An "error" field on a failure status is shown as it stands. A failure with only
        // "message" gets the fixed failure text instead.
        QTest::newRow("error text") << 422 << QByteArray(R"({"error":"Minimum top-up is $5"})") << "Minimum top-up is $5";
        QTest::newRow("message only") << 500 << QByteArray(R"({"message":"boom"})")
                                      << "Checkout failed. Paystack may not be configured yet.";
        // A body that is not an object gets the short failure text, whatever the status.
        QTest::newRow("not an object") << 200 << QByteArray("[1,2]") << "Checkout failed.";
    }
    void topUpOutcomes()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        TestScope t;
        serveWallet(t);
        t.service.on("POST", "/wallet/topup", ServiceDouble::Reply::raw(body, "application/json", status));
        openWallet(t);
        // The signed-in user is taken before paying, so the test can check that no outcome changes
        // the session user.
        const QJsonObject before = *t.session()->state().user();
        WalletScreenState wallet;
        syncAwait(wallet.payWithCardAsync(1000));
        // Each outcome shows exactly one message.
        QCOMPARE(t.snacks().size(), 1);
        QTEST(t.snacks().first(), "message");
        QCOMPARE(*t.session()->state().user(), before);
    }

    void topUpConnectionFailure()
    {
        // The double never answers, so the request can end only by failing. It shows the same text
        // as a 500 with only a message.
        TestScope t(300, 300);
        serveWallet(t);
        t.service.on("POST", "/wallet/topup", ServiceDouble::Reply::hang());
        openWallet(t);
        WalletScreenState wallet;
        syncAwait(wallet.payWithCardAsync(1000));
        QCOMPARE(t.snacks(), QStringList{"Checkout failed. Paystack may not be configured yet."});
    }

    // A message is shown only while the wallet is the current page.
    void messagesOnlyWhileShown()
    {
        TestScope t;
        serveWallet(t);
        // The reply comes 150 ms late, so there is time to leave the page while the request is
        // still open.
        t.service.on("POST", "/wallet/topup", ServiceDouble::Reply::json(QJsonObject{}).after(150));
        openWallet(t);
        auto wallet = std::make_unique<WalletScreenState>();
        wallet->payWithCard(1000);
        // Wait until the post has reached the double before moving away, so the reply is certain
        // to arrive after the route change.
        QVERIFY(spinUntil([&] { return t.service.requestsTo("POST", "/wallet/topup").size() == 1; }));
        t.scope->router()->go(QStringLiteral("/dashboard"));
        // 300 ms is longer than the 150 ms delay, so the reply has come back and been handled
        // before the check.
        QTest::qWait(300);
        QVERIFY(t.snacks().isEmpty());
        // Gone altogether while a request runs: nothing happens, nothing crashes.
        t.scope->router()->go(QStringLiteral("/wallet"));
        wallet->payWithCard(1000);
        QVERIFY(spinUntil([&] { return t.service.requestsTo("POST", "/wallet/topup").size() == 2; }));
        // The state object is destroyed while the second request is still waiting. Its late reply
        // must do nothing.
        wallet.reset();
        QTest::qWait(300);
        QVERIFY(t.snacks().isEmpty());
    }

    void redeemOutcomes_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("cleared");
        // The message is "Applied: +amount" followed by the sub, with the underscore turned into a
        // space. Without a sub, only the trailing space is left.
        QTest::newRow("amount and balance") << 200 << QByteArray(R"({"redeemed":{"amount":500,"sub":"sms_credit"}})")
                                            << "Applied: +500 sms credit" << true;
        QTest::newRow("amount without balance") << 200 << QByteArray(R"({"redeemed":{"amount":500}})") << "Applied: +500 "
                                                << true;
        // A 200 without a "redeemed" member gives the plain success text. A "redeemed" member that
        // is not an object is a failure.
        QTest::newRow("nothing redeemed") << 200 << QByteArray(R"({"ok":true})") << "Promo applied" << true;
        QTest::newRow("error text") << 400 << QByteArray(R"({"error":"Code already used"})") << "Code already used" << false;
        // A failure with no "error" field gets the fixed invalid-code text.
        QTest::newRow("no error text") << 404 << QByteArray(R"({"message":"nope"})") << "Invalid or expired promo code"
                                       << false;
        QTest::newRow("redeemed not an object") << 200 << QByteArray(R"({"redeemed":"yes"})") << "Could not redeem code."
                                                << false;
    }
    void redeemOutcomes()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, cleared);
        TestScope t;
        serveWallet(t);
        t.service.on("POST", "/wallet/redeem-promo", ServiceDouble::Reply::raw(body, "application/json", status));
        QJsonObject fresh = TestScope::defaultUser();
        // After a successful redeem, /me returns 500 sms credit, so the carousel's second value
        // shows that change.
        fresh.insert("wallet", QJsonObject{{"balances", QJsonObject{{"sms_credit", 500}}}});
        t.service.onJson("GET", "/me", fresh);
        openWallet(t);
        WalletScreenState wallet;
        // Wait for the first activity load to finish (Empty, since the list is empty) before
        // clearing, so the activity count below starts at zero.
        QVERIFY(spinUntil([&] { return wallet.txPhase() == listphase::Empty; }));
        // Spaces on both sides must be trimmed before sending.
        wallet.setCode(QStringLiteral("  WELCOME500 "));
        t.service.clearRequests();
        syncAwait(wallet.redeemAsync());
        QTEST(t.snacks().value(0), "message");
        // The first recorded request is the redeem post itself.
        QCOMPARE(t.service.requests().first().body, QByteArray(R"({"code":"WELCOME500"})"));
        // The code is cleared only on success. On failure it stays, so the user can correct it.
        QCOMPARE(wallet.code().isEmpty(), cleared);
        if (cleared) {
            // Balances read again before the message; the movements fetched again after it.
            QCOMPARE(t.service.requests().at(1).path, QStringLiteral("/me"));
            QCOMPARE(column(wallet.balances(), "value").at(1), QStringLiteral("500"));
            QVERIFY(spinUntil([&] { return t.service.requestsTo("GET", "/wallet/activity").size() == 1; }));
        } else {
            QTest::qWait(30);
            // After a failure nothing is fetched again. The 30 ms wait gives a wrongly started
            // fetch time to show up.
            QCOMPARE(t.service.requestsTo("GET", "/wallet/activity").size(), 0);
        }
    }

    void blankCodeSendsNothing_data()
    {
        QTest::addColumn<QString>("code");
        // Both an empty code and a whitespace-only code count as blank.
        QTest::newRow("empty") << QString();
        QTest::newRow("blank") << QStringLiteral("   \t");
    }
    void blankCodeSendsNothing()
    {
        QFETCH(QString, code);
        TestScope t;
        serveWallet(t);
        openWallet(t);
        WalletScreenState wallet;
        // Wait until the startup fetches are in, then clear them, so any request counted after
        // that comes from the redeem.
        QVERIFY(spinUntil([&] { return t.service.count() >= 1; }));
        t.service.clearRequests();
        wallet.setCode(code);
        syncAwait(wallet.redeemAsync());
        QTest::qWait(30);
        QCOMPARE(t.service.count(), 0);
        QVERIFY(t.snacks().isEmpty());
    }

    // The redeem sheet works on the wallet's own code: kept across openings; dismissing sends nothing.
    void redeemSheet()
    {
        TestScope t;
        serveWallet(t);
        // An empty reply object means the redeem succeeded with nothing to report.
        t.service.onJson("POST", "/wallet/redeem-promo", QJsonObject{});
        t.service.onJson("GET", "/me", TestScope::defaultUser());
        openWallet(t);
        WalletScreenState wallet;
        QVariant answer;
        sheetAnswers(t.scope->sheets()).answer = [&](Sheets::Sheet url, const QVariantMap &props) {
            if (url == Sheets::Sheet::WalletRedeem)
                props.value("screen").value<QObject *>()->setProperty("code", QStringLiteral("GIFT1"));
            // The first answer is null, which stands for a dismissed sheet. The second is true,
            // which confirms.
            return answer;
        };
        syncAwait(wallet.openRedeemAsync());
        // The code typed before dismissing is kept, and nothing is sent.
        QCOMPARE(wallet.code(), QStringLiteral("GIFT1"));
        QCOMPARE(t.service.requestsTo("POST", "/wallet/redeem-promo").size(), 0);
        answer = true;
        syncAwait(wallet.openRedeemAsync());
        QCOMPARE(t.service.requestsTo("POST", "/wallet/redeem-promo").size(), 1);
        // A confirmed redeem succeeds, which clears the code.
        QCOMPARE(wallet.code(), QString());
        QCOMPARE(t.snacks(), QStringList{"Promo applied"});
    }

    void pullToRefresh()
    {
        TestScope t;
        serveWallet(t, QJsonArray{move("topup", "cash", 100, "credit")});
        QJsonObject fresh = TestScope::defaultUser();
        // cash 990 is shown as $9.90 once the refresh has read /me.
        fresh.insert("wallet", QJsonObject{{"balances", QJsonObject{{"cash", 990}}}});
        t.service.onJson("GET", "/me", fresh);
        openWallet(t);
        WalletScreenState wallet;
        QVERIFY(spinUntil([&] { return wallet.txPhase() == listphase::List; }));
        t.service.clearRequests();
        syncAwait(wallet.refreshAsync());
        // refreshing is back to false by the time the awaited call returns.
        QVERIFY(!wallet.refreshing());
        QCOMPARE(wallet.mainBalance(), QStringLiteral("$9.90"));
        // The profile is read first. The activity list is fetched after that and not awaited,
        // which is why the test spins for it below.
        QCOMPARE(t.service.requests().first().path, QStringLiteral("/me"));
        QCOMPARE(wallet.txPhase(), listphase::List); // rows stay while it re-fetches
        QVERIFY(spinUntil([&] { return t.service.requestsTo("GET", "/wallet/activity").size() == 1; }));
    }

    void pullToRefreshFailsSilently()
    {
        TestScope t;
        serveWallet(t);
        // The failing /me is the only request. The activity list is not fetched again and no
        // message is shown.
        t.service.onJson("GET", "/me", QJsonObject{{"message", "oops"}}, 500);
        openWallet(t);
        WalletScreenState wallet;
        QVERIFY(spinUntil([&] { return wallet.txPhase() == listphase::Empty; }));
        t.service.clearRequests();
        syncAwait(wallet.refreshAsync());
        QTest::qWait(30);
        QCOMPARE(t.service.count(), 1);
        QVERIFY(t.snacks().isEmpty());
        QVERIFY(!wallet.refreshing());
    }

    void navigation_data()
    {
        QTest::addColumn<QString>("route");
        // Both routes replace the wallet instead of stacking on it, so the stack depth stays at 1.
        QTest::newRow("history") << "/billing";
        QTest::newRow("plans") << "/plans";
    }
    void navigation()
    {
        QFETCH(QString, route);
        TestScope t;
        serveWallet(t);
        openWallet(t);
        WalletScreenState wallet;
        wallet.go(route);
        QCOMPARE(t.scope->router()->path(), route);
        QCOMPARE(t.scope->router()->depth(), 1);
    }

    // In the root window: the mask flag covers every card, Tab reaches the controls in order,
    // and the quick action opens the add-funds sheet.
    void inTheWindow()
    {
        TestScope t;
        // Accessibility is switched on so that the tab and focus checks below can read accessible
        // names.
        QAccessible::setActive(true);
        serveWallet(t, QJsonArray{move("topup", "cash", 100, "credit", "2026-03-05T09:07:00Z")});
        t.signIn();
        QQmlEngine engine;
        // The real root window is loaded here, not a single page, so focus and the page stack act
        // as they do in the app.
        auto root = createQml(engine, QStringLiteral("qrc:/Orvinta/app/OrvintaApp.qml"));
        QVERIFY(root);
        WindowDriver w{qobject_cast<QQuickWindow *>(root.get())};
        QVERIFY(w.window);
        w.window->resize(1200, 900);
        t.scope->router()->go(QStringLiteral("/wallet"));
        QVERIFY(w.settledOn(QStringLiteral("walletScreen")));
        QVERIFY(spinUntil([&] { return w.item("transactions") && w.item("transactions")->isVisible(); }));
        // Wait until all four balance values exist before looking at the carousel.
        QVERIFY(spinUntil([&] { return moneywin::items(w.page(), "balanceValue").size() == 4; }));

        // One mask flag for the four cards.
        auto *carousel = w.item("walletCarousel");
        QVERIFY(carousel);
        QVERIFY(!carousel->property("hidden").toBool());
        auto values = moneywin::items(carousel, "balanceValue");
        QCOMPARE(values.size(), 4);
        auto *eye = moneywin::item(carousel, "maskButton");
        QVERIFY(eye);
        QMetaObject::invokeMethod(eye, "clicked");
        // One tap on the mask button masks all four values with the same fixed string.
        for (QQuickItem *v : values)
            QCOMPARE(v->property("text").toString(), QStringLiteral("\u2022\u2022\u2022\u2022\u2022\u2022"));

        // Tab order through the page body.
        w.item("refreshButton")->forceActiveFocus(Qt::TabFocusReason);
        const QStringList names = moneywin::tabNames(w.window, w.page());
        QVERIFY2(moneywin::inOrder(names, {"Refresh", "Balances", "Show balances", "Add Funds", "Redeem", "Add Funds",
                                           "Redeem", "History", "Plans", "View Details", "See All",
                                           "Recent Transactions", "Add funds with card"}),
                 qPrintable(names.join(" | ")));

        // Keyboard: the quick action opens the sheet, Escape closes it without a request.
        w.item("actionAddFunds")->forceActiveFocus(Qt::TabFocusReason);
        // Return on the focused quick action opens the add-funds sheet. Focus then lands on the
        // $10 preset.
        QTest::keyClick(w.window, Qt::Key_Return);
        QVERIFY(spinUntil([&] { return t.scope->sheets()->openCount() == 1; }));
        QVERIFY(spinUntil([&] { return w.window->activeFocusItem()
                                       && moneywin::accessibleName(w.window->activeFocusItem()) == QStringLiteral("$10"); }));
        QTest::keyClick(w.window, Qt::Key_Escape);
        QVERIFY(spinUntil([&] { return t.scope->sheets()->openCount() == 0; }));
        // The short wait lets a wrongly started top-up reach the double before the count is
        // checked.
        QTest::qWait(50);
        QCOMPARE(t.service.requestsTo("POST", "/wallet/topup").size(), 0);

        // Leaving and coming back forgets the mask.
        t.scope->router()->go(QStringLiteral("/dashboard"));
        // The dashboard's stats reply is registered so that the dashboard can settle.
        t.service.onJson("GET", "/me/stats", withData(QJsonObject{}));
        QVERIFY(w.settledOn(QStringLiteral("dashboardScreen")));
        t.scope->router()->go(QStringLiteral("/wallet"));
        QVERIFY(w.settledOn(QStringLiteral("walletScreen")));
        // The mask is lost when the page is left. The wallet shows its values again after coming
        // back.
        QVERIFY(!w.item("walletCarousel")->property("hidden").toBool());
    }
};

QTEST_MAIN(WalletTest)
#include "test_wallet.moc"
