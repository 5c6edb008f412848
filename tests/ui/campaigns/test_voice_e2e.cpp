// The voice composer against the development stand-in, in the real window offscreen: a call
// placed from the window follows its status to "Call ended".
#include "core/router/router.h"
#include "support/standin_scope.h"
#include "support/test_scope.h"

#include <QQuickStyle>
#include <QTest>

class VoiceE2eTest : public QObject
{
    Q_OBJECT

    static QQuickItem *find(QQuickWindow *w, const char *name)
    {
        return w->findChild<QQuickItem *>(QLatin1String(name));
    }
    static QString textOf(QQuickItem *item) { return item ? item->property("text").toString() : QString(); }

private slots:
    void initTestCase() { QQuickStyle::setStyle(QStringLiteral("Material")); }

    void callFollowsItsStatusToTheEnd()
    {
        QDateTime now = QDateTime::currentDateTimeUtc();
        standin::Options options = standinOptions();
        options.clock = [&now] { return now; };
        standin::Service service(options);
        QVERIFY(service.start(0) != 0);

        TestScope t;
        useStandin(t, service);
        syncAwait(t.session()->login(QString::fromLatin1(standin::Service::demoEmail), standinDemoPassword()));

        StandinWindow w;
        QVERIFY2(w.open(QSize(1280, 1600)), qPrintable(w.warnings())); // the whole composer in view
        WindowDriver &ui = w.ui;

        t.scope->router()->go(QStringLiteral("/voice"));
        QVERIFY(ui.settledOn(QStringLiteral("voiceCallsScreen"), 10000));
        QVERIFY(spinUntil([&] { return textOf(ui.item(QStringLiteral("recentText"))) != QStringLiteral("Loading…"); }));

        // The phone bar in Tab order: country, number, add, more sources.
        ui.item(QStringLiteral("recipientCountry"))->forceActiveFocus(Qt::TabFocusReason);
        for (const char *next : {"recipientPhone", "recipientAdd", "recipientSources"}) {
            QTest::keyClick(ui.window, Qt::Key_Tab);
            QVERIFY2(ui.item(QLatin1String(next))->hasActiveFocus(), next);
        }

        // Text-to-Speech, one typed number, "Call Now".
        // From the bar, Tab reaches the source tabs; the arrows move along them.
        QTest::keyClick(ui.window, Qt::Key_Tab);
        QTest::keyClick(ui.window, Qt::Key_Right);
        QTest::keyClick(ui.window, Qt::Key_Right);
        QTest::keyClick(ui.window, Qt::Key_Return);
        QVERIFY(spinUntil([&] { return ui.item(QStringLiteral("speechCard"))->isVisible(); }));
        QVERIFY(ui.type(QStringLiteral("recipientPhone"), QStringLiteral("2025550123")));
        QCOMPARE(textOf(ui.item(QStringLiteral("recipientPhone"))), QStringLiteral("2025550123"));
        QCOMPARE(ui.item(QStringLiteral("voiceSubmit"))->property("label").toString(), QStringLiteral("Call Now"));
        QVERIFY(ui.click(QStringLiteral("voiceSubmit")));

        // The live view opens over the whole window.
        QQuickItem *view = nullptr;
        QVERIFY(spinUntil([&] { return (view = find(ui.window, "callingScreen")) && view->isVisible(); }, 10000));
        QCOMPARE(textOf(find(ui.window, "callTo")), QStringLiteral("+12025550123"));
        spinUntil([&] { return textOf(find(ui.window, "callStatus")) == QStringLiteral("Calling…"); });
        QCOMPARE(textOf(find(ui.window, "callStatus")), QStringLiteral("Calling…"));

        // Neither Escape nor closing the window dismisses it while the call runs.
        QTest::keyClick(ui.window, Qt::Key_Escape);
        QTest::qWait(100);
        QVERIFY(find(ui.window, "callingScreen"));
        QVERIFY(!ui.window->close());
        QVERIFY(ui.window->isVisible());

        now = now.addSecs(3);
        QVERIFY(spinUntil([&] { return textOf(find(ui.window, "callStatus")) == QStringLiteral("Ringing…"); }, 6000));
        now = now.addSecs(4);
        QVERIFY(spinUntil([&] { return textOf(find(ui.window, "callStatus")) == QStringLiteral("In call"); }, 6000));
        QVERIFY(find(ui.window, "callClock")->isVisible());
        now = now.addSecs(20);
        QVERIFY(spinUntil([&] { return textOf(find(ui.window, "callStatus")) == QStringLiteral("Call ended"); }, 6000));
        QVERIFY(!find(ui.window, "hangupButton")->isVisible());

        // Close ends the view; the composer shows no banner.
        QQuickItem *close = find(ui.window, "closeCallButton");
        QVERIFY(close && close->isVisible());
        QVERIFY(spinUntil([&] { return close->hasActiveFocus(); }));
        // The card lays Close out as the call ends, later on a busy machine: the driver clicks
        // it once it rests where it is drawn.
        QVERIFY(ui.clickItem(close));
        QVERIFY(spinUntil([&] { return !find(ui.window, "callingScreen"); }, 10000));
        QVERIFY(!ui.item(QStringLiteral("voiceBanner"))->isVisible());
        // Qt's animation timer may note that its driver had already stopped; that is not ours.
        QStringList warnings = w.catcher.warnings();
        warnings.removeIf([](const QString &w) { return w.contains(QLatin1String("QUnifiedTimer::stopAnimationDriver")); });
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join('\n')));
    }
};

QTEST_MAIN(VoiceE2eTest)
#include "test_voice_e2e.moc"
