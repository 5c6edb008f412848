// Keyboard and wheel roads through the kit in the real root window: Tab through every sheet and
// dialog with a kit button, a multi-line field focused when its dialog opens, the carousels'
// focus following the card in view, the long lists' page keys and the wheel over fields.
#include "core/router/router.h"
#include "core/sheets.h"
#include "support/qml_harness.h"
#include "support/routed_window.h"
#include "support/sheet_road.h"
#include "support/test_scope.h"
#include "widgets/kit/balance_carousel.h"

#include <QAccessible>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QMetaEnum>
#include <QQuickItem>
#include <QQuickStyle>
#include <QTest>
#include <functional>

namespace {

bool isKitButton(const QObject *o)
{
    const QByteArray name = o->metaObject()->className();
    return name.startsWith("GradientButton") || name.startsWith("TextButton") || name.startsWith("SquareIconButton");
}

// Visible, enabled kit buttons under `root`.
QList<QQuickItem *> kitButtons(QQuickItem *root)
{
    QList<QQuickItem *> out;
    const std::function<void(QQuickItem *)> walk = [&](QQuickItem *item) {
        if (!item->isVisible() || !item->isEnabled())
            return;
        const QVariant interactive = item->property("interactive");
        if (isKitButton(item) && (!interactive.isValid() || interactive.toBool())) {
            out << item;
            return;
        }
        for (QQuickItem *c : item->childItems())
            walk(c);
    };
    walk(root);
    return out;
}

bool within(QQuickItem *item, QQuickItem *ancestor)
{
    for (QQuickItem *p = item; p; p = p->parentItem())
        if (p == ancestor)
            return true;
    return false;
}

// The topmost popup item shown on the window.
QQuickItem *topPopup(QQuickItem *root)
{
    QQuickItem *found = nullptr;
    const std::function<void(QQuickItem *)> walk = [&](QQuickItem *item) {
        if (!item->isVisible())
            return;
        if (item->inherits("QQuickPopupItem"))
            found = item;
        for (QQuickItem *c : item->childItems())
            walk(c);
    };
    walk(root);
    return found;
}

bool onScreen(QQuickItem *item)
{
    const QRectF r = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    return QRectF(QPointF(0, 0), item->window()->size()).contains(r.center());
}

QQuickItem *editorOf(QQuickItem *field)
{
    for (QQuickItem *e : field->findChildren<QQuickItem *>())
        if (e->inherits("QQuickTextEdit") || e->inherits("QQuickTextInput"))
            return e;
    return nullptr;
}

void wheel(QQuickWindow *win, QQuickItem *over, int notches)
{
    const QPointF at = over->mapToScene(QPointF(over->width() / 2, over->height() / 2));
    for (int i = 0; i < std::abs(notches); ++i) {
        QWheelEvent e(at, win->mapToGlobal(at), QPoint(), QPoint(0, notches < 0 ? -120 : 120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
        // A time as a real device gives: a page works out its flick from the gap between turns.
        static QElapsedTimer clock;
        if (!clock.isValid())
            clock.start();
        e.setTimestamp(quint64(clock.elapsed() + 1000));
        QCoreApplication::sendEvent(win, &e);
        QTest::qWait(20);
    }
    // A page flicks by a wheel turn: wait for it to rest.
    QTest::qWait(600);
}
} // namespace

class KitRoadsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QQuickStyle::setStyle(QStringLiteral("Material"));
        QAccessible::setActive(true);
    }
    void cleanup() { BalanceCarousel::setDefaultInterval(0); }

