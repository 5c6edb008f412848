// Wallet, payment, add-on, plan and billing operations over real HTTP.
#include "support/ops_fixture.h"

#include <QJsonDocument>
#include <QTest>

namespace {
// Parses a limit argument. The literal "none" becomes an empty optional, which the setLimits rows
// expect to be sent as JSON null. Any other text goes through toLongLong, so "0" stays a real zero
// limit and does not collapse into null.
std::optional<qint64> minor(const QString &text)
{
    return text == "none" ? std::nullopt : std::optional<qint64>(text.toLongLong());
}

// Runs one named session operation with its string arguments and waits for it with syncAwait. It
// folds the outcome into a QJsonValue so every table row can compare against one JSON result
// column. Operations that return nothing give null. Arguments are read by index without a size
// check, so each row must supply as many as its operation uses.
QJsonValue run(SessionNotifier *s, const QString &op, const QStringList &a)
{
    if (op == "setLimits") { syncAwait(s->setLimits(minor(a[0]), minor(a[1]))); return QJsonValue::Null; }
    if (op == "startTopUp") {
        const auto url = syncAwait(s->startTopUp(a[0].toLongLong()));
        // startTopUp yields an optional URL. An absent one becomes JSON null, as in the
        // "startTopUp no url" row, whose reply is {}.
        return url ? QJsonValue(*url) : QJsonValue(QJsonValue::Null);
    }
    if (op == "redeemPromo") return syncAwait(s->redeemPromo(a[0]));
    if (op == "verifyPayment") return syncAwait(s->verifyPayment(a[0]));
    if (op == "startAddonCheckout") return syncAwait(s->startAddonCheckout(a[0]));
    if (op == "cancelAddon") { syncAwait(s->cancelAddon(a[0])); return QJsonValue::Null; }
    if (op == "devSwitchPlan") { syncAwait(s->devSwitchPlan(a[0])); return QJsonValue::Null; }
    if (op == "invoicePdfBytes") {
        // The PDF bytes come back hex-encoded as Latin-1 text so binary content fits in a JSON
        // string. The argument goes through jsonValue, so a row can give the invoice id as any
        // JSON value.
        return QString::fromLatin1(syncAwait(s->invoicePdfBytes(jsonValue(a[0]))).toHex());
    }
    // An unknown op name aborts the whole run rather than failing one row, so a mistyped op column
    // shows up at once.
    qFatal("unknown op %s", qPrintable(op));
    return {};
}

// The user in this reply lists only the "email" add-on. memoryOnlyUser relies on this to see
// hasSms turn false and hasEmail true once the reply's user replaces the session's.
const char *kUserReply = "{'status':'success','user':{'name':'Ada','addons':['email']}}";
} // namespace

