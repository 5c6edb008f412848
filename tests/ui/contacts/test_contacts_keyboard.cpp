// The contacts screen in the real root window: where the keyboard starts, the Tab order, the
// arrow keys in the list, Escape on a sheet.
#include "core/router/router.h"
#include "core/sheets.h"
#include "support/qml_harness.h"
#include "support/test_scope.h"
#include "support/window_driver.h"

#include <QAccessible>
#include <QQuickStyle>
#include <QTest>

namespace {
// Every record carries the tag "Team".
QJsonObject rec(qint64 id, const QString &name, const QString &phone, const QString &source)
{
    return QJsonObject{{"id", id}, {"name", name}, {"phone", phone}, {"source", source}, {"tags", QJsonArray{"Team"}}};
}

// Focus often lands on an unnamed inner item, so this walks up to the nearest ancestor with an
// object name, or returns an empty string if there is none.
QString nameOf(QQuickItem *item)
{
    for (QQuickItem *i = item; i; i = i->parentItem())
        if (!i->objectName().isEmpty())
            return i->objectName();
    return QString();
}
} // namespace

class ContactsKeyboardTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QQuickStyle::setStyle(QStringLiteral("Material"));
        // Accessibility is switched on so that the Tab walk can read each focus stop's accessible
        // name.
        QAccessible::setActive(true);
    }

    void focusTabAndArrows()
    {
        TestScope t;
        t.signIn();
        // Three contacts, one per source, so the list should have three rows.
        t.service.onJson("GET", "/contacts",
                         QJsonObject{{"data", QJsonArray{rec(1, "Ann Lee", "+15550001", "device"),
                                                         rec(2, "Ben Ode", "+15550002", "import"),
                                                         rec(3, "Cy Moe", "+15550003", "manual")}}});
        // Any other request gets an empty data list, so the rest of the app loads without errors.
        t.service.setFallback([](const ServiceDouble::Request &) {
            return ServiceDouble::Reply::json(QJsonObject{{"data", QJsonArray{}}});
        });

        QQmlEngine engine;
        WarningCatcher catcher;
        // The whole app is created, not just the screen, so the Tab order includes everything
        // around the list; warnings are collected from before creation.
        auto root = createQml(engine, QStringLiteral("qrc:/Orvinta/app/OrvintaApp.qml"));
        QVERIFY2(root, qPrintable(catcher.warnings().join('\n')));
        WindowDriver ui{qobject_cast<QQuickWindow *>(root.get())};
        QVERIFY(ui.window);
        ui.window->resize(1280, 1000);
        // Key clicks go to the window, so it is activated and waited on before any focus check.
        ui.window->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(ui.window));

        t.scope->router()->go(QStringLiteral("/contacts"));
        QVERIFY(ui.settledOn(QStringLiteral("contactsScreen")));
        QQuickItem *rows = nullptr;
        // Waits until the list is visible and holds all three records before any key is pressed.
        QVERIFY(spinUntil([&] {
            rows = ui.item(QStringLiteral("contactsRows"));
            return rows && rows->isVisible() && rows->property("count").toInt() == 3;
        }));

        // The search starts with the keyboard.
        QTRY_COMPARE(nameOf(ui.window->activeFocusItem()), QStringLiteral("contactsSearch"));

        // Tab walks the search row, the tabs, the list (then the current row's buttons), the
        // banner, the promotion and the add button.
        const QStringList expected{"filtersButton", "moreButton", "tabAll", "tabPhone", "tabImported", "tabGroups",
                                   "contactRow", "callButton", "messageButton", "rowMenuButton", "importNow",
                                   "promoButton", "addContact"};
        QStringList seen;
        // One Tab per expected stop; every focused item must have an accessible name, and the
        // names are compared in order at the end.
        for (int i = 0; i < expected.size(); ++i) {
            QTest::keyClick(ui.window, Qt::Key_Tab);
            QQuickItem *focus = ui.window->activeFocusItem();
            seen << nameOf(focus);
            // Every stop says what it is.
            QVERIFY2(focus && !QAccessible::queryAccessibleInterface(focus)->text(QAccessible::Name).isEmpty(),
                     qPrintable(seen.last()));
        }
        QCOMPARE(seen, expected);
        // And back.
        QTest::keyClick(ui.window, Qt::Key_Backtab);
        // Shift+Tab from the add button, the last stop, goes back one stop.
        QCOMPARE(nameOf(ui.window->activeFocusItem()), QStringLiteral("promoButton"));

        // The list moves with the arrow keys; Up from the first row returns to the search.
        rows->forceActiveFocus();
        // Forcing focus into the list leaves the first row current.
        QCOMPARE(rows->property("currentIndex").toInt(), 0);
        QTest::keyClick(ui.window, Qt::Key_Down);
        QTest::keyClick(ui.window, Qt::Key_Down);
        QCOMPARE(rows->property("currentIndex").toInt(), 2);
        QTest::keyClick(ui.window, Qt::Key_Down); // stays on the last
        QCOMPARE(rows->property("currentIndex").toInt(), 2);
        QTest::keyClick(ui.window, Qt::Key_Home);
        QCOMPARE(rows->property("currentIndex").toInt(), 0);
        // Home has put the first row current, so Up leaves the list for the search field.
        QTest::keyClick(ui.window, Qt::Key_Up);
        QCOMPARE(nameOf(ui.window->activeFocusItem()), QStringLiteral("contactsSearch"));

        // Typing narrows the list at once.
        ui.keys(QStringLiteral("ben"));
        // Focus is back on the search field, so the typed text filters: only "Ben Ode" contains
        // "ben".
        QTRY_COMPARE(rows->property("count").toInt(), 1);

        // The filters sheet opens from the keyboard and Escape closes it.
        QQuickItem *filters = ui.item(QStringLiteral("filtersButton"));
        // Space activates the focused button, which opens exactly one sheet.
        filters->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(ui.window, Qt::Key_Space);
        QTRY_COMPARE(t.scope->sheets()->openCount(), 1);
        // A fixed 300 ms pause separates the opening of the sheet from the Escape key.
        QTest::qWait(300);
        QTest::keyClick(ui.window, Qt::Key_Escape);
        QTRY_COMPARE(t.scope->sheets()->openCount(), 0);

        // The add dialog: the name field first, Escape closes it without saving.
        QQuickItem *add = ui.item(QStringLiteral("addContact"));
        add->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(ui.window, Qt::Key_Return);
        QTRY_COMPARE(t.scope->sheets()->openCount(), 1);
        // The add dialog gives focus to the name field, and Tab moves on to the phone field.
        QTRY_COMPARE(nameOf(ui.window->activeFocusItem()), QStringLiteral("nameField"));
        QTest::keyClick(ui.window, Qt::Key_Tab);
        QCOMPARE(nameOf(ui.window->activeFocusItem()), QStringLiteral("phoneField"));
        QTest::keyClick(ui.window, Qt::Key_Escape);
        QTRY_COMPARE(t.scope->sheets()->openCount(), 0);
        // Escape closed the dialog, so no create request may have been sent.
        QCOMPARE(t.service.requestsTo("POST", "/contacts").size(), 0);

        // Any QML warning during the whole walk fails the test.
        QVERIFY2(catcher.warnings().isEmpty(), qPrintable(catcher.warnings().join('\n')));
    }

    void failedLoadOffersRetry()
    {
        TestScope t;
        t.signIn();
        // Only the first contacts request fails with 503; the fallback answers the retry with an
        // empty list.
        t.service.once("GET", "/contacts", ServiceDouble::Reply::json(QJsonObject{{"message", "down"}}, 503));
        t.service.setFallback([](const ServiceDouble::Request &) {
            return ServiceDouble::Reply::json(QJsonObject{{"data", QJsonArray{}}});
        });
        QQmlEngine engine;
        WarningCatcher catcher;
        auto root = createQml(engine, QStringLiteral("qrc:/Orvinta/app/OrvintaApp.qml"));
        QVERIFY(root);
        WindowDriver ui{qobject_cast<QQuickWindow *>(root.get())};
        ui.window->resize(1280, 900);
        ui.window->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(ui.window));
        t.scope->router()->go(QStringLiteral("/contacts"));
        QVERIFY(ui.settledOn(QStringLiteral("contactsScreen")));
        // The error view replaces the empty view while the load has failed.
        QTRY_VERIFY(ui.item(QStringLiteral("contactsLoadError"))->isVisible());
        QVERIFY(!ui.item(QStringLiteral("contactsEmpty"))->isVisible());
        // The retry asks again, and the fallback now answers with an empty book.
        QVERIFY(ui.click(QStringLiteral("retryButton")));
        // The retry gets the book (empty this time) and shows the empty view.
        QTRY_VERIFY(ui.item(QStringLiteral("contactsEmpty"))->isVisible());
        QVERIFY(!ui.item(QStringLiteral("contactsLoadError"))->isVisible());
        QVERIFY2(catcher.warnings().isEmpty(), qPrintable(catcher.warnings().join('\n')));
    }
};

QTEST_MAIN(ContactsKeyboardTest)
#include "test_contacts_keyboard.moc"
