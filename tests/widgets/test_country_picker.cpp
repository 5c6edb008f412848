/*
 * Exercises the country sheet at three levels: CountryPickerModel on its own, showCountryPicker
 * against a scripted sheet answer, and the full app window loaded from QML, where keys and the
 * mouse drive the real sheet. Two helpers support them: one flattens model rows to their codes,
 * the other walks the visual item tree for visible items by class name. Each window test builds a
 * TestScope, signs in and creates the root QML in its own engine under a WarningCatcher. It then
 * starts showCountryPicker as a coroutine task, spins the event loop until that task finishes, and
 * fails on any logged QML warning.
 */
#include "widgets/kit/country_picker.h"
#include "core/sheets.h"
#include "support/qml_harness.h"
#include "support/test_scope.h"
#include "support/sheet_answers.h"

#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

// The country sheet: its filtered list, the value showCountryPicker hands back, and the keyboard path
// through the real sheet in the root view.
class CountryPickerTest : public QObject
{
    Q_OBJECT

    static QStringList codesOf(const QVariantList &rows)
    {
        // Each row is read as a map and only its "code" entry is kept. A row that is not a map, or
        // that has no code, yields an empty string, so the output length always equals the row
        // count.
        QStringList codes;
        for (const QVariant &r : rows)
            codes << r.toMap().value("code").toString();
        return codes;
    }

    // Every visible item under `root` whose class name contains `objectClass`, in tree order.
    static QList<QQuickItem *> findAll(QQuickItem *root, const QString &objectClass)
    {
        QList<QQuickItem *> out;
        // A hidden item prunes its whole subtree: its children are never inspected, even if they
        // are visible themselves.
        if (!root || !root->isVisible())
            return out;
        // This is a substring match on the C++ class name, so it also matches any class whose name
        // merely contains the given text.
        if (QString::fromLatin1(root->metaObject()->className()).contains(objectClass))
            out << root;
        for (QQuickItem *child : root->childItems())
            out << findAll(child, objectClass);
        return out;
    }

private slots:
    // Set before any engine or control is created, because a Quick Controls style has to be chosen
    // before the first control loads.
    void initTestCase() { QQuickStyle::setStyle(QStringLiteral("Material")); }

    void modelFilters()
    {
        CountryPickerModel m;
        // The unfiltered table holds 71 countries, with US in row 0.
        QCOMPARE(m.count(), 71);
        QCOMPARE(m.rowAt(0).value("code").toString(), QStringLiteral("US"));
        QSignalSpy changed(&m, &CountryPickerModel::rowsChanged);
        m.setQuery(QStringLiteral("ng"));
        // The match ignores case and covers names as well as codes. NG matches only through its
        // code, since "Nigeria" has no "ng" in it. GB, HK, SG and BD match only through their
        // names.
        QCOMPARE(codesOf(m.rows()), (QStringList{"GB", "NG", "HK", "SG", "BD"}));
        // One query change emits rowsChanged exactly once, not once per row that is added or
        // removed.
        QCOMPARE(changed.count(), 1);
        // rowAt indexes the filtered rows, so index 1 here is NG, not the second entry of the full
        // table.
        const QVariantMap ng = m.rowAt(1);
        QCOMPARE(ng.value("name").toString(), QStringLiteral("Nigeria"));
        QCOMPARE(ng.value("dial").toString(), QStringLiteral("234"));
        QCOMPARE(ng.value("nsn").toInt(), 10);
        QCOMPARE(ng.value("flag").toString(), countryFlag(QStringLiteral("NG")));
        // Out-of-range indices on either side return an empty map. Index 5 is one past the five
        // filtered rows.
        QVERIFY(m.rowAt(5).isEmpty());
        QVERIFY(m.rowAt(-1).isEmpty());
        // With the leading plus this query matches nothing. The keyboard rows below show that "44"
        // on its own does reach GB.
        m.setQuery(QStringLiteral("+44"));
        QCOMPARE(m.count(), 0);
        // An empty query restores all 71 rows.
        m.setQuery(QString());
        QCOMPARE(m.count(), 71);
    }

