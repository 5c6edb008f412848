// The contacts screen's sheets, dialogs and menus, each driven in the root window by clicks and
// keys: the filters, "Create group", "Merge duplicates" and a row's own menu.
#include "core/router/router.h"
#include "core/sheets.h"
#include "support/qml_harness.h"
#include "support/sheet_road.h"
#include "support/test_scope.h"

#include <QAccessible>
#include <QQuickItem>
#include <QQuickStyle>
#include <QTest>

namespace {
// Every contact gets source "manual" and the single tag "Team"; favorite defaults to false.
QJsonObject contact(qint64 id, const QString &name, const QString &phone, bool favorite = false)
{
    return QJsonObject{{"id", id}, {"name", name}, {"phone", phone}, {"source", "manual"},
                       {"tags", QJsonArray{"Team"}}, {"favorite", favorite}};
}

// Ann was added first, Zed last; only Zed is a favourite.
QJsonObject book()
{
    // The rows are listed in id order.
    return Road::withData(QJsonArray{contact(1, "Ann Lee", "+15550001"), contact(2, "Zed Ray", "+15550002", true)});
}

// Returns the scene y of the item found by that name, or -1 when none is found; callers compare
// rows by it, so a missing row would sort above every shown one.
qreal rowTop(const Road &r, const QString &name)
{
    QQuickItem *item = r.ui().find(name);
    return item ? item->mapToScene(QPointF(0, 0)).y() : -1;
}

// Opens the contacts with the two contacts listed.
bool openBook(Road &r)
{
    // The GET stub is registered before opening so the first fetch returns the two contacts.
    r.t.service.onJson("GET", "/contacts", book());
    if (!r.open(QStringLiteral("/contacts"), QStringLiteral("contactsScreen")))
        return false;
    // spinUntil waits for both rows, since the list fills after the screen opens.
    return spinUntil([&] { return r.ui().find(QStringLiteral("Ann Lee")) && r.ui().find(QStringLiteral("Zed Ray")); });
}
} // namespace

