// Sheets and dialogs as a user drives them in the root window, by clicks and keys: a sheet that
// opens another while it is being built, two closing in one turn, the paste import from each of
// its entry points, ticks that keep the list's place, Escape and the focus coming back.
#include "app/app_startup.h"
#include "core/feedback.h"
#include "core/router/router.h"
#include "core/sheets.h"
#include "support/qml_harness.h"
#include "support/routed_window.h"
#include "support/sheet_road.h"
#include "support/test_scope.h"

#include <QAccessible>
#include <QMetaEnum>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QSignalSpy>
#include <QTest>

namespace {
// The contacts page with the contact dialog and, over it, its group chooser.
bool openGroupChooser(Road &r)
{
    return r.open(QStringLiteral("/contacts"), QStringLiteral("contactsScreen")) && r.w.ui.tap(QStringLiteral("addContact"))
        && r.w.ui.waitFor(QStringLiteral("groupField")) && r.w.ui.tap(QStringLiteral("groupField"))
        && r.w.ui.waitFor(QStringLiteral("newGroup")) && r.sheets()->openCount() == 2;
}
} // namespace

class SheetRoadsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QQuickStyle::setStyle(QStringLiteral("Material"));
        QAccessible::setActive(true);
    }

    // Every row of the sheet table names a file whose root is a SheetContent, so its done() and
    // the frame's properties are typed (a misspelt one does not load).
    void everySheetIsASheetContent()
    {
        Road r;
        QQmlEngine engine;
        startup::prepareEngine(engine);
        const QMetaEnum sheets = QMetaEnum::fromType<Sheets::Sheet>();
        QCOMPARE(sheets.keyCount(), Sheets::kSheetCount);
        for (int i = 0; i < sheets.keyCount(); ++i) {
            const auto sheet = Sheets::Sheet(sheets.value(i));
            QQmlComponent component(&engine, Sheets::urlOf(sheet));
            QVERIFY2(component.isReady(), qPrintable(component.errorString()));
            std::unique_ptr<QObject> object(component.beginCreate(engine.rootContext()));
            QVERIFY2(object, sheets.key(i));
            bool typed = false;
            for (const QMetaObject *m = object->metaObject(); m && !typed; m = m->superClass())
                typed = QByteArray(m->className()).startsWith("SheetContent");
            QVERIFY2(typed, sheets.key(i));
            QVERIFY2(object->metaObject()->indexOfSignal("done(QVariant)") >= 0, sheets.key(i));
            component.completeCreate();
        }
    }

    // The contact sheet's device source opens its explainer while the sheet is being built; the
    // explainer shows, and after "Continue" this desktop's address book ends in its message.
    void deviceRoadOpensTheExplainerFromASheetBeingBuilt()
    {
        Road r;
        QVERIFY(r.open(QStringLiteral("/sms"), QStringLiteral("bulkSmsScreen")));
        QVERIFY(r.w.ui.tap(QStringLiteral("recipientSources")));
        QVERIFY(r.w.ui.waitFor(QStringLiteral("recipientSource_phonebook")));
        QVERIFY(r.w.ui.tap(QStringLiteral("recipientSource_phonebook")));
        QVERIFY2(r.w.ui.waitFor(QStringLiteral("explainerContinue")), qPrintable(r.warnings()));
        QCOMPARE(r.sheets()->openCount(), 2);
        QVERIFY(r.w.ui.tap(QStringLiteral("explainerContinue")));
        QTRY_COMPARE(r.sheets()->openCount(), 1);
        QQuickItem *empty = nullptr;
        QVERIFY(spinUntil([&] {
            empty = r.w.ui.find(QStringLiteral("contactPickerEmpty"));
            return empty && empty->property("text").toString() == QStringLiteral("Could not load contacts.");
        }));
        QVERIFY(!r.w.ui.find(QStringLiteral("contactPickerConfirm"))->isEnabled());
        // Dismissed by Escape once the explainer has gone: nothing is added and the focus is back
        // on the sources button.
        QVERIFY(r.sheetsSettled(1));
        QTest::keyClick(r.w.ui.window, Qt::Key_Escape);
        QTRY_COMPARE(r.sheets()->openCount(), 0);
        QTRY_COMPARE(r.focusedName(), QStringLiteral("recipientSources"));
        QVERIFY(r.t.service.requestsTo("POST", "/contacts/import").isEmpty());
        QVERIFY2(r.catcher.warnings().isEmpty(), qPrintable(r.warnings()));
    }

    // "New group…" → a name → "Add" closes the prompt and, in the same turn, the chooser; the
    // dialog shows the new group and saves it as the contact's tag.
    void newGroupClosesPromptAndChooserInOneTurn()
    {
        Road r;
        r.t.service.onJson("GET", "/contacts", Road::withData(QJsonArray{roadContact(1, "Ann Lee", "+15550001")}));
        r.t.service.onJson("POST", "/contacts", QJsonObject{{"id", 9}});
        QVERIFY(r.open(QStringLiteral("/contacts"), QStringLiteral("contactsScreen")));
        QVERIFY(r.w.ui.tap(QStringLiteral("addContact")));
        QVERIFY(r.w.ui.waitFor(QStringLiteral("nameField")));
        QVERIFY(r.w.ui.type(QStringLiteral("nameField"), QStringLiteral("Bo Ode")));
        QVERIFY(r.w.ui.type(QStringLiteral("phoneField"), QStringLiteral("15550002")));
        QVERIFY(r.w.ui.tap(QStringLiteral("groupField")));
        QVERIFY(r.w.ui.waitFor(QStringLiteral("newGroup")));
        QVERIFY(r.w.ui.tap(QStringLiteral("newGroup")));
        QVERIFY(r.w.ui.waitFor(QStringLiteral("promptAdd")));
        QCOMPARE(r.sheets()->openCount(), 3);
        QTRY_COMPARE(r.focusedName(), QStringLiteral("groupName"));
        r.w.ui.keys(QStringLiteral("Crew"));
        QSignalSpy closed(r.sheets(), &Sheets::finished);
        QVERIFY(r.w.ui.tap(QStringLiteral("promptAdd")));
        QCOMPARE(closed.size(), 2); // the prompt and the chooser, in one turn
        QTRY_COMPARE(r.sheets()->openCount(), 1);
        QTRY_VERIFY(r.w.ui.find(QStringLiteral("groupField"))
                    && r.w.ui.find(QStringLiteral("groupField"))->property("chosen").toString() == QStringLiteral("Crew"));
        // Back on the control that opened the chooser.
        QTRY_COMPARE(r.focusedName(), QStringLiteral("groupField"));
        r.w.ui.keys(QStringLiteral("x")); // nothing but the dialog takes keys now
        QVERIFY(r.w.ui.tap(QStringLiteral("saveContact")));
        QTRY_COMPARE(r.t.service.requestsTo("POST", "/contacts").size(), 1);
        QCOMPARE(r.t.service.requestsTo("POST", "/contacts").first().json().toObject().value("tags").toArray(),
                 QJsonArray{"Crew"});
        QTRY_COMPARE(r.sheets()->openCount(), 0);
        QVERIFY2(r.catcher.warnings().isEmpty(), qPrintable(r.warnings()));
    }

    // A page that replaces the one that opened sheets takes them with it; their callers end.
    void sheetsGoWithTheirPage()
    {
        Road r;
        QVERIFY(openGroupChooser(r));
        r.t.scope->router()->go(QStringLiteral("/dashboard"));
        QVERIFY(r.w.ui.settledOn(QStringLiteral("dashboardScreen")));
        QCOMPARE(r.sheets()->openCount(), 0);
        QTRY_VERIFY(!r.w.ui.find(QStringLiteral("newGroup")) && !r.w.ui.find(QStringLiteral("groupField")));
        QTest::qWait(100);
        QCOMPARE(r.t.service.requestsTo("POST", "/contacts").size(), 0);
        QVERIFY2(r.catcher.warnings().isEmpty(), qPrintable(r.warnings()));
    }

    // The window closed and gone with two sheets open: the waiting callers end, nothing is left open.
    void windowClosedWithSheetsOpen()
    {
        Road r;
        QVERIFY(openGroupChooser(r));
        QVERIFY(r.w.ui.window->close());
        r.w.root.reset();
        QTest::qWait(50);
        QCOMPARE(r.sheets()->openCount(), 0);
        QCOMPARE(r.t.service.requestsTo("POST", "/contacts").size(), 0);
    }

    // The paste import from each of its entry points sends the pasted rows and says how many.
    void pasteImportFromEveryEntry_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("source");
        QTest::newRow("menu, phone book") << "Import from phone book" << "device";
        QTest::newRow("menu, CSV") << "Import CSV" << "import";
        QTest::newRow("banner") << "importNow" << "device";
        QTest::newRow("add dialog") << "dialogImport" << "device";
    }
    void pasteImportFromEveryEntry()
    {
        QFETCH(QString, entry);
        QFETCH(QString, source);
        Road r;
        r.t.service.onJson("GET", "/contacts", Road::withData(QJsonArray{roadContact(1, "Ann Lee", "+15550001")}));
        r.t.service.onJson("POST", "/contacts/import", QJsonObject{{"created", 2}});
        QVERIFY(r.open(QStringLiteral("/contacts"), QStringLiteral("contactsScreen")));
        QTRY_VERIFY(r.w.ui.find(QStringLiteral("contactsRows")));
        if (entry.startsWith(QLatin1String("Import "))) {
            QVERIFY(r.w.ui.tap(QStringLiteral("moreButton")));
            QVERIFY(r.w.ui.waitFor(entry));
        } else if (entry == QLatin1String("dialogImport")) {
            QVERIFY(r.w.ui.tap(QStringLiteral("addContact")));
            QVERIFY(r.w.ui.waitFor(entry));
        }
        QVERIFY(r.w.ui.tap(entry));
        QVERIFY(r.w.ui.waitFor(QStringLiteral("pasteText")));
        QTRY_COMPARE(r.focusedName(), QStringLiteral("pasteText"));
        r.w.ui.keys(QStringLiteral("Ann, +1 555 000 1234"));
        QTest::keyClick(r.w.ui.window, Qt::Key_Return);
        r.w.ui.keys(QStringLiteral("+447700900123"));
        QVERIFY(r.w.ui.tap(QStringLiteral("importGo")));
        QTRY_COMPARE(r.t.service.requestsTo("POST", "/contacts/import").size(), 1);
        const QJsonObject body = r.t.service.requestsTo("POST", "/contacts/import").first().json().toObject();
        QCOMPARE(body.value("source").toString(), source);
        QCOMPARE(body.value("contacts").toArray().size(), 2);
        QTRY_COMPARE(r.snackShown(), QStringLiteral("Imported 2 contact(s)."));
        QTRY_COMPARE(r.sheets()->openCount(), 0);
        QVERIFY2(r.catcher.warnings().isEmpty(), qPrintable(r.warnings()));
    }

    // In the contact sheet, ticking by keyboard after a scroll ticks the rows the user is on,
    // and the list keeps its scroll and its current row.
    void ticksKeepTheListsPlace()
    {
        Road r;
        r.t.service.onJson("GET", "/contacts", Road::withData(roadContacts(40)));
        QVERIFY(r.open(QStringLiteral("/sms"), QStringLiteral("bulkSmsScreen")));
        QQuickItem *list = r.openContactLists();
        QVERIFY(list);
        QTRY_COMPARE(list->property("count").toInt(), 40);
        // From the search, Down enters the list; then down to row 25, out of the first screen.
        QTRY_COMPARE(r.focusedName(), QStringLiteral("contactPickerSearch"));
        QTest::keyClick(r.w.ui.window, Qt::Key_Down);
        QTRY_VERIFY(list->hasActiveFocus());
        for (int i = 0; i < 40 && list->property("currentIndex").toInt() < 25; ++i)
            QTest::keyClick(r.w.ui.window, Qt::Key_Down);
        QCOMPARE(list->property("currentIndex").toInt(), 25);
        // The list follows its current row with an animation: read its place once it rests, counted
        // in frames, not milliseconds (a loaded machine draws few frames in 100 ms, and the place
        // moves only when one is drawn): the same place over three frames, or no frame at all.
        QQuickWindow *window = r.w.ui.window;
        const auto resting = [list, window] {
            QSignalSpy frames(window, &QQuickWindow::frameSwapped);
            qreal before = list->property("contentY").toReal();
            for (int still = 0, i = 0; still < 3 && i < 500; ++i) {
                if (!frames.wait(2000))
                    break; // nothing moves, so nothing asks for a frame
                const qreal now = list->property("contentY").toReal();
                still = now == before ? still + 1 : 0;
                before = now;
            }
            return before;
        };
        const qreal scrolled = resting();
        QVERIFY(scrolled > 0);
        QTest::keyClick(r.w.ui.window, Qt::Key_Space);
        QCOMPARE(list->property("currentIndex").toInt(), 25);
        QCOMPARE(resting(), scrolled);
        QTest::keyClick(r.w.ui.window, Qt::Key_Down);
        QTest::keyClick(r.w.ui.window, Qt::Key_Space);
        QCOMPARE(list->property("currentIndex").toInt(), 26);
        QVERIFY(list->property("contentY").toReal() >= scrolled);
        QCOMPARE(r.w.ui.find(QStringLiteral("contactPickerConfirm"))->property("label").toString(),
                 QStringLiteral("Add 2 recipients"));
        QVERIFY(r.w.ui.tap(QStringLiteral("contactPickerConfirm")));
        QTRY_COMPARE(r.sheets()->openCount(), 0);
        QQuickItem *grid = nullptr;
        QTRY_VERIFY((grid = r.w.ui.find(QStringLiteral("recipientGrid"))) && grid->isVisible());
        QVERIFY(r.w.ui.find(QStringLiteral("Person 25")));
        QVERIFY(r.w.ui.find(QStringLiteral("Person 26")));
        QVERIFY(!r.w.ui.find(QStringLiteral("Person 00")));
        QVERIFY2(r.catcher.warnings().isEmpty(), qPrintable(r.warnings()));
    }
};

QTEST_MAIN(SheetRoadsTest)
#include "test_sheet_roads.moc"
