/*
 * Tests the add-ons screen at three levels: the pure builders addons::card and addons::cards, the
 * AddonsScreenState and PaymentVerifier objects against a service double, and the full app window
 * driven by keyboard. Every stateful test first builds a TestScope, registers canned replies, and
 * signs in and routes to /addons through openAddons. Only after that does it create the screen
 * state, whose construction issues the first GET /addons that the refetch counts are measured
 * from. Results are checked through the requests the double recorded, the snack messages shown,
 * the sheets opened and the session's user.
 */
#include "core/network/session_access.h"
#include "ui/account/addons_screen.h"
#include "support/sheet_answers.h"

#include "core/feedback.h"
#include "core/network/session_notifier.h"
#include "core/providers/data_providers.h"
#include "core/router/router.h"
#include "core/sheets.h"
#include "money_window.h"
#include "support/tone_name.h"

#include <QJsonArray>
#include <QQuickStyle>
#include <QSignalSpy>
#include <QTest>

namespace {
// kSms has only price_minor, so its card computes the price. kEmail also has price_display, which
// the card shows instead of its price_minor, as the prices rows confirm.
const QJsonObject kSms{{"key", "sms"}, {"name", "Bulk SMS"}, {"price_minor", 499}};
const QJsonObject kEmail{{"key", "email"}, {"name", "Bulk Email"}, {"price_minor", 900}, {"price_display", "\u20A6 1,500"}};

// Shape of a /addons reply: a data array of add-on objects and an active array of keys.
QJsonObject catalogue(const QJsonArray &data, const QJsonArray &active)
{
    return QJsonObject{{"data", data}, {"active", active}};
}

// The default test user with its addons list replaced. The session's hasSms and hasEmail follow
// this list.
QJsonObject userWith(const QJsonArray &addons)
{
    QJsonObject u = TestScope::defaultUser();
    u.insert("addons", addons);
    return u;
}

// By default both add-ons are listed, only sms is active, and the signed-in user holds sms alone.
// GET /notifications is given an empty list so that request also has a reply.
void openAddons(TestScope &t, const QJsonObject &cat = catalogue({kSms, kEmail}, {"sms"}))
{
    t.service.onJson("GET", "/addons", cat);
    t.service.onJson("GET", "/notifications", QJsonObject{{"data", QJsonArray{}}});
    t.signIn(QStringLiteral("tok-1"), userWith({"sms"}));
    t.scope->router()->go(QStringLiteral("/addons"));
    // Confirms the router accepted the route. A user the gate rejects would leave the path
    // elsewhere.
    QCOMPARE(t.scope->router()->path(), QStringLiteral("/addons"));
}
} // namespace

class AddonsTest : public QObject
{
    Q_OBJECT

private slots:
    // Set once, before any QML is created in inTheWindow.
    void initTestCase() { QQuickStyle::setStyle(QStringLiteral("Material")); }

    // Rows cover both known keys, an unknown key and a missing key. The last two fall back to the
    // same bolt icon, Indigo tone, no bullets and a "Pay-as-you-go" rate with an empty note.
    void cardContent_data()
    {
        QTest::addColumn<QJsonObject>("addon");
        QTest::addColumn<QString>("icon");
        QTest::addColumn<QString>("tone");
        QTest::addColumn<QStringList>("bullets");
        QTest::addColumn<QString>("rate");
        QTest::addColumn<QString>("note");
        QTest::newRow("sms") << kSms << "sms" << "Indigo"
                             << QStringList{"Send SMS to one or thousands of numbers", "AI drafting + voice dictation",
                                            "Scheduling & delivery tracking"}
                             << "From $0.01" << "per SMS \u2014 pay only for what you send";
        QTest::newRow("email") << kEmail << "alternate_email" << "Violet"
                               << QStringList{"Branded bulk email campaigns", "Custom logo, colours & reply-to",
                                              "Full send history"}
                               << "$0.003" << "per email \u2014 just $3 per 1,000";
        QTest::newRow("other") << QJsonObject{{"key", "voice_pro"}, {"name", "Voice Pro"}} << "bolt" << "Indigo"
                               << QStringList{} << "Pay-as-you-go" << "";
        QTest::newRow("no key") << QJsonObject{{"name", "Mystery"}} << "bolt" << "Indigo" << QStringList{}
                                << "Pay-as-you-go" << "";
    }
    void cardContent()
    {
        QFETCH(QJsonObject, addon);
        // Called with an empty active list, so every card must come back inactive.
        const QVariantMap c = addons::card(addon, {});
        QTEST(c.value("icon").toString(), "icon");
        // The tone is stored as an int and compared through toneName.
        QTEST(toneName(c.value("tone").toInt()), "tone");
        QTEST(c.value("bullets").toStringList(), "bullets");
        QTEST(c.value("rate").toString(), "rate");
        QTEST(c.value("note").toString(), "note");
        QVERIFY(!c.value("active").toBool());
    }

