/*
 * Drives the widget kit's QML views and the app shell in real, exposed windows and checks what
 * they show and do. It covers the shell's layout at the 900-pixel boundary, which control is lit,
 * taps that change the route and accessible names. It also covers chip truncation, button states
 * and feedback, keyboard hints, tab order, the promo card, the avatar, and two plain helpers that
 * build icon markup and shadow masks. Each test builds a TestScope (signing in where the view
 * needs a user) before its Shown, so by C++ reverse destruction order the scope outlives the view
 * that reads it. The helpers search the visual item tree, click an item's centre in scene
 * coordinates, and test class ancestry by meta-object name so Qt Quick types need no headers.
 */
#include "core/network/session_access.h"
#include "support/qml_harness.h"
#include "support/test_scope.h"

#include "core/router/router.h"
#include "widgets/kit/svg_icon.h"
#include "widgets/kit/paint_items.h"

#include <QAccessible>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTest>

// The kit's views: layout by width, what is lit, taps, focus and accessible names.
namespace {
// Searches the visual tree: items made by a Repeater have no QObject parent to find them by.
QQuickItem *child(QQuickItem *root, const QString &name)
{
    // A null root gives null, so a search under a missing item ends quietly instead of crashing
    // inside the walk.
    if (!root)
        return nullptr;
    // Depth-first in child order: each child is tested before its own subtree, so the first match
    // met in that order wins.
    for (QQuickItem *c : root->childItems()) {
        if (c->objectName() == name)
            return c;
        if (QQuickItem *found = child(c, name))
            return found;
    }
    // Falls back to a recursive QObject-child search, which also finds items that are owned by
    // root but not placed in its visual tree.
    return root->findChild<QQuickItem *>(name);
}

// Returns every visual item under root in pre-order, root itself excluded, each child followed at
// once by its own subtree.
QList<QQuickItem *> descendants(QQuickItem *root)
{
    QList<QQuickItem *> out;
    for (QQuickItem *c : root->childItems()) {
        out << c;
        out << descendants(c);
    }
    return out;
}

// Walks the meta-object chain comparing class names, so a test can ask whether an item is an
// abstract button, Canvas or Row without including the header that declares that class.
bool derivesFrom(QObject *o, const char *className)
{
    for (const QMetaObject *m = o->metaObject(); m; m = m->superClass())
        if (qstrcmp(m->className(), className) == 0)
            return true;
    return false;
}

// QTest sends mouse events to the window, not to an item, so the item's centre is mapped to scene
// coordinates. For example, a 100 by 40 item at scene (10, 20) is clicked at (60, 40), and
// whatever is topmost there receives the click.
void click(QQuickItem *item)
{
    QQuickWindow *window = item->window();
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, centre.toPoint());
}

// Owns one displayed QML root together with the engine that made it. Members are destroyed in
// reverse order, so the object goes before the engine.
struct Shown
{
    QQmlEngine engine;
    std::unique_ptr<QObject> object;
    // Null when nothing was created or when the root is not a visual item.
    QQuickItem *item() const { return qobject_cast<QQuickItem *>(object.get()); }
    // Dereferences item() without a check, so it is only valid after a load that succeeded.
    QQuickWindow *window() const { return item()->window(); }

    // Creates the root from a file with initial properties, sizes it, shows it and reports whether
    // the window was exposed. It relies on createQml having placed the root in a window, because
    // window() is used here without a check.
    bool load(const QString &url, const QVariantMap &props = {}, QSize size = QSize(1280, 800))
    {
        object = createQml(engine, url, props);
        if (!item())
            return false;
        // The root is sized as well as the window, so width-driven bindings see the requested size
        // even if the root is not anchored to the window.
        window()->resize(size);
        item()->setSize(size);
        window()->show();
        return QTest::qWaitForWindowExposed(window());
    }
    // Compiles QML text instead of a file. The fixed resource URL gives the snippet a base
    // location inside the kit's folder, so relative references resolve there.
    bool loadInline(const QByteArray &qml, QSize size = QSize(600, 600))
    {
        QQmlComponent component(&engine);
        component.setData(qml, QUrl(QStringLiteral("qrc:/Orvinta/widgets/kit/InlineTest.qml")));
        // Compile errors are known right after setData; they are printed so that a failing row
        // shows why.
        if (component.isError()) {
            qWarning("%s", qPrintable(component.errorString()));
            return false;
        }
        // A failed creation leaves object null, which the item() check below turns into false.
        object.reset(component.create());
        auto *root = item();
        if (!root)
            return false;
        // A component root is a plain item with no window, so one is made here. Its deletion is
        // tied to the root's destroyed signal, so the window goes when Shown drops the object.
        auto *window = new QQuickWindow;
        QObject::connect(object.get(), &QObject::destroyed, window, &QObject::deleteLater);
        // Reparenting into the content item is what makes the root drawn and able to receive
        // input.
        root->setParentItem(window->contentItem());
        window->resize(size);
        root->setSize(size);
        window->show();
        return QTest::qWaitForWindowExposed(window);
    }
};
} // namespace

