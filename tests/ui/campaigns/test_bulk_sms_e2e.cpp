// One bulk SMS through the real window against the development stand-in of the service.
#include "core/router/router.h"
#include "support/standin_scope.h"
#include "support/test_scope.h"

#include <QQuickStyle>
#include <QTest>

class BulkSmsE2eTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QQuickStyle::setStyle(QStringLiteral("Material")); }

    void demoUserSendsOneBulkSms()
    {
        standin::Options options = standinOptions();
        standin::Service service(options);
        // A zero return from start fails the test before any scope or window is set up.
        QVERIFY(service.start(0) != 0);

        TestScope t;
        // The service is started before the scope is bound to it, and both come before the window
        // opens and signs in.
        useStandin(t, service);

        StandinWindow w;
        // On failure, the window's collected warnings become the message.
        QVERIFY2(w.open(QSize(1280, 1700)), qPrintable(w.warnings()));
        QVERIFY(w.signIn());
        WindowDriver &ui = w.ui;

        t.scope->router()->go(QStringLiteral("/sms"));
        QVERIFY(ui.settledOn(QStringLiteral("bulkSmsScreen")));
        QTest::qWait(400); // the cards' entrance

        QVERIFY(ui.type(QStringLiteral("recipientPhone"), QStringLiteral("2025550123")));
        QVERIFY(ui.click(QStringLiteral("recipientAdd")));
        // spinUntil polls until adding the number brings up the estimate, for up to 5 s.
        QVERIFY(spinUntil([&] { return ui.item(QStringLiteral("smsEstimate"))->isVisible(); }, 5000));

        QVERIFY(ui.click(QStringLiteral("smsMessage")));
        ui.keys(QStringLiteral("Hello from Orvinta"));
        // "Hello from Orvinta" is 5 + 1 + 4 + 1 + 7 = 18 characters, which fit in one segment.
        QCOMPARE(ui.item(QStringLiteral("smsCounter"))->property("text").toString(), QStringLiteral("18 chars · 1 segment"));

        QVERIFY(ui.click(QStringLiteral("smsSubmit")));
        QQuickItem *banner = ui.item(QStringLiteral("smsBanner"));
        QVERIFY(spinUntil([&] { return banner->isVisible(); }, 10000));
        QCOMPARE(banner->property("message").toString(), QStringLiteral("Message sent · charged 1."));
        QVERIFY(banner->property("ok").toBool());
        // Any warning logged during the run fails the test, even after a successful send.
        QVERIFY2(w.warnings().isEmpty(), qPrintable(w.warnings()));
    }
};

QTEST_MAIN(BulkSmsE2eTest)
#include "test_bulk_sms_e2e.moc"