    // price_minor is in minor units, so 499 gives $4.99, 1000 gives $10.00, and a missing price
    // gives $0.00. A price_display value is used verbatim in both texts.
    void prices_data()
    {
        QTest::addColumn<QJsonObject>("addon");
        QTest::addColumn<QString>("priceLine");
        QTest::addColumn<QString>("button");
        QTest::newRow("computed") << kSms << "$4.99 / month + usage" << "Subscribe \u2014 $4.99/mo";
        QTest::newRow("display text") << kEmail << "\u20A6 1,500 / month + usage" << "Subscribe \u2014 \u20A6 1,500/mo";
        QTest::newRow("no price") << QJsonObject{{"key", "x"}} << "$0.00 / month + usage" << "Subscribe \u2014 $0.00/mo";
        QTest::newRow("whole dollars") << QJsonObject{{"key", "x"}, {"price_minor", 1000}} << "$10.00 / month + usage"
                                       << "Subscribe \u2014 $10.00/mo";
    }
    void prices()
    {
        QFETCH(QJsonObject, addon);
        const QVariantMap c = addons::card(addon, {});
        QTEST(c.value("priceLine").toString(), "priceLine");
        QTEST(c.value("subscribeLabel").toString(), "button");
    }

    // Cards keep the order of the data array and take active from the key list. An empty blurb
    // stays empty, and a reply without data gives no cards.
    void activeAndOrder()
    {
        QJsonObject blurbed = kEmail;
        blurbed.insert("blurb", "Reach inboxes.");
        const QVariantList cards = addons::cards(catalogue({kSms, blurbed, QJsonObject{{"key", "fax"}, {"blurb", ""}}}, {"sms"}));
        QCOMPARE(cards.size(), 3);
        QCOMPARE(cards.at(0).toMap().value("key").toString(), QStringLiteral("sms"));
        QVERIFY(cards.at(0).toMap().value("active").toBool());
        QVERIFY(!cards.at(1).toMap().value("active").toBool());
        QCOMPARE(cards.at(1).toMap().value("blurb").toString(), QStringLiteral("Reach inboxes."));
        QCOMPARE(cards.at(2).toMap().value("blurb").toString(), QString());
        QVERIFY(addons::cards(QJsonObject{}).isEmpty());
        // Keys compared by their text form.
        QVERIFY(addons::cards(catalogue({QJsonObject{{"key", 7}}}, {"7"})).first().toMap().value("active").toBool());
    }

    // A screen starts in Loading and reaches List even when the catalogue is empty. A 500 reply to
    // a fresh screen ends in Error.
    void phases()
    {
        TestScope t;
        openAddons(t, catalogue({}, {}));
        {
            AddonsScreenState screen;
            QCOMPARE(screen.phase(), listphase::Loading);
            QVERIFY(spinUntil([&] { return screen.phase() == listphase::List; }));
            QVERIFY(screen.cards().isEmpty());
        }
        t.service.onJson("GET", "/addons", QJsonObject{{"message", "x"}}, 500);
        QTest::qWait(20);
        AddonsScreenState again;
        QVERIFY(spinUntil([&] { return again.phase() == listphase::Error; }));
        // Two GETs, one per screen state: the second screen loaded again rather than reusing the
        // first one's result.
        QCOMPARE(t.service.requestsTo("GET", "/addons").size(), 2);
    }

