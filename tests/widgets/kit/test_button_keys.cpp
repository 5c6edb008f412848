// Enter, Return and Space press a focused button of every kind exactly once, in the root window;
// a held key presses once; a field keeps its own Enter.
#include "support/qml_harness.h"
#include "support/routed_window.h"
#include "support/test_scope.h"

#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickStyle>
#include <QSignalSpy>
#include <QTest>

namespace {
// The imports are prepended to every QML snippet given to place, so each snippet can use QtQuick,
// the Controls and the Orvinta types.
const char *kImports = "import QtQuick\nimport QtQuick.Controls\nimport Orvinta\n";

// The first button in the item (itself included), where the focus goes.
QQuickItem *buttonIn(QQuickItem *item)
{
    // The search is depth first in child order and matches on the QQuickAbstractButton class, so
    // wrappers such as GradientButton yield their inner control.
    if (item->inherits("QQuickAbstractButton"))
        return item;
    for (QQuickItem *c : item->childItems())
        if (QQuickItem *b = buttonIn(c))
            return b;
    return nullptr;
}

void sendKey(QQuickWindow *window, QEvent::Type type, int key, bool repeat = false)
{
    // Space carries " " as its text and Enter and Return carry "\r"; Enter also gets the keypad
    // modifier that a keypad Enter key has.
    const QString text = key == Qt::Key_Space ? QStringLiteral(" ") : QStringLiteral("\r");
    QKeyEvent event(type, key, key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier, text, repeat);
    // sendEvent delivers the event at once, so the checks right after a send already see its
    // effect.
    QCoreApplication::sendEvent(window, &event);
}
} // namespace

class ButtonKeysTest : public QObject
{
    Q_OBJECT

    TestScope *t = nullptr;
    // The scope and window are created once in initTestCase and deleted in cleanupTestCase, and
    // every row shares them.
    RoutedWindow *w = nullptr;

    // An item of the given QML placed over the page of the real root window.
    std::unique_ptr<QQuickItem> place(const QByteArray &qml)
    {
        QQmlComponent component(&w->engine);
        // The qrc URL gives the snippet a base inside the module's widget folder for resolving
        // anything relative.
        component.setData(kImports + qml, QUrl(QStringLiteral("qrc:/Orvinta/widgets/kit/KeysTest.qml")));
        std::unique_ptr<QQuickItem> item(qobject_cast<QQuickItem *>(component.create()));
        if (!item) {
            qWarning("%s", qPrintable(component.errorString()));
            // On failure the QML errors are printed and a null item is returned, which the
            // caller's QVERIFY catches.
            return nullptr;
        }
        item->setParentItem(w->ui.window->contentItem());
        // The item is placed as a child of the window's content item, with z 1000 so it sits above
        // the page's items.
        item->setZ(1000);
        return item;
    }

private slots:
    void initTestCase()
    {
        QQuickStyle::setStyle(QStringLiteral("Material"));
        t = new TestScope;
        // Every request gets an empty "data" list, so the dashboard and anything it loads have an
        // answer without per-endpoint stubs.
        t->service.setFallback([](const ServiceDouble::Request &) {
            return ServiceDouble::Reply::json(QJsonObject{{QStringLiteral("data"), QJsonArray{}}});
        });
        t->signIn();
        w = new RoutedWindow;
        QVERIFY(w->open(*t, QStringLiteral("/dashboard"), QStringLiteral("dashboardScreen")));
    }
    void cleanupTestCase()
    {
        delete w;
        delete t;
    }