// Each test opens the two-contact book through openBook and ends by failing with any caught
// warnings.
class SheetFlowsContactsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QQuickStyle::setStyle(QStringLiteral("Material"));
        QAccessible::setActive(true);
    }

    // The filters sheet: "Recently added" puts the newest first, "Favorites only" leaves the
    // favourites, Escape changes nothing; the focus is back on the filters button.
    void filters_data()
    {
        // choice is the object name to tap, or empty to dismiss with Escape; zedFirst is checked
        // only when Ann is shown.
        QTest::addColumn<QString>("choice");
        QTest::addColumn<bool>("annShown");
        QTest::addColumn<bool>("zedFirst");
        QTest::newRow("recently added") << "sortRecent" << true << true;
        // Favorites only hides Ann; zedFirst is then not checked.
        QTest::newRow("favorites only") << "favoritesOnly" << false << true;
        // Dismissed: the default order keeps Ann above Zed.
        QTest::newRow("dismissed") << "" << true << false;
    }
    void filters()
    {
        QFETCH(QString, choice);
        QFETCH(bool, annShown);
        QFETCH(bool, zedFirst);
        Road r;
        QVERIFY(openBook(r));
        // Baseline: the default order puts Ann above Zed.
        QVERIFY(rowTop(r, QStringLiteral("Ann Lee")) < rowTop(r, QStringLiteral("Zed Ray")));
        QVERIFY(r.ui().tap(QStringLiteral("filtersButton")));
        QVERIFY(r.ui().waitFor(QStringLiteral("sortName")));
        if (choice.isEmpty())
            QTest::keyClick(r.ui().window, Qt::Key_Escape);
        else
            QVERIFY(r.ui().tap(choice));
        QTRY_COMPARE(r.openCount(), 0);
        QTRY_COMPARE(r.focusedName(), QStringLiteral("filtersButton"));
        QTRY_COMPARE(r.ui().find(QStringLiteral("Ann Lee")) != nullptr, annShown);
        QVERIFY(r.ui().find(QStringLiteral("Zed Ray")));
        if (annShown)
            QTRY_COMPARE(rowTop(r, QStringLiteral("Zed Ray")) < rowTop(r, QStringLiteral("Ann Lee")), zedFirst);
        // Filtering and sorting happen on the rows already fetched; only the first GET is counted.
        QCOMPARE(r.sent("GET", "/contacts"), 1);
        QVERIFY2(r.catcher.warnings().isEmpty(), qPrintable(r.warnings()));
    }

    // "Create group": a name and a ticked contact tag that contact with the group and say so.
    void createGroup()
    {
        Road r;
        // Only Zed's PUT is stubbed; the zero count for Ann shows she was left untouched.
        r.t.service.onJson("PUT", "/contacts/2", QJsonObject{{"id", 2}});
        QVERIFY(openBook(r));
        QVERIFY(r.ui().tap(QStringLiteral("moreButton")));
        QVERIFY(r.ui().waitFor(QStringLiteral("Create group")));
        QVERIFY(r.ui().tap(QStringLiteral("Create group")));
        QVERIFY(r.ui().waitFor(QStringLiteral("groupCreate")));
        QVERIFY(r.ui().type(QStringLiteral("newGroupName"), QStringLiteral("Crew")));
        QQuickItem *picks = r.ui().find(QStringLiteral("groupPicks"));
        QVERIFY(picks);
        // The dialog's list holds both contacts.
        QTRY_COMPARE(picks->property("count").toInt(), 2);
        // The dialog's row, above the list's behind it.
        QQuickItem *zed = r.ui().find(QStringLiteral("Zed Ray"));
        // isAncestorOf makes sure the found "Zed Ray" is the dialog's row, not the page's row
        // behind it.
        QVERIFY(zed && picks->isAncestorOf(zed));
        QVERIFY(r.ui().clickItem(zed));
        QVERIFY(r.ui().tap(QStringLiteral("groupCreate")));
        QTRY_COMPARE(r.sent("PUT", "/contacts/2"), 1);
        // The new group is appended after the existing "Team" tag from contact().
        QCOMPARE(r.lastBody("/contacts/2", "PUT").value("tags").toArray(), (QJsonArray{"Team", "Crew"}));
        QCOMPARE(r.sent("PUT", "/contacts/1"), 0);
        QTRY_COMPARE(r.openCount(), 0);
        // The snack counts the one ticked contact.
        QTRY_COMPARE(r.snackShown(), QStringLiteral("Group \"Crew\" created with 1 contact(s)."));
        // A second GET shows the list was fetched again.
        QTRY_COMPARE(r.sent("GET", "/contacts"), 2);
        QVERIFY2(r.catcher.warnings().isEmpty(), qPrintable(r.warnings()));
    }

    // "Merge duplicates": the dialog asks with the server's count; "Merge" removes them and says
    // how many, "Cancel" sends nothing.
    void mergeDuplicates_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::newRow("merge") << "mergeGo";
        QTest::newRow("cancel") << "mergeCancel";
    }
    void mergeDuplicates()
    {
        QFETCH(QString, answer);
        Road r;
        // The duplicates count of 2 feeds the question text; the removed count of 2 feeds the
        // snack.
        r.t.service.onJson("GET", "/contacts/duplicates", QJsonObject{{"count", 2}});
        r.t.service.onJson("POST", "/contacts/dedupe", QJsonObject{{"removed", 2}});
        QVERIFY(openBook(r));
        QVERIFY(r.ui().tap(QStringLiteral("moreButton")));
        QVERIFY(r.ui().waitFor(QStringLiteral("Merge duplicates")));
        QVERIFY(r.ui().tap(QStringLiteral("Merge duplicates")));
        QVERIFY(r.ui().waitFor(QStringLiteral("mergeGo")));
        QCOMPARE(r.read(QStringLiteral("mergeQuestion"), "text").toString(),
                 QStringLiteral("2 phone numbers are duplicated. Remove the extra copies, keeping the oldest of each?"));
        QVERIFY(r.ui().tap(answer));
        QTRY_COMPARE(r.openCount(), 0);
        if (answer == QLatin1String("mergeGo")) {
            QTRY_COMPARE(r.posts("/contacts/dedupe"), 1);
            QTRY_COMPARE(r.snackShown(), QStringLiteral("Removed 2 duplicate(s)."));
            QTRY_COMPARE(r.sent("GET", "/contacts"), 2);
        } else {
            // After Cancel no request is sent and the list is not fetched again.
            QVERIFY(r.sheetsGone());
            QCOMPARE(r.posts("/contacts/dedupe"), 0);
            QCOMPARE(r.sent("GET", "/contacts"), 1);
        }
        QVERIFY2(r.catcher.warnings().isEmpty(), qPrintable(r.warnings()));
    }

    // A row's own menu acts on that row's contact: "Favorite", "Delete", and "Edit" through the
    // contact dialog.
    void rowMenu_data()
    {
        // The menu entry and the HTTP method it should send to Ann's contact.
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QByteArray>("method");
        QTest::newRow("favorite") << "Favorite" << QByteArray("PUT");
        QTest::newRow("delete") << "Delete" << QByteArray("DELETE");
        QTest::newRow("edit") << "Edit" << QByteArray("PUT");
    }
    void rowMenu()
    {
        QFETCH(QString, entry);
        QFETCH(QByteArray, method);
        Road r;
        // The stub for contact 1 uses the row's method, so each row's request has a matching
        // response.
        r.t.service.onJson(method, "/contacts/1", QJsonObject{{"id", 1}});
        QVERIFY(openBook(r));
        // Ann's row is the first: its menu button is the topmost one.
        QQuickItem *rows = r.ui().find(QStringLiteral("contactsRows"));
        QVERIFY(rows);
        QQuickItem *first = nullptr;
        // Fills first with Ann's menu button, the topmost one.
        scanFirst(rows, first);
        QVERIFY(first);
        QVERIFY(r.ui().clickItem(first));
        QVERIFY(r.ui().waitFor(entry));
        QVERIFY(r.ui().tap(entry));
        if (entry == QLatin1String("Edit")) {
            QVERIFY(r.ui().waitFor(QStringLiteral("saveContact")));
            // The edit dialog opens filled with Ann's name; the typed " Ng" is appended to it,
            // giving "Ann Lee Ng".
            QTRY_COMPARE(r.read(QStringLiteral("nameField"), "text").toString(), QStringLiteral("Ann Lee"));
            QVERIFY(r.ui().type(QStringLiteral("nameField"), QStringLiteral(" Ng")));
            QVERIFY(r.ui().tap(QStringLiteral("saveContact")));
        }
        QTRY_COMPARE(r.sent(method.constData(), "/contacts/1"), 1);
        if (entry == QLatin1String("Favorite"))
            QCOMPARE(r.lastBody("/contacts/1", "PUT").value("favorite"), QJsonValue(true));
        if (entry == QLatin1String("Edit"))
            QCOMPARE(r.lastBody("/contacts/1", "PUT").value("name").toString(), QStringLiteral("Ann Lee Ng"));
        QTRY_COMPARE(r.openCount(), 0);
        // Zed's contact receives neither a PUT nor a DELETE.
        QCOMPARE(r.sent("PUT", "/contacts/2") + r.sent("DELETE", "/contacts/2"), 0);
        QVERIFY(r.sheetsGone());
        QVERIFY2(r.catcher.warnings().isEmpty(), qPrintable(r.warnings()));
    }

private:
    // The menu button of the topmost row shown in `rows`.
    static void scanFirst(QQuickItem *item, QQuickItem *&best)
    {
        // Null or invisible items are skipped along with their whole subtree, so a button inside a
        // hidden part never counts.
        if (!item || !item->isVisible())
            return;
        // A button replaces best only when it lies strictly higher in the scene; on a tie the one
        // found first in depth-first order stays.
        if (item->objectName() == QLatin1String("rowMenuButton")
            && (!best || item->mapToScene(QPointF(0, 0)).y() < best->mapToScene(QPointF(0, 0)).y()))
            best = item;
        for (QQuickItem *child : item->childItems())
            scanFirst(child, best);
    }
};

// QTEST_MAIN supplies main(); the .moc include is needed because the Q_OBJECT class is declared in
// this .cpp file.
QTEST_MAIN(SheetFlowsContactsTest)
#include "test_sheet_flows_contacts.moc"
