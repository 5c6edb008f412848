// The sheets and dialogs of the wallet, settings and the composers, each driven once in the root
// window by clicks and keys: it opens, takes its input, closes and its caller acts on the answer.
#include "core/router/router.h"
#include "core/sheets.h"
#include "support/qml_harness.h"
#include "support/routed_window.h"
#include "support/test_scope.h"

#include <QAccessible>
#include <QQuickItem>
#include <QQuickStyle>
#include <QTest>

namespace {
QJsonObject withData(const QJsonValue &data)
{
    return QJsonObject{{QStringLiteral("data"), data}};
}

struct Flow
{
    TestScope t;
    WarningCatcher catcher;
    RoutedWindow w;
    explicit Flow(QJsonObject user = TestScope::defaultUser())
    {
        t.service.setFallback([](const ServiceDouble::Request &) { return ServiceDouble::Reply::json(withData(QJsonArray{})); });
        t.signIn(QStringLiteral("tok-1"), std::move(user));
    }
    bool open(const QString &location, const QString &screen) { return w.open(t, location, screen); }
    const WindowDriver &ui() const { return w.ui; }
    int open() const { return t.scope->sheets()->openCount(); }
    int posts(const char *path) { return int(t.service.requestsTo("POST", path).size()); }
    QJsonObject lastBody(const char *path)
    {
        const auto requests = t.service.requestsTo("POST", path);
        return requests.isEmpty() ? QJsonObject() : requests.last().json().toObject();
    }
    QString warnings() const { return catcher.warnings().join('\n'); }
};
} // namespace

class SheetFlowsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QQuickStyle::setStyle(QStringLiteral("Material"));
        QAccessible::setActive(true);
    }

    // Wallet: "Add Funds" → a preset → pay sends the top-up; "Redeem" → a code → Enter redeems it.
    void walletSheets()
    {
        Flow f;
        f.t.service.onJson("POST", "/wallet/redeem-promo", QJsonObject{{"message", "Promo applied."}});
        QVERIFY(f.open(QStringLiteral("/wallet"), QStringLiteral("walletScreen")));
        QVERIFY(f.ui().tap(QStringLiteral("actionAddFunds")));
        QVERIFY(f.ui().waitFor(QStringLiteral("payButton")));
        QVERIFY(f.ui().tap(QStringLiteral("preset2000")));
        QVERIFY(f.ui().tap(QStringLiteral("payButton")));
        QTRY_COMPARE(f.posts("/wallet/topup"), 1);
        QCOMPARE(f.lastBody("/wallet/topup").value("amount_minor").toInt(), 2000);
        QTRY_COMPARE(f.open(), 0);

        QTest::qWait(200);
        QVERIFY(f.ui().tap(QStringLiteral("actionRedeem")));
        QVERIFY(f.ui().waitFor(QStringLiteral("codeField")));
        QVERIFY(f.ui().type(QStringLiteral("codeField"), QStringLiteral("GIFT1")));
        QTest::keyClick(f.ui().window, Qt::Key_Return);
        QTRY_COMPARE(f.posts("/wallet/redeem-promo"), 1);
        QCOMPARE(f.lastBody("/wallet/redeem-promo").value("code").toString(), QStringLiteral("GIFT1"));
        QTRY_COMPARE(f.open(), 0);
        QVERIFY2(f.catcher.warnings().isEmpty(), qPrintable(f.warnings()));
    }

    // Settings: "Disable" asks for the password in its dialog, and sends it once confirmed.
    void settingsDisableTwoFactor()
    {
        QJsonObject user = TestScope::defaultUser();
        user.insert("two_factor_enabled", true);
        Flow f(user);
        f.t.service.onJson("POST", "/auth/2fa/disable", QJsonObject{{"message", "Disabled."}});
        QVERIFY(f.open(QStringLiteral("/settings"), QStringLiteral("settingsScreen")));
        QVERIFY(f.ui().tap(QStringLiteral("disable2faButton")));
        QVERIFY(f.ui().waitFor(QStringLiteral("disableConfirm")));
        f.ui().keys(QStringLiteral("secret-pw"));
        QVERIFY(f.ui().tap(QStringLiteral("disableConfirm")));
        QTRY_COMPARE(f.posts("/auth/2fa/disable"), 1);
        QCOMPARE(f.lastBody("/auth/2fa/disable").value("password").toString(), QStringLiteral("secret-pw"));
        QTRY_COMPARE(f.open(), 0);
        QVERIFY2(f.catcher.warnings().isEmpty(), qPrintable(f.warnings()));
    }

    // SMS composer: scheduling opens the date and time picker; "Done" sets the send time.
    void smsDateTimePicker()
    {
        Flow f;
        QVERIFY(f.open(QStringLiteral("/sms"), QStringLiteral("bulkSmsScreen")));
        QVERIFY(f.ui().tap(QStringLiteral("smsScheduleSwitch")));
        QVERIFY(f.ui().waitFor(QStringLiteral("smsChooseTime")));
        QVERIFY(f.ui().tap(QStringLiteral("smsChooseTime")));
        QVERIFY(f.ui().waitFor(QStringLiteral("pickerDone")));
        QVERIFY(f.ui().tap(QStringLiteral("pickerNextMonth")));
        QVERIFY(f.ui().tap(QStringLiteral("pickerDone")));
        QTRY_COMPARE(f.open(), 0);
        QTRY_VERIFY(!f.ui().find(QStringLiteral("smsScheduledAt"))->property("text").toString().isEmpty());
        QVERIFY2(f.catcher.warnings().isEmpty(), qPrintable(f.warnings()));
    }

    // Voice composer: the repeat sheet sets the frequency; the AI draft dialog sends its prompt.
    void voiceComposerSheets()
    {
        Flow f;
        QVERIFY(f.open(QStringLiteral("/voice"), QStringLiteral("voiceCallsScreen")));
        QVERIFY(f.ui().tap(QStringLiteral("gridRepeat")));
        QVERIFY(f.ui().waitFor(QStringLiteral("frequencyDaily")));
        QVERIFY(f.ui().tap(QStringLiteral("frequencyDaily")));
        QTRY_COMPARE(f.open(), 0);
        QTRY_VERIFY(QAccessible::queryAccessibleInterface(f.ui().find(QStringLiteral("gridRepeat")))
                        ->text(QAccessible::Name)
                        .contains(QStringLiteral("Daily")));

        QTest::qWait(200);
        // "Text-to-Speech" shows the card that holds the draft.
        QVERIFY(f.ui().tap(QStringLiteral("sourceTab2")));
        QVERIFY(f.ui().waitFor(QStringLiteral("draftWithAi")));
        QVERIFY(f.ui().tap(QStringLiteral("draftWithAi")));
        QVERIFY(f.ui().waitFor(QStringLiteral("draftPrompt")));
        QVERIFY(f.ui().type(QStringLiteral("draftPrompt"), QStringLiteral("remind about tomorrow")));
        QVERIFY(f.ui().tap(QStringLiteral("draftGenerate")));
        QTRY_COMPARE(f.posts("/ai/draft-sms"), 1);
        QCOMPARE(f.lastBody("/ai/draft-sms").value("prompt").toString(), QStringLiteral("remind about tomorrow"));
        QTRY_COMPARE(f.open(), 0);
        QVERIFY2(f.catcher.warnings().isEmpty(), qPrintable(f.warnings()));
    }
};

QTEST_MAIN(SheetFlowsTest)
#include "test_sheet_flows.moc"