class OpsMoneyTest : public QObject
{
    Q_OBJECT

private slots:
    void requestsAndResults_data()
    {
        // Each row gives the op, its args and the canned reply, then the method, path and body the
        // request must carry, then the expected result.
        addRequestColumns();

        QTest::newRow("setLimits numbers") << "setLimits" << args({"5000", "200"}) << j("{}") << QByteArray("PUT")
            << "/wallet/limits" << j("{'daily_spend_limit_minor':5000,'low_balance_threshold_minor':200}") << j("null");
        QTest::newRow("setLimits none sends null") << "setLimits" << args({"none", "none"}) << j("{}") << QByteArray("PUT")
            << "/wallet/limits" << j("{'daily_spend_limit_minor':null,'low_balance_threshold_minor':null}") << j("null");
        QTest::newRow("setLimits zero and none") << "setLimits" << args({"0", "none"}) << j("{}") << QByteArray("PUT")
            << "/wallet/limits" << j("{'daily_spend_limit_minor':0,'low_balance_threshold_minor':null}") << j("null");
        QTest::newRow("startTopUp") << "startTopUp" << args({"2500"}) << j("{'authorization_url':'https://pay/x'}")
            << QByteArray("POST") << "/wallet/topup" << j("{'amount_minor':2500}") << j("'https://pay/x'");
        QTest::newRow("startTopUp no url") << "startTopUp" << args({"100"}) << j("{}") << QByteArray("POST")
            << "/wallet/topup" << j("{'amount_minor':100}") << j("null");
        QTest::newRow("redeemPromo trims") << "redeemPromo" << args({"  SAVE5 "}) << j("{'redeemed':{'amount':500,'sub':'sms_credit'}}")
            << QByteArray("POST") << "/wallet/redeem-promo" << j("{'code':'SAVE5'}") << j("'Applied: +500 sms credit'");
        QTest::newRow("redeemPromo no redeemed") << "redeemPromo" << args({"X"}) << j("{}") << QByteArray("POST")
            << "/wallet/redeem-promo" << j("{'code':'X'}") << j("'Promo applied'");
        // A null amount falls back to the generic "Promo applied" text, the same as a reply with
        // no redeemed object.
        QTest::newRow("redeemPromo null amount") << "redeemPromo" << args({"X"}) << j("{'redeemed':{'amount':null,'sub':'cash'}}")
            << QByteArray("POST") << "/wallet/redeem-promo" << j("{'code':'X'}") << j("'Promo applied'");
        // A numeric amount without a sub still gets the "Applied" prefix. The missing sub leaves a
        // trailing space after the number.
        QTest::newRow("redeemPromo amount, no sub") << "redeemPromo" << args({"X"}) << j("{'redeemed':{'amount':2.5}}")
            << QByteArray("POST") << "/wallet/redeem-promo" << j("{'code':'X'}") << j("'Applied: +2.5 '");
        // A text amount is shown as it stands, and underscores in sub become spaces:
        // reward_points_x reads as "reward points x", as sms_credit reads "sms credit".
        QTest::newRow("redeemPromo text amount") << "redeemPromo" << args({"X"}) << j("{'redeemed':{'amount':'1,000','sub':'reward_points_x'}}")
            << QByteArray("POST") << "/wallet/redeem-promo" << j("{'code':'X'}") << j("'Applied: +1,000 reward points x'");
        // A credit shows as the wallet shows one: 1e308 is no 309-digit figure.
        QTest::newRow("redeemPromo huge amount") << "redeemPromo" << args({"X"}) << j("{'redeemed':{'amount':1e308,'sub':'sms_credit'}}")
            << QByteArray("POST") << "/wallet/redeem-promo" << j("{'code':'X'}") << j("'Applied: +1e+308 sms credit'");
        QTest::newRow("verifyPayment") << "verifyPayment" << args({"ref_1"}) << j(kUserReply) << QByteArray("POST")
            << "/payments/verify" << j("{'reference':'ref_1'}") << j("'success'");
        // A reply without a status yields an empty string, not null.
        QTest::newRow("verifyPayment no status") << "verifyPayment" << args({"ref_1"}) << j("{'user':{}}")
            << QByteArray("POST") << "/payments/verify" << j("{'reference':'ref_1'}") << j("''");
        // The checkout reply object is handed back unchanged as the result.
        QTest::newRow("startAddonCheckout") << "startAddonCheckout" << args({"sms"})
            << j("{'already':false,'authorization_url':'u','reference':'r'}") << QByteArray("POST") << "/addons/subscribe"
            << j("{'key':'sms'}") << j("{'already':false,'authorization_url':'u','reference':'r'}");
        QTest::newRow("cancelAddon") << "cancelAddon" << args({"sms"}) << j(kUserReply) << QByteArray("POST")
            << "/addons/cancel" << j("{'key':'sms'}") << j("null");
        QTest::newRow("devSwitchPlan") << "devSwitchPlan" << args({"pro"}) << j(kUserReply) << QByteArray("POST")
            << "/account/dev-plan" << j("{'key':'pro'}") << j("null");
    }
    void requestsAndResults()
    {
        // Every row runs against a session signed in as defaultUser, and run performs the row's
        // op.
        checkRequestAndResult(run, TestScope::defaultUser());
    }

