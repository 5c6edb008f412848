// Roads through the frame in the real root window, by clicks and keys: back from a pushed page
// to the page below as it was left, and the menu drawer's entries from the wide layout's rail.
#include "core/router/router.h"
#include "support/qml_harness.h"
#include "support/routed_window.h"
#include "support/sheet_road.h"
#include "support/test_scope.h"

#include <QAccessible>
#include <QQuickItem>
#include <QQuickStyle>
#include <QTest>

namespace {
// Looks up the named item and reads its "currentText" property; a missing item gives an empty
// string, so the comparisons that use it fail cleanly instead of dereferencing null.
QString currentText(const Road &r, const QString &field)
{
    QQuickItem *f = r.w.ui.find(field);
    return f ? f->property("currentText").toString() : QString();
}
} // namespace

class FrameRoadsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The control style has to be chosen before any QML is loaded, so it is set once here,
        // ahead of every Road and its window.
        QQuickStyle::setStyle(QStringLiteral("Material"));
        // Accessibility is switched on before any window exists, so the spoken names checked
        // through Road::spoken have an accessibility tree to come from.
        QAccessible::setActive(true);
    }

    // The branding editor, pushed from the composer's banner or its header button, goes back by
    // each road, and the composer shows everything typed into it.
    void pushedPageGoesBackToThePageAsLeft_data()
    {
        QTest::addColumn<QString>("opener");
        QTest::addColumn<QString>("road");
        // Two openers by four roads make eight rows, named for example "brandingAction Alt+Left".
        for (const char *opener : {"brandBanner", "brandingAction"})
            for (const char *road : {"headerBack", "Escape", "Alt+Left", "mouseBack"})
                QTest::addRow("%s %s", opener, road) << opener << road;
    }
    void pushedPageGoesBackToThePageAsLeft()
    {
        QFETCH(QString, opener);
        QFETCH(QString, road);
        Road r;
        // The branding request is answered with a brand name wrapped under "data", so the pushed
        // page has content to load.
        r.t.service.onJson("GET", "/email/branding", Road::withData(QJsonObject{{"brand_name", "Acme"}}));
        QVERIFY(r.open(QStringLiteral("/email"), QStringLiteral("bulkEmailScreen")));
        QQuickWindow *win = r.w.ui.window;
        QVERIFY(r.w.ui.type(QStringLiteral("emailSubject"), QStringLiteral("Spring")));
        QVERIFY(r.w.ui.type(QStringLiteral("emailMessage"), QStringLiteral("Hello all")));
        QVERIFY(r.w.ui.type(QStringLiteral("emailAddress"), QStringLiteral("bo@example.com")));
        // Return is pressed after the address is typed; the count label must then turn non-empty,
        // and its text is kept to compare against after coming back.
        QTest::keyClick(win, Qt::Key_Return);
        QTRY_COMPARE(r.textOf(QStringLiteral("emailCount")).isEmpty(), false);
        const QString count = r.textOf(QStringLiteral("emailCount"));
        // The composer's own page has no way back: it replaced the location.
        QVERIFY(!r.w.ui.find(QStringLiteral("headerBack")));

        QVERIFY(r.w.ui.tap(opener));
        QVERIFY(r.w.ui.settledOn(QStringLiteral("emailBrandingScreen")));
        // Opening the editor pushes it over the composer, so the router's depth goes from one to
        // two.
        QCOMPARE(r.t.scope->router()->depth(), 2);
        QQuickItem *back = r.w.ui.item(QStringLiteral("headerBack"));
        QVERIFY(back && back->isVisible());
        QCOMPARE(Road::spoken(back), QStringLiteral("Back"));
        // Waiting for brandName makes sure the pushed page's content is up before leaving it, so
        // going back happens from a loaded page.
        QTRY_VERIFY(r.w.ui.item(QStringLiteral("brandName")));

        if (road == QLatin1String("headerBack")) {
            QVERIFY(r.w.ui.click(road));
        } else if (road == QLatin1String("Escape")) {
            QTest::keyClick(win, Qt::Key_Escape);
        } else if (road == QLatin1String("Alt+Left")) {
            QTest::keyClick(win, Qt::Key_Left, Qt::AltModifier);
        } else {
            // The mouse road sends the mouse's back button to the window centre, for example (640,
            // 450) in a 1280 by 900 window.
            const QPoint mid(win->width() / 2, win->height() / 2);
            QTest::mouseClick(win, Qt::BackButton, {}, mid);
        }
        // Whatever road was taken, the composer must come back at depth one, with the same path,
        // the typed subject and message, and the count text it showed before.
        QVERIFY(r.w.ui.settledOn(QStringLiteral("bulkEmailScreen")));
        QCOMPARE(r.t.scope->router()->depth(), 1);
        QCOMPARE(r.t.scope->router()->path(), QStringLiteral("/email"));
        QCOMPARE(currentText(r, QStringLiteral("emailSubject")), QStringLiteral("Spring"));
        QCOMPARE(currentText(r, QStringLiteral("emailMessage")), QStringLiteral("Hello all"));
        QCOMPARE(r.textOf(QStringLiteral("emailCount")), count);
        QVERIFY(!r.w.ui.find(QStringLiteral("headerBack")));
        // Once back, the keys do nothing more.
        QTest::keyClick(win, Qt::Key_Left, Qt::AltModifier);
        // The short wait gives a stray second back navigation time to happen before the path is
        // checked again.
        QTest::qWait(50);
        QCOMPARE(r.t.scope->router()->path(), QStringLiteral("/email"));
        // Any warning caught during the test fails it, with the caught warnings printed as the
        // message.
        QVERIFY2(r.catcher.warnings().isEmpty(), qPrintable(r.warnings()));
    }

    // Escape belongs to what is open over the pushed page: the drawer, or a sheet, closes and
    // the page stays; the next Escape goes back.
    void escapeClosesWhatIsOpenFirst_data()
    {
        QTest::addColumn<QString>("opener");
        QTest::addColumn<QString>("shown");
        QTest::newRow("profile drawer") << "headerAvatar" << "profile_dark";
        // The sheet row has an empty "shown", so the wait below depends on the open-sheet count
        // alone.
        QTest::newRow("notifications sheet") << "headerBell" << "";
    }
    void escapeClosesWhatIsOpenFirst()
    {
        QFETCH(QString, opener);
        QFETCH(QString, shown);
        Road r;
        QVERIFY(r.open(QStringLiteral("/email"), QStringLiteral("bulkEmailScreen")));
        QVERIFY(r.w.ui.tap(QStringLiteral("brandingAction")));
        QVERIFY(r.w.ui.settledOn(QStringLiteral("emailBrandingScreen")));
        QVERIFY(r.w.ui.click(opener));
        QVERIFY(r.w.ui.popupsSettled());
        // Either a sheet is counted as open, or the drawer's named item is present; popups are
        // checked as settled before and after, so the Escape lands on a popup that is fully open.
        QTRY_VERIFY(r.openCount() > 0 || (!shown.isEmpty() && r.w.ui.find(shown)));
        QVERIFY(r.w.ui.popupsSettled());
        QTest::keyClick(r.w.ui.window, Qt::Key_Escape);
        QVERIFY(r.sheetsGone());
        QTRY_VERIFY(shown.isEmpty() || !r.w.ui.find(shown));
        // The 400 ms wait leaves time for a wrong back navigation to show up before the path is
        // checked to still be the branding page.
        QTest::qWait(400);
        QCOMPARE(r.t.scope->router()->path(), QStringLiteral("/email-branding"));
        // With nothing left open, this second Escape is the one that goes back.
        QTest::keyClick(r.w.ui.window, Qt::Key_Escape);
        QVERIFY(r.w.ui.settledOn(QStringLiteral("bulkEmailScreen")));
        QVERIFY2(r.catcher.warnings().isEmpty(), qPrintable(r.warnings()));
    }

    // At 1280 px the rail's "Menu" opens the menu drawer, and each of its entries leads to its
    // screen; below 900 the bar's "Menu" tab does, as before.
    void menuEntriesAreReachedFromEitherLayout_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("screen");
        const struct { const char *entry, *path, *screen; } rows[] = {
            {"Scheduled", "/scheduled", "scheduledScreen"},
            {"Voice history", "/voice-history", "voiceHistoryScreen"},
            {"SMS history", "/sms-history", "smsHistoryScreen"},
            {"Email history", "/email-history", "emailHistoryScreen"},
            {"Call recordings", "/recordings", "recordingsScreen"},
            {"Audio library", "/audio", "audioLibraryScreen"},
            {"Reminders", "/reminders", "remindersScreen"},
            {"Voice Calls", "/voice", "voiceCallsScreen"},
            {"Add-ons", "/addons", "addonsScreen"},
            {"Billing & invoices", "/billing", "billingScreen"},
        };
        for (const auto &row : rows)
            QTest::addRow("wide %s", row.entry) << 1280 << row.entry << row.path << row.screen;
        // Ten wide rows at 1280 plus one compact row at 700 make eleven rows; only Reminders is
        // tried in the compact layout.
        QTest::newRow("compact Reminders") << 700 << "Reminders" << "/reminders" << "remindersScreen";
    }
    void menuEntriesAreReachedFromEitherLayout()
    {
        QFETCH(int, width);
        QFETCH(QString, entry);
        QFETCH(QString, path);
        QFETCH(QString, screen);
        Road r;
        QVERIFY(r.open(QStringLiteral("/wallet"), QStringLiteral("walletScreen")));
        // The height stays 900 and only the width changes; 900 is also the threshold used for
        // "wide", so 700 gives the bar and 1280 gives the rail.
        r.w.ui.window->resize(width, 900);
        const bool wide = width >= 900;
        QTRY_COMPARE(bool(r.w.ui.find(QStringLiteral("sideRail"))), wide);
        // Each entry's object name is "menu_" followed by its label as shown, for example
        // "menu_Billing & invoices".
        QVERIFY(r.w.ui.tap(wide ? QStringLiteral("railMenu") : QStringLiteral("bar_Menu")));
        QVERIFY(r.w.ui.waitFor(QStringLiteral("menu_") + entry));
        QVERIFY(r.w.ui.tap(QStringLiteral("menu_") + entry));
        QVERIFY(r.w.ui.settledOn(screen));
        QCOMPARE(r.t.scope->router()->path(), path);
        QVERIFY(r.w.ui.popupsSettled());
        // After the screen is reached, the drawer must close, so its entry disappears once the
        // popups settle.
        QTRY_VERIFY(!r.w.ui.find(QStringLiteral("menu_") + entry));
        QVERIFY2(r.catcher.warnings().isEmpty(), qPrintable(r.warnings()));
    }

    // The rail's "Menu" is a Tab stop between "New" and "Account & security", and the drawer
    // opened by it lights the entry of the screen shown.
    void railMenuByKeys()
    {
        Road r;
        QVERIFY(r.open(QStringLiteral("/reminders"), QStringLiteral("remindersScreen")));
        QQuickItem *menu = r.w.ui.item(QStringLiteral("railMenu"));
        QVERIFY(menu);
        // Focus is forced onto the rail's Menu with the Tab reason, as if reached by keyboard, so
        // Tab and Backtab move on from it.
        menu->forceActiveFocus(Qt::TabFocusReason);
        QCOMPARE(Road::spoken(menu), QStringLiteral("Menu"));
        QTest::keyClick(r.w.ui.window, Qt::Key_Tab);
        QCOMPARE(r.focusedName(), QStringLiteral("railAccount"));
        QTest::keyClick(r.w.ui.window, Qt::Key_Backtab);
        QCOMPARE(r.focusedName(), QStringLiteral("railMenu"));
        // Return on the focused Menu opens the drawer; since /reminders is shown, its entry is lit
        // and another entry, Scheduled, is not.
        QTest::keyClick(r.w.ui.window, Qt::Key_Return);
        QVERIFY(r.w.ui.waitFor(QStringLiteral("menu_Reminders")));
        QVERIFY(r.read(QStringLiteral("menu_Reminders"), "selected").toBool());
        QVERIFY(!r.read(QStringLiteral("menu_Scheduled"), "selected").toBool());
        QVERIFY2(r.catcher.warnings().isEmpty(), qPrintable(r.warnings()));
    }
};

// The class is declared in this file, so its moc output is included at the end for the Q_OBJECT
// machinery.
QTEST_MAIN(FrameRoadsTest)
#include "test_frame_roads.moc"
