/*
 * Tests the page header's rules and the notifications sheet against a scripted service double. The
 * free functions in header and notifications are checked row by row with hand-built JSON: badge
 * counting, whether Upgrade shows, and how a notification becomes a tile. HeaderState and
 * NotificationsSheetModel are then run live inside a TestScope whose service replies to GET
 * /notifications, checking fetch counts, feed status, list phases and the POST that marks an item
 * read. Finally StickyHeader.qml and the notifications sheet QML are loaded in real engines, to
 * check that drawn items, accessible names and keyboard handling follow the same state.
 */
#include "widgets/frame/header_state.h"
#include "widgets/frame/notifications_feed.h"
#include "widgets/frame/notifications_sheet.h"

#include "core/router/router.h"
#include "core/sheets.h"
#include "core/feedback.h"
#include "support/test_scope.h"
#include "support/sheet_answers.h"
#include "support/tone_name.h"

#include <QAccessible>
#include <QJsonArray>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include "app/app_startup.h"

#include <QQuickView>
#include <QTest>

namespace {
// read_at is inserted only when it is passed, so a default note has no read_at key at all, and the
// badge and tile rows treat that as unread.
QJsonObject note(int id, const QJsonValue &readAt = QJsonValue::Undefined, const QString &type = QString())
{
    QJsonObject n{{QStringLiteral("id"), id}};
    if (!readAt.isUndefined())
        n.insert(QStringLiteral("read_at"), readAt);
    if (!type.isEmpty())
        n.insert(QStringLiteral("type"), type);
    return n;
}

// Ids run from 1 to count, and every item is unread.
QJsonArray unreadItems(int count)
{
    QJsonArray list;
    for (int i = 0; i < count; ++i)
        list << note(i + 1);
    return list;
}

// Wraps the items under "data", the shape the service double returns for the feed.
QJsonObject feed(const QJsonArray &data)
{
    return QJsonObject{{QStringLiteral("data"), data}};
}
} // namespace

// The page header's rules and the notifications sheet, against the service double.
class HeaderTest : public QObject
{
    Q_OBJECT

private slots:
    // Clears the clock override after every test, so the fixed time that greeting sets does not
    // leak into later tests.
    void cleanup() { HeaderState::setClock({}); }

