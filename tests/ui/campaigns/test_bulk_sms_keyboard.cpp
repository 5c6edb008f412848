// A bulk SMS sent by keyboard alone in the real root window, signed in: the rail's "New", the quick
// actions' "Bulk SMS", the phone field (Enter adds the number), the message, "Send now" pressed
// with Enter, the banner. No pointer event reaches the window.
#include "support/json_text.h"
#include "support/routed_window.h"
#include "support/test_scope.h"

#include <QAccessible>
#include <QQuickStyle>
#include <QTest>

namespace {
// Counts the pointer events that reach the window.
class PointerCount : public QObject
{
public:
    int count = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->isPointerEvent() || event->type() == QEvent::Wheel)
            ++count;
        return false;
    }
};

// The objectName of the focused item or of its nearest named ancestor.
QString focusName(QQuickWindow *window)
{
    for (QQuickItem *i = window->activeFocusItem(); i; i = i->parentItem())
        if (!i->objectName().isEmpty())
            return i->objectName();
    return QString();
}

QString accessibleName(QQuickItem *item)
{
    QAccessibleInterface *iface = item ? QAccessible::queryAccessibleInterface(item) : nullptr;
    return iface ? iface->text(QAccessible::Name) : QString();
}
} // namespace

class BulkSmsKeyboardTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QQuickStyle::setStyle(QStringLiteral("Material")); }

    void sendFromTheRailByKeyboardAlone()
    {
        TestScope t;
        t.service.setFallback([](const ServiceDouble::Request &) {
            return ServiceDouble::Reply::json(QJsonObject{{QStringLiteral("data"), QJsonArray{}}});
        });
        t.service.on("POST", "/sms/estimate", answer(200, j("{'data':{'total_minor':250}}")));
        t.service.on("POST", "/sms/send", answer(200, j("{'status':'sent','credit_charged':1}")));
        t.service.on("GET", "/me", ServiceDouble::Reply::json(TestScope::defaultUser()));
        t.signIn();

        RoutedWindow w;
        QVERIFY(w.open(t, QStringLiteral("/dashboard"), QStringLiteral("dashboardScreen")));
        QQuickWindow *window = w.ui.window;
        window->resize(1280, 1700); // wide: the side rail, and the whole composer in view
        PointerCount pointer;
        window->installEventFilter(&pointer);
        QTest::qWait(100);

        const auto key = [&](Qt::Key k) { QTest::keyClick(window, k); };
        // Tab until the focus is on `name` (an item or its named ancestor); the stops passed on the
        // way are kept for the failure message.
        QStringList passed;
        const auto tabTo = [&](const QString &name, const auto &matches) {
            passed.clear();
            for (int i = 0; i < 60; ++i) {
                if (matches(name))
                    return true;
                passed << focusName(window) + QLatin1Char('/') + accessibleName(window->activeFocusItem());
                key(Qt::Key_Tab);
            }
            return matches(name);
        };
        const auto named = [&](const QString &name) { return focusName(window) == name; };
        const auto spoken = [&](const QString &name) { return accessibleName(window->activeFocusItem()) == name; };

        // The rail's "New" opens the quick actions.
        QVERIFY2(tabTo(QStringLiteral("railNew"), named), qPrintable(passed.join(", ")));
        key(Qt::Key_Return);
        QVERIFY(spinUntil([&] { return findDelegate(window->contentItem(), QStringLiteral("quick_Bulk SMS")) != nullptr; }));
        QTest::qWait(400); // the sheet's entrance
        QVERIFY2(tabTo(QStringLiteral("Bulk SMS"), spoken), qPrintable(passed.join(", ")));
        key(Qt::Key_Enter);
        QVERIFY(w.ui.settledOn(QStringLiteral("bulkSmsScreen")));
        QTest::qWait(400); // the cards' entrance

        // The number, added by Enter in its field.
        QVERIFY2(tabTo(QStringLiteral("recipientPhone"), named), qPrintable(passed.join(", ")));
        w.ui.keys(QStringLiteral("2025550123"));
        key(Qt::Key_Return);
        QVERIFY(spinUntil([&] { return w.ui.item(QStringLiteral("smsEstimate"))->isVisible(); }, 5000));
        QCOMPARE(t.service.requestsTo("POST", "/sms/estimate").size(), 1);
        QCOMPARE(focusName(window), QStringLiteral("recipientPhone")); // Enter there pressed nothing else

        QVERIFY2(tabTo(QStringLiteral("smsMessage"), named), qPrintable(passed.join(", ")));
        w.ui.keys(QStringLiteral("Hello from Orvinta"));
        QCOMPARE(w.ui.item(QStringLiteral("smsCounter"))->property("text").toString(), QStringLiteral("18 chars · 1 segment"));

        // "Send now" pressed with Enter: one request, then the banner.
        QVERIFY2(tabTo(QStringLiteral("smsSubmit"), named), qPrintable(passed.join(", ")));
        QCOMPARE(accessibleName(window->activeFocusItem()), QStringLiteral("Send now"));
        key(Qt::Key_Return);
        QQuickItem *banner = w.ui.item(QStringLiteral("smsBanner"));
        QVERIFY(spinUntil([&] { return banner->isVisible(); }, 10000));
        QCOMPARE(banner->property("message").toString(), QStringLiteral("Message sent · charged 1."));
        QVERIFY(banner->property("ok").toBool());
        QCOMPARE(t.service.requestsTo("POST", "/sms/send").size(), 1);
        QCOMPARE(t.service.requestsTo("POST", "/sms/send").first().body,
                 j("{'recipients':['+12025550123'],'body':'Hello from Orvinta','country':'US'}"));
        QCOMPARE(pointer.count, 0);
    }
};

QTEST_MAIN(BulkSmsKeyboardTest)
#include "test_bulk_sms_keyboard.moc"