    // Each row pairs what the scripted sheet hands back with the code the result should resolve
    // to. An empty code means showCountryPicker must return an invalid QVariant.
    void result_data()
    {
        QTest::addColumn<QVariant>("answer");
        QTest::addColumn<QString>("code");
        QTest::newRow("a picked row") << QVariant(countryByCode("KE")->toVariantMap()) << "KE";
        // Only the code is used, and it is upper-cased: "gh" resolves to the full GH row.
        QTest::newRow("a map with only a code") << QVariant(QVariantMap{{"code", "gh"}}) << "GH";
        QTest::newRow("dismissed") << QVariant() << "";
        // A code that is not in the table gives no result at all, rather than the partial map that
        // was passed in.
        QTest::newRow("a code not in the table") << QVariant(QVariantMap{{"code", "FJ"}}) << "";
        QTest::newRow("not a map") << QVariant(42) << "";
    }
    void result()
    {
        QFETCH(QVariant, answer);
        QFETCH(QString, code);
        TestScope t;
        Sheets *sheets = t.scope->sheets();
        std::optional<Sheets::Sheet> opened;
        // Replaces the sheet service's answer, so no UI is shown, and records which sheet was
        // requested.
        sheetAnswers(sheets).answer = [&](Sheets::Sheet sheet, const QVariantMap &) {
            opened = sheet;
            return answer;
        };
        // syncAwait runs the coroutine to completion, so the answer lambda has already run by the
        // next line.
        const QVariant got = syncAwait(showCountryPicker());
        QCOMPARE(opened, Sheets::Sheet::CountryPicker);
        if (code.isEmpty()) {
            QVERIFY(!got.isValid());
            return;
        }
        const QVariantMap map = got.toMap();
        // A valid result is always the full table row for its code, not the answer map itself. The
        // bare-code row therefore comes back with name, dial and flag filled in.
        QCOMPARE(map, countryByCode(code)->toVariantMap());
    }