// Each slot builds its own scope and view, so rows share no state; a slot ending in _data supplies
// the rows for the slot of the same name.
class KitViewsTest : public QObject
{
    Q_OBJECT

private slots:
    // The style has to be chosen before any QML using the controls is created; this runs once,
    // before every other slot.
    void initTestCase() { QQuickStyle::setStyle(QStringLiteral("Material")); }

    // Rows on both sides of the boundary pin the breakpoint exactly: 899 is compact and 900 is
    // already wide.
    void shellLayoutFollowsTheWindowWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("wide");
        QTest::newRow("899 compact") << 899 << false;
        QTest::newRow("900 wide") << 900 << true;
        QTest::newRow("1280 wide") << 1280 << true;
        QTest::newRow("360 compact") << 360 << false;
    }
    void shellLayoutFollowsTheWindowWidth()
    {
        QFETCH(int, width);
        QFETCH(bool, wide);
        TestScope t;
        t.signIn();
        Shown s;
        QVERIFY(s.load(QStringLiteral("qrc:/Orvinta/widgets/frame/AppShell.qml"), {}, QSize(width, 800)));
        // Polled, because the wide flag may settle only after the window has been laid out at its
        // first size.
        QTRY_COMPARE(s.item()->property("wide").toBool(), wide);
        QCOMPARE(child(s.item(), "sideRail")->isVisible(), wide);
        QCOMPARE(child(s.item(), "bottomBar")->isVisible(), !wide);
        // The menu drawer has a road in both: the bar's "Menu" tab, the rail's "Menu" tile.
        QTRY_VERIFY(child(s.item(), "menuDrawerLoader")->property("active").toBool());
        // The rail's Menu tile exists only in the wide layout; the compact layout reaches the
        // drawer through the bar.
        QCOMPARE(child(s.item(), "railMenu")->isVisible(), wide);
        // The wide layout's drawer opens from the rail alone: its edge takes no swipe.
        QObject *menu = child(s.item(), "menuDrawerLoader")->property("item").value<QObject *>();
        QVERIFY(menu);
        // A positive drag margin means the drawer can be swiped open from the edge, which only the
        // compact layout allows.
        QCOMPARE(menu->property("dragMargin").toReal() > 0, !wide);
        // Crossing 900 switches the layout at once.
        s.window()->resize(wide ? 899 : 900, 800);
        QTRY_COMPARE(s.item()->property("wide").toBool(), !wide);
        QCOMPARE(child(s.item(), "sideRail")->isVisible(), !wide);
    }

    // The selected value is a destination index, with -1 meaning none; lit is the single control
    // expected to report lit at that width.
    void shellLightsTheDestination_data()
    {
        QTest::addColumn<int>("selected");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("lit"); // objectName of the lit control, empty for none
        QTest::newRow("home wide") << 0 << 1280 << "rail_Home";
        QTest::newRow("plans wide") << 2 << 900 << "rail_Plans";
        QTest::newRow("none wide lights account") << -1 << 900 << "railAccount";
        QTest::newRow("home compact") << 0 << 899 << "bar_Home";
        QTest::newRow("wallet compact") << 1 << 899 << "bar_Wallet";
        QTest::newRow("contacts compact") << 3 << 700 << "bar_Contacts";
        QTest::newRow("plans compact lights nothing") << 2 << 899 << "";
        QTest::newRow("none compact lights nothing") << -1 << 899 << "";
    }
    void shellLightsTheDestination()
    {
        QFETCH(int, selected);
        QFETCH(int, width);
        QFETCH(QString, lit);
        TestScope t;
        t.signIn();
        Shown s;
        QVERIFY(s.load(QStringLiteral("qrc:/Orvinta/widgets/frame/AppShell.qml"), {{"selected", selected}}, QSize(width, 800)));
        // Uses the same breakpoint as the shell: 900 counts as wide.
        const bool wide = width >= 900;
        // The bar has no Plans entry, so selecting index 2 at 899 lights nothing. With -1 in the
        // wide layout, the rail's account tile is the one lit.
        const QStringList names = wide ? QStringList{"rail_Home", "rail_Wallet", "rail_Plans", "rail_Contacts", "railMenu", "railAccount"}
                                       : QStringList{"bar_Home", "bar_Contacts", "bar_Wallet", "bar_Menu"};
        QStringList litNow;
        for (const QString &n : names) {
            QQuickItem *c = child(s.item(), n);
            // A missing control fails with its name instead of crashing on a null pointer.
            QVERIFY2(c, qPrintable(n));
            if (c->property("lit").toBool())
                litNow << n;
        }
        // Comparing whole lists also proves that no second control is lit alongside the expected
        // one.
        QCOMPARE(litNow, lit.isEmpty() ? QStringList() : QStringList{lit});
    }

    void railAndBarNavigate()
    {
        TestScope t;
        t.signIn();
        Shown s;
        QVERIFY(s.load(QStringLiteral("qrc:/Orvinta/widgets/frame/AppShell.qml"), {{"selected", 0}}, QSize(1280, 800)));
        click(child(s.item(), "rail_Wallet"));
        // Checked at once, so a tap must change the router's path synchronously.
        QCOMPARE(t.scope->router()->path(), QStringLiteral("/wallet"));
        click(child(s.item(), "railAccount"));
        QCOMPARE(t.scope->router()->path(), QStringLiteral("/settings"));
        // Narrowing to 700 switches to the compact layout, so the same shell is also tested
        // through its bar.
        s.window()->resize(700, 900);
        QTRY_VERIFY(child(s.item(), "bottomBar")->isVisible());
        // Lets the event loop run briefly after the bar appears, before its button is clicked.
        QTest::qWait(50);
        click(child(s.item(), "bar_Contacts"));
        QCOMPARE(t.scope->router()->path(), QStringLiteral("/contacts"));
    }

    void everyShellControlHasAName()
    {
        TestScope t;
        t.signIn();
        // Accessibility must be switched on before accessible interfaces can be queried for items.
        QAccessible::setActive(true);
        // Both layouts are loaded in turn, each in a fresh view.
        for (int width : {1280, 700}) {
            Shown s;
            QVERIFY(s.load(QStringLiteral("qrc:/Orvinta/widgets/frame/AppShell.qml"), {}, QSize(width, 800)));
            int buttons = 0;
            for (QQuickItem *item : descendants(s.window()->contentItem())) {
                // Hidden buttons are skipped, so only the controls of the current layout have to
                // carry a name.
                if (!item->isVisible() || !derivesFrom(item, "QQuickAbstractButton"))
                    continue;
                ++buttons;
                QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(item);
                QVERIFY(iface);
                // On failure, the class of the unnamed control is reported.
                QVERIFY2(!iface->text(QAccessible::Name).isEmpty(), item->metaObject()->className());
            }
            // A floor on the count keeps the test from passing when the walk finds no buttons at
            // all.
            QVERIFY(buttons >= 5);
        }
    }

    void recipientChipRemovesOnlyFromTheCloseIcon()
    {
        TestScope t;
        Shown s;
        QVERIFY(s.loadInline("import QtQuick\nimport Orvinta\nItem { property int removed: 0\n"
                             "  RecipientChip { objectName: \"chip\"; label: \"Grace Hopper\"; onRemove: parent.removed++ } }"));
        QQuickItem *chip = child(s.item(), "chip");
        QVERIFY(chip);
        // Clicks 20 pixels in from the left edge, on the label rather than the close icon, so this
        // tap must not remove the chip.
        QTest::mouseClick(s.window(), Qt::LeftButton, Qt::NoModifier, chip->mapToScene(QPointF(20, chip->height() / 2)).toPoint());
        QCOMPARE(s.item()->property("removed").toInt(), 0);
        // Only a tap on the close button raises remove, once.
        click(child(chip, "removeButton"));
        QCOMPARE(s.item()->property("removed").toInt(), 1);
    }

    // A chip is as wide as its content and never wider than the row it stands in: a long
    // address is cut in its middle and the close icon stays inside the row, in reach.
    void recipientChipKeepsToItsRow_data()
    {
        // The short label fits inside the 240-pixel Flow; the long one does not and must be cut.
        QTest::addColumn<QString>("label");
        QTest::addColumn<bool>("cut");
        QTest::newRow("short") << QStringLiteral("ann@example.com") << false;
        QTest::newRow("long") << QStringLiteral("annabelle.okonkwo-lee.appointments@clinic-example-group.com") << true;
    }
    void recipientChipKeepsToItsRow()
    {
        QFETCH(QString, label);
        QFETCH(bool, cut);
        TestScope t;
        Shown s;
        // The label is pasted inside a QML string literal, so it must not contain a quote or a
        // backslash. The chip's parent is the Flow, which is why onRemove climbs two parents to
        // reach the counter.
        QVERIFY(s.loadInline(QByteArray("import QtQuick\nimport Orvinta\nItem { property int removed: 0\n"
                                        "  Flow { width: 240; RecipientChip { objectName: \"chip\"; label: \"")
                             + label.toUtf8() + "\"; onRemove: parent.parent.removed++ } } }"));
        QQuickItem *chip = child(s.item(), "chip");
        QVERIFY(chip);
        QQuickItem *text = nullptr;
        // Searches QObject children for the text item showing the full label; if several match,
        // the last one found is kept.
        for (QQuickItem *i : chip->findChildren<QQuickItem *>())
            if (i->inherits("QQuickText") && i->property("text").toString() == label)
                text = i;
        QVERIFY(text);
        // Both the text's own truncated flag and its width falling short of its implicit width
        // must agree with the row's expectation.
        QCOMPARE(text->property("truncated").toBool(), cut);
        QCOMPARE(text->width() < text->implicitWidth(), cut);
        // Even when cut, the label keeps more than 40 pixels, so the close icon does not squeeze
        // it away entirely.
        QVERIFY(text->width() > 40);
        // A cut chip fills the row exactly, 240 pixels; a short chip takes its implicit width.
        QCOMPARE(chip->width(), cut ? 240.0 : chip->implicitWidth());
        QQuickItem *close = child(chip, "removeButton");
        // The close button's rectangle is mapped into chip coordinates, so it can be compared with
        // the text width and the chip's edge.
        const QRectF shown = close->mapRectToItem(chip, QRectF(0, 0, close->width(), close->height()));
        // The icon must start to the right of the text and end inside the chip, where it can still
        // be tapped.
        QVERIFY2(shown.left() > text->width() && shown.right() <= chip->width(), qPrintable(QString::number(shown.right())));
        click(close);
        QCOMPARE(s.item()->property("removed").toInt(), 1);
    }

    // Loading blocks taps even while the button is enabled, so two of the three rows expect no
    // tap.
    void gradientButton_data()
    {
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("loading");
        QTest::addColumn<bool>("takesTaps");
        QTest::newRow("enabled") << true << false << true;
        QTest::newRow("no action") << false << false << false;
        QTest::newRow("loading") << true << true << false;
    }
    void gradientButton()
    {
        QFETCH(bool, enabled);
        QFETCH(bool, loading);
        QFETCH(bool, takesTaps);
        TestScope t;
        Shown s;
        // Enabled and loading are pasted as QML boolean literals into the button's declaration.
        QVERIFY(s.loadInline(QByteArray("import QtQuick\nimport Orvinta\nItem { property int taps: 0\n"
                                        "  GradientButton { objectName: \"button\"; width: 300; label: \"Send\"; icon: \"sms\"; enabled: ")
                             + (enabled ? "true" : "false") + "; loading: " + (loading ? "true" : "false")
                             + "; onClicked: parent.taps++ } }"));
        QQuickItem *button = child(s.item(), "button");
        // The button is drawn at 0.55 opacity both when disabled and while loading.
        QCOMPARE(button->opacity(), takesTaps ? 1.0 : 0.55);
        const QPoint centre = button->mapToScene(QPointF(button->width() / 2, button->height() / 2)).toPoint();
        // Only a press here, so the pressed scale can be checked before the release.
        QTest::mousePress(s.window(), Qt::LeftButton, Qt::NoModifier, centre);
        // The press scales down over an animation, which a loaded machine draws late: wait for
        // where it ends rather than for a fixed time.
        if (takesTaps) {
            // Waits up to five seconds for the scale to reach 0.97, within 0.005, so a slow
            // animation does not fail the test.
            QTRY_VERIFY_WITH_TIMEOUT(qAbs(button->scale() - 0.97) < 0.005, 5000);
        } else {
            // A button that takes no taps is given 200 ms and must still be at full size.
            QTest::qWait(200);
            QVERIFY(button->scale() >= 0.99);
        }
        QTest::mouseRelease(s.window(), Qt::LeftButton, Qt::NoModifier, centre);
        // Whatever the row, the release brings the scale back to exactly 1.
        QTRY_COMPARE_WITH_TIMEOUT(button->scale(), 1.0, 5000);
        // The tap counts only when the row expects taps to be taken.
        QCOMPARE(s.item()->property("taps").toInt(), takesTaps ? 1 : 0);
        // While loading only the ring shows, even with an icon and a label.
        QQuickItem *ring = nullptr;
        QQuickItem *row = nullptr;
        // The ring is the Canvas item; the row is the first Row met in pre-order, the outer one
        // that holds the icon and the label.
        for (QQuickItem *c : descendants(button)) {
            if (derivesFrom(c, "QQuickCanvasItem"))
                ring = c;
            if (derivesFrom(c, "QQuickRow") && !row)
                row = c;
        }
        QVERIFY(ring && row);
        QCOMPARE(ring->isVisible(), loading);
        QCOMPARE(row->isVisible(), !loading);
    }

    // A keyboard type of -1 means none was given, so the hint comes from the number of lines; a
    // type that is given overrides that.
    void textFieldKeyboard_data()
    {
        QTest::addColumn<int>("maxLines");
        QTest::addColumn<int>("keyboardType");
        QTest::addColumn<int>("expected");
        QTest::newRow("one line") << 1 << -1 << int(Qt::ImhNone);
        QTest::newRow("five lines") << 5 << -1 << int(Qt::ImhMultiLine);
        QTest::newRow("given kind wins") << 1 << int(Qt::ImhDialableCharactersOnly) << int(Qt::ImhDialableCharactersOnly);
    }
    void textFieldKeyboard()
    {
        QFETCH(int, maxLines);
        QFETCH(int, keyboardType);
        QFETCH(int, expected);
        TestScope t;
        Shown s;
        QVERIFY(s.load(QStringLiteral("qrc:/Orvinta/widgets/kit/AppTextField.qml"),
                       {{"maxLines", maxLines}, {"keyboardType", keyboardType}, {"label", "Message"}}, QSize(400, 200)));
        // One line with no type given yields no hint; five lines yield the multi-line hint.
        QCOMPARE(s.item()->property("effectiveKeyboardType").toInt(), expected);
        // The field counts as multi-line for any limit above one line.
        QCOMPARE(s.item()->property("multiLine").toBool(), maxLines > 1);
    }

    void textFieldEditsAndSubmits()
    {
        TestScope t;
        Shown s;
        QVERIFY(s.loadInline("import QtQuick\nimport Orvinta\nItem { property string last; property int submits: 0\n"
                             "  AppTextField { objectName: \"field\"; width: 300; label: \"Name\"; "
                             "onTextEdited: (text) => parent.last = text; onSubmitted: parent.submits++ } }"));
        QQuickItem *field = child(s.item(), "field");
        // The field starts without focus, so the later check proves that the click gave it focus.
        QVERIFY(!field->property("focused").toBool());
        click(field);
        QTRY_VERIFY(field->property("focused").toBool());
        // Each key press fires textEdited, and the last one leaves the whole text, Ada, in the
        // handler.
        for (char c : {'A', 'd', 'a'})
            QTest::keyClick(s.window(), c);
        QCOMPARE(s.item()->property("last").toString(), QStringLiteral("Ada"));
        // Return submits a single-line field exactly once.
        QTest::keyClick(s.window(), Qt::Key_Return);
        QCOMPARE(s.item()->property("submits").toInt(), 1);
    }

    // Tab must move focus from the text field to the gradient button and then to the square icon
    // button, in declaration order.
    void tabMovesThroughTheKit()
    {
        TestScope t;
        Shown s;
        QVERIFY(s.loadInline("import QtQuick\nimport Orvinta\nColumn { spacing: 10\n"
                             "  AppTextField { objectName: \"a\"; width: 300; label: \"Name\" }\n"
                             "  GradientButton { objectName: \"b\"; width: 300; label: \"Save\" }\n"
                             "  SquareIconButton { objectName: \"c\" } }"));
        click(child(s.item(), "a"));
        QTRY_VERIFY(child(s.item(), "a")->property("focused").toBool());
        QTest::keyClick(s.window(), Qt::Key_Tab);
        QQuickItem *focus = s.window()->activeFocusItem();
        QVERIFY(focus);
        // Focus lands on an item inside the gradient button rather than on the button itself, so
        // its parent is compared instead.
        QCOMPARE(focus->parentItem(), child(s.item(), "b"));
        QTest::keyClick(s.window(), Qt::Key_Tab);
        // The square icon button takes active focus itself.
        QCOMPARE(s.window()->activeFocusItem(), child(s.item(), "c"));
    }

    // Only a plan whose is_highest is the boolean true switches the card to add-ons; the text
    // "true", the number 1 and no plan at all keep it on premium.
    void promoBannerFollowsThePlan_data()
    {
        QTest::addColumn<QJsonValue>("isHighest");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("route");
        QTest::newRow("no plan") << QJsonValue(QJsonValue::Undefined) << "premium" << "/plans";
        QTest::newRow("true") << QJsonValue(true) << "addons" << "/addons";
        QTest::newRow("text true") << QJsonValue(QStringLiteral("true")) << "premium" << "/plans";
        QTest::newRow("number 1") << QJsonValue(1) << "premium" << "/plans";
    }
    void promoBannerFollowsThePlan()
    {
        QFETCH(QJsonValue, isHighest);
        QFETCH(QString, kind);
        QFETCH(QString, route);
        TestScope t;
        QJsonObject user = TestScope::defaultUser();
        // The no-plan row leaves the default user without a plan key.
        if (!isHighest.isUndefined())
            user.insert(QStringLiteral("plan"), QJsonObject{{QStringLiteral("name"), QStringLiteral("Max")},
                                                            {QStringLiteral("is_highest"), isHighest}});
        t.signIn(QStringLiteral("tok-1"), user);
        Shown s;
        QVERIFY(s.load(QStringLiteral("qrc:/Orvinta/widgets/kit/PromoBanner.qml"), {}, QSize(500, 300)));
        QCOMPARE(s.item()->property("kind").toString(), kind);
        // Polled, because the card reaches full opacity only after it has appeared.
        QTRY_COMPARE(s.item()->opacity(), 1.0);
        click(child(s.item(), "promoButton"));
        QCOMPARE(t.scope->router()->path(), route);
        // A session change redraws the card.
        user.insert(QStringLiteral("plan"), QJsonObject{{QStringLiteral("is_highest"), kind == QLatin1String("premium")}});
        SessionAccess::setMemoryUser(t.session(), user);
        // Compared without waiting, so the card must update as soon as the session's user is
        // replaced.
        QCOMPARE(s.item()->property("kind").toString(), kind == QLatin1String("premium") ? "addons" : "premium");
    }

    void avatarShowsInitialsWithoutAWebAddress_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("picture");
        // Only a web address counts as a picture; an empty string or a local file path leaves only
        // the initials.
        QTest::newRow("empty") << "" << false;
        QTest::newRow("file") << "file:///tmp/a.png" << false;
        QTest::newRow("https") << "https://cdn.example.com/a.png" << true;
    }
    void avatarShowsInitialsWithoutAWebAddress()
    {
        QFETCH(QString, url);
        QFETCH(bool, picture);
        TestScope t;
        Shown s;
        QVERIFY(s.load(QStringLiteral("qrc:/Orvinta/widgets/kit/Avatar.qml"), {{"name", "ada obi"}, {"url", url}, {"size", 60}},
                       QSize(60, 60)));
        QCOMPARE(s.item()->property("showsPicture").toBool(), picture);
        bool initialsShown = false;
        // The name "ada obi" gives the initials AO, the first letter of each word in upper case.
        for (QQuickItem *c : descendants(s.item()))
            if (c->property("text").toString() == QLatin1String("AO") && c->isVisible())
                initialsShown = true;
        // Until a picture has arrived the initials stay.
        QVERIFY(initialsShown);
    }

    // With soft set to false, the chip's fill keeps the kit's own gradient while its shadow takes
    // the colour that was passed in.
    void iconChipGradientFormKeepsTheBrandFill()
    {
        TestScope t;
        Shown s;
        QVERIFY(s.load(QStringLiteral("qrc:/Orvinta/widgets/kit/IconChip.qml"), {{"color", QColor("#10B981")}, {"soft", false}},
                       QSize(44, 44)));
        GradientBox *fill = nullptr;
        SoftShadow *shadow = nullptr;
        for (QQuickItem *c : descendants(s.item())) {
            if (auto *g = qobject_cast<GradientBox *>(c))
                fill = g;
            if (auto *sh = qobject_cast<SoftShadow *>(c))
                shadow = sh;
        }
        QVERIFY(fill && shadow);
        QVERIFY(fill->isVisible());
        // The first gradient colour stays at the fixed kit value, not at the colour that was
        // passed.
        QCOMPARE(fill->colors().first().value<QColor>(), QColor("#6366F1"));
        // The shadow keeps the RGB of the passed colour and sets its alpha to about 0.35.
        QCOMPARE(shadow->color().rgb(), QColor("#10B981").rgb());
        QVERIFY(qAbs(shadow->color().alphaF() - 0.35) < 0.01);
    }

    void iconRecolouring()
    {
        const QByteArray svg = SvgIcon::recoloured(QStringLiteral("add"), QColor("#F43F5E"));
        // The returned markup begins with a fill attribute carrying the colour in lower-case hex.
        QVERIFY(svg.startsWith("<svg fill=\"#f43f5e\""));
        // A name containing a parent-directory step gives empty output, as does a name with no
        // icon.
        QVERIFY(SvgIcon::recoloured(QStringLiteral("../icons/add"), Qt::red).isEmpty());
        QVERIFY(SvgIcon::recoloured(QStringLiteral("no_such_icon"), Qt::red).isEmpty());
    }

    void shadowMaskIsSoftAndOffset()
    {
        const int extent = 40;
        const QImage m = SoftShadow::mask(QSize(100, 60), 22, 20, 8, extent);
        // The mask may be rendered at a higher pixel density, so logical coordinates are scaled.
        // Its logical width is the box plus extent on each side, 100 + 80 = 180.
        const qreal scale = m.width() / qreal(100 + 2 * extent);
        // Takes logical coordinates in which the box starts at (extent, extent); here the box
        // spans x 40 to 140 and y 40 to 100.
        auto at = [&](int x, int y) { return qAlpha(m.pixel(int(x * scale), int(y * scale))); };
        // The point (90, 78) lies well inside the box.
        QVERIFY(at(extent + 50, extent + 38) > 200); // inside the box
        QVERIFY(at(2, 2) < 5);                        // far corner stays clear
        // Offset downwards: more shadow below the box than above it.
        QVERIFY(at(extent + 50, extent + 60 + 10) > at(extent + 50, extent - 10));
    }
};

// Creates the application object and runs each private slot, calling its _data slot first where
// one exists.
QTEST_MAIN(KitViewsTest)
#include "test_kit_views.moc"