    void eachKeyPressesOnce_data()
    {
        QTest::addColumn<QByteArray>("qml");
        QTest::addColumn<QByteArray>("signal");
        QTest::addColumn<int>("key");
        const QList<std::pair<const char *, QByteArray>> kinds{
            {"gradient button", "GradientButton { width: 300; label: \"Send now\" }"},
            {"text button", "TextButton { text: \"Cancel\" }"},
            {"filled text button", "TextButton { text: \"Generate\"; filled: true }"},
            {"square icon button", "SquareIconButton {}"},
            {"recipient chip", "RecipientChip { label: \"+12025550123\" }"},
            {"header icon button", "HeaderIconButton { icon.name: \"palette\" }"},
            {"toolkit button", "Button { text: \"Plain\" }"},
            {"tool button", "ToolButton { icon.name: \"close\" }"},
            {"menu row", "MenuItem { text: \"Groups\" }"},
            {"list row", "ItemDelegate { text: \"Row\" }"},
            {"switch", "Switch { text: \"Schedule for later\" }"},
        };
        const QList<std::pair<const char *, int>> keys{
            {"Enter", Qt::Key_Enter}, {"Return", Qt::Key_Return}, {"Space", Qt::Key_Space}};
        for (const auto &[kind, qml] : kinds) {
            // Signal names carry the "2" prefix that the SIGNAL macro adds; the icon buttons are
            // spied on tap() and the chip on remove().
            QByteArray signal = "2clicked()";
            if (qml.startsWith("SquareIconButton") || qml.startsWith("HeaderIconButton"))
                signal = "2tap()";
            else if (qml.startsWith("RecipientChip"))
                signal = "2remove()";
            for (const auto &[keyName, key] : keys)
                QTest::newRow(QByteArray(kind).append(", ").append(keyName).constData()) << qml << signal << key;
        }
    }
    void eachKeyPressesOnce()
    {
        QFETCH(QByteArray, qml);
        QFETCH(QByteArray, signal);
        QFETCH(int, key);
        auto item = place(qml);
        QVERIFY(item);
        QQuickItem *button = buttonIn(item.get());
        QVERIFY(button);
        button->forceActiveFocus(Qt::TabFocusReason);
        QCOMPARE(w->ui.window->activeFocusItem(), button);
        // The spy watches the placed root item, which for these one-control snippets is the
        // control itself or its wrapper declaring the signal.
        QSignalSpy presses(item.get(), signal.constData());
        QVERIFY(presses.isValid());

        // Held down: the button shows its press, the key's repeats press nothing more.
        sendKey(w->ui.window, QEvent::KeyPress, key);
        // The first press must only show the button as down, without emitting yet.
        QVERIFY(button->property("down").toBool());
        for (int i = 0; i < 3; ++i) {
            // Three auto-repeat release and press pairs follow; none may emit, and only the final
            // real release emits once and clears "down".
            sendKey(w->ui.window, QEvent::KeyRelease, key, true);
            sendKey(w->ui.window, QEvent::KeyPress, key, true);
        }
        QCOMPARE(presses.count(), 0);
        sendKey(w->ui.window, QEvent::KeyRelease, key);
        QCOMPARE(presses.count(), 1);
        QVERIFY(!button->property("down").toBool());

        // And again, as a user types it.
        QTest::keyClick(w->ui.window, Qt::Key(key), key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        QCOMPARE(presses.count(), 2);
    }

    // Nothing presses a button that has no focus, nor one that is disabled.
    void disabledOrUnfocusedButtonsStayUnpressed()
    {
        auto item = place("Column { property alias gradient: g; property alias text: b\n"
                          "  GradientButton { id: g; width: 300; label: \"Send now\"; loading: true }\n"
                          "  TextButton { id: b; text: \"Cancel\" } }");
        QVERIFY(item);
        QObject *gradient = item->property("gradient").value<QObject *>();
        QObject *text = item->property("text").value<QObject *>();
        QSignalSpy gradientPresses(gradient, SIGNAL(clicked()));
        QSignalSpy textPresses(text, SIGNAL(clicked()));
        // Only the gradient button, which has loading set, gets focus, and the text button never
        // does; neither may emit after Return and Space.
        buttonIn(qobject_cast<QQuickItem *>(gradient))->forceActiveFocus();
        for (Qt::Key key : {Qt::Key_Return, Qt::Key_Space})
            QTest::keyClick(w->ui.window, key);
        QCOMPARE(gradientPresses.count(), 0);
        QCOMPARE(textPresses.count(), 0);
    }

    // A single-line field keeps its Enter; an Enter whose press moves the focus onto a button
    // does not press that button when the key comes up.
    void fieldKeepsItsEnter()
    {
        auto item = place("Column { property int submits: 0; property alias button: b\n"
                          "  AppTextField { objectName: \"field\"; width: 300; label: \"Phone\"\n"
                          "    onSubmitted: { parent.submits++; b.forceActiveFocus() } }\n"
                          "  TextButton { id: b; text: \"Add\" } }");
        QVERIFY(item);
        QQuickItem *field = item->findChild<QQuickItem *>(QStringLiteral("field"));
        QVERIFY(field);
        QObject *button = item->property("button").value<QObject *>();
        QSignalSpy presses(button, SIGNAL(clicked()));
        field->forceActiveFocus();
        QTRY_VERIFY(field->property("focused").toBool());
        for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter})
            QTest::keyClick(w->ui.window, key, key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        // Return submits the field once; its release on the newly focused button presses nothing,
        // and the following Enter presses the button once.
        QCOMPARE(item->property("submits").toInt(), 1);
        QVERIFY(qobject_cast<QQuickItem *>(button)->hasActiveFocus());
        // The second Enter landed on the button, which it pressed once.
        QCOMPARE(presses.count(), 1);
    }
};

// QTEST_MAIN creates the application and runs each slot; the moc include is needed because the
// Q_OBJECT class is declared in this file.
QTEST_MAIN(ButtonKeysTest)
#include "test_button_keys.moc"