    // Opened through the root view: typing filters, Down reaches the rows, Enter picks.
    void keyboardPick_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<QString>("code");
        // After typing, focus is in the search field. Down moves into the filtered rows and Return
        // picks the first one.
        QTest::newRow("ken, down, enter") << "ken" << QList<int>{Qt::Key_Down, Qt::Key_Return} << "KE";
        // With "ng" the rows are GB, NG, HK, SG and BD. Tab followed by Down lands one row further
        // than Down alone, so NG, the second row, is picked.
        QTest::newRow("ng, tab, down, enter") << "ng" << QList<int>{Qt::Key_Tab, Qt::Key_Down, Qt::Key_Return}
                                              << "NG";
        // Digits typed without a plus do match GB, and Key_Enter picks the same way Return does.
        QTest::newRow("44, down, enter") << "44" << QList<int>{Qt::Key_Down, Qt::Key_Enter} << "GB";
        // With no text the full list is shown. Three Downs and one Up leave the second row
        // current, and that row is GB.
        QTest::newRow("no text, down x3, up, enter")
            << "" << QList<int>{Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Up, Qt::Key_Return} << "GB";
        // Escape closes the sheet and yields an invalid result.
        QTest::newRow("escape dismisses") << "fr" << QList<int>{Qt::Key_Escape} << "";
    }
    void keyboardPick()
    {
        QFETCH(QString, typed);
        QFETCH(QList<int>, keys);
        QFETCH(QString, code);
        TestScope t;
        t.signIn();
        WarningCatcher catcher;
        // Warnings are cleared before loading, so the final check sees only those raised by this
        // row.
        catcher.clear();
        QQmlEngine engine;
        auto root = createQml(engine, QStringLiteral("qrc:/Orvinta/app/OrvintaApp.qml"));
        QVERIFY2(root, qPrintable(catcher.warnings().join('\n')));
        auto *window = qobject_cast<QQuickWindow *>(root.get());
        QVERIFY(window);
        window->show();
        window->requestActivate();
        QVERIFY(QTest::qWaitForWindowExposed(window));

        bool finished = false;
        QVariant got;
        // The picker runs as a coroutine so the test can keep sending input while it waits.
        // finished flips only once the sheet answers.
        auto run = [&]() -> QCoro::Task<> {
            got = co_await showCountryPicker();
            finished = true;
        };
        auto task = run();
        // A TextField holding active focus shows the sheet is open and its search field can take
        // the typed characters.
        QVERIFY(spinUntil([&] { return window->activeFocusItem()
                                    && QString::fromLatin1(window->activeFocusItem()->metaObject()->className())
                                           .contains("TextField"); }));
        QTest::qWait(300); // the sheet's entrance
        for (const QChar c : typed)
                QTest::keyClick(window, c.toLatin1());
        for (int key : keys)
            QTest::keyClick(window, Qt::Key(key));
        QVERIFY(spinUntil([&] { return finished; }));
        // Once the result arrives no sheet is left open, whether the row picked a country or
        // pressed Escape.
        QCOMPARE(t.scope->sheets()->openCount(), 0);
        QTest::qWait(300); // let the sheet's exit finish before the view goes
        if (code.isEmpty())
            QVERIFY(!got.isValid());
        else
            QCOMPARE(got.toMap().value("code").toString(), code);
        // Any QML warning raised while opening, typing or closing fails the row.
        QVERIFY2(catcher.warnings().isEmpty(), qPrintable(catcher.warnings().join('\n')));
    }

    // A tap on a row picks it; dragging the handle resizes the sheet within its limits.
    void tapAndDrag()
    {
        TestScope t;
        t.signIn();
        WarningCatcher catcher;
        catcher.clear();
        QQmlEngine engine;
        auto root = createQml(engine, QStringLiteral("qrc:/Orvinta/app/OrvintaApp.qml"));
        QVERIFY2(root, qPrintable(catcher.warnings().join('\n')));
        auto *window = qobject_cast<QQuickWindow *>(root.get());
        // A fixed 1000×800 window makes the sheet's sizes exact: 80 % is 640 px and the drag
        // distances below are in these pixels.
        window->resize(1000, 800);
        window->show();
        window->requestActivate();
        QVERIFY(QTest::qWaitForWindowExposed(window));

        bool finished = false;
        QVariant got;
        auto run = [&]() -> QCoro::Task<> {
            got = co_await showCountryPicker();
            finished = true;
        };
        auto task = run();
        QQuickItem *sheet = nullptr;
        // The loop does not stop at the first match. It keeps overwriting sheet, so the outermost
        // ancestor that has an "extent" property wins.
        QVERIFY(spinUntil([&] {
            // Up from the focused search field to the sheet's root.
            for (QQuickItem *i = window->activeFocusItem(); i; i = i->parentItem())
                if (i->property("extent").isValid())
                    sheet = i;
            return sheet != nullptr;
        }));
        // The sheet's entrance has to settle before its height is measured.
        QVERIFY(waitUntilSheetRests(sheet));
        QCOMPARE(sheet->height(), 640.0); // 80 % of the window

        // Drag the handle up: the sheet grows, but never past 94 % (the frame may cap it lower).
        const QPointF grip = sheet->mapToScene(QPointF(sheet->width() / 2, 20));
        // The grip point is horizontally centred, 20 px below the sheet's top edge.
        QTest::mousePress(window, Qt::LeftButton, {}, grip.toPoint());
        // The drag moves in 10 px steps with a short delay, so it arrives as a gesture rather than
        // a jump. Going 150 px up from 640 px would reach 790 of 800, about 0.99, so the drag must
        // be capped at 0.94.
        for (int dy = 10; dy <= 150; dy += 10)
            QTest::mouseMove(window, (grip - QPointF(0, dy)).toPoint(), 5);
        QTest::mouseRelease(window, Qt::LeftButton, {}, (grip - QPointF(0, 150)).toPoint());
        // extent is read rather than height, because the frame may draw the sheet shorter than 94
        // %.
        QCOMPARE(sheet->property("extent").toReal(), 0.94);
        // And down: never below half the window (a little past it does not close the sheet).
        const QPointF grip2 = sheet->mapToScene(QPointF(sheet->width() / 2, 20));
        QTest::mousePress(window, Qt::LeftButton, {}, grip2.toPoint());
        // The same drag first scrolls the list back to its top, then shrinks the sheet.
        qreal scrolled = 0;
        // The list's scroll offset is added to the drag, since the downward drag is spent first on
        // scrolling the list back to its top.
        for (QQuickItem *list : findAll(sheet, QStringLiteral("ListView")))
            scrolled += list->property("contentY").toReal() - list->property("originY").toReal();
        // Going from 94 % to 50 % of 800 px takes roughly 352 px. The scroll offset is added to
        // that, then 30 px more, to show that overshooting the floor does not close the sheet.
        const int room = int((0.94 - 0.5) * window->height() + scrolled) + 30;
        for (int dy = 10; dy <= room; dy += 10)
            QTest::mouseMove(window, (grip2 + QPointF(0, dy)).toPoint(), 5);
        QTest::mouseRelease(window, Qt::LeftButton, {}, (grip2 + QPointF(0, room)).toPoint());
        QCOMPARE(sheet->property("extent").toReal(), 0.5);
        // A short pause lets the resized sheet settle before typing.
        QTest::qWait(100);

        // Typing still reaches the focused search field, and "jam" leaves a single row.
        for (const QChar c : QStringLiteral("jam"))
            QTest::keyClick(window, c.toLatin1());
        QList<QQuickItem *> rows;
        // Waiting for exactly one visible delegate also waits out the filtering and the removal of
        // the other rows.
        QVERIFY(spinUntil([&] {
            rows = findAll(sheet, QStringLiteral("ItemDelegate"));
            return rows.size() == 1;
        }));
        const QPointF centre = rows.first()->mapToScene(QPointF(rows.first()->width() / 2, rows.first()->height() / 2));
        QTest::mouseClick(window, Qt::LeftButton, {}, centre.toPoint());
        QVERIFY(spinUntil([&] { return finished; }));
        // A tap returns the full JM table row, the same map a keyboard pick would give.
        QCOMPARE(got.toMap(), countryByCode("JM")->toVariantMap());
        QTest::qWait(300);
        QVERIFY2(catcher.warnings().isEmpty(), qPrintable(catcher.warnings().join('\n')));
    }
};

QTEST_MAIN(CountryPickerTest)
#include "test_country_picker.moc"