    // The change is applied on the server; a failed refresh afterwards does not undo that for the caller.
    void refreshAfterChange_data()
    {
        QTest::addColumn<QString>("op");
        QTest::addColumn<QStringList>("a");
        QTest::addColumn<int>("meStatus");
        // Each row expects exactly two requests: the change itself, then a GET /me whose status
        // varies.
        QTest::newRow("setLimits, /me ok") << "setLimits" << args({"100", "none"}) << 200;
        QTest::newRow("setLimits, /me 500") << "setLimits" << args({"100", "none"}) << 500;
        QTest::newRow("setLimits, /me 401") << "setLimits" << args({"100", "none"}) << 401;
        QTest::newRow("redeemPromo, /me ok") << "redeemPromo" << args({"P"}) << 200;
        QTest::newRow("redeemPromo, /me 500") << "redeemPromo" << args({"P"}) << 500;
        QTest::newRow("redeemPromo, /me 401") << "redeemPromo" << args({"P"}) << 401;
    }
    void refreshAfterChange()
    {
        QFETCH(QString, op);
        QFETCH(QStringList, a);
        QFETCH(int, meStatus);
        TestScope t;
        t.signIn(QStringLiteral("tok-1"));
        t.service.onJson("PUT", "/wallet/limits", QJsonObject{});
        // Both change routes are registered in every row, so one setup serves either op. Only the
        // route of the row's op is requested.
        t.service.on("POST", "/wallet/redeem-promo", ServiceDouble::Reply::raw(j("{'redeemed':{'amount':5,'sub':'cash'}}"), "application/json"));
        QJsonObject fresh = TestScope::defaultUser();
        // The fresh user differs from defaultUser only by this key, so its presence after the call
        // tells whether the /me reply was adopted.
        fresh["daily_spend_limit_minor"] = 100;
        t.service.onJson("GET", "/me", fresh, meStatus);
        const QJsonValue result = run(t.session(), op, a);
        // Amount 5 with sub cash gives "Applied: +5 cash". The result comes from the change's own
        // reply even when /me then fails.
        if (op == "redeemPromo")
            QCOMPARE(result.toString(), QStringLiteral("Applied: +5 cash"));
        // Exactly two requests, with /me last: there is no second refresh after a 500 or 401.
        QCOMPARE(t.service.count(), 2);
        QCOMPARE(t.service.last().path, QStringLiteral("/me"));
        // A 200 adopts the fresh user with limit 100. A 401 on the refresh ends the session. A 500
        // keeps the earlier user, which never had the limit key.
        if (meStatus == 200)
            QCOMPARE(t.session()->state().user()->value("daily_spend_limit_minor").toInt(), 100);
        else if (meStatus == 401)
            QVERIFY(!t.session()->state().signedIn());
        else
            QVERIFY(!t.session()->state().user()->contains("daily_spend_limit_minor"));
    }

    void failedRequestSkipsRefresh()
    {
        TestScope t;
        t.signIn();
        // A 422 whose body carries an "error" field must reach the caller as an ApiError exposing
        // that text.
        t.service.onJson("POST", "/wallet/redeem-promo", QJsonObject{{"error", "Invalid code"}}, 422);
        try {
            syncAwait(t.session()->redeemPromo(QStringLiteral("BAD")));
            QFAIL("expected an ApiError");
        } catch (const ApiError &e) {
            QCOMPARE(e.error().value_or(QString()), QStringLiteral("Invalid code"));
        }
        // Only the failed change was sent; no /me refresh follows it.
        QCOMPARE(t.service.count(), 1);
    }

    // The reply's user replaces the session in memory only: a restart brings back the stored one.
    void memoryOnlyUser_data()
    {
        QTest::addColumn<QString>("op");
        QTest::newRow("verifyPayment") << "verifyPayment";
        QTest::newRow("cancelAddon") << "cancelAddon";
        QTest::newRow("devSwitchPlan") << "devSwitchPlan";
    }
    void memoryOnlyUser()
    {
        QFETCH(QString, op);
        TestScope t;
        t.signIn(QStringLiteral("tok-1"));
        // The signed-in user starts with SMS, so losing it after the call shows that the reply's
        // user took over.
        QVERIFY(t.session()->state().hasSms());
        // Snapshot of the persisted user, compared after the store's pending work is done.
        const QString storedUser = t.secure.values.value(Store::kUser);
        const QString path = op == "verifyPayment" ? "/payments/verify" : op == "cancelAddon" ? "/addons/cancel" : "/account/dev-plan";
        t.service.on("POST", path, ServiceDouble::Reply::raw(j(kUserReply), "application/json"));
        int changes = 0;
        // Counts changed emissions; one reply must raise exactly one.
        connect(t.session(), &SessionNotifier::changed, this, [&] { ++changes; });
        run(t.session(), op, {QStringLiteral("sms")});
        QCOMPARE(changes, 1);
        QVERIFY(!t.session()->state().hasSms());
        QVERIFY(t.session()->state().hasEmail());
        // The token is kept; only the user object is swapped.
        QCOMPARE(*t.session()->state().token(), QStringLiteral("tok-1"));
        // Awaiting Store::settled first means the comparison runs after the store's pending work,
        // not before it.
        syncAwait(Store::settled());
        QCOMPARE(t.secure.values.value(Store::kUser), storedUser);

        syncAwait(Store::boot());
        QVERIFY(Store::bootSession().hasSms()); // the next start begins from the stored user
    }