    void badge_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QJsonObject>("feed");
        QTest::addColumn<QString>("badge");
        const int ready = AsyncProviderBase::Ready;
        // An explicit unread of 0 overrides the three unread items in data.
        QJsonObject zeroWins = feed(unreadItems(3));
        zeroWins.insert(QStringLiteral("unread"), 0);
        QJsonObject textUnread = feed(unreadItems(2));
        // An unread value given as text is ignored, so the count falls back to the two items.
        textUnread.insert(QStringLiteral("unread"), QStringLiteral("3"));
        QJsonObject twelve{{QStringLiteral("unread"), 12}};
        // Item 2 has a read_at and counts as read. Item 3's null read_at counts as unread. The
        // string entry is not an object and is skipped, so the total is 2.
        QJsonObject mixed = feed(QJsonArray{note(1), note(2, QStringLiteral("2026-01-01T00:00:00Z")),
                                            note(3, QJsonValue::Null), QStringLiteral("junk")});
        QTest::newRow("unread 0 wins over items") << ready << zeroWins << "";
        // Counts above 9 are shown as "9+": 9 shows "9", while 10 and 12 show "9+".
        QTest::newRow("no unread, 12 items") << ready << feed(unreadItems(12)) << "9+";
        QTest::newRow("no unread, 9 items") << ready << feed(unreadItems(9)) << "9";
        QTest::newRow("no unread, 10 items") << ready << feed(unreadItems(10)) << "9+";
        QTest::newRow("no unread, none") << ready << feed({}) << "";
        QTest::newRow("unread as text counts items") << ready << textUnread << "2";
        QTest::newRow("unread 12") << ready << twelve << "9+";
        QTest::newRow("read_at null is unread, non-objects skipped") << ready << mixed << "2";
        QTest::newRow("no data, no unread") << ready << QJsonObject{} << "";
        // A failed fetch shows no badge, even though the feed holds three unread items.
        QTest::newRow("failed") << int(AsyncProviderBase::Failed) << feed(unreadItems(3)) << "";
    }
    void badge()
    {
        QFETCH(int, status);
        QFETCH(QJsonObject, feed);
        QFETCH(QString, badge);
        const int count = header::unreadCount(AsyncProviderBase::Status(status), feed);
        QCOMPARE(header::badgeText(count), badge);
    }

    // While loading with no feed yet, the count is 0.
    void badgeWhileLoading() { QCOMPARE(header::unreadCount(AsyncProviderBase::Loading, std::nullopt), 0); }

    void greeting_data()
    {
        QTest::addColumn<QTime>("time");
        QTest::addColumn<QString>("greeting");
        // The boundaries are: morning up to 11:59, afternoon from 12:00 to 16:59, evening from
        // 17:00.
        QTest::newRow("00:00") << QTime(0, 0) << "Good morning";
        QTest::newRow("11:59") << QTime(11, 59) << "Good morning";
        QTest::newRow("12:00") << QTime(12, 0) << "Good afternoon";
        QTest::newRow("16:59") << QTime(16, 59) << "Good afternoon";
        QTest::newRow("17:00") << QTime(17, 0) << "Good evening";
        QTest::newRow("23:59") << QTime(23, 59) << "Good evening";
    }
    void greeting()
    {
        QFETCH(QTime, time);
        QFETCH(QString, greeting);
        TestScope t;
        t.service.onJson("GET", "/notifications", feed({}));
        t.signIn();
        // The clock hook makes timeGreeting read this fixed time, and cleanup removes the hook
        // again.
        HeaderState::setClock([time] { return QDateTime(QDate(2026, 3, 5), time); });
        HeaderState state;
        QCOMPARE(state.timeGreeting(), greeting);
        // greetingLine uses the first word of the default user's name, followed by a space and the
        // wave.
        QCOMPARE(state.greetingLine(), QStringLiteral("Hi, Ada! \U0001F44B"));
    }

    void names_data()
    {
        QTest::addColumn<QJsonValue>("name");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("initials");
        // With no name, the line says "You" and the initials are "Y". A name made only of spaces
        // leaves the line's name empty and gives "?" as initials.
        QTest::newRow("absent") << QJsonValue() << "Hi, You! \U0001F44B" << "Y";
        QTest::newRow("one word") << QJsonValue(QStringLiteral("ada")) << "Hi, ada! \U0001F44B" << "A";
        QTest::newRow("three words") << QJsonValue(QStringLiteral("Ada N Obi")) << "Hi, Ada! \U0001F44B" << "AO";
        QTest::newRow("spaces only") << QJsonValue(QStringLiteral("   ")) << "Hi, ! \U0001F44B" << "?";
        // The leading spaces leave the greeting's name empty, yet the initials still read "LW".
        // The greeting line and the initials therefore treat white space differently.
        QTest::newRow("runs of white space") << QJsonValue(QStringLiteral("  li \t wei ")) << "Hi, ! \U0001F44B" << "LW";
    }
    void names()
    {
        QFETCH(QJsonValue, name);
        QFETCH(QString, line);
        QFETCH(QString, initials);
        TestScope t;
        t.service.onJson("GET", "/notifications", feed({}));
        QJsonObject user = TestScope::defaultUser();
        // The name is removed and added back only when the row supplies one, so "absent" means the
        // user has no name key at all.
        user.remove(QStringLiteral("name"));
        if (!name.isUndefined())
            user.insert(QStringLiteral("name"), name);
        t.signIn(QStringLiteral("tok"), user);
        HeaderState state;
        QCOMPARE(state.greetingLine(), line);
        QCOMPARE(state.initials(), initials);
    }

    void upgrade_data()
    {
        QTest::addColumn<bool>("allowed");
        QTest::addColumn<QJsonValue>("plan");
        QTest::addColumn<bool>("shown");
        const QJsonObject top{{QStringLiteral("name"), QStringLiteral("Scale")}, {QStringLiteral("is_highest"), true}};
        const QJsonObject mid{{QStringLiteral("name"), QStringLiteral("Pro")}, {QStringLiteral("is_highest"), false}};
        const QJsonObject textTrue{{QStringLiteral("is_highest"), QStringLiteral("true")}};
        // Upgrade shows only when it is allowed and the plan is not marked highest by a JSON
        // boolean true. No plan, or an is_highest given as text, both count as not highest.
        QTest::newRow("allowed, top plan") << true << QJsonValue(top) << false;
        QTest::newRow("allowed, lower plan") << true << QJsonValue(mid) << true;
        QTest::newRow("allowed, no plan") << true << QJsonValue() << true;
        QTest::newRow("allowed, is_highest as text") << true << QJsonValue(textTrue) << true;
        QTest::newRow("not allowed, lower plan") << false << QJsonValue(mid) << false;
        QTest::newRow("not allowed, no plan") << false << QJsonValue() << false;
    }
    void upgrade()
    {
        QFETCH(bool, allowed);
        QFETCH(QJsonValue, plan);
        QFETCH(bool, shown);
        std::optional<QJsonObject> p;
        if (plan.isObject())
            p = plan.toObject();
        // p stays empty whenever the row's plan is not an object.
        QCOMPARE(header::upgradeShown(allowed, p), shown);
    }

    void tiles_data()
    {
        QTest::addColumn<QJsonObject>("notification");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("icon");
        QTest::addColumn<QString>("tone");
        QTest::addColumn<bool>("unread");
        // low has a read_at, so its tile is read, and its payload message becomes the tile text.
        QJsonObject low = note(1, QStringLiteral("2026-01-01"), QStringLiteral("low_balance"));
        low.insert(QStringLiteral("payload"), QJsonObject{{QStringLiteral("message"), QStringLiteral("Top up soon")}});
        // Without a payload the text falls back to the type. With neither a payload nor a type it
        // falls back to "Notification". Unknown types get the generic icon and the Indigo tone.
        QTest::newRow("reward without payload") << note(2, QJsonValue::Undefined, QStringLiteral("reward")) << "reward"
                                                << "card_giftcard" << "Positive" << true;
        QTest::newRow("neither payload nor type") << note(3) << "Notification" << "notifications" << "Indigo" << true;
        QTest::newRow("low balance, read") << low << "Top up soon" << "account_balance_wallet" << "Caution" << false;
        QTest::newRow("other type") << note(4, QJsonValue::Null, QStringLiteral("promo")) << "promo" << "notifications"
                                    << "Indigo" << true;
    }
    void tiles()
    {
        QFETCH(QJsonObject, notification);
        const QVariantMap tile = notifications::tile(notification);
        QTEST(tile.value("text").toString(), "text");
        QTEST(tile.value("icon").toString(), "icon");
        // The tone is stored as an int and converted to its name for comparison.
        QTEST(toneName(tile.value("tone").toInt()), "tone");
        QTEST(tile.value("unread").toBool(), "unread");
    }

    // The header keeps the feed alive; the bell counts it.
    void headerWatchesFeed()
    {
        TestScope t;
        t.service.onJson("GET", "/notifications", feed(unreadItems(4)));
        t.signIn();
        // Held in a unique_ptr so the state can be destroyed partway through the test.
        auto state = std::make_unique<HeaderState>();
        QVERIFY(spinUntil([&] { return state->badge() == QStringLiteral("4"); }));
        // The bell's watching causes exactly one fetch.
        QCOMPARE(t.service.requestsTo("GET", "/notifications").size(), 1);
        state.reset();
        QTest::qWait(20);
        // Once the header is gone the feed returns to Idle within a short wait, which shows the
        // header was what kept it active.
        QCOMPARE(notificationFeed(t.scope.get())->status(), AsyncProviderBase::Idle);
    }

    void headerFeedFails()
    {
        TestScope t;
        t.service.onJson("GET", "/notifications", QJsonObject{{QStringLiteral("message"), QStringLiteral("down")}}, 500);
        t.signIn();
        HeaderState state;
        QVERIFY(spinUntil([&] { return notificationFeed(t.scope.get())->status() == AsyncProviderBase::Failed; }));
        // A failed feed shows no badge, and a sheet model created after the failure reports the
        // Error phase.
        QCOMPARE(state.badge(), QString());
        NotificationsSheetModel sheet;
        QCOMPARE(sheet.phase(), listphase::Error);
    }

    void headerNavigates()
    {
        TestScope t;
        t.service.onJson("GET", "/notifications", feed({}));
        t.signIn();
        // The answer is invalid and returns at once, so opening the notifications sheet does not
        // block the test.
        sheetAnswers(t.scope->sheets()).answer = [](Sheets::Sheet, const QVariantMap &) { return QVariant(); };
        HeaderState state;
        // Plans and add-ons are reached by navigating the router directly.
        state.openPlans();
        QCOMPARE(t.scope->router()->path(), QStringLiteral("/plans"));
        state.openAddons();
        QCOMPARE(t.scope->router()->path(), QStringLiteral("/addons"));
        state.openNotifications();
        // Notifications open as a sheet rather than a route. The test spins because the open may
        // not be recorded right away.
        QVERIFY(spinUntil([&] { return !sheetAnswers(t.scope->sheets()).shown.isEmpty(); }));
        QCOMPARE(sheetAnswers(t.scope->sheets()).shown.first(), Sheets::Sheet::Notifications);
    }

    // The drawn header: badge text, the Upgrade pill and the greeting follow the state.
    void headerView_data()
    {
        QTest::addColumn<bool>("showUpgrade");
        QTest::addColumn<bool>("highest");
        QTest::addColumn<int>("unread");
        QTest::addColumn<bool>("upgradeShown");
        QTest::addColumn<QString>("badge");
        // The accessible name carries the real count while the badge caps it: 12 unread shows "9+"
        // but is read out as 12.
        QTest::newRow("allowed, lower plan, 12 unread") << true << false << 12 << true << "9+";
        QTest::newRow("allowed, top plan, 3 unread") << true << true << 3 << false << "3";
        QTest::newRow("not allowed, none unread") << false << false << 0 << false << "";
    }
    void headerView()
    {
        QFETCH(bool, showUpgrade);
        QFETCH(bool, highest);
        QFETCH(int, unread);
        TestScope t;
        t.service.onJson("GET", "/notifications", QJsonObject{{QStringLiteral("unread"), unread}});
        QJsonObject user = TestScope::defaultUser();
        user.insert(QStringLiteral("plan"), QJsonObject{{QStringLiteral("name"), QStringLiteral("Pro")},
                                                        {QStringLiteral("is_highest"), highest}});
        t.signIn(QStringLiteral("tok"), user);
        QQmlEngine engine;
        // Applies the app's engine setup before the header component is loaded.
        startup::prepareEngine(engine);
        QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/Orvinta/widgets/frame/StickyHeader.qml")));
        std::unique_ptr<QObject> header(component.createWithInitialProperties(
            {{"greeting", true}, {"showUpgrade", showUpgrade}, {"width", 900}}));
        QVERIFY2(header, qPrintable(component.errorString()));
        auto *badgeItem = header->findChild<QQuickItem *>(QStringLiteral("headerBadge"));
        auto *upgrade = header->findChild<QQuickItem *>(QStringLiteral("headerUpgrade"));
        QVERIFY(badgeItem && upgrade);
        QFETCH(QString, badge);
        // The badge is checked only once the feed is Ready, since it stays empty before that.
        QVERIFY(spinUntil([&] { return notificationFeed(t.scope.get())->status() == AsyncProviderBase::Ready; }));
        QCOMPARE(badgeItem->isVisible(), !badge.isEmpty());
        // The badge's text is held by its first child item.
        QCOMPARE(badgeItem->childItems().first()->property("text").toString(), badge);
        QTEST(upgrade->isVisible(), "upgradeShown");
        // The bell's accessible name includes the count only when unread is above 0.
        QCOMPARE(header->findChild<QObject *>(QStringLiteral("headerBell"))->property("accessibleName").toString(),
                 unread > 0 ? QStringLiteral("Notifications, %1 unread").arg(unread) : QStringLiteral("Notifications"));
    }

    // The waving hand follows the name, also when a long name is cut short to fit.
    void greetingWave_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("elided");
        QTest::newRow("short name, wide") << "Ada Obi" << 900 << false;
        // At 360 px the long first word no longer fits, so the title is elided.
        QTest::newRow("long name, narrow") << "Bartholomew-Maximilian Obi" << 360 << true;
    }
    void greetingWave()
    {
        QFETCH(QString, name);
        QFETCH(int, width);
        TestScope t;
        QJsonObject user = TestScope::defaultUser();
        user.insert(QStringLiteral("name"), name);
        t.signIn(QStringLiteral("tok"), user);
        QQmlEngine engine;
        startup::prepareEngine(engine);
        QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/Orvinta/widgets/frame/StickyHeader.qml")));
        std::unique_ptr<QObject> header(component.createWithInitialProperties({{"greeting", true}, {"width", width}}));
        QVERIFY2(header, qPrintable(component.errorString()));
        auto *title = header->findChild<QQuickItem *>(QStringLiteral("headerTitle"));
        auto *wave = header->findChild<QQuickItem *>(QStringLiteral("headerWave"));
        QVERIFY(title && wave);
        // The title shows only the first word of the name. The wave is a separate text item.
        QCOMPARE(title->property("text").toString(), QStringLiteral("Hi, %1!").arg(name.section(QLatin1Char(' '), 0, 0)));
        QCOMPARE(wave->property("text").toString(), QStringLiteral(" \U0001F44B"));
        // QTRY waits for layout to settle. The wave must start exactly where the title ends, so it
        // also follows an elided title.
        QTRY_COMPARE(wave->x(), title->x() + title->width());
        // The wave must stay inside the title's parent. The 0.5 px allows for rounding.
        QVERIFY(wave->x() + wave->width() <= title->parentItem()->width() + 0.5);
        QTEST(title->property("truncated").toBool(), "elided");
        // Read out as one line.
        const QString line = QStringLiteral("Hi, %1! \U0001F44B").arg(name.section(QLatin1Char(' '), 0, 0));
        // The accessible name is the full line, wave included, even when the visible title is
        // elided.
        QAccessibleInterface *read = QAccessible::queryAccessibleInterface(title);
        QVERIFY(read);
        QCOMPARE(read->text(QAccessible::Name), line);
    }

    void sheetPhases()
    {
        TestScope t;
        // The reply is delayed by 100 ms so the Loading phase can be observed.
        t.service.on("GET", "/notifications", ServiceDouble::Reply::json(feed({})).after(100));
        t.signIn();
        NotificationsSheetModel sheet;
        QCOMPARE(sheet.phase(), listphase::Loading);
        QVERIFY(spinUntil([&] { return sheet.phase() == listphase::Empty; }));
        // This reply has unread but no data, and after the refetch the phase must stay Empty.
        t.service.onJson("GET", "/notifications", QJsonObject{{QStringLiteral("unread"), 0}});
        // invalidate forces the second fetch.
        notificationFeed(t.scope.get())->invalidate();
        QVERIFY(spinUntil([&] { return t.service.requestsTo("GET", "/notifications").size() == 2; }));
        // A short wait gives the new reply time to update the phase before it is checked.
        QTest::qWait(20);
        QCOMPARE(sheet.phase(), listphase::Empty); // no data at all
    }

    void markRead()
    {
        TestScope t;
        t.service.onJson("GET", "/notifications",
                         feed(QJsonArray{note(7), note(8, QStringLiteral("2026-01-01T00:00:00Z"))}));
        t.service.onJson("POST", "/notifications/7/read", QJsonObject{});
        t.signIn();
        NotificationsSheetModel sheet;
        QVERIFY(spinUntil([&] { return sheet.phase() == listphase::List; }));
        QCOMPARE(sheet.tiles().size(), 2);

        // A read tile does nothing.
        syncAwait(sheet.tapAsync(1));
        QCOMPARE(t.service.count(), 1);

        // An unread one is marked read, with no body, and the feed is fetched again.
        syncAwait(sheet.tapAsync(0));
        const auto posts = t.service.requestsTo("POST", "/notifications/7/read");
        QCOMPARE(posts.size(), 1);
        QVERIFY(posts.first().body.isEmpty());
        QCOMPARE(posts.first().header("authorization"), QByteArray("Bearer tok-1"));
        QVERIFY(spinUntil([&] { return t.service.requestsTo("GET", "/notifications").size() == 2; }));
    }

    void markReadFails()
    {
        TestScope t;
        t.service.onJson("GET", "/notifications", feed(QJsonArray{note(7)}));
        t.service.onJson("POST", "/notifications/7/read", QJsonObject{{QStringLiteral("message"), QStringLiteral("no")}}, 500);
        t.signIn();
        NotificationsSheetModel sheet;
        QVERIFY(spinUntil([&] { return sheet.phase() == listphase::List; }));
        // tap is not awaited, so the POST is waited for by spinning.
        sheet.tap(0);
        QVERIFY(spinUntil([&] { return t.service.requestsTo("POST", "/notifications/7/read").size() == 1; }));
        // After a failed POST there is no refetch, the tile stays unread and no snack message is
        // shown.
        QTest::qWait(50);
        QCOMPARE(t.service.requestsTo("GET", "/notifications").size(), 1);
        QVERIFY(sheet.tiles().first().toMap().value("unread").toBool());
        QVERIFY(t.snacks().isEmpty());
    }

    // Keyboard: the first tile has focus, Down moves to the next, Enter marks it read.
    void sheetKeyboard()
    {
        TestScope t;
        t.service.onJson("GET", "/notifications", feed(QJsonArray{note(21), note(22)}));
        t.service.onJson("POST", "/notifications/22/read", QJsonObject{});
        t.signIn();
        QQuickView view;
        startup::prepareEngine(*view.engine());
        view.setResizeMode(QQuickView::SizeRootObjectToView);
        view.resize(600, 700);
        // The sheet is loaded on its own from the URL that Sheets maps it to.
        view.setSource(Sheets::urlOf(Sheets::Sheet::Notifications));
        QCOMPARE(view.status(), QQuickView::Ready);
        view.show();
        view.requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(&view));
        auto *list = view.rootObject()->findChild<QQuickItem *>(QStringLiteral("notificationList"));
        QVERIFY(list);
        QVERIFY(spinUntil([&] { return list->property("count").toInt() == 2; }));
        // Focus is forced onto the list so the keys reach it. The first tile starts current, so
        // one Down selects note 22.
        list->forceActiveFocus();
        QTest::keyClick(&view, Qt::Key_Down);
        QTest::keyClick(&view, Qt::Key_Return);
        QVERIFY(spinUntil([&] { return t.service.requestsTo("POST", "/notifications/22/read").size() == 1; }));
        QVERIFY(spinUntil([&] { return t.service.requestsTo("GET", "/notifications").size() == 2; }));
        // The current index stays on the second tile after the refetch.
        QVERIFY(spinUntil([&] { return list->property("currentIndex").toInt() == 1; }));
    }

    void twoQuickTapsSendTwice()
    {
        TestScope t;
        t.service.onJson("GET", "/notifications", feed(QJsonArray{note(9)}));
        t.service.on("POST", "/notifications/9/read", ServiceDouble::Reply::json(QJsonObject{}).after(50));
        t.signIn();
        NotificationsSheetModel sheet;
        QVERIFY(spinUntil([&] { return sheet.phase() == listphase::List; }));
        // Both taps land before the first POST completes, which takes 50 ms, and each still sends
        // its own request. Taps are not merged while one is in flight.
        sheet.tap(0);
        sheet.tap(0);
        QVERIFY(spinUntil([&] { return t.service.requestsTo("POST", "/notifications/9/read").size() == 2; }));
    }
};

QTEST_MAIN(HeaderTest)
#include "test_header.moc"
