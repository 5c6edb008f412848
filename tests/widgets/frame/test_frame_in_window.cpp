/*
 * Drives the whole application root window as a user would, checking the bottom bar, drawer
 * dimming, sheet heights, drag-to-close, message stacking and one-time entrances. Framed signs a
 * test scope in, answers every service request with an empty data list, records every sheet shown,
 * loads the root QML, and then sizes, shows and waits for the window until a named screen has
 * settled. Each test opens a Framed before it uses its window or finders. It then finds items by
 * object name among visible descendants, sends mouse and key events or calls the scope's services,
 * and checks geometry, pixel colours grabbed from the window, sheet results or the router path.
 */
#include "core/network/session_access.h"
#include "support/qml_harness.h"
#include "support/test_scope.h"
#include "support/window_driver.h"

#include "core/feedback.h"
#include "core/router/router.h"
#include "core/sheets.h"
#include "core/theme/theme_mode.h"

#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTest>
#include <algorithm>

// The frame as a user meets it in the real root window: the bar's slots, the dimming behind
// drawers, each sheet's height, drags that close, messages above drawers and entrances played once.
namespace {

// Depth-first and parent before children: it returns every item below root at any depth, but not
// root itself. The list is rebuilt on each call.
QList<QQuickItem *> descendants(QQuickItem *root)
{
    QList<QQuickItem *> out;
    for (QQuickItem *c : root->childItems()) {
        out << c;
        out << descendants(c);
    }
    return out;
}

// Returns the first visible match in descendants order, so hidden items with the same name are
// skipped. It returns nullptr when no item matches.
QQuickItem *byName(QQuickItem *root, const QString &name)
{
    for (QQuickItem *c : descendants(root))
        if (c->objectName() == name && c->isVisible())
            return c;
    return nullptr;
}

// Scene coordinates are the window coordinates that QTest mouse events take.
QPointF centreOf(QQuickItem *item)
{
    return item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
}

// Members are destroyed in reverse order, so the window root goes before the engine and the test
// scope.
struct Framed
{
    TestScope t;
    QQmlEngine engine;
    std::unique_ptr<QObject> root;
    WindowDriver drive;
    QList<Sheets::Sheet> sheetsShown;

    bool open(QSize size, const QString &screen = QStringLiteral("dashboardScreen"))
    {
        // The fallback gives each request a reply of {"data": []}, so screens load empty instead
        // of waiting on a network.
        t.service.setFallback([](const ServiceDouble::Request &) {
            return ServiceDouble::Reply::json(QJsonObject{{QStringLiteral("data"), QJsonArray{}}});
        });
        t.signIn();
        // The sheets object is both the sender and the context, so the recorder lives as long as
        // it does. It is connected before the root is created, so sheets shown during start-up are
        // recorded too.
        QObject::connect(t.scope->sheets(), &Sheets::showRequested, t.scope->sheets(),
                         [this](int, Sheets::Sheet sheet) { sheetsShown << sheet; });
        root = createQml(engine, QStringLiteral("qrc:/Orvinta/app/OrvintaApp.qml"));
        // The root object must itself be a QQuickWindow; if it is not, or it is never exposed,
        // open gives false before waiting on any screen.
        drive.window = qobject_cast<QQuickWindow *>(root.get());
        if (!drive.window)
            return false;
        drive.window->resize(size);
        drive.window->show();
        if (!QTest::qWaitForWindowExposed(drive.window))
            return false;
        return drive.settledOn(screen);
    }
    // Searching from the window's content item finds items anywhere under it, not only in the
    // current page.
    QQuickItem *overlayRoot() const { return drive.window->contentItem(); }
    QQuickItem *find(const QString &name) const { return byName(overlayRoot(), name); }
};

} // namespace

class FrameInWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QQuickStyle::setStyle(QStringLiteral("Material")); }

    // Five equal slots at any compact width; the whole "+" circle opens the quick actions.
    void barSlotsAreEqual_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("360") << 360;
        QTest::newRow("700") << 700;
        QTest::newRow("899") << 899;
    }
    void barSlotsAreEqual()
    {
        QFETCH(int, width);
        Framed f;
        QVERIFY(f.open(QSize(width, 800)));
        // The third name is the slot that holds the "+" circle, which is named barNew and is
        // clicked below.
        const QStringList slotNames{"bar_Home", "bar_Contacts", "barNewSlot", "bar_Wallet", "bar_Menu"};
        for (int i = 0; i < slotNames.size(); ++i) {
            QQuickItem *slot = f.drive.item(slotNames[i]);
            QVERIFY2(slot, qPrintable(slotNames[i]));
            // A slot's centre should lie halfway across its fifth of the width. At 360 px the
            // third slot (i = 2) should be at 360 / 5 × 2.5 = 180.
            const qreal expected = width / 5.0 * (i + 0.5);
            QVERIFY2(qAbs(centreOf(slot).x() - expected) < 1.0,
                     qPrintable(QStringLiteral("%1 at %2, not %3").arg(slotNames[i]).arg(centreOf(slot).x()).arg(expected)));
        }
        // Inside the circle's left and right edges, a click opens the quick actions, not a tab.
        QQuickItem *fab = f.drive.item(QStringLiteral("barNew"));
        QVERIFY(fab);
        const QPointF c = centreOf(fab);
        // Clicks 25 px left and right of the circle's centre both have to open the quick actions
        // and leave the route on /dashboard.
        for (qreal dx : {-25.0, 25.0}) {
            // Clearing the record first means only this click's sheet is counted.
            f.sheetsShown.clear();
            QTest::mouseClick(f.drive.window, Qt::LeftButton, {}, (c + QPointF(dx, 0)).toPoint());
            QVERIFY(spinUntil([&] { return !f.sheetsShown.isEmpty(); }, 2000));
            QCOMPARE(f.sheetsShown.first(), Sheets::Sheet::QuickActions);
            QCOMPARE(f.t.scope->router()->path(), QStringLiteral("/dashboard"));
            QTest::keyClick(f.drive.window, Qt::Key_Escape);
            // Waiting for the sheet's row to disappear after Escape makes sure the next click
            // starts with no sheet open.
            QVERIFY(spinUntil([&] { return !f.find(QStringLiteral("quick_Voice Calls")); }, 2000));
        }
    }

    // The dimming behind an open drawer darkens the dark page instead of lightening it.
    void drawerDimsInDarkMode()
    {
        Framed f;
        // Dark mode is set before the window opens, so the page is dark from the start.
        f.t.scope->themeMode()->setMode(ThemeModeState::Dark);
        QVERIFY(f.open(QSize(700, 800)));
        // The waits let the opening transitions and the drawer animation finish before pixels are
        // sampled.
        QTest::qWait(400);
        // At x = 650 in a 700 px window, the probe is outside the drawer but under its dimming.
        const QPoint probe(650, 300); // right of the profile drawer
        const QColor before = f.drive.window->grabWindow().pixelColor(probe);
        QTest::mouseClick(f.drive.window, Qt::LeftButton, {}, centreOf(byName(f.drive.page(), QStringLiteral("headerAvatar"))).toPoint());
        QTest::qWait(600);
        const QColor after = f.drive.window->grabWindow().pixelColor(probe);
        QVERIFY2(after.lightness() < before.lightness(),
                 qPrintable(QStringLiteral("%1 -> %2").arg(before.name(), after.name())));
    }

    // Each sheet takes its own greatest height.
    void sheetsTakeTheirOwnMaximum_data()
    {
        QTest::addColumn<Sheets::Sheet>("sheet");
        QTest::addColumn<QVariantMap>("props");
        QTest::addColumn<qreal>("ratio");
        // Each ratio is the share of the 800 px window height that the sheet may take at most.
        QTest::newRow("country") << Sheets::Sheet::CountryPicker << QVariantMap{} << 0.94;
        QTest::newRow("document") << Sheets::Sheet::Document
                                  << QVariantMap{{"title", "Help"}, {"text", "Text"}} << 0.92;
        QTest::newRow("notifications") << Sheets::Sheet::Notifications << QVariantMap{} << 0.92;
    }
    void sheetsTakeTheirOwnMaximum()
    {
        QFETCH(Sheets::Sheet, sheet);
        QFETCH(QVariantMap, props);
        QFETCH(qreal, ratio);
        Framed f;
        QVERIFY(f.open(QSize(1000, 800)));
        // The task is held but never awaited; only the panel's height is checked.
        auto task = f.t.scope->sheets()->show(sheet, props);
        QQuickItem *panel = nullptr;
        // A panel is recognised by having both properties. The last match in the walk is kept, and
        // the walk is repeated until one appears.
        QVERIFY(spinUntil([&] {
            for (QQuickItem *i : descendants(f.overlayRoot()))
                if (i->property("maxHeightRatio").isValid() && i->property("dragOffset").isValid())
                    panel = i;
            return panel != nullptr;
        }));
        QVERIFY(waitUntilSheetRests(panel));
        // Drag far up: the panel stops at its own maximum, not at the frame's default.
        const QPointF grip = panel->mapToScene(QPointF(panel->width() / 2, 12));
        QTest::mousePress(f.drive.window, Qt::LeftButton, {}, grip.toPoint());
        for (int dy = 10; dy <= 500; dy += 10)
            QTest::mouseMove(f.drive.window, (grip - QPointF(0, dy)).toPoint(), 5);
        QTest::mouseRelease(f.drive.window, Qt::LeftButton, {}, (grip - QPointF(0, 500)).toPoint());
        QTest::qWait(100);
        QCOMPARE(panel->property("maxHeightRatio").toReal(), ratio);
        QVERIFY2(qAbs(panel->height() - 800 * ratio) <= 1.0, qPrintable(QString::number(panel->height())));
    }

    // A drag down on the quick actions moves the panel with the pointer; far enough, it closes
    // with nothing chosen. A short drag springs back.
    void quickActionsCloseOnDragDown()
    {
        Framed f;
        QVERIFY(f.open(QSize(700, 900)));
        QVERIFY(f.drive.click(QStringLiteral("barNew")));
        QQuickItem *title = nullptr;
        QVERIFY(spinUntil([&] { return (title = f.find(QStringLiteral("quick_Voice Calls"))) != nullptr; }));
        // The sheet is the nearest ancestor of the title that has a dragOffset property.
        QQuickItem *sheet = title->parentItem();
        while (sheet && !sheet->property("dragOffset").isValid())
            sheet = sheet->parentItem();
        QVERIFY(sheet);
        QVERIFY(waitUntilSheetRests(sheet));
        QTest::qWait(300); // the rows' own entrance

        // The drag starts 60 px above the title's centre and moves down in 8 px steps. The button
        // is left pressed, so the caller can read dragOffset mid-drag and then release at the
        // returned point.
        auto dragBy = [&](int distance) {
            const QPointF start = centreOf(title) - QPointF(0, 60);
            QTest::mousePress(f.drive.window, Qt::LeftButton, {}, start.toPoint());
            for (int dy = 8; dy <= distance; dy += 8)
                QTest::mouseMove(f.drive.window, (start + QPointF(0, dy)).toPoint(), 5);
            return start + QPointF(0, distance);
        };
        // While the 40 px drag is held the offset passes 20 px. Once released, the offset must
        // return to 0 within a second and the sheet must stay open.
        QPointF end = dragBy(40);
        QVERIFY(sheet->property("dragOffset").toReal() > 20);
        QTest::mouseRelease(f.drive.window, Qt::LeftButton, {}, end.toPoint());
        QVERIFY(spinUntil([&] { return sheet->property("dragOffset").toReal() == 0; }, 1000));
        QVERIFY(f.find(QStringLiteral("quick_Voice Calls")));

        // A drag of 60 % of the sheet's height plus 16 px has to close it, and the route must stay
        // on /dashboard, showing that nothing was chosen.
        end = dragBy(int(sheet->height() * 0.6) + 16);
        QTest::mouseRelease(f.drive.window, Qt::LeftButton, {}, end.toPoint());
        QVERIFY(spinUntil([&] { return !f.find(QStringLiteral("quick_Voice Calls")); }, 2000));
        QCOMPARE(f.t.scope->router()->path(), QStringLiteral("/dashboard"));
    }

    // The country sheet: dragged down well past its smallest height, it closes with no pick.
    void countrySheetClosesOnDragDown()
    {
        Framed f;
        QVERIFY(f.open(QSize(1000, 800)));
        bool finished = false;
        // Starting from a string means an invalid value afterwards shows that the sheet really
        // answered null, not that got was never assigned.
        QVariant got = QStringLiteral("unset");
        auto run = [&]() -> QCoro::Task<> {
            got = co_await f.t.scope->sheets()->show(Sheets::Sheet::CountryPicker);
            finished = true;
        };
        auto task = run();
        QQuickItem *sheet = nullptr;
        QVERIFY(spinUntil([&] {
            for (QQuickItem *i : descendants(f.overlayRoot()))
                if (i->property("extent").isValid() && i->property("dragOffset").isValid()) // not a shadow's
                    sheet = i;
            return sheet != nullptr;
        }));
        QVERIFY(waitUntilSheetRests(sheet));
        const QPointF grip = sheet->mapToScene(QPointF(sheet->width() / 2, 12));
        QTest::mousePress(f.drive.window, Qt::LeftButton, {}, grip.toPoint());
        QPointF at = grip;
        // The pointer moves down in 10 px steps but stays above y = 795 in the 800 px window, so
        // every event lands inside it.
        for (int dy = 10; grip.y() + dy < 795; dy += 10)
            QTest::mouseMove(f.drive.window, (at = grip + QPointF(0, dy)).toPoint(), 5);
        QTest::mouseRelease(f.drive.window, Qt::LeftButton, {}, at.toPoint());
        QVERIFY(spinUntil([&] { return finished; }, 2000));
        QVERIFY(!got.isValid());
    }

    // Sheets as tall as their content: a short drag down springs back, a long one closes the
    // sheet with no result (the reminder's typed contents go with it).
    void contentSheetsCloseOnDragDown_data()
    {
        QTest::addColumn<Sheets::Sheet>("sheet");
        QTest::addColumn<QVariantMap>("props");
        QTest::newRow("history detail") << Sheets::Sheet::HistoryDetail
                                        << QVariantMap{{"title", "+233201234567"}, {"status", "delivered"}};
        QTest::newRow("reminder") << Sheets::Sheet::CreateReminder << QVariantMap{};
    }
    void contentSheetsCloseOnDragDown()
    {
        QFETCH(Sheets::Sheet, sheet);
        QFETCH(QVariantMap, props);
        Framed f;
        QVERIFY(f.open(QSize(700, 900)));
        bool finished = false;
        QVariant got = QStringLiteral("unset");
        auto run = [&]() -> QCoro::Task<> {
            got = co_await f.t.scope->sheets()->show(sheet, props);
            finished = true;
        };
        auto task = run();
        // Dropping the last four characters of the sheet's file name, so that Foo.qml becomes Foo,
        // gives the prefix that class names of QML-built items start with, followed by "_QML".
        const QByteArray type = Sheets::urlOf(sheet).fileName().chopped(4).toLatin1();
        QQuickItem *content = nullptr;
        QVERIFY(spinUntil([&] {
            for (QQuickItem *i : descendants(f.overlayRoot()))
                if (QByteArray(i->metaObject()->className()).startsWith(type + "_QML"))
                    content = i;
            return content != nullptr;
        }));
        QVERIFY(waitUntilSheetRests(content));
        // The grip is 8 px below the content's top centre and is shared by both drags.
        const QPointF grip = content->mapToScene(QPointF(content->width() / 2, 8));
        auto dragBy = [&](int distance) {
            QTest::mousePress(f.drive.window, Qt::LeftButton, {}, grip.toPoint());
            for (int dy = 8; dy <= distance; dy += 8)
                QTest::mouseMove(f.drive.window, (grip + QPointF(0, dy)).toPoint(), 5);
            return grip + QPointF(0, distance);
        };
        // The short drag must move the content by more than 20 px while it is held. Once released,
        // it must neither finish the call nor keep any offset 200 ms later.
        QPointF end = dragBy(40);
        QVERIFY(content->property("dragOffset").toReal() > 20);
        QTest::mouseRelease(f.drive.window, Qt::LeftButton, {}, end.toPoint());
        QTest::qWait(200);
        QVERIFY(!finished);
        QCOMPARE(content->property("dragOffset").toReal(), 0.0);

        // Past the slack (8 % of the window), within the window.
        end = dragBy(std::min(200, int(f.drive.window->height() - grip.y()) - 4));
        QTest::mouseRelease(f.drive.window, Qt::LeftButton, {}, end.toPoint());
        QVERIFY(spinUntil([&] { return finished; }, 2000));
        QVERIFY(!got.isValid());
    }

    // A message stands above an open drawer and its dimming.
    void snackStandsAboveDrawers()
    {
        Framed f;
        QVERIFY(f.open(QSize(700, 800)));
        // Clicking the header avatar opens the profile drawer, and the wait lets it finish opening
        // before the message appears.
        QTest::mouseClick(f.drive.window, Qt::LeftButton, {}, centreOf(byName(f.drive.page(), QStringLiteral("headerAvatar"))).toPoint());
        QTest::qWait(600);
        f.t.scope->feedback()->snack(QStringLiteral("Could not delete your account right now. Please try again."));
        QQuickItem *snack = f.drive.window->findChild<QQuickItem *>(QStringLiteral("snack"));
        QVERIFY(snack);
        // Sampling only after full opacity keeps a fading message from reading too dark.
        QVERIFY(spinUntil([&] { return snack->opacity() == 1.0; }, 1000));
        // The pixel in the middle of the message has the message's own colour, undimmed.
        const QPoint p = snack->mapToScene(QPointF(6, snack->height() / 2)).toPoint();
        const QColor seen = f.drive.window->grabWindow().pixelColor(p);
        const QColor own = snack->property("color").value<QColor>();
        // Lightness within 12 of the message's own colour means no dimming lies over it.
        QVERIFY2(qAbs(seen.lightness() - own.lightness()) < 12, qPrintable(seen.name() + " vs " + own.name()));
    }

    // The contacts screen's pulsing add button lies under the dimming of the sheets opened over it.
    void contactsAddButtonUnderTheVeil_data()
    {
        QTest::addColumn<Sheets::Sheet>("sheet");
        // Three sheets are checked, each opened from the contacts screen.
        QTest::newRow("filters") << Sheets::Sheet::ContactFilters;
        QTest::newRow("tag chooser") << Sheets::Sheet::TagChooser;
        QTest::newRow("contact dialog") << Sheets::Sheet::ContactDialog;
    }
    void contactsAddButtonUnderTheVeil()
    {
        QFETCH(Sheets::Sheet, sheet);
        Framed f;
        QVERIFY(f.open(QSize(1000, 800)));
        f.t.scope->router()->go(QStringLiteral("/contacts"));
        QVERIFY(f.drive.settledOn(QStringLiteral("contactsScreen")));
        QQuickItem *fab = nullptr;
        QVERIFY(spinUntil([&] { return (fab = f.find(QStringLiteral("addContact"))) != nullptr; }));
        // The wait lets the button's entrance finish before the first sample.
        QTest::qWait(300);
        // The sample at 20 % of the button's height falls on the button itself, not on its shadow
        // below.
        const QPoint p = fab->mapToScene(QPointF(fab->width() / 2, fab->height() * 0.2)).toPoint();
        const QColor before = f.drive.window->grabWindow().pixelColor(p);
        // The sheet is opened with no properties, so whatever it would answer is never read.
        f.t.scope->sheets()->open(sheet, {});
        QVERIFY(f.drive.popupsSettled());
        QTest::qWait(300);
        const QColor after = f.drive.window->grabWindow().pixelColor(p);
        // The point must get at least 20 % darker once the sheet's dimming covers it.
        QVERIFY2(after.lightness() < before.lightness() * 0.8, qPrintable(before.name() + " -> " + after.name()));
    }

    // The quick-action rows enter when the sheet opens and not again on a session or theme change.
    void quickActionsEnterOnce()
    {
        Framed f;
        QVERIFY(f.open(QSize(700, 900)));
        QVERIFY(f.drive.click(QStringLiteral("barNew")));
        QQuickItem *row = nullptr;
        QVERIFY(spinUntil([&] { return (row = f.find(QStringLiteral("quick_Text-to-Speech"))) != nullptr; }));
        // Full opacity means the row's entrance has finished before the changes below.
        QVERIFY(spinUntil([&] { return row->opacity() == 1.0; }, 2000));
        // The QPointer becomes null if the row is destroyed, so a row rebuilt after the changes
        // would fail this check.
        QPointer<QQuickItem> kept(row);
        f.t.scope->themeMode()->setMode(ThemeModeState::Dark);
        // Setting the session user again counts as a session change without signing out.
        SessionAccess::setMemoryUser(f.t.session(), TestScope::defaultUser());
        QTest::qWait(30);
        QVERIFY(kept); // the same row, not built again
        QCOMPARE(kept->opacity(), 1.0);
    }

    // A route whose screen is not built stands inside the frame; Escape goes back.
    void placeholderIsFramed()
    {
        Framed f;
        QVERIFY(f.open(QSize(700, 800)));
        // A route no screen stands for yet, if any is left; else nothing to check here.
        QString unbuilt;
        // Each path is tried in turn with a 1.5 s limit, and the first that settles on the
        // placeholder screen is used. If none does, the test is skipped.
        for (const QString &path : {QStringLiteral("/billing"), QStringLiteral("/reminders"), QStringLiteral("/recordings"),
                                    QStringLiteral("/tts"), QStringLiteral("/audio")}) {
            f.t.scope->router()->go(path);
            if (f.drive.settledOn(QStringLiteral("placeholderScreen"), 1500)) {
                unbuilt = path;
                break;
            }
        }
        if (unbuilt.isEmpty())
            QSKIP("every screen is built");
        QVERIFY(byName(f.drive.page(), QStringLiteral("bottomBar")));
        QTest::keyClick(f.drive.window, Qt::Key_Escape);
        QVERIFY(f.drive.settledOn(QStringLiteral("dashboardScreen")));
    }
};

// Runs each private slot in declaration order, and each data-driven slot once for each of its
// rows.
QTEST_MAIN(FrameInWindowTest)
#include "test_frame_in_window.moc"