    // Only a reply with both a non-empty authorization_url and a non-empty reference opens the
    // payment sheet, and that case shows no snack. An "already" reply shows its own message and
    // refetches once. Every other case, including a non-object body and an HTTP error, shows the
    // single failure message and refetches nothing.
    void subscribeOutcomes_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("dialog");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<int>("refetches");
        const QStringList failed{"Could not start checkout. Please try again."};
        QTest::newRow("checkout") << 200 << QByteArray(R"({"authorization_url":"https:\/\/pay.example/x","reference":"ref-1"})")
                                  << true << QStringList{} << 0;
        QTest::newRow("already") << 200 << QByteArray(R"({"already":true})") << false
                                 << QStringList{"This add-on is already active."} << 1;
        QTest::newRow("empty reference") << 200 << QByteArray(R"({"authorization_url":"https:\/\/pay.example/x","reference":""})")
                                         << false << failed << 0;
        QTest::newRow("no address") << 200 << QByteArray(R"({"reference":"ref-1"})") << false << failed << 0;
        QTest::newRow("empty address") << 200 << QByteArray(R"({"authorization_url":"","reference":"ref-1"})") << false
                                       << failed << 0;
        QTest::newRow("http error") << 402 << QByteArray(R"({"message":"no card"})") << false << failed << 0;
        QTest::newRow("not an object") << 200 << QByteArray(R"("ok")") << false << failed << 0;
    }
    void subscribeOutcomes()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, dialog);
        QFETCH(int, refetches);
        TestScope t;
        // Registered before openAddons, since only the screen state created later posts to this
        // path.
        t.service.on("POST", "/addons/subscribe", ServiceDouble::Reply::raw(body, "application/json", status));
        openAddons(t);
        AddonsScreenState screen;
        QVERIFY(spinUntil([&] { return screen.phase() == listphase::List; }));
        QVariantMap dialogProps;
        // Records the props the sheet was opened with and answers with a null QVariant, so the
        // sheet returns at once with no result.
        sheetAnswers(t.scope->sheets()).answer = [&](Sheets::Sheet, const QVariantMap &props) {
            dialogProps = props;
            return QVariant();
        };
        syncAwait(screen.subscribeAsync(QStringLiteral("email")));
        QCOMPARE(t.service.requestsTo("POST", "/addons/subscribe").first().body, QByteArray(R"({"key":"email"})"));
        QCOMPARE(sheetAnswers(t.scope->sheets()).shown.contains(Sheets::Sheet::AddonsPayment), dialog);
        if (dialog)
            QCOMPARE(dialogProps.value("reference").toString(), QStringLiteral("ref-1"));
        QTEST(t.snacks(), "shown");
        // One GET from the screen's first load, plus any refetch the outcome triggers.
        QVERIFY(spinUntil([&] { return t.service.requestsTo("GET", "/addons").size() == 1 + refetches; }));
    }

    // The screen went away while the checkout ran: no dialog.
    void noDialogAfterLeaving()
    {
        TestScope t;
        // The reply is delayed by 100 ms so that the route change below happens while the request
        // is still in flight.
        t.service.on("POST", "/addons/subscribe",
                     ServiceDouble::Reply::json(QJsonObject{{"authorization_url", "https://p/x"}, {"reference", "r"}}).after(100));
        openAddons(t);
        AddonsScreenState screen;
        // With false the add-on is treated as inactive and toggle subscribes; noBusyMark shows
        // that true cancels instead.
        screen.toggle(QStringLiteral("email"), false);
        QVERIFY(spinUntil([&] { return t.service.requestsTo("POST", "/addons/subscribe").size() == 1; }));
        t.scope->router()->go(QStringLiteral("/dashboard"));
        // Long enough for the delayed reply to arrive and be handled after the screen has gone.
        QTest::qWait(250);
        QCOMPARE(t.scope->sheets()->openCount(), 0);
    }

    // Confirmation needs both status success and a user. A user with any other status, or with
    // none, still updates the session (hasEmail true) but shows the pending message. A missing
    // user or an HTTP error shows the retry message and leaves the session unchanged.
    void verifyOutcomes_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("confirmed");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("hasEmail");
        const QByteArray user = R"("user":{"name":"Ada","phone_verified":true,"addons":["sms","email"]})";
        QTest::newRow("success") << 200 << QByteArray("{\"status\":\"success\"," + user + "}") << true
                                 << "Payment confirmed \u2014 add-on unlocked! \U0001F389" << true;
        QTest::newRow("pending") << 200 << QByteArray("{\"status\":\"pending\"," + user + "}") << false
                                 << "Payment not completed yet. Finish in the opened tab, then tap Verify." << true;
        QTest::newRow("no status") << 200 << QByteArray("{" + user + "}") << false
                                   << "Payment not completed yet. Finish in the opened tab, then tap Verify." << true;
        QTest::newRow("no user") << 200 << QByteArray(R"({"status":"success"})") << false
                                 << "Could not verify yet. Please try again in a moment." << false;
        QTest::newRow("http error") << 500 << QByteArray(R"({"message":"x"})") << false
                                    << "Could not verify yet. Please try again in a moment." << false;
    }
    void verifyOutcomes()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, confirmed);
        TestScope t;
        t.service.on("POST", "/payments/verify", ServiceDouble::Reply::raw(body, "application/json", status));
        openAddons(t);
        // Resets the user to one with no add-ons, so that hasEmail reflects only what the verify
        // reply delivers.
        SessionAccess::setSession(t.session(), QStringLiteral("tok-1"), userWith({}));
        AddonsScreenState screen;
        QVERIFY(spinUntil([&] { return screen.phase() == listphase::List; }));
        PaymentVerifier verifier;
        verifier.setReference(QStringLiteral("ref-9"));
        // Tracks confirmed and verifyingChanged. Both are checked after the awaited call, so the
        // signals arrive synchronously with respect to it.
        QSignalSpy done(&verifier, &PaymentVerifier::confirmed);
        QSignalSpy busy(&verifier, &PaymentVerifier::verifyingChanged);
        syncAwait(verifier.verifyAsync());
        QCOMPARE(t.service.requestsTo("POST", "/payments/verify").first().body, QByteArray(R"({"reference":"ref-9"})"));
        QCOMPARE(done.size(), confirmed ? 1 : 0);
        QCOMPARE(verifier.verifying(), confirmed); // the buttons come back unless it closes
        QVERIFY(busy.size() >= 1);
        QCOMPARE(t.snacks().size(), 1);
        QTEST(t.snacks().first(), "message");
        // The new user reaches the session at once (in memory).
        QTEST(t.session()->hasEmail(), "hasEmail");
        // Only a confirmed payment triggers a refetch of the catalogue.
        QVERIFY(spinUntil([&] { return t.service.requestsTo("GET", "/addons").size() == (confirmed ? 2 : 1); }));
    }

    // Closed by a tap outside while the request ran: the message still comes, nothing crashes.
    void resultAfterDismissal()
    {
        TestScope t;
        // The reply is delayed by 150 ms so that the verifier can be destroyed before it arrives.
        t.service.on("POST", "/payments/verify",
                     ServiceDouble::Reply::json(QJsonObject{{"status", "success"},
                                                            {"user", userWith({"sms", "email"})}})
                         .after(150));
        openAddons(t);
        AddonsScreenState screen;
        auto verifier = std::make_unique<PaymentVerifier>();
        verifier->setReference(QStringLiteral("ref-2"));
        verifier->verify();
        verifier->verify(); // a second tap while verifying does nothing
        QVERIFY(spinUntil([&] { return t.service.requestsTo("POST", "/payments/verify").size() == 1; }));
        // Destroys the verifier while its request is pending; the snack and the session update
        // must still arrive.
        verifier.reset();
        QVERIFY(spinUntil([&] { return t.snacks().size() == 1; }));
        QCOMPARE(t.snacks().first(), QStringLiteral("Payment confirmed \u2014 add-on unlocked! \U0001F389"));
        QVERIFY(t.session()->hasEmail());
        // Waits briefly to show that nothing retried the verification after the verifier was gone.
        QTest::qWait(50);
        QCOMPARE(t.service.requestsTo("POST", "/payments/verify").size(), 1);
    }

    // The redirect gate follows the verified user at once.
    void gatesFollowTheNewUser()
    {
        TestScope t;
        t.service.onJson("POST", "/payments/verify", QJsonObject{{"status", "success"}, {"user", userWith({"sms", "email"})}});
        openAddons(t);
        // The user lacks the email add-on, so the router gate sends /email back to /addons.
        t.scope->router()->go(QStringLiteral("/email"));
        QCOMPARE(t.scope->router()->path(), QStringLiteral("/addons"));
        PaymentVerifier verifier;
        verifier.setReference(QStringLiteral("ref-3"));
        syncAwait(verifier.verifyAsync());
        // Without signing in again, the same route is now accepted, because verifyAsync put the
        // new user into the session.
        t.scope->router()->go(QStringLiteral("/email"));
        QCOMPARE(t.scope->router()->path(), QStringLiteral("/email"));
    }

    void cancelOutcomes_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("hasSms");
        // Only a reply that carries a user counts as cancelled. That user replaces the session's
        // user, which drops SMS access and triggers one refetch. An error or a reply without a
        // user leaves the session as it was.
        QTest::newRow("cancelled") << 200 << QByteArray(R"({"user":{"name":"Ada","phone_verified":true,"addons":[]}})")
                                   << "Add-on cancelled." << false;
        QTest::newRow("no user") << 200 << QByteArray(R"({"ok":true})") << "Something went wrong. Please try again." << true;
        QTest::newRow("http error") << 500 << QByteArray(R"({"message":"x"})") << "Something went wrong. Please try again."
                                    << true;
    }
    void cancelOutcomes()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, hasSms);
        TestScope t;
        t.service.on("POST", "/addons/cancel", ServiceDouble::Reply::raw(body, "application/json", status));
        openAddons(t);
        AddonsScreenState screen;
        QVERIFY(spinUntil([&] { return screen.phase() == listphase::List; }));
        syncAwait(screen.cancelAsync(QStringLiteral("sms")));
        QCOMPARE(t.service.requestsTo("POST", "/addons/cancel").first().body, QByteArray(R"({"key":"sms"})"));
        QTEST(t.snacks().value(0), "message");
        QCOMPARE(t.session()->hasSms(), hasSms);
        QVERIFY(spinUntil([&] { return t.service.requestsTo("GET", "/addons").size() == (hasSms ? 1 : 2); }));
    }

    // No busy mark on the card buttons: a second tap sends a second request.
    void noBusyMark()
    {
        TestScope t;
        // The reply is delayed by 80 ms so that both taps are sent before the first answer comes
        // back.
        t.service.on("POST", "/addons/cancel",
                     ServiceDouble::Reply::json(QJsonObject{{"user", userWith({})}}).after(80));
        openAddons(t);
        AddonsScreenState screen;
        screen.toggle(QStringLiteral("sms"), true);
        screen.toggle(QStringLiteral("sms"), true);
        // One snack per reply, which shows that both requests ran to completion.
        QVERIFY(spinUntil([&] { return t.snacks().size() == 2; }));
        QCOMPARE(t.service.requestsTo("POST", "/addons/cancel").size(), 2);
    }

    void inTheWindow()
    {
        TestScope t;
        // Accessibility is turned on so that accessibleName returns real names for tabNames to
        // collect.
        QAccessible::setActive(true);
        t.service.onJson("POST", "/addons/subscribe",
                         QJsonObject{{"authorization_url", "https://pay.example/x"}, {"reference", "ref-w"}});
        // The pending verify reply keeps the payment sheet open for the keyboard steps below.
        t.service.onJson("POST", "/payments/verify", QJsonObject{{"status", "pending"}, {"user", userWith({"sms"})}});
        openAddons(t);
        QQmlEngine engine;
        // Loads the real app root window, which opens on the /addons route set by openAddons.
        auto root = createQml(engine, QStringLiteral("qrc:/Orvinta/app/OrvintaApp.qml"));
        QVERIFY(root);
        WindowDriver w{qobject_cast<QQuickWindow *>(root.get())};
        // Presumably wide enough to lay out the add-on cards, so that both buttons can be found.
        w.window->resize(1200, 900);
        QVERIFY(w.settledOn(QStringLiteral("addonsScreen")));
        // Card buttons are view delegates that appear only after the catalogue loads, so the test
        // waits for them.
        QVERIFY(spinUntil([&] { return moneywin::item(w.page(), "addonButton_email") != nullptr; }));
        auto *active = moneywin::item(w.page(), "addonButton_sms");
        // An active card's button reads "Cancel add-on". Its accessible name also carries the
        // add-on name, as the Tab order check below expects.
        QCOMPARE(active->property("text").toString(), QStringLiteral("Cancel add-on"));
        QCOMPARE(moneywin::item(w.page(), "addonButton_email")->property("text").toString(), QStringLiteral("Subscribe \u2014 \u20A6 1,500/mo"));
        active->forceActiveFocus(Qt::TabFocusReason);
        // Starting from the sms button, Tab must reach the email button later, whatever other
        // stops lie in between.
        const QStringList names = moneywin::tabNames(w.window, w.page());
        QVERIFY2(moneywin::inOrder(names, {"Cancel add-on Bulk SMS", "Subscribe \u2014 \u20A6 1,500/mo"}),
                 qPrintable(names.join(" | ")));

        // Down and Up move between the cards.
        active->forceActiveFocus(Qt::TabFocusReason);
        // Down and Up move focus straight between the card buttons rather than walking the Tab
        // chain.
        QTest::keyClick(w.window, Qt::Key_Down);
        QVERIFY(spinUntil([&] { return w.window->activeFocusItem()->objectName() == QStringLiteral("addonButton_email"); }));
        QTest::keyClick(w.window, Qt::Key_Up);
        QVERIFY(spinUntil([&] { return w.window->activeFocusItem()->objectName() == QStringLiteral("addonButton_sms"); }));

        // Subscribe by keyboard: the dialog opens with Verify focused; pending keeps it open.
        moneywin::item(w.page(), "addonButton_email")->forceActiveFocus(Qt::TabFocusReason);
        // Return on the email button subscribes. The double returns a checkout, so the payment
        // sheet opens with focus on its verify button.
        QTest::keyClick(w.window, Qt::Key_Return);
        QVERIFY(spinUntil([&] { return t.scope->sheets()->openCount() == 1; }));
        QVERIFY(spinUntil([&] { return w.window->activeFocusItem()
                                       && w.window->activeFocusItem()->objectName() == QStringLiteral("verifyButton"); }));
        // Return presses the verify button. The pending reply shows its message and keeps the
        // sheet open until Escape closes it.
        QTest::keyClick(w.window, Qt::Key_Return);
        QVERIFY(spinUntil([&] { return !t.snacks().isEmpty(); }));
        QCOMPARE(t.snacks().first(),
                 QStringLiteral("Payment not completed yet. Finish in the opened tab, then tap Verify."));
        QCOMPARE(t.scope->sheets()->openCount(), 1);
        QTest::keyClick(w.window, Qt::Key_Escape);
        QVERIFY(spinUntil([&] { return t.scope->sheets()->openCount() == 0; }));
    }
};

QTEST_MAIN(AddonsTest)
#include "test_addons.moc"