    void wrongShapes_data()
    {
        // Each row pairs an op with a reply of the wrong shape: a missing or non-object user, a
        // list body, an empty body, or a string where an object is expected.
        addCannedReplyColumns();
        QTest::newRow("verifyPayment no user") << "verifyPayment" << args({"r"}) << QByteArray("POST") << "/payments/verify" << j("{'status':'success'}");
        QTest::newRow("cancelAddon user list") << "cancelAddon" << args({"sms"}) << QByteArray("POST") << "/addons/cancel" << j("{'user':[]}");
        QTest::newRow("devSwitchPlan list body") << "devSwitchPlan" << args({"pro"}) << QByteArray("POST") << "/account/dev-plan" << j("[]");
        QTest::newRow("startAddonCheckout empty") << "startAddonCheckout" << args({"sms"}) << QByteArray("POST") << "/addons/subscribe" << QByteArray();
        QTest::newRow("redeemPromo redeemed text") << "redeemPromo" << args({"P"}) << QByteArray("POST") << "/wallet/redeem-promo" << j("{'redeemed':'yes'}");
        QTest::newRow("startTopUp text body") << "startTopUp" << args({"1"}) << QByteArray("POST") << "/wallet/topup" << j("'https://pay'");
    }
    void wrongShapes()
    {
        QFETCH(QString, op);
        QFETCH(QStringList, a);
        TestScope t;
        t.signIn();
        serveCannedReply(t);
        // /me is served with a valid user, so the only reply of the wrong shape is the canned one.
        t.service.onJson("GET", "/me", TestScope::defaultUser());
        QVERIFY_THROWS_EXCEPTION(ShapeError, run(t.session(), op, a));
        // The user still has SMS: a rejected reply leaves the session state as it was.
        QVERIFY(t.session()->state().hasSms());
    }

    void invoicePdfBytes_data()
    {
        QTest::addColumn<QByteArray>("body");
        // The explicit length keeps the NUL byte and the bytes after it. The one-argument
        // constructor would stop at the first NUL.
        QTest::newRow("pdf with binary") << QByteArray("%PDF-1.7\n\x00\xff\x80 end", 17);
        // A body that parses as JSON is still returned as raw bytes, not decoded.
        QTest::newRow("looks like json") << QByteArray("{\"a\":1}");
        QTest::newRow("empty") << QByteArray();
    }
    void invoicePdfBytes()
    {
        QFETCH(QByteArray, body);
        TestScope t;
        // The token given here must come back as the Bearer authorization header on the PDF
        // request.
        t.signIn(QStringLiteral("tok-1"));
        t.service.on("GET", "/billing/invoices/42/pdf", ServiceDouble::Reply::raw(body, "application/pdf"));
        QCOMPARE(syncAwait(t.session()->invoicePdfBytes(42)), body);
        QCOMPARE(t.service.last().path, QStringLiteral("/billing/invoices/42/pdf"));
        QCOMPARE(t.service.last().header("authorization"), QByteArray("Bearer tok-1"));
    }

    void invoiceIdMustBeAnInteger()
    {
        TestScope t;
        t.signIn();
        // A string with path segments and a non-whole number are both refused with RequestError
        // before anything is sent (count stays 0). The invoice id therefore cannot change the URL
        // path.
        QVERIFY_THROWS_EXCEPTION(RequestError, syncAwait(t.session()->invoicePdfBytes(QStringLiteral("../../me"))));
        QVERIFY_THROWS_EXCEPTION(RequestError, syncAwait(t.session()->invoicePdfBytes(QJsonValue(3.25))));
        QCOMPARE(t.service.count(), 0);
    }

    void invoiceErrorReachesTheCaller()
    {
        TestScope t;
        t.signIn();
        // A 404 whose body carries a "message" must reach the caller through ApiError::message.
        t.service.onJson("GET", "/billing/invoices/1/pdf", QJsonObject{{"message", "Not found"}}, 404);
        try {
            syncAwait(t.session()->invoicePdfBytes(1));
            QFAIL("expected an ApiError");
        } catch (const ApiError &e) {
            QCOMPARE(e.message().value_or(QString()), QStringLiteral("Not found"));
        }
    }
};

QTEST_GUILESS_MAIN(OpsMoneyTest)
#include "test_ops_money.moc"