    // Round the Tab chain of each sheet and dialog that holds a kit button: every such button
    // (enabled) is a stop, and no stop is a frame that takes no keys.
    void tabReachesEveryKitButton_data()
    {
        QTest::addColumn<int>("sheet");
        const QMetaEnum sheets = QMetaEnum::fromType<Sheets::Sheet>();
        for (const auto s : {Sheets::Sheet::ContactsExplainer, Sheets::Sheet::TtsLibrary,
                             Sheets::Sheet::DateTimePicker, Sheets::Sheet::ContactDialog, Sheets::Sheet::ContactImport,
                             Sheets::Sheet::VoiceDraft, Sheets::Sheet::VoiceCallSettings, Sheets::Sheet::CreateReminder,
                             Sheets::Sheet::WalletAddFunds, Sheets::Sheet::WalletRedeem})
            QTest::newRow(sheets.valueToKey(int(s))) << int(s);
    }
    void tabReachesEveryKitButton()
    {
        QFETCH(int, sheet);
        Road r;
        r.t.service.onJson("GET", "/contacts", Road::withData(roadContacts(3, 3)));
        QVERIFY(r.open(QStringLiteral("/dashboard"), QStringLiteral("dashboardScreen")));
        r.sheets()->open(Sheets::Sheet(sheet));
        QVERIFY(r.sheetsSettled(1));
        QTest::qWait(300);
        QQuickItem *popup = topPopup(r.w.ui.window->contentItem());
        QVERIFY(popup);
        const QList<QQuickItem *> buttons = kitButtons(popup);
        QVERIFY(!buttons.isEmpty());
        QSet<QQuickItem *> reached;
        QQuickWindow *win = r.w.ui.window;
        for (int i = 0; i < 80 && reached.size() < buttons.size(); ++i) {
            QTest::keyClick(win, Qt::Key_Tab);
            QQuickItem *focus = win->activeFocusItem();
            QVERIFY(focus);
            QVERIFY2(!isKitButton(focus) || focus->inherits("QQuickAbstractButton"),
                     "a kit button's frame took the focus");
            for (QQuickItem *b : buttons)
                if (within(focus, b))
                    reached.insert(b);
        }
        for (QQuickItem *b : buttons)
            QVERIFY2(reached.contains(b), qPrintable(b->objectName() + " " + b->property("label").toString() + b->property("text").toString()));
        QVERIFY2(r.catcher.warnings().isEmpty(), qPrintable(r.warnings()));
    }

    // The contact sheet by keyboard: into the list, tick, Tab to the confirm button, Return adds.
    void contactSheetConfirmsByKeys_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Return") << int(Qt::Key_Return);
        QTest::newRow("Space") << int(Qt::Key_Space);
    }
    void contactSheetConfirmsByKeys()
    {
        QFETCH(int, key);
        Road r;
        r.t.service.onJson("GET", "/contacts", Road::withData(roadContacts(5, 3)));
        QVERIFY(r.open(QStringLiteral("/sms"), QStringLiteral("bulkSmsScreen")));
        QQuickItem *list = r.openContactLists();
        QVERIFY(list);
        QTRY_COMPARE(list->property("count").toInt(), 5);
        QTRY_COMPARE(r.focusedName(), QStringLiteral("contactPickerSearch"));
        QQuickWindow *win = r.w.ui.window;
        QTest::keyClick(win, Qt::Key_Tab);
        QTRY_VERIFY(list->hasActiveFocus());
        QTest::keyClick(win, Qt::Key_Down);
        QTest::keyClick(win, Qt::Key_Space);
        QTRY_COMPARE(r.read(QStringLiteral("contactPickerCount"), "label").toString(), QStringLiteral("1 selected"));
        QTest::keyClick(win, Qt::Key_Tab);
        QCOMPARE(r.focusedName(), QStringLiteral("contactPickerConfirm"));
        QQuickItem *focus = win->activeFocusItem();
        QVERIFY(focus->inherits("QQuickAbstractButton") && focus->isVisible());
        QVERIFY(focus->property("visualFocus").toBool());
        QTest::keyClick(win, Qt::Key(key));
        QTRY_COMPARE(r.sheets()->openCount(), 0);
        QTRY_VERIFY(r.w.ui.find(QStringLiteral("Person 001")));
        // The next Tab from the confirm button went round to the search before: now it closed the sheet.
        QVERIFY2(r.catcher.warnings().isEmpty(), qPrintable(r.warnings()));
    }

    // Space on the first row right after Tab ticks it, each time the sheet is opened; the page
    // keys move the current row a screen at a time, Home and End to the ends.
    void pickerListKeys()
    {
        Road r;
        r.t.service.onJson("GET", "/contacts", Road::withData(roadContacts(300, 3)));
        QVERIFY(r.open(QStringLiteral("/sms"), QStringLiteral("bulkSmsScreen")));
        QQuickWindow *win = r.w.ui.window;
        for (int round = 0; round < 3; ++round) {
            QQuickItem *list = r.openContactLists();
            QVERIFY(list);
            QTRY_COMPARE(list->property("count").toInt(), 300);
            QTRY_COMPARE(r.focusedName(), QStringLiteral("contactPickerSearch"));
            QTest::keyClick(win, Qt::Key_Tab);
            QTRY_VERIFY(list->hasActiveFocus());
            QTest::keyClick(win, Qt::Key_Space);
            QCOMPARE(r.read(QStringLiteral("contactPickerCount"), "label").toString(), QStringLiteral("1 selected"));
            const int page = int(list->height() / 64) - 1;
            QVERIFY(page >= 1);
            QTest::keyClick(win, Qt::Key_PageDown);
            QCOMPARE(list->property("currentIndex").toInt(), page);
            QTest::keyClick(win, Qt::Key_PageDown);
            QCOMPARE(list->property("currentIndex").toInt(), 2 * page);
            QTest::keyClick(win, Qt::Key_PageUp);
            QCOMPARE(list->property("currentIndex").toInt(), page);
            QTest::keyClick(win, Qt::Key_End);
            QCOMPARE(list->property("currentIndex").toInt(), 299);
            QTest::keyClick(win, Qt::Key_PageDown);
            QCOMPARE(list->property("currentIndex").toInt(), 299);
            QTest::keyClick(win, Qt::Key_Space);
            QCOMPARE(r.read(QStringLiteral("contactPickerCount"), "label").toString(), QStringLiteral("2 selected"));
            QTest::keyClick(win, Qt::Key_Home);
            QCOMPARE(list->property("currentIndex").toInt(), 0);
            QTest::keyClick(win, Qt::Key_Escape);
            QVERIFY(r.sheetsGone());
        }
        QVERIFY2(r.catcher.warnings().isEmpty(), qPrintable(r.warnings()));
    }

    // The same keys in "Create group" and the contacts list.
    void contactListsPageKeys_data()
    {
        QTest::addColumn<bool>("dialog");
        QTest::newRow("create group") << true;
        QTest::newRow("contacts list") << false;
    }
    void contactListsPageKeys()
    {
        QFETCH(bool, dialog);
        Road r;
        r.t.service.onJson("GET", "/contacts", Road::withData(roadContacts(200, 3)));
        QVERIFY(r.open(QStringLiteral("/contacts"), QStringLiteral("contactsScreen")));
        QQuickWindow *win = r.w.ui.window;
        QQuickItem *list = nullptr;
        if (dialog) {
            QVERIFY(r.w.ui.tap(QStringLiteral("moreButton")));
            QVERIFY(r.w.ui.waitFor(QStringLiteral("Create group")));
            QVERIFY(r.w.ui.tap(QStringLiteral("Create group")));
            list = r.w.ui.waitFor(QStringLiteral("groupPicks"));
            QVERIFY(list);
            QTRY_COMPARE(list->property("count").toInt(), 200);
            list->forceActiveFocus(Qt::TabFocusReason);
            QTest::keyClick(win, Qt::Key_Space);
            QVERIFY(r.w.ui.find(QStringLiteral("Person 000")));
        } else {
            QTRY_VERIFY((list = r.w.ui.item(QStringLiteral("contactsRows"))) && list->property("count").toInt() == 200);
            QVERIFY(r.w.ui.type(QStringLiteral("contactsSearch"), QString()));
            QTest::keyClick(win, Qt::Key_Down);
            QTRY_COMPARE(list->property("currentIndex").toInt(), 0);
        }
        QVERIFY(list->property("currentIndex").toInt() == 0);
        QTest::keyClick(win, Qt::Key_PageDown);
        QTest::qWait(50);
        const int page = list->property("currentIndex").toInt();
        QVERIFY2(page > 1, qPrintable(QString::number(page)));
        QTest::keyClick(win, Qt::Key_End);
        QTRY_COMPARE(list->property("currentIndex").toInt(), 199);
        QTest::keyClick(win, Qt::Key_PageUp);
        QTRY_COMPARE(list->property("currentIndex").toInt(), 199 - page);
        QTest::keyClick(win, Qt::Key_Home);
        QTRY_COMPARE(list->property("currentIndex").toInt(), 0);
        QVERIFY2(r.catcher.warnings().isEmpty(), qPrintable(r.warnings()));
    }

    // The library's row delete buttons are Tab stops after the list.
    void ttsDeleteButtonsAreTabStops()
    {
        Road r;
        const QJsonArray rows{QJsonObject{{"id", 1}, {"name", "Welcome"}, {"text", "Hello"}},
                              QJsonObject{{"id", 2}, {"name", "Closing"}, {"text", "Bye"}}};
        r.t.service.onJson("GET", "/tts", Road::withData(rows));
        QVERIFY(r.open(QStringLiteral("/dashboard"), QStringLiteral("dashboardScreen")));
        r.sheets()->open(Sheets::Sheet::TtsLibrary);
        QQuickItem *list = r.w.ui.waitFor(QStringLiteral("ttsList"));
        QVERIFY(list);
        QTRY_COMPARE(list->property("count").toInt(), 2);
        list->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(r.w.ui.window, Qt::Key_Tab);
        QCOMPARE(r.focusedName(), QStringLiteral("ttsDelete0"));
        QTest::keyClick(r.w.ui.window, Qt::Key_Tab);
        QCOMPARE(r.focusedName(), QStringLiteral("ttsDelete1"));
        QVERIFY2(r.catcher.warnings().isEmpty(), qPrintable(r.warnings()));
    }

    // "Draft with AI" opens with its multi-line field taking the keys at once.
    void multiLineFieldTakesTheFocusItIsGiven()
    {
        Road r;
        QVERIFY(r.open(QStringLiteral("/voice"), QStringLiteral("voiceCallsScreen")));
        QVERIFY(r.w.ui.tap(QStringLiteral("sourceTab2")));
        QVERIFY(r.w.ui.tap(QStringLiteral("draftWithAi")));
        QQuickItem *field = r.w.ui.waitFor(QStringLiteral("draftPrompt"));
        QVERIFY(field);
        QTRY_VERIFY(field->hasActiveFocus());
        QVERIFY(within(r.w.ui.window->activeFocusItem(), field));
        QVERIFY(r.w.ui.window->activeFocusItem()->inherits("QQuickTextEdit"));
        r.w.ui.keys(QStringLiteral("promo"));
        QCOMPARE(field->property("currentText").toString(), QStringLiteral("promo"));
        QVERIFY2(r.catcher.warnings().isEmpty(), qPrintable(r.warnings()));
    }

    // The wheel over a multi-line field with nothing to scroll moves the page; over a full one it
    // scrolls the field first, by whole lines, and the page once the field is at its end.
    void wheelOverMultiLineField()
    {
        Road r;
        QVERIFY(r.open(QStringLiteral("/sms"), QStringLiteral("bulkSmsScreen")));
        QQuickWindow *win = r.w.ui.window;
        win->resize(1280, 600);
        QQuickItem *page = r.w.ui.item(QStringLiteral("bulkSmsList"));
        QQuickItem *field = r.w.ui.item(QStringLiteral("smsMessage"));
        QVERIFY(page && field);
        QTRY_VERIFY(page->property("contentHeight").toReal() > page->height() + 200);
        WindowDriver::scrollIntoView(field);
        QTest::qWait(50);
        const qreal start = page->property("contentY").toReal();
        wheel(win, field, -2);
        const qreal moved = page->property("contentY").toReal();
        QVERIFY2(moved > start, qPrintable(QStringLiteral("%1 -> %2").arg(start).arg(moved)));

        // Twelve lines in a five-line field.
        QStringList lines;
        for (int i = 0; i < 12; ++i)
            lines << QStringLiteral("line %1").arg(i);
        field->setProperty("text", lines.join('\n'));
        QQuickItem *edit = editorOf(field);
        QVERIFY(edit);
        QTRY_COMPARE(edit->property("lineCount").toInt(), 12);
        QQuickItem *inner = edit->parentItem(); // the box the editor scrolls in
        // The area shows five lines exactly.
        const qreal line = edit->property("contentHeight").toReal() / 12;
        QVERIFY(line > 10);
        QCOMPARE(qRound(inner->height() / line), 5);
        QVERIFY(qAbs(inner->height() - 5 * line) < 1.0);
        WindowDriver::scrollIntoView(field);
        QTest::qWait(50);
        const qreal pageAt = page->property("contentY").toReal();
        wheel(win, field, -1);
        QCOMPARE(page->property("contentY").toReal(), pageAt);
        const qreal fieldAt = inner->property("contentY").toReal();
        QVERIFY(fieldAt > 0);
        QVERIFY(qAbs(fieldAt / line - qRound(fieldAt / line)) < 0.01);
        wheel(win, field, -5);
        QCOMPARE(inner->property("contentY").toReal(), inner->property("contentHeight").toReal() - inner->height());
        // Typing at the end shows the last five lines whole: no sliver of the one above.
        edit->forceActiveFocus();
        edit->setProperty("cursorPosition", edit->property("length"));
        r.w.ui.keys(QStringLiteral("\rmore"));
        QTRY_COMPARE(edit->property("lineCount").toInt(), 13);
        const qreal top = inner->property("contentY").toReal();
        QVERIFY2(qAbs(top / line - qRound(top / line)) < 0.01, qPrintable(QString::number(top)));
        QCOMPARE(qRound(top / line), 8);
        QVERIFY2(page->property("contentY").toReal() > pageAt,
                 qPrintable(QStringLiteral("%1 %2 %3").arg(pageAt).arg(page->property("contentY").toReal()).arg(page->property("contentHeight").toReal() - page->height())));
        QVERIFY2(r.catcher.warnings().isEmpty(), qPrintable(r.warnings()));
    }

    // When a carousel moves on, a focus on the card leaving goes to the same control on the card
    // in view; Tab never lands on a card out of view, and the log stays quiet.
    void carouselFocusFollowsTheCardInView_data()
    {
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("control");
        QTest::newRow("wallet eye") << "/wallet" << "walletScreen" << "maskButton";
        QTest::newRow("wallet redeem") << "/wallet" << "walletScreen" << "cardRedeem";
        QTest::newRow("dashboard add funds") << "/dashboard" << "dashboardScreen" << "addFunds";
    }
    void carouselFocusFollowsTheCardInView()
    {
        QFETCH(QString, location);
        QFETCH(QString, screen);
        QFETCH(QString, control);
        BalanceCarousel::setDefaultInterval(1500);
        Road r;
        QVERIFY(r.open(location, screen));
        QQuickWindow *win = r.w.ui.window;
        QQuickItem *pages = nullptr;
        QTRY_VERIFY((pages = r.w.ui.item(QStringLiteral("balancePages"))) && pages->property("count").toInt() > 1);
        QQuickItem *first = r.w.ui.find(control);
        QTRY_VERIFY((first = r.w.ui.find(control)) && onScreen(first));
        // The shown card's control takes the focus (as by a click on the eye, or Tab).
        QQuickItem *carousel = pages->parentItem();
        QObject *slide = r.w.ui.page()->findChild<QObject *>(QStringLiteral("pagerSlide"));
        QVERIFY(spinUntil([&] { return !slide || !slide->property("running").toBool(); }));
        const int startPage = carousel->property("focusPage").toInt();
        QQuickItem *card = nullptr;
        QMetaObject::invokeMethod(pages, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, card), Q_ARG(int, startPage));
        QVERIFY(card);
        QQuickItem *shown = nullptr;
        const std::function<void(QQuickItem *)> walk = [&](QQuickItem *item) {
            if (item->objectName() == control && item->isVisible())
                shown = item;
            for (QQuickItem *c : item->childItems())
                walk(c);
        };
        walk(card);
        QVERIFY(shown && onScreen(shown));
        shown->forceActiveFocus(Qt::TabFocusReason);
        QVERIFY(shown->hasActiveFocus());
        QTRY_VERIFY_WITH_TIMEOUT(carousel->property("focusPage").toInt() != startPage, 5000);
        QQuickItem *focus = win->activeFocusItem();
        QVERIFY(focus);
        QCOMPARE(focus->objectName(), control);
        QVERIFY2(focus != shown, qPrintable(QStringLiteral("%1 -> %2").arg(startPage).arg(carousel->property("focusPage").toInt())));
        QTRY_VERIFY(onScreen(focus));
        // Tab out, let the carousel move on, and come back: the stop is in view.
        for (int i = 0; i < 10 && within(win->activeFocusItem(), carousel); ++i)
            QTest::keyClick(win, Qt::Key_Backtab);
        QVERIFY(!within(win->activeFocusItem(), carousel));
        const int outPage = carousel->property("focusPage").toInt();
        QTRY_VERIFY_WITH_TIMEOUT(carousel->property("focusPage").toInt() != outPage, 5000);
        for (int i = 0; i < 10 && !within(win->activeFocusItem(), carousel); ++i)
            QTest::keyClick(win, Qt::Key_Tab);
        QVERIFY(within(win->activeFocusItem(), carousel));
        QVERIFY2(onScreen(win->activeFocusItem()), qPrintable(win->activeFocusItem()->objectName()));
        // Round the Tab chain: every stop inside the carousel is on the card in view.
        for (int i = 0; i < 60; ++i) {
            QTest::keyClick(win, Qt::Key_Tab);
            QQuickItem *at = win->activeFocusItem();
            if (at && within(at, pages))
                QVERIFY2(onScreen(at), qPrintable(at->objectName()));
        }
        QVERIFY2(r.catcher.warnings().isEmpty(), qPrintable(r.warnings()));
    }
};

QTEST_MAIN(KitRoadsTest)
#include "test_kit_roads.moc"
